#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// What the window shows, read back from the X server after the kit's display step: rows from
// the top, colours as 0xRRGGBB.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int column, int row) const { return pixels[static_cast<std::size_t>(row) * width + column]; }
    bool contains(int column, int row) const { return column >= 0 && row >= 0 && column < width && row < height; }
};

constexpr std::uint32_t white = 0xFFFFFF;
constexpr std::uint32_t black = 0x000000;
constexpr std::uint32_t blue = 0x0000FF;
constexpr std::uint32_t red = 0xFF0000;

// Moves the kit's window, by default to the screen's top-left corner. Without a window manager
// it would sit at (-1, -1), and the server cannot read back a window that is partly off screen.
void placeKitWindowOnScreen(int x = 0, int y = 0);

// Resizes the kit's window and waits until the kit has seen the new size.
void resizeKitWindow(int width, int height);

// Runs one loop pass of the kit, which shows the app as it stands before its update, and reads
// the window back.
Frame renderKitFrame();

// Reads any window on the display the kit uses, e.g. another process's.
Frame readWindow(unsigned long window);

// Reads a window through a connection of the caller's own, for tests that open no kit window.
struct _XDisplay;
Frame readWindow(_XDisplay* display, unsigned long window);

// Draws into the back buffer of the kit's window on white, with both the kit's transform and
// GL's matrices set to the pixel frame, and reads it back without swapping: a frame for
// reference drawings that the screen never shows.
Frame drawScratchFrame(const std::function<void()>& drawing);
