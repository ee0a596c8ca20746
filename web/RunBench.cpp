// The page's runs on the demo's side, exported to the page's script as Module._name: Replay, the
// run's file and link, and opening a file or a link. Text goes both ways through PageText.
// Nothing read is ever run.

#include "PageSimulation.h"
#include "PageText.h"
#include "RunFile.h"
#include "RunLink.h"
#include "RunRecorder.h"
#include "ofKitControl.h"
#include "ofKitWeb.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <string>
#include <utility>

namespace {

PageSimulation* page() { return static_cast<PageSimulation*>(ofGetAppPtr()); }

int openedRate = RecordedRun::displayRate;

int handOut(std::string text) { return PageText::handOut(std::move(text)); }

// A run opened from a file or a link is replayed by the next app, which the page starts with the
// run's rate and paused at its start.
int opened(const RecordedRun& run, const std::string& error) {
    if (!error.empty()) return handOut(error);
    openedRate = run.rate;
    PageSimulation::replayNext(run);
    return handOut("");
}

}  // namespace

extern "C" {

// Resets the demo into a replay of the run the app replays, or else of its own: nothing, or a
// line saying why not.
EMSCRIPTEN_KEEPALIVE int shipdriftReplay() {
    const PageSimulation* app = page();
    if (!app) return 0;
    if (app->replayable().length == 0)
        return handOut("There is no run to replay yet: play first (the keys are kept from every load and Reset).");
    PageSimulation::replayNext(app->replayable());
    ofkitBenchReset();
    return handOut("");
}

EMSCRIPTEN_KEEPALIVE int shipdriftReplaying() { return page() && page()->replaying() ? 1 : 0; }

// The line to show once the run has grown past what a run keeps, or nothing.
EMSCRIPTEN_KEEPALIVE int shipdriftRunFull() {
    return handOut(page() && page()->full() ? RunRecorder::fullMessage() : "");
}

// The run's length, the app's clock at its latest update recorded, in ms.
EMSCRIPTEN_KEEPALIVE int shipdriftRunLength() { return page() ? static_cast<int>(page()->run().length) : 0; }

EMSCRIPTEN_KEEPALIVE int shipdriftRunRate() { return page() ? page()->run().rate : RecordedRun::displayRate; }

EMSCRIPTEN_KEEPALIVE int shipdriftRunLink() { return handOut(page() ? RunLink::encode(page()->run()) : ""); }

// The run's file, which begins with '#'; or a line saying why there is none.
EMSCRIPTEN_KEEPALIVE int shipdriftRunFile() {
    if (!page()) return handOut("");
    const RecordedRun& run = page()->run();
    if (run.rate == RecordedRun::displayRate && run.steps.empty() && run.length > 0)
        return handOut(
            "This run was opened from a link at the display's rate, which carries no steps: play it, then save "
            "it.");
    return handOut(RunFile::write(run, PageSimulation::spring()));
}

// A line if a file of `bytes` cannot be a run file, before it is read; else nothing.
EMSCRIPTEN_KEEPALIVE int shipdriftRunFileSizeProblem(double bytes) {
    return handOut(RunFile::sizeError(bytes < 0 ? 0 : static_cast<std::uint64_t>(bytes)));
}

// The input opened as a run file or as a link's run value: nothing, or the one line that says
// what is wrong with it.
// A file's spring is the page's from its next app on, as the file's run was played on it.
EMSCRIPTEN_KEEPALIVE int shipdriftOpenRunFile() {
    const RunFile::Read read = RunFile::read(PageText::input());
    if (read.error.empty()) PageSimulation::useSpring(read.spring);
    return opened(read.run, read.error);
}

EMSCRIPTEN_KEEPALIVE int shipdriftOpenRunLink() {
    const RunLink::Decoded decoded = RunLink::decode(PageText::input());
    return opened(decoded.run, decoded.error);
}

EMSCRIPTEN_KEEPALIVE int shipdriftOpenedRate() { return openedRate; }
}
