// The Win32 platform side from inside, through the messages Windows sends its window: the
// kit's key codes and the releases when the focus goes elsewhere or the window is minimised.
// Runs under Wine on a private Xvfb. (The ends by Escape and by a close are checked on the real
// program, by WindowsProgramTest.)

#include "ofKit.h"
#include "ofKitControl.h"

#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <GL/gl.h>
#include <GL/wglext.h>

#include <string>
#include <vector>

namespace {

class RecordingApp : public ofBaseApp {
public:
    void keyPressed(int key) override { events.push_back("press " + std::to_string(key)); }
    void keyReleased(int key) override { events.push_back("release " + std::to_string(key)); }
    std::vector<std::string> events;
};

// The kit calls its current app once more at process exit, so the app must outlive every test.
RecordingApp app;

HWND kitWindow() { return FindWindowW(L"ofKit", nullptr); }

// A key as the keyboard driver posts it: TranslateMessage in the kit's loop makes the
// character of a character key from the scan code, as it does for real typing. A repeat is a
// WM_KEYDOWN whose "previous state" bit says the key was already down.
void postKey(UINT message, WPARAM virtualKey, bool repeat = false) {
    const UINT scanCode = MapVirtualKeyW(static_cast<UINT>(virtualKey), MAPVK_VK_TO_VSC);
    LPARAM flags = 1 | (static_cast<LPARAM>(scanCode) << 16);
    if (repeat) flags |= LPARAM{1} << 30;
    if (message == WM_KEYUP) flags |= (LPARAM{1} << 30) | (LPARAM{1} << 31);
    PostMessageW(kitWindow(), message, virtualKey, flags);
    ofRunLoopPasses(1);
}

class Win32PlatformTest : public testing::Test {
protected:
    void SetUp() override {
        ofStartApp(&app);
        ShowWindow(kitWindow(), SW_RESTORE);
        ofRunLoopPasses(3);
        SendMessageW(kitWindow(), WM_KILLFOCUS, 0, 0);  // nothing held from an earlier test
        app.events.clear();
    }
};

TEST_F(Win32PlatformTest, KeysArriveWithTheCodesGlutGives) {
    const struct {
        WPARAM virtualKey;
        int code;
    } table[] = {
        {VK_LEFT, OF_KEY_LEFT},       {VK_UP, OF_KEY_UP},         {VK_RIGHT, OF_KEY_RIGHT},
        {VK_DOWN, OF_KEY_DOWN},       {VK_F1, OF_KEY_F1},         {VK_F12, OF_KEY_F12},
        {VK_PRIOR, OF_KEY_PAGE_UP},   {VK_NEXT, OF_KEY_PAGE_DOWN}, {VK_HOME, OF_KEY_HOME},
        {VK_END, OF_KEY_END},         {VK_INSERT, OF_KEY_INSERT},  {'A', 'a'},
        {'1', '1'},                   {VK_SPACE, ' '},            {VK_RETURN, OF_KEY_RETURN},
        {VK_BACK, OF_KEY_BACKSPACE},  {VK_TAB, OF_KEY_TAB},       {VK_DELETE, OF_KEY_DEL},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.code);
        app.events.clear();
        postKey(WM_KEYDOWN, row.virtualKey);
        postKey(WM_KEYUP, row.virtualKey);
        EXPECT_EQ(app.events, (std::vector<std::string>{"press " + std::to_string(row.code),
                                                         "release " + std::to_string(row.code)}));
    }
}

TEST_F(Win32PlatformTest, AReleaseCarriesTheCharacterItsPressMade) {
    // Shift is down for the press and let go before the release: the release still names the
    // capital that the press made.
    BYTE keyboard[256];
    GetKeyboardState(keyboard);
    keyboard[VK_SHIFT] = 0x80;
    SetKeyboardState(keyboard);
    postKey(WM_KEYDOWN, 'Q');
    keyboard[VK_SHIFT] = 0;
    SetKeyboardState(keyboard);
    postKey(WM_KEYUP, 'Q');
    EXPECT_EQ(app.events, (std::vector<std::string>{"press 81", "release 81"}));
}

// WM_KILLFOCUS reaches the core: each key the app holds gets one release, however often it was
// pressed (auto-repeat sends several WM_KEYDOWNs and WM_CHARs before the one WM_KEYUP), and the
// real WM_KEYUP that comes later is dropped.
TEST_F(Win32PlatformTest, LosingTheFocusReleasesEachHeldKeyOnce) {
    const struct {
        const char* name;
        bool repeated;
    } cases[] = {{"held", false}, {"held with repeats", true}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        app.events.clear();
        postKey(WM_KEYDOWN, VK_UP);
        postKey(WM_KEYDOWN, 'A');
        if (row.repeated) {
            postKey(WM_KEYDOWN, VK_UP, true);
            postKey(WM_KEYDOWN, 'A', true);
        }
        SendMessageW(kitWindow(), WM_KILLFOCUS, 0, 0);
        postKey(WM_KEYUP, VK_UP);
        postKey(WM_KEYUP, 'A');
        std::vector<std::string> expected = {"press 357", "press 97"};
        if (row.repeated) expected.insert(expected.end(), {"press 357", "press 97"});
        expected.insert(expected.end(), {"release 97", "release 357"});
        EXPECT_EQ(app.events, expected);
    }
}

TEST_F(Win32PlatformTest, MinimisingReleasesEveryHeldKey) {
    postKey(WM_KEYDOWN, VK_LEFT);
    app.events.clear();
    ShowWindow(kitWindow(), SW_MINIMIZE);
    ofRunLoopPasses(3);
    EXPECT_EQ(app.events, (std::vector<std::string>{"release 356"}));
}

TEST_F(Win32PlatformTest, VerticalSyncSetsTheSwapIntervalWhereTheDriverOffersIt) {
    const auto swapInterval = reinterpret_cast<PFNWGLGETSWAPINTERVALEXTPROC>(
        reinterpret_cast<void*>(wglGetProcAddress("wglGetSwapIntervalEXT")));
    if (swapInterval == nullptr) GTEST_SKIP() << "the driver offers no WGL_EXT_swap_control";
    ofSetVerticalSync(true);
    EXPECT_EQ(swapInterval(), 1);
    ofSetVerticalSync(false);
    EXPECT_EQ(swapInterval(), 0);
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1024, 768, OF_WINDOW);
    return RUN_ALL_TESTS();
}
