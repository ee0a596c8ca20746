#pragma once

#include <string>

// The text the page and the program hand each other, through two buffers in the program's memory:
// an export that makes text puts it in the handed-out one and returns its length in bytes (the
// page reads it at shipdriftHandedOut()), and the page writes a file, a link or a setting into
// the one shipdriftInput() makes before calling the export that reads it.
class PageText {
public:
    // Keeps `text` for the page to read; its length in bytes.
    static int handOut(std::string text);
    // What the page wrote last.
    static const std::string& input();
};
