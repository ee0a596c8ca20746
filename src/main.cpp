// shipdrift: opens the 1024 x 768 window and runs the Simulation in the kit's frame loop until
// Escape or the window's close button ends the process, with status 0.

#include "Simulation.h"
#include "ofKit.h"

int main() {
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1024, 768, OF_WINDOW);
    ofRunApp(new Simulation);  // never returns; the kit ends the process with status 0
    return 0;
}
