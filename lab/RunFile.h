#pragma once

#include "RecordedRun.h"
#include "SpringSettings.h"

#include <cstdint>
#include <string>
#include <string_view>

// A run's file, CSV with one row per update: a first line
// `# shipdrift run v2 fps=N k=K b=B run=VALUE` (the spring, and VALUE the run's link value), the
// header, then row 0 with the state after setup and one row for each update after it, the state
// that update left: the program's two ships, their gaps, then the experiment's exact and
// four-stage RK4 ships. Numbers are printed so that they read back to the same bits, the gaps as
// the page's plot computes them, so that the bytes are the same from every C library. The rows
// are computed afresh from the run, on a Simulation of their own. Version 1's files, without the
// spring (the program's own) and the experiment's columns, are read too.
class RunFile {
public:
    static constexpr std::string_view firstLineStart = "# shipdrift run v2 ";
    static constexpr std::string_view firstLineStartV1 = "# shipdrift run v1 ";
    // Version 1's header is the first 18 fields of version 2's.
    static constexpr std::string_view header =
        "frame,time_ms,step_ms,left,right,up,euler_x,euler_y,euler_vx,euler_vy,euler_heading,"
        "rk4_x,rk4_y,rk4_vx,rk4_vy,rk4_heading,position_gap,velocity_gap,"
        "exact_x,exact_y,exact_vx,exact_vy,rk4x4_x,rk4x4_y,rk4x4_vx,rk4x4_vy";
    static constexpr std::size_t fieldCount = 26;
    static constexpr std::size_t v1FieldCount = 18;
    // Room for the longest run's rows (2^20 and one) at their longest (about 407 bytes each).
    static constexpr std::uint64_t largest = std::uint64_t{448} << 20;

    struct Read {
        RecordedRun run;
        SpringSettings spring;  // the program's own in a version 1 file
        std::string error;      // one plain line, or empty
    };

    // The file of `run` replayed at its own rate on `spring`. A display-rate run needs its steps.
    static std::string write(const RecordedRun& run, const SpringSettings& spring);

    // Checked before a file is read: empty when `bytes` is a size a run file can have.
    static std::string sizeError(std::uint64_t bytes);
    // A file's whole text: its run, with a display-rate run's steps read back from the rows.
    static Read read(std::string_view text);
};
