// Compares the demo with a reference program: the time from starting the process to its first
// swapped frame (each writes a newline to standard output right after it), and the peak
// resident memory of the whole process. Runs them alternately, in pairs, and prints the medians
// and the median over the pairs of the ratio within a pair: the two launches of a pair follow
// each other, so drift in the machine's load touches that ratio far less than a ratio of medians.
//
// usage: launch-benchmark RUNS DEMO DEMO_FRAMES_AFTER_FIRST REFERENCE [REFERENCE_ARGUMENTS...]

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Launch {
    double startupMilliseconds = 0.0;
    double peakResidentKilobytes = 0.0;
};

[[noreturn]] void fail(const std::string& what) {
    std::perror(what.c_str());
    std::exit(1);
}

Launch launch(const std::vector<std::string>& command) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) fail("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);

    std::vector<char*> arguments;
    for (const std::string& argument : command) arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, arguments[0], &actions, nullptr, arguments.data(), environ) != 0)
        fail("posix_spawn " + command[0]);
    close(pipeEnds[1]);
    char signal = 0;
    const bool firstFrameSeen = read(pipeEnds[0], &signal, 1) == 1;
    const auto firstFrame = Clock::now();
    close(pipeEnds[0]);
    posix_spawn_file_actions_destroy(&actions);

    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) fail("wait4");
    if (!firstFrameSeen || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s did not report a first frame and exit cleanly\n", command[0].c_str());
        std::exit(1);
    }
    return {std::chrono::duration<double, std::milli>(firstFrame - start).count(),
            static_cast<double>(usage.ru_maxrss)};
}

double median(std::vector<double> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s RUNS DEMO DEMO_FRAMES_AFTER_FIRST REFERENCE [REFERENCE_ARGUMENTS...]\n",
                     argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const std::vector<std::string> demo{argv[2], argv[3]};
    const std::vector<std::string> bare(argv + 4, argv + argc);

    // Unmeasured: brings both binaries and their libraries into the page cache.
    launch(demo);
    launch(bare);

    std::vector<double> demoStartup, bareStartup, demoMemory, bareMemory;
    for (int run = 0; run < runs; ++run) {
        const bool demoFirst = run % 2 == 0;
        for (bool isDemo : {demoFirst, !demoFirst}) {
            const Launch result = launch(isDemo ? demo : bare);
            (isDemo ? demoStartup : bareStartup).push_back(result.startupMilliseconds);
            (isDemo ? demoMemory : bareMemory).push_back(result.peakResidentKilobytes);
        }
    }

    const auto medianPairRatio = [](const std::vector<double>& demoValues, const std::vector<double>& bareValues) {
        std::vector<double> ratios;
        for (std::size_t pair = 0; pair < demoValues.size(); ++pair)
            ratios.push_back(demoValues[pair] / bareValues[pair]);
        return median(ratios);
    };
    std::printf("start-up to first frame: demo %.1f ms, reference %.1f ms, ratio %.3f (%d runs each)\n",
                median(demoStartup), median(bareStartup), medianPairRatio(demoStartup, bareStartup), runs);
    std::printf("peak resident memory: demo %.0f kB, reference %.0f kB, ratio %.3f\n", median(demoMemory),
                median(bareMemory), medianPairRatio(demoMemory, bareMemory));
    return 0;
}
