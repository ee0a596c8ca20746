// hidden-window-probe: runs the kit's loop with its window minimised for three seconds and
// checks that the loop neither spins nor stalls: at most 5 % of a core, yet the ships keep
// stepping, no step over a second, so that the physics meets no long step when the window comes
// back. The loop waits far less than that (docs/kit.md); the margin is for a loaded machine,
// which has held this process back for 540 ms, and let it step only 7 times a second, at a
// load of 30 on 2 cores. A loop that waited for messages alone would take the 3 s in one step.
// Prints what it measured; exits with status 0 when both hold.

#include "ofKit.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

double processSeconds() {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    auto seconds = [](const FILETIME& time) {
        return static_cast<double>((std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime) * 1e-7;
    };
    return seconds(kernel) + seconds(user);
}

class ProbeApp : public ofBaseApp {
public:
    void setup() override { ShowWindow(FindWindowW(L"ofKit", nullptr), SW_MINIMIZE); }

    void update() override {
        const std::uint64_t now = ofGetElapsedTimeMillis();
        if (updates == 0) {
            startMilliseconds = now;
            startSeconds = processSeconds();
        } else if (now - previous > longestStep) {
            longestStep = now - previous;
        }
        previous = now;
        ++updates;
        if (now - startMilliseconds < 3000) return;
        const double share = (processSeconds() - startSeconds) / ((now - startMilliseconds) / 1000.0);
        std::printf("hidden for %llu ms: %d updates, longest step %llu ms, %.1f %% of a core\n",
                    static_cast<unsigned long long>(now - startMilliseconds), updates,
                    static_cast<unsigned long long>(longestStep), share * 100.0);
        std::fflush(stdout);
        std::_Exit(share <= 0.05 && longestStep <= 1000 ? 0 : 1);
    }

    int updates = 0;
    std::uint64_t startMilliseconds = 0;
    std::uint64_t previous = 0;
    std::uint64_t longestStep = 0;
    double startSeconds = 0.0;
};

}  // namespace

int main() {
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1024, 768, OF_WINDOW);
    ofRunApp(new ProbeApp);
}
