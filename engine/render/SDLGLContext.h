#pragma once

// Engine::CSDLGLContext: the OpenGL context of the game's SDL window. The
// window must be made with SDL_WINDOW_OPENGL after PrepareWindowAttributes.
//
// Presenting swaps the window's buffers in step with the display: the swap
// interval is adaptive (-1: wait for the retrace unless the frame is late),
// else 1 when the driver refuses that. A swap that returns much sooner than
// the display's refresh period (no retrace to wait for, as under Xvfb) is
// followed by a sleep for the rest of the period, so an idle game does not
// spin a core. The refresh rate is the display mode's (60 Hz when unknown).
//
// IsFrameDue tells whether a refresh period has passed since the last
// Present (or PresentUnchanged): a loop that has work to do draws only such
// frames, and so is never put to sleep (always due when not paced).
//
// A frame equal to the last one shown is not swapped (PresentUnchanged): it
// waits as long as a swap would. The window events that lose or change what
// it shows (exposed, resized, shown, restored) are watched, and reported
// once by TakeDamage.
//
// The full-screen mode fills the desktop (SDL_WINDOW_FULLSCREEN_DESKTOP), the
// windowed mode is a framed window of the back-buffer size. Applying a mode
// never moves a window that a window manager looks after: a framed window
// keeps its place (a mode applied again, a profile applied), and one back
// from full screen goes where it was before. Without a window manager
// (XWindowManager.h) nobody makes a window cover the display, so the
// full-screen mode moves and sizes it to the display itself. The frame's size is the one measured while the window was last
// framed (a full-screen window has none), and the windowed mode fits the
// desktop's usable area (without panels).

#include "engine/render/GLContext.h"

#include <atomic>

struct SDL_Window;
union SDL_Event;

namespace Engine
{
class CSDLGLContext : public IGLContext
{
public:
    // Asks SDL for an OpenGL 3.3 core context with 8-bit RGBA; call before
    // creating the window.
    static void PrepareWindowAttributes();

    // The window is not owned.
    explicit CSDLGLContext(SDL_Window* _pWindow);
    ~CSDLGLContext() override;
    CSDLGLContext(const CSDLGLContext&) = delete;
    CSDLGLContext& operator=(const CSDLGLContext&) = delete;

    bool MakeCurrent() override;
    bool IsOffscreen() const override { return false; }
    void Present() override;
    void PresentUnchanged() override;
    bool IsFrameDue() const override;
    bool TakeDamage() override { return m_bDamaged.exchange(false); }
    void GetDesktopSize(uint32_t& _uWidth, uint32_t& _uHeight) const override;
    void GetFrameSize(uint32_t& _uWidth, uint32_t& _uHeight) const override;
    void GetUsableSize(uint32_t& _uWidth, uint32_t& _uHeight) const override;
    void ApplyWindowMode(bool _bFullscreen, uint32_t _uWidth, uint32_t _uHeight) override;

    SDL_Window* GetWindow() const { return m_pWindow; }
    // The swap interval in use (-1 adaptive, 1, or 0 when none could be set).
    int GetSwapInterval() const { return m_iSwapInterval; }
    // Off: swap at once and never sleep (benchmarks that count frames); on by default.
    void SetPacedToDisplay(bool _bPaced);
    // Why there is no window (the system's failure), for the error of MakeCurrent.
    void SetMissingWindowReason(const Base::CString& _strReason) { m_strMissingWindowReason = _strReason; }

private:
    void ApplySwapInterval();
    // Measures the frame while the window is framed.
    void MeasureFrame() const;
    // Microseconds of one refresh of the window's display.
    uint64_t GetRefreshPeriod() const;
    // Sleeps until a refresh period has passed since the last Present.
    void WaitRestOfPeriod(uint64_t _uNow);
    // SDL's event watch: marks the window damaged on its window events.
    static int WatchEvents(void* _pContext, SDL_Event* _pEvent);

    SDL_Window* m_pWindow;
    void* m_pContext = nullptr;
    bool m_bFailed = false;
    int m_iSwapInterval = 0;
    bool m_bPaced = true;
    Base::CString m_strMissingWindowReason;
    mutable uint32_t m_uFrameWidth = 0;
    mutable uint32_t m_uFrameHeight = 0;
    // When the last Present returned (0 before the first).
    uint64_t m_uLastPresent = 0;
    // Set by the event watch (which may run on the thread that pumps events).
    std::atomic<bool> m_bDamaged{false};
    bool m_bWatching = false;
    // The window's number, kept: the watch never reads the window itself.
    uint32_t m_uWindowID = 0;
};
} // namespace Engine
