// The runs' module: the page's second WebAssembly file (runs.wasm), which writes a run's file and
// link and reads a file, a link's run value or a spring's setting with the lab's own code, the
// code driftplot writes and reads them with. The page fetches it after the first frame, or at
// once when the address holds a run value or a spring's setting; it runs no app of its own,
// only a SteppedSimulation for a file's rows. Runs come in and go out as FlatRun's bytes, text
// through PageText, both at the exports that PageText.cpp adds (shipdriftInput,
// shipdriftHandedOut); each export here that makes text or a run returns its length in bytes.
// Nothing read is ever run.

#include "FlatRun.h"
#include "PageText.h"
#include "RunFile.h"
#include "RunLink.h"
#include "SpringSettings.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace {

// What the latest file or link opened held.
RecordedRun opened;
SpringSettings openedSpring;
float settingRead = 0.0f;

int handOut(std::string text) { return PageText::handOut(std::move(text)); }

int read(SettingReading (*reader)(std::string_view, std::string_view), const char* name) {
    SettingReading reading = reader(name, PageText::input());
    settingRead = reading.value;
    return handOut(std::move(reading.problem));
}

int open(RecordedRun run, const SpringSettings& spring, std::string error) {
    if (error.empty()) {
        opened = std::move(run);
        openedSpring = spring;
    }
    return handOut(std::move(error));
}

}  // namespace

extern "C" {

// The link value of the run in the input.
EMSCRIPTEN_KEEPALIVE int runsLink() { return handOut(RunLink::encode(FlatRun::decode(PageText::input()))); }

// The file of the run in the input, on the spring k = `stiffness`, b = `damping`, which begins
// with '#'; or a line saying why there is none.
EMSCRIPTEN_KEEPALIVE int runsFile(float stiffness, float damping) {
    const RecordedRun run = FlatRun::decode(PageText::input());
    if (run.rate == RecordedRun::displayRate && run.steps.empty() && run.length > 0)
        return handOut(
            "This run was opened from a link at the display's rate, which carries no steps: play it, then save "
            "it.");
    return handOut(RunFile::write(run, {stiffness, damping}));
}

// A line if a file of `bytes` cannot be a run file, before it is read; else nothing.
EMSCRIPTEN_KEEPALIVE int runsFileSizeProblem(double bytes) {
    return handOut(RunFile::sizeError(bytes < 0 ? 0 : static_cast<std::uint64_t>(bytes)));
}

// The input opened as a run file or as a link's run value: nothing, or the one line that says
// what is wrong with it. What opened is then at runsOpened(), runsOpenedRate(), and, of a
// file, runsOpenedStiffness() and runsOpenedDamping() (a link's spring is the one in use).
EMSCRIPTEN_KEEPALIVE int runsOpenFile() {
    RunFile::Read read = RunFile::read(PageText::input());
    return open(std::move(read.run), read.spring, std::move(read.error));
}

EMSCRIPTEN_KEEPALIVE int runsOpenLink() {
    RunLink::Decoded decoded = RunLink::decode(PageText::input());
    return open(std::move(decoded.run), {}, std::move(decoded.error));
}

EMSCRIPTEN_KEEPALIVE int runsOpened() { return handOut(FlatRun::encode(opened)); }

EMSCRIPTEN_KEEPALIVE int runsOpenedRate() { return opened.rate; }

EMSCRIPTEN_KEEPALIVE float runsOpenedStiffness() { return openedSpring.stiffness; }

EMSCRIPTEN_KEEPALIVE float runsOpenedDamping() { return openedSpring.damping; }

// The input read as the spring's k, or as its b: nothing, or the one line that says it was refused
// and that the default is used. The value to use is then at runsSetting().
EMSCRIPTEN_KEEPALIVE int runsReadStiffness() { return read(readStiffness, "k"); }

EMSCRIPTEN_KEEPALIVE int runsReadDamping() { return read(readDamping, "b"); }

EMSCRIPTEN_KEEPALIVE float runsSetting() { return settingRead; }
}
