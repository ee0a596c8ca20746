// The replay command: RUN read as a file when one opens by that name, else as a run value; the
// file's size checked before it is read; the replay recorded as the page records it, then
// written by the same RunFile the page uses.

#include "RunReplay.h"

#include "RecordedRun.h"
#include "RunFile.h"
#include "RunLink.h"
#include "RunUpdates.h"
#include "SpringSettings.h"

#include <cstdio>
#include <memory>
#include <utility>

namespace driftplot {

namespace {

struct Loaded {
    RecordedRun run;
    SpringSettings spring;
    std::string error;
};

Loaded load(const std::string& argument) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(argument.c_str(), "rb"), std::fclose);
    if (!file) {
        // Not a file: a run value if it starts as one does, with its version's digits and a dot.
        const std::size_t dot = argument.find('.');
        if (dot != std::string::npos && dot > 0 && dot <= 3 && argument.find_first_not_of("0123456789") == dot) {
            RunLink::Decoded decoded = RunLink::decode(argument);
            return {std::move(decoded.run), {}, decoded.error};
        }
        return {{}, {}, "cannot open " + argument + ", and it is not a run value."};
    }
    long size = -1;
    if (std::fseek(file.get(), 0, SEEK_END) == 0) size = std::ftell(file.get());
    if (size < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) return {{}, {}, "cannot read " + argument + "."};
    if (std::string error = RunFile::sizeError(static_cast<std::uint64_t>(size)); !error.empty())
        return {{}, {}, error};
    std::string text(static_cast<std::size_t>(size), '\0');
    if (std::fread(text.data(), 1, text.size(), file.get()) != text.size())
        return {{}, {}, "cannot read " + argument + "."};
    RunFile::Read read = RunFile::read(text);
    return {std::move(read.run), read.spring, read.error};
}

bool readRate(const std::string& text, int& rate) {
    for (const int known : {RecordedRun::displayRate, 15, 30, 60, 144})
        if (text == std::to_string(known)) {
            rate = known;
            return true;
        }
    return false;
}

}  // namespace

int replayCommand(const std::vector<std::string>& arguments, std::string& output, std::string& error) {
    // The options after RUN, each at most once: --fps, --k and --b, by their values' places.
    const std::string* given[3] = {};
    const char* const names[3] = {"--fps", "--k", "--b"};
    bool usable = arguments.size() % 2 == 1;
    for (std::size_t at = 1; usable && at < arguments.size(); at += 2) {
        usable = false;
        for (std::size_t option = 0; option < 3; ++option)
            if (arguments[at] == names[option] && !given[option]) {
                given[option] = &arguments[at + 1];
                usable = true;
            }
    }
    if (!usable) {
        error = "usage: driftplot replay RUN [--fps N] [--k K] [--b B]";
        return 2;
    }
    int rate = RecordedRun::displayRate;
    if (given[0] && !readRate(*given[0], rate)) {
        error = "driftplot: --fps takes 0 (the display's rate), 15, 30, 60 or 144.";
        return 2;
    }
    Loaded loaded = load(arguments[0]);
    if (!loaded.error.empty()) {
        error = "driftplot: " + loaded.error;
        return 2;
    }
    if (!given[0]) rate = loaded.run.rate;
    // A refused spring stops the command, as a refused rate does: a script that asked for k=0
    // must not go on with a replay on another spring.
    const SettingReading stiffness =
        given[1] ? readStiffness(names[1], *given[1]) : SettingReading{loaded.spring.stiffness, {}, {}};
    const SettingReading damping =
        given[2] ? readDamping(names[2], *given[2]) : SettingReading{loaded.spring.damping, {}, {}};
    for (const SettingReading* reading : {&stiffness, &damping})
        if (!reading->refusal.empty()) {
            error = "driftplot: " + reading->refusal + ".";
            return 2;
        }
    loaded.spring = {stiffness.value, damping.value};
    if (rate == RecordedRun::displayRate && loaded.run.steps.empty() && loaded.run.length > 0) {
        error =
            "driftplot: this run has no steps to replay at the display's rate (only a display-rate run's file "
            "has them): give --fps 15, 30, 60 or 144.";
        return 2;
    }
    output = RunFile::write(RunUpdates::replay(loaded.run, rate), loaded.spring);
    return 0;
}

}  // namespace driftplot
