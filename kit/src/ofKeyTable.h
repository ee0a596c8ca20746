#pragma once

// The kit's special keys (ofKit.h's codes from OF_KEY_F1 on), each with what every platform
// calls it: freeglut's special key, Win32's virtual key (Shift, Control and Alt told left from
// right first) and the page's KeyboardEvent.code. One table, so that every platform maps the
// same set; OFKIT_NO_KEY marks a key that a platform cannot send, and docs/kit.md says which and
// why. A platform expands OFKIT_SPECIAL_KEYS with a macro that takes its own column: the other
// columns' names are never read, so each platform needs only its own headers.
//
// Win32 has no virtual key of its own for the keypad's Delete without Num Lock: it sends the
// Delete key's, which the kit reports as the character OF_KEY_DEL.

#include <cstddef>

#define OFKIT_NO_KEY (-1)

namespace ofkit {

// A row of one platform's column whose names are numbers: the platform's, and the kit's code.
struct NumberedKey {
    int native;
    int kit;
};

// The kit's code for the platform's key `native`, or -1 for a key the column does not list.
template <std::size_t count>
int keyFromTable(const NumberedKey (&column)[count], int native) {
    for (const NumberedKey& key : column)
        if (key.native == native) return key.kit;
    return -1;
}

}  // namespace ofkit

#define OFKIT_SPECIAL_KEYS(KEY)                                               \
    KEY(OF_KEY_F1, GLUT_KEY_F1, VK_F1, "F1")                                  \
    KEY(OF_KEY_F2, GLUT_KEY_F2, VK_F2, "F2")                                  \
    KEY(OF_KEY_F3, GLUT_KEY_F3, VK_F3, "F3")                                  \
    KEY(OF_KEY_F4, GLUT_KEY_F4, VK_F4, "F4")                                  \
    KEY(OF_KEY_F5, GLUT_KEY_F5, VK_F5, "F5")                                  \
    KEY(OF_KEY_F6, GLUT_KEY_F6, VK_F6, "F6")                                  \
    KEY(OF_KEY_F7, GLUT_KEY_F7, VK_F7, "F7")                                  \
    KEY(OF_KEY_F8, GLUT_KEY_F8, VK_F8, "F8")                                  \
    KEY(OF_KEY_F9, GLUT_KEY_F9, VK_F9, "F9")                                  \
    KEY(OF_KEY_F10, GLUT_KEY_F10, VK_F10, "F10")                              \
    KEY(OF_KEY_F11, GLUT_KEY_F11, VK_F11, "F11")                              \
    KEY(OF_KEY_F12, GLUT_KEY_F12, VK_F12, "F12")                              \
    KEY(OF_KEY_LEFT, GLUT_KEY_LEFT, VK_LEFT, "ArrowLeft")                     \
    KEY(OF_KEY_UP, GLUT_KEY_UP, VK_UP, "ArrowUp")                             \
    KEY(OF_KEY_RIGHT, GLUT_KEY_RIGHT, VK_RIGHT, "ArrowRight")                 \
    KEY(OF_KEY_DOWN, GLUT_KEY_DOWN, VK_DOWN, "ArrowDown")                     \
    KEY(OF_KEY_PAGE_UP, GLUT_KEY_PAGE_UP, VK_PRIOR, "PageUp")                 \
    KEY(OF_KEY_PAGE_DOWN, GLUT_KEY_PAGE_DOWN, VK_NEXT, "PageDown")            \
    KEY(OF_KEY_HOME, GLUT_KEY_HOME, VK_HOME, "Home")                          \
    KEY(OF_KEY_END, GLUT_KEY_END, VK_END, "End")                              \
    KEY(OF_KEY_INSERT, GLUT_KEY_INSERT, VK_INSERT, "Insert")                  \
    KEY(OF_KEY_NUM_LOCK, GLUT_KEY_NUM_LOCK, VK_NUMLOCK, "NumLock")            \
    KEY(OF_KEY_BEGIN, GLUT_KEY_BEGIN, VK_CLEAR, "Numpad5")                    \
    KEY(OF_KEY_KEYPAD_DELETE, GLUT_KEY_DELETE, OFKIT_NO_KEY, "NumpadDecimal") \
    KEY(OF_KEY_LEFT_SHIFT, GLUT_KEY_SHIFT_L, VK_LSHIFT, "ShiftLeft")          \
    KEY(OF_KEY_RIGHT_SHIFT, GLUT_KEY_SHIFT_R, VK_RSHIFT, "ShiftRight")        \
    KEY(OF_KEY_LEFT_CONTROL, GLUT_KEY_CTRL_L, VK_LCONTROL, "ControlLeft")     \
    KEY(OF_KEY_RIGHT_CONTROL, GLUT_KEY_CTRL_R, VK_RCONTROL, "ControlRight")   \
    KEY(OF_KEY_LEFT_ALT, GLUT_KEY_ALT_L, VK_LMENU, "AltLeft")                 \
    KEY(OF_KEY_RIGHT_ALT, GLUT_KEY_ALT_R, VK_RMENU, "AltRight")               \
    KEY(OF_KEY_LEFT_SUPER, GLUT_KEY_SUPER_L, VK_LWIN, "MetaLeft")             \
    KEY(OF_KEY_RIGHT_SUPER, GLUT_KEY_SUPER_R, VK_RWIN, "MetaRight")
