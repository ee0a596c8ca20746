#pragma once

#include "RecordedRun.h"

#include <cstdint>
#include <string>
#include <string_view>

// A run's file, CSV with one row per update: a first line `# shipdrift run v1 fps=N run=VALUE`
// (VALUE the run's link value), the header, then row 0 with the state after setup and one row
// for each update after it, the state that update left. Floats are printed so that they read back
// to the same bits, the gaps as the page's plot computes them, so that the bytes are the same
// from every C library. The rows are computed afresh from the run, on a Simulation of their own.
class RunFile {
public:
    static constexpr std::string_view firstLineStart = "# shipdrift run v1 ";
    static constexpr std::string_view header =
        "frame,time_ms,step_ms,left,right,up,euler_x,euler_y,euler_vx,euler_vy,euler_heading,"
        "rk4_x,rk4_y,rk4_vx,rk4_vy,rk4_heading,position_gap,velocity_gap";
    // Room for the longest run's rows at their longest (about 243 bytes each).
    static constexpr std::uint64_t largest = std::uint64_t{256} << 20;

    struct Read {
        RecordedRun run;
        std::string error;  // one plain line, or empty
    };

    // The file of `run` replayed at its own rate. A display-rate run needs its steps.
    static std::string write(const RecordedRun& run);

    // Checked before a file is read: empty when `bytes` is a size a run file can have.
    static std::string sizeError(std::uint64_t bytes);
    // A file's whole text: its run, with a display-rate run's steps read back from the rows.
    static Read read(std::string_view text);
};
