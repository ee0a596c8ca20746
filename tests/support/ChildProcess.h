#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

// A program a test starts, in this process's environment and on its display. It is killed and
// reaped when the test lets go of it, however the test ends.
class ChildProcess {
public:
    ChildProcess() = default;

    // Starts arguments[0] (looked up on PATH when it has no slash) with the rest as arguments.
    explicit ChildProcess(std::vector<std::string> arguments) {
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&id, argv[0], nullptr, nullptr, argv.data(), environ) != 0) id = 0;
    }

    ~ChildProcess() { kill(); }
    ChildProcess(ChildProcess&& other) noexcept : id(std::exchange(other.id, 0)) {}
    ChildProcess& operator=(ChildProcess&& other) noexcept {
        if (this != &other) {
            kill();
            id = std::exchange(other.id, 0);
        }
        return *this;
    }

    // Whether it started and has not been reaped yet.
    bool running() const { return id != 0; }
    pid_t pid() const { return id; }

    // Ends it at once (SIGKILL) and reaps it.
    void kill() {
        if (id == 0) return;
        ::kill(id, SIGKILL);
        waitpid(id, nullptr, 0);
        id = 0;
    }

    // Its wait status once it has ended by itself, looking every 50 ms for up to `limit`;
    // nothing if it is still running then.
    std::optional<int> waitForExit(std::chrono::milliseconds limit) {
        for (const auto deadline = std::chrono::steady_clock::now() + limit;;) {
            int status = 0;
            if (id != 0 && waitpid(id, &status, WNOHANG) == id) {
                id = 0;
                return status;
            }
            if (id == 0 || std::chrono::steady_clock::now() > deadline) return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

private:
    pid_t id = 0;
};

// What a shell command writes on its standard output; empty when it cannot run.
inline std::string commandOutput(const std::string& command) {
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
        pclose(pipe);
    }
    return text;
}
