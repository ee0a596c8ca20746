#include "Simulation.h"
#include "ofKit.h"

int main() {
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1024, 768, OF_WINDOW);
    ofRunApp(new Simulation);  // never returns; the kit ends the process with status 0
    return 0;
}
