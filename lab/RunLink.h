#pragma once

#include "RecordedRun.h"

#include <string>
#include <string_view>

// A run's value in a link (`?fps=30&run=1.…`) and in a run file's first line: its version, a dot,
// then its rate, length and key events as varints in base64url, with a check. The format is
// laid out in docs/runs.md. A display-rate run's steps are not carried.
class RunLink {
public:
    static constexpr std::string_view version = "1";

    // What decoding gives: the run, or one plain line saying what is wrong (then `run` is empty).
    struct Decoded {
        RecordedRun run;
        std::string error;
    };

    // Writes every run as it is, even one that decode() would refuse.
    static std::string encode(const RecordedRun& run);
    // Reads and checks a value; nothing in it is ever run or shown as markup.
    static Decoded decode(std::string_view value);
};
