#pragma once

#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

// Driving a real program's window from outside with xdotool, on the display the test runs on,
// and the clock that the tests doing it poll with.
using Clock = std::chrono::steady_clock;

// Runs `xdotool <arguments>`; a failure fails the test there.
inline void xdotool(const std::string& arguments) {
    ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << "xdotool " << arguments;
}

// The first viewable window of that instance name (X11's WM_CLASS), once one appears; 0 once
// `process` has ended without one, or after a minute.
inline unsigned long findWindow(const std::string& instance, ChildProcess& process) {
    using namespace std::chrono_literals;
    for (const auto deadline = Clock::now() + 60s; Clock::now() < deadline; std::this_thread::sleep_for(50ms)) {
        const std::string found =
            commandOutput("xdotool search --onlyvisible --classname '^" + instance + "$' 2>/dev/null");
        if (!found.empty()) return std::stoul(found);
        if (process.waitForExit(0ms)) return 0;
    }
    return 0;
}

// Types `keys` (xdotool's names, "Escape") to the focused window and expects `program` to end on
// them with status 0 within 20 s.
inline void expectKeysEndItWithStatusZero(ChildProcess& program, const std::string& keys) {
    using namespace std::chrono_literals;
    xdotool("key " + keys);
    const std::optional<int> status = program.waitForExit(20s);
    ASSERT_TRUE(status) << "the program did not end on " << keys;
    EXPECT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
}
