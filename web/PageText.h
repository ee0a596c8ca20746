#pragma once

#include <string>

// The text (and the runs, as FlatRun's bytes) the page and one of its WebAssembly modules, the
// program or the runs' module, hand each other, through two buffers in that module's memory: an
// export that makes text puts it in the handed-out one and returns its length in bytes (the
// page reads it at shipdriftHandedOut()), and the page writes a file, a link, a setting or a run
// into the one shipdriftInput() makes before calling the export that reads it.
class PageText {
public:
    // Keeps `text` for the page to read; its length in bytes.
    static int handOut(std::string text);
    // What the page wrote last.
    static const std::string& input();
};
