#pragma once

// End-to-end tests on a real X server: a private Xvfb on a free display
// (-displayfd), and xdotool to look at windows and to inject input while the
// application keeps running its frames; for the tests that need one, a window
// manager (openbox).
//
// Start sets the environment the SDL window needs (DISPLAY, the x11 video
// driver, a windowed renderer, no blocking message box, a UTF-8 locale for
// typed text); Stop, or the destructor, ends Xvfb and puts the environment
// back as it was.
//
// Start also loads Mesa's software GL driver once more and never unloads it:
// the driver keeps caches in its statics, which LeakSanitizer would report as
// leaks once the driver is unloaded at the display's close.
//
// Linking this file also gives the executable a LeakSanitizer suppression for
// libdbus: SDL's D-Bus connection (input methods, screen saver) keeps memory
// that libdbus frees only on a shutdown SDL 2.26 does not ask for.

#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace TestSupport
{
class CXvfbSession
{
public:
    CXvfbSession() = default;
    ~CXvfbSession();
    CXvfbSession(const CXvfbSession&) = delete;
    CXvfbSession& operator=(const CXvfbSession&) = delete;

    // Looks for Xvfb and xdotool on the PATH. Empty when both are there, else
    // the reason to skip, naming the Debian packages.
    std::string FindTools();
    // Starts Xvfb (FindTools first) and sets the environment. False, with the
    // reason in _strError, when it does not come up.
    bool Start(std::string& _strError);
    // Starts a window manager (openbox) on the display and waits until it
    // runs. Empty when it does, else the reason to skip (or the failure).
    std::string StartWindowManager();
    // Ends the window manager and Xvfb and restores the environment; nothing
    // when not started.
    void Stop();

    // Runs xdotool with the arguments to its end and returns what it printed.
    std::string Query(const std::vector<std::string>& _Arguments) const;
    // Runs xdotool while calling _Tick (one application frame) until it ends,
    // then _iFramesAfter frames more, 5 ms apart. False when xdotool did not
    // start, or hung (it is then ended).
    bool Inject(const std::vector<std::string>& _Arguments, const std::function<void()>& _Tick,
                int _iFramesAfter = 20) const;

    const std::string& GetDisplay() const { return m_strDisplay; }
    // The screen Start makes, "<width>x<height>x<depth>" (1280x1024x24 unless
    // set before Start). Without a window manager a full-screen window keeps
    // its own size: a game started full screen needs a screen of its size.
    void SetScreen(const std::string& _strScreen) { m_strScreen = _strScreen; }

private:
    void SetEnvironment(const char* _pName, const char* _pValue);

    std::string m_strXvfb;
    std::string m_strXdotool;
    std::string m_strDisplay;
    std::string m_strScreen = "1280x1024x24";
    pid_t m_XvfbPid = -1;
    pid_t m_WindowManagerPid = -1;
    // Each variable changed by Start, with its previous value (none: unset).
    std::vector<std::pair<std::string, std::optional<std::string>>> m_SavedEnvironment;
};
} // namespace TestSupport
