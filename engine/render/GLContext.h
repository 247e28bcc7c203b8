#pragma once

// The window-facing part of the OpenGL back end: where the GL context comes
// from and where frames go.
//
// Engine::IGLContext is what CGLRenderer needs of it: make the context current,
// present a frame, and tell and apply the display sizes. Two kinds exist:
// - Engine::CEGLOffscreenContext: EGL on Mesa's surfaceless platform, no
//   window; the renderer draws into a framebuffer object of the back-buffer
//   size and reads it back (tests, screenshots, benchmarks).
// - Engine::CSDLGLContext (SDLGLContext.h): a context on the game's SDL window.

#include "foundation/String.h"

#include <cstdint>

namespace Engine
{
class IGLContext
{
public:
    virtual ~IGLContext() = default;

    // Creates the GL 3.3 core context (once) and makes it current. False with
    // GetError set when that is not possible.
    virtual bool MakeCurrent() = 0;
    // True when frames are drawn into the renderer's own framebuffer object
    // (no default framebuffer to present).
    virtual bool IsOffscreen() const = 0;
    // Shows the frame (swap), or finishes it for an offscreen context.
    virtual void Present() = 0;
    // Keeps the frame last shown on show for one more frame: no swap, but the
    // same wait as Present (the window's pacing). Nothing by default.
    virtual void PresentUnchanged() {}
    // False while a frame presented now would be paced (a refresh period has
    // not passed since the last one was shown). True by default.
    virtual bool IsFrameDue() const { return true; }
    // True once after what the window shows was lost or changed from outside
    // (exposed, resized, shown again): the next frame must be drawn. False
    // by default.
    virtual bool TakeDamage() { return false; }
    // The size of the desktop the full-screen mode fills.
    virtual void GetDesktopSize(uint32_t& _uWidth, uint32_t& _uHeight) const = 0;
    // Width and height a window frame adds to a client area (0 when unknown).
    virtual void GetFrameSize(uint32_t& _uWidth, uint32_t& _uHeight) const = 0;
    // The part of the desktop a framed window may cover (without panels); the
    // desktop here.
    virtual void GetUsableSize(uint32_t& _uWidth, uint32_t& _uHeight) const
    {
        GetDesktopSize(_uWidth, _uHeight);
    }
    // Applies the window mode: full screen on the desktop, or a framed window
    // with a client area of the given size at (0, 0).
    virtual void ApplyWindowMode(bool _bFullscreen, uint32_t _uWidth, uint32_t _uHeight) = 0;
    // The last failure's text.
    const Base::CString& GetError() const { return m_strError; }

protected:
    Base::CString m_strError;
};

class CEGLOffscreenContext : public IGLContext
{
public:
    // The desktop size stands for the screen the full-screen mode would fill.
    explicit CEGLOffscreenContext(uint32_t _uDesktopWidth = 1024, uint32_t _uDesktopHeight = 768);
    ~CEGLOffscreenContext() override;
    CEGLOffscreenContext(const CEGLOffscreenContext&) = delete;
    CEGLOffscreenContext& operator=(const CEGLOffscreenContext&) = delete;

    bool MakeCurrent() override;
    bool IsOffscreen() const override { return true; }
    void Present() override;
    void GetDesktopSize(uint32_t& _uWidth, uint32_t& _uHeight) const override;
    void GetFrameSize(uint32_t& _uWidth, uint32_t& _uHeight) const override;
    void ApplyWindowMode(bool /*_bFullscreen*/, uint32_t /*_uWidth*/, uint32_t /*_uHeight*/) override {}

private:
    void Destroy();

    void* m_pDisplay = nullptr;
    void* m_pContext = nullptr;
    uint32_t m_uDesktopWidth;
    uint32_t m_uDesktopHeight;
    bool m_bFailed = false;
};
} // namespace Engine
