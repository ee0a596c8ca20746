#pragma once

// The arrow keys held right now, shared by both ships and written only by the application.
struct KeyState {
    bool left = false;   // OF_KEY_LEFT
    bool right = false;  // OF_KEY_RIGHT
    bool up = false;     // OF_KEY_UP
};
