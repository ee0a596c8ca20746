#pragma once

#include "RecordedRun.h"

#include <cstdint>
#include <string>
#include <string_view>

// A run as the page's two WebAssembly modules hand it to each other through the page's script,
// which only copies the bytes: 32-bit little-endian words, the rate, the length, the number of
// key events and the number of steps, then each event as its time and key × 2 + pressed, then
// each step. The program (RunBench.cpp) and the runs' module (RunsModule.cpp) are both built
// with this header, so the two sides cannot disagree on it.
namespace FlatRun {

inline void putWord(std::string& bytes, std::uint32_t word) {
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((word >> shift) & 0xFF);
}

inline std::string encode(const RecordedRun& run) {
    std::string bytes;
    bytes.reserve(16 + 8 * run.events.size() + 4 * run.steps.size());
    putWord(bytes, static_cast<std::uint32_t>(run.rate));
    putWord(bytes, run.length);
    putWord(bytes, static_cast<std::uint32_t>(run.events.size()));
    putWord(bytes, static_cast<std::uint32_t>(run.steps.size()));
    for (const KeyEvent& event : run.events) {
        putWord(bytes, event.time);
        putWord(bytes, static_cast<std::uint32_t>(event.key) * 2 + (event.pressed ? 1 : 0));
    }
    for (const std::uint32_t step : run.steps) putWord(bytes, step);
    return bytes;
}

// The run that encode() wrote to `bytes`; bytes of any other shape give the empty run.
inline RecordedRun decode(std::string_view bytes) {
    std::size_t at = 0;
    const auto word = [&bytes, &at] {
        std::uint32_t value = 0;
        for (int shift = 0; shift < 32; shift += 8)
            value |= std::uint32_t{static_cast<unsigned char>(bytes[at++])} << shift;
        return value;
    };
    if (bytes.size() < 16) return {};
    RecordedRun run;
    run.rate = static_cast<int>(word());
    run.length = word();
    const std::uint64_t events = word();
    const std::uint64_t steps = word();
    if (bytes.size() != 16 + 8 * events + 4 * steps) return {};
    for (std::uint64_t i = 0; i < events; ++i) {
        const std::uint32_t time = word();
        const std::uint32_t code = word();
        run.events.push_back({time, static_cast<RunKey>(code >> 1), (code & 1) != 0});
    }
    for (std::uint64_t i = 0; i < steps; ++i) run.steps.push_back(word());
    return run;
}

}  // namespace FlatRun
