#pragma once

// Extension lists (GLX, WGL) are names separated by spaces; one name may begin another
// (GLX_EXT_swap_control and GLX_EXT_swap_control_tear), so only a whole token counts.

#include <cstring>

namespace ofkit {

inline bool listsExtension(const char* list, const char* name) {
    const std::size_t length = std::strlen(name);
    for (const char* at = list; at && (at = std::strstr(at, name)); at += length) {
        const bool startsToken = at == list || at[-1] == ' ';
        const bool endsToken = at[length] == ' ' || at[length] == '\0';
        if (startsToken && endsToken) return true;
    }
    return false;
}

}  // namespace ofkit
