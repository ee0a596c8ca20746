// Platform side over Win32 and WGL (Windows; cross-built with MinGW-w64 and tested under Wine).
//
// One window of class "ofKit" with its own device context, a WGL context on a pixel format
// with RGBA colour, double buffering, depth and alpha, and a loop that handles every pending
// message with PeekMessage when the core polls for events. Keys arrive as GLUT would deliver them:
// characters with their code (WM_CHAR), the other keys with the kit's special codes.
//
// Gaps: OF_FULLSCREEN and OF_GAME_MODE both give a borderless window over the primary monitor;
// game mode does not change the display mode. Only the left, middle and right mouse buttons
// are reported.

#include "ofExtensionList.h"
#include "ofKeyTable.h"
#include "ofKit.h"
#include "ofPlatform.h"

#include <windows.h>
#include <windowsx.h>

// wglext.h declares the WGL extensions' function types in terms of gl.h's.
#include <GL/gl.h>
#include <GL/wglext.h>

#include <array>
#include <string>

namespace {

struct Win32Window {
    HWND handle = nullptr;
    HDC deviceContext = nullptr;
    HGLRC glContext = nullptr;
    // The character each held key's press produced, by virtual key: WM_KEYUP names only the
    // key, and the release must carry the code the press did, whatever the modifiers are now.
    std::array<int, 256> characterOfKey{};
    WPARAM lastKeyDown = 0;
};

Win32Window window;

// The kit's codes for the keys that are not characters, or -1 for keys it has none for. Shift,
// Control and Alt come as one virtual key for both sides: the scan code or the extended flag
// tells which.
int specialKeyCode(WPARAM virtualKey, LPARAM flags) {
    const bool extended = (flags & (1 << 24)) != 0;
    const UINT scanCode = (static_cast<UINT>(flags) >> 16) & 0xFF;
    if (virtualKey == VK_SHIFT)
        virtualKey = MapVirtualKeyW(scanCode, MAPVK_VSC_TO_VK_EX) == VK_RSHIFT ? VK_RSHIFT : VK_LSHIFT;
    if (virtualKey == VK_CONTROL) virtualKey = extended ? VK_RCONTROL : VK_LCONTROL;
    if (virtualKey == VK_MENU) virtualKey = extended ? VK_RMENU : VK_LMENU;
#define OFKIT_WIN32_KEY(kit, glut, win32, web) {win32, kit},
    static constexpr ofkit::NumberedKey keys[] = {OFKIT_SPECIAL_KEYS(OFKIT_WIN32_KEY)};
#undef OFKIT_WIN32_KEY
    return ofkit::keyFromTable(keys, static_cast<int>(virtualKey));
}

void keyDown(WPARAM virtualKey, LPARAM flags) {
    window.lastKeyDown = virtualKey;
    // Delete makes no WM_CHAR, but GLUT delivers it as a character.
    if (virtualKey == VK_DELETE) {
        window.characterOfKey[VK_DELETE] = OF_KEY_DEL;
        ofkit::frame::keyPressed(OF_KEY_DEL);
        return;
    }
    const int special = specialKeyCode(virtualKey, flags);
    if (special >= 0) ofkit::frame::keyPressed(special);
}

void keyUp(WPARAM virtualKey, LPARAM flags) {
    if (virtualKey < window.characterOfKey.size() && window.characterOfKey[virtualKey] != 0) {
        const int character = window.characterOfKey[virtualKey];
        window.characterOfKey[virtualKey] = 0;
        ofkit::frame::keyReleased(character);
        return;
    }
    const int special = specialKeyCode(virtualKey, flags);
    if (special >= 0) ofkit::frame::keyReleased(special);
}

// TranslateMessage posts the character right after the WM_KEYDOWN that made it.
void characterTyped(WPARAM character) {
    if (character > 255) return;  // outside the kit's 0-255 character codes
    if (window.lastKeyDown < window.characterOfKey.size())
        window.characterOfKey[window.lastKeyDown] = static_cast<int>(character);
    ofkit::frame::keyPressed(static_cast<int>(character));
}

void focusLost() {
    window.characterOfKey.fill(0);
    ofkit::frame::focusLost();
}

void mouseButton(int button, bool pressed, LPARAM position) {
    if (pressed)
        SetCapture(window.handle);
    else
        ReleaseCapture();
    ofkit::frame::mouseButton(button, pressed, GET_X_LPARAM(position), GET_Y_LPARAM(position));
}

LRESULT CALLBACK windowProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
        case WM_DESTROY: ofkit::frame::closeRequested(); return 0;
        case WM_SIZE:
            // Minimised, the window is hidden, which the core sees for itself.
            if (wParam != SIZE_MINIMIZED) ofkit::frame::reshape(LOWORD(lParam), HIWORD(lParam));
            return 0;
        case WM_PAINT:
            ValidateRect(handle, nullptr);
            ofkit::frame::repaintRequested();
            return 0;
        case WM_ERASEBKGND: return 1;  // every frame clears the whole window itself
        case WM_KILLFOCUS: focusLost(); return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            // Alt+F4 stays the system's close; no other key reaches the system menu, which would
            // hold the loop in its own modal loop.
            if (message == WM_SYSKEYDOWN && wParam == VK_F4) break;
            keyDown(wParam, lParam);
            return 0;
        case WM_KEYUP:
        case WM_SYSKEYUP: keyUp(wParam, lParam); return 0;
        case WM_CHAR:
        case WM_SYSCHAR: characterTyped(wParam); return 0;
        case WM_MOUSEMOVE:
            ofkit::frame::mouseMoved(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam),
                                     (wParam & (MK_LBUTTON | MK_MBUTTON | MK_RBUTTON)) != 0);
            return 0;
        case WM_LBUTTONDOWN: mouseButton(0, true, lParam); return 0;
        case WM_LBUTTONUP: mouseButton(0, false, lParam); return 0;
        case WM_MBUTTONDOWN: mouseButton(1, true, lParam); return 0;
        case WM_MBUTTONUP: mouseButton(1, false, lParam); return 0;
        case WM_RBUTTONDOWN: mouseButton(2, true, lParam); return 0;
        case WM_RBUTTONUP: mouseButton(2, false, lParam); return 0;
        default: break;
    }
    return DefWindowProcW(handle, message, wParam, lParam);
}

// The program's icon resource ofAppIcon at the system's size for the given metrics; null (the
// system's default icon) when the program has none.
HICON programIcon(HINSTANCE instance, int widthMetric, int heightMetric) {
    return static_cast<HICON>(LoadImageW(instance, L"ofAppIcon", IMAGE_ICON, GetSystemMetrics(widthMetric),
                                         GetSystemMetrics(heightMetric), LR_DEFAULTCOLOR | LR_SHARED));
}

void createWindow(int width, int height, int mode) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = programIcon(instance, SM_CXICON, SM_CYICON);
    windowClass.hIconSm = programIcon(instance, SM_CXSMICON, SM_CYSMICON);
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.lpszClassName = L"ofKit";
    if (RegisterClassExW(&windowClass) == 0)
        ofkit::frame::displayUnusable("cannot register its window class; the desktop may be out of resources.");

    DWORD style = WS_OVERLAPPEDWINDOW;
    int x = CW_USEDEFAULT, y = CW_USEDEFAULT;
    if (mode == OF_WINDOW) {
        // The requested size is the client area's, as GLUT takes it.
        RECT frame{0, 0, width, height};
        AdjustWindowRect(&frame, style, FALSE);
        width = frame.right - frame.left;
        height = frame.bottom - frame.top;
    } else {
        style = WS_POPUP;
        x = y = 0;
        width = GetSystemMetrics(SM_CXSCREEN);
        height = GetSystemMetrics(SM_CYSCREEN);
    }
    window.handle = CreateWindowExW(0, L"ofKit", L"", style | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, x, y, width, height,
                                    nullptr, nullptr, instance, nullptr);
    if (window.handle == nullptr)
        ofkit::frame::displayUnusable("cannot open its window; run it on an interactive Windows desktop.");
    window.deviceContext = GetDC(window.handle);
}

void createGlContext() {
    PIXELFORMATDESCRIPTOR wanted{};
    wanted.nSize = sizeof wanted;
    wanted.nVersion = 1;
    wanted.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    wanted.iPixelType = PFD_TYPE_RGBA;
    // 32 with the alpha bits: asked for 24, Wine picks a format without alpha.
    wanted.cColorBits = 32;
    wanted.cAlphaBits = 8;
    wanted.cDepthBits = 24;
    wanted.iLayerType = PFD_MAIN_PLANE;
    const int format = ChoosePixelFormat(window.deviceContext, &wanted);
    PIXELFORMATDESCRIPTOR chosen{};
    const bool suitable = format != 0 &&
                          DescribePixelFormat(window.deviceContext, format, sizeof chosen, &chosen) != 0 &&
                          (chosen.dwFlags & PFD_SUPPORT_OPENGL) && (chosen.dwFlags & PFD_DOUBLEBUFFER) &&
                          chosen.iPixelType == PFD_TYPE_RGBA && chosen.cAlphaBits > 0 && chosen.cDepthBits > 0;
    if (!suitable || !SetPixelFormat(window.deviceContext, format, &chosen))
        ofkit::frame::displayUnusable(
            "the display offers no OpenGL pixel format with RGBA colour, double buffering, depth and alpha; "
            "install or update the graphics driver.");
    window.glContext = wglCreateContext(window.deviceContext);
    if (window.glContext == nullptr || !wglMakeCurrent(window.deviceContext, window.glContext))
        ofkit::frame::displayUnusable("cannot create an OpenGL context; install or update the graphics driver.");
}

// The WGL extension list, from whichever of the two query extensions the driver offers.
const char* wglExtensions() {
    if (auto extensionsARB = reinterpret_cast<PFNWGLGETEXTENSIONSSTRINGARBPROC>(
            reinterpret_cast<void*>(wglGetProcAddress("wglGetExtensionsStringARB"))))
        return extensionsARB(window.deviceContext);
    if (auto extensionsEXT = reinterpret_cast<PFNWGLGETEXTENSIONSSTRINGEXTPROC>(
            reinterpret_cast<void*>(wglGetProcAddress("wglGetExtensionsStringEXT"))))
        return extensionsEXT();
    return nullptr;
}

bool hasWglExtension(const char* name) { return ofkit::listsExtension(wglExtensions(), name); }

}  // namespace

namespace ofkit::platform {

void openWindow(int width, int height, int mode) {
    createWindow(width, height, mode);
    createGlContext();
    ShowWindow(window.handle, SW_SHOWNORMAL);
    UpdateWindow(window.handle);
    SetForegroundWindow(window.handle);
    SetFocus(window.handle);
}

void windowSize(int& width, int& height) {
    RECT client{};
    GetClientRect(window.handle, &client);
    width = client.right - client.left;
    height = client.bottom - client.top;
}

// The program's file name without its directory and extension.
std::string programName() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string name = path;
    if (const auto slash = name.find_last_of("\\/"); slash != std::string::npos) name.erase(0, slash + 1);
    if (const auto dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
    return name.empty() ? "ofKit" : name;
}

void pollEvents() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Windows' default timer ticks every 15.6 ms, which may lengthen the wait to one tick.
void waitForEvents(int milliseconds) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(milliseconds), QS_ALLINPUT);
}

bool windowVisible() { return !IsIconic(window.handle) && IsWindowVisible(window.handle); }

void showFrame() { SwapBuffers(window.deviceContext); }

void setSwapInterval(int interval) {
    if (!hasWglExtension("WGL_EXT_swap_control")) return;
    if (auto swapInterval = reinterpret_cast<PFNWGLSWAPINTERVALEXTPROC>(
            reinterpret_cast<void*>(wglGetProcAddress("wglSwapIntervalEXT"))))
        swapInterval(interval);
}

}  // namespace ofkit::platform
