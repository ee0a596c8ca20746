// The page's program: the demo as the desktop's main() starts it, with the page's Simulation,
// which records and replays runs.

#include "PageSimulation.h"
#include "ofKit.h"

int main() {
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1024, 768, OF_WINDOW);
    ofRunApp(new PageSimulation);  // the kit runs it in the browser's frames
    return 0;
}
