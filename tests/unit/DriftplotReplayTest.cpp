/*
 * Checks the text and status the replay command gives for a run value, a run file and bad
 * arguments. The first three tests call the command in-process through one helper, which gathers
 * status, output and error for exact comparison. The file test feeds the command's own output back
 * to it through a temporary file. The last test runs the built program in a shell, covering the
 * streams and exit status that direct calls can't show.
 */
#include "RecordedRun.h"
#include "RunFile.h"
#include "RunLink.h"
#include "RunReplay.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

// driftplot replay: a tiny run's file row for row, a run file given back byte for byte, and each
// bad argument as one line and exit status 2, in the function and in the program.
namespace {

// 30 frames per second for a second: up from 100 to 500 ms, then left held.
constexpr const char* tinyValue = "1.HugHA8UMhDIBmZo";

struct Outcome {
    int status;
    std::string output;
    std::string error;
};

Outcome replay(const std::vector<std::string>& arguments) {
    // Both strings start empty, so a stream the command leaves alone compares equal to "".
    Outcome outcome;
    outcome.status = driftplot::replayCommand(arguments, outcome.output, outcome.error);
    return outcome;
}

TEST(DriftplotReplayTest, ATinyRunGivesTheseRows) {
    const Outcome outcome = replay({tinyValue, "--fps", "30"});
    ASSERT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.error, "");
    // Frame 1 can be checked by hand: a 33 ms step at k = 10 from (1, 1) at rest gives velocity
    // -10 * 0.033 = -0.33, so Euler lands on 1 - 0.33 * 0.033 = 0.98911 and RK4 on 1 - 0.33 *
    // 0.0165 = 0.994555.
    const std::string expectedStart =
        "# shipdrift run v2 fps=30 k=10 b=1 run=1.HugHA8UMgTIEk5o\n"
        "frame,time_ms,step_ms,left,right,up,euler_x,euler_y,euler_vx,euler_vy,euler_heading,rk4_x,rk4_y,rk4_vx,"
        "rk4_vy,rk4_heading,position_gap,velocity_gap,exact_x,exact_y,exact_vx,exact_vy,rk4x4_x,rk4x4_y,rk4x4_vx,"
        "rk4x4_vy\n"
        "0,0,0,0,0,0,1,1,0,0,1.57079637,1,1,0,0,1.57079637,0,0,1,1,0,0,1,1,0,0\n"
        "1,33,33,0,0,0,0.989109993,0.989109993,-0.329999983,-0.329999983,1.57079637,0.994554996,0.994554996,"
        "-0.329999983,-0.329999983,1.57079637,0.0077003978103343832,0,0.99461927904601011,0.99461927904601011,"
        "-0.32402555865327731,-0.32402555865327731,0.99461937,0.99461937,-0.324025333,-0.324025333\n"
        "2,66,33,0,0,0,0.967807949,0.967807949,-0.645516276,-0.645516276,1.57079637,0.978429317,0.978429317,"
        "-0.647313118,-0.647313118,1.57079637,0.015020883928191568,0.0025411177904188231,0.97876825398394796,"
        "0.97876825398394796,-0.63406487881434981,-0.63406487881434981,0.978768408,0.978768408,-0.634064555,"
        "-0.634064555\n";
    EXPECT_EQ(outcome.output.substr(0, expectedStart.size()), expectedStart);
    // The replay's own run: the same events, the two at 500 ms in the order of the keys.
    EXPECT_EQ(RunLink::decode("1.HugHA8UMgTIEk5o").run.events.size(), 3u);
    // Leaving out --fps must give the same text as asking for 30.
    EXPECT_EQ(outcome.output, replay({tinyValue}).output);
}

// The spring from --k and --b, or else the file's: a file on another spring comes back on it.
TEST(DriftplotReplayTest, ARunFileAtItsOwnRateComesBackByteForByte) {
    const std::string file = replay({tinyValue, "--b", "0.5", "--fps", "144", "--k", "40"}).output;
    // The header lists fps, k and b in its own order, whatever order the options came in. The rest
    // of the test builds on these settings, hence the ASSERT.
    ASSERT_EQ(file.substr(0, file.find(" run=")), "# shipdrift run v2 fps=144 k=40 b=0.5");
    // Drops the first line, where the settings are written, so that the next check sees a
    // difference in the numbers and not merely in the header.
    const auto rows = [](const std::string& text) { return text.substr(text.find('\n')); };
    EXPECT_NE(rows(file), rows(replay({tinyValue, "--fps", "144"}).output));
    const std::string path = testing::TempDir() + "driftplot-replay-test.csv";
    // Binary mode keeps the line endings as they are, which a byte-for-byte comparison needs.
    std::FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(file.data(), 1, file.size(), out);
    std::fclose(out);
    // The path alone, then with the file's own rate, then with its own spring: restating what the
    // file holds must change nothing.
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{path}, {path, "--fps", "144"}, {path, "--k", "40", "--b", "0.5"}}) {
        const Outcome outcome = replay(arguments);
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.output, file);
    }
    std::remove(path.c_str());
}

TEST(DriftplotReplayTest, ABadArgumentIsOneLineAndStatusTwo) {
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    // The first five break the form of the command line and get the usage text; the others are
    // well formed but hold a bad value. "030" is refused although it equals 30, so the spelling
    // counts. The truncated value is tinyValue without its last three characters.
    const Case cases[] = {
        {{}, "usage: driftplot replay RUN [--fps N] [--k K] [--b B]"},
        {{tinyValue, "--fps"}, "usage: driftplot replay RUN [--fps N] [--k K] [--b B]"},
        {{tinyValue, "--rate", "30"}, "usage: driftplot replay RUN [--fps N] [--k K] [--b B]"},
        {{tinyValue, "--k", "40", "--k", "50"}, "usage: driftplot replay RUN [--fps N] [--k K] [--b B]"},
        {{tinyValue, "--k", "40", "--b"}, "usage: driftplot replay RUN [--fps N] [--k K] [--b B]"},
        {{tinyValue, "--fps", "25"}, "driftplot: --fps takes 0 (the display's rate), 15, 30, 60 or 144."},
        {{tinyValue, "--fps", "030"}, "driftplot: --fps takes 0 (the display's rate), 15, 30, 60 or 144."},
        {{tinyValue, "--k", "0"}, "driftplot: --k=0 is not a stiffness from 1 to 1000."},
        {{tinyValue, "--k", "40", "--b", "-1"}, "driftplot: --b=-1 is not a damping from 0 to 10."},
        {{"1.HugHA8UMhDIB"}, "driftplot: The run value is truncated."},
        {{"2.HugHA8UMhDIBmZo"}, "driftplot: The run value is version 2; this program reads version 1."},
        {{"no-such-run.csv"}, "driftplot: cannot open no-such-run.csv, and it is not a run value."},
        {{"/dev/null"}, "driftplot: The file is empty: it is not a run file."},
        {{tinyValue, "--fps", "0"},
         "driftplot: this run has no steps to replay at the display's rate (only a display-rate run's file has "
         "them): give --fps 15, 30, 60 or 144."},
    };
    for (const Case& bad : cases) {
        SCOPED_TRACE(bad.error);
        const Outcome outcome = replay(bad.arguments);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.output, "");
        // No newline here: the line break after the message appears only in the program's output,
        // tested below.
        EXPECT_EQ(outcome.error, bad.error);
    }
}

TEST(DriftplotReplayTest, TheProgramWritesTheLineOnStandardErrorAndExitsWithTwo) {
    const std::string program = SHIPDRIFT_DRIFTPLOT;
    // The order of redirections matters: standard error goes to the captured pipe first, then
    // standard output is dropped. Reversed, both would be lost. The echo adds the exit status as a
    // last line.
    EXPECT_EQ(commandOutput(program + " replay 1.HugHA8UMhDIB 2>&1 >/dev/null; echo $?"),
              "driftplot: The run value is truncated.\n2\n");
    // On success only the status is left, which shows that nothing was written to standard error.
    EXPECT_EQ(commandOutput(program + " replay " + tinyValue + " --fps 30 2>&1 >/dev/null; echo $?"), "0\n");
}

}  // namespace
