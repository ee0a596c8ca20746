#include "ofKit.h"

#include <gtest/gtest.h>

// GLUT allows one initialisation per process, so every display test shares this window.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1024, 768, OF_WINDOW);
    return RUN_ALL_TESTS();
}
