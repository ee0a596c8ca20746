// The page's runs on the demo's side, exported to the page's script as Module._name: Replay, the
// run as it stands, and a run to replay from the next app on. The run crosses to and from the
// runs' own module (RunsModule.cpp), which writes and reads files and links, as FlatRun's bytes
// through PageText.

#include "FlatRun.h"
#include "PageSimulation.h"
#include "PageText.h"
#include "RunRecorder.h"
#include "ofKitControl.h"
#include "ofKitWeb.h"

#include <emscripten/emscripten.h>

#include <string>
#include <utility>

namespace {

PageSimulation* page() { return static_cast<PageSimulation*>(ofGetAppPtr()); }

int handOut(std::string text) { return PageText::handOut(std::move(text)); }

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

// The run so far as FlatRun's bytes (what the app has recorded; before its first update, the run
// it is about to replay).
EMSCRIPTEN_KEEPALIVE int shipdriftRun() { return handOut(page() ? FlatRun::encode(page()->run()) : ""); }

// The run in the input, as FlatRun's bytes, is replayed by the next app, which the page starts
// with the run's rate and paused at its start.
EMSCRIPTEN_KEEPALIVE void shipdriftReplayRun() { PageSimulation::replayNext(FlatRun::decode(PageText::input())); }
}
