// PageText: both buffers live here, with the two exports through which the page reaches them.

#include "PageText.h"

#include <emscripten/emscripten.h>

#include <utility>

namespace {

std::string handedOut;
std::string pageInput;

}  // namespace

int PageText::handOut(std::string text) {
    handedOut = std::move(text);
    return static_cast<int>(handedOut.size());
}

const std::string& PageText::input() { return pageInput; }

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* shipdriftHandedOut() { return handedOut.data(); }

// Room for `size` bytes from the page, which it then hands to an export.
EMSCRIPTEN_KEEPALIVE char* shipdriftInput(int size) {
    pageInput.assign(static_cast<std::size_t>(size < 0 ? 0 : size), '\0');
    return pageInput.data();
}
}
