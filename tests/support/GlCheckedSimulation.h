#pragma once

#include "Simulation.h"

#include <GL/gl.h>

// The real Simulation, with the OpenGL errors of every frame collected right after its draw.
// Errors raised earlier in the frame (viewport, clear) are still pending then, so they count too.
class GlCheckedSimulation : public Simulation {
public:
    void draw() override {
        Simulation::draw();
        for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
            ++glErrors;
            lastGlError = error;
        }
        ++frames;
    }

    long frames = 0;
    long glErrors = 0;
    GLenum lastGlError = GL_NO_ERROR;
};
