#pragma once

// Engine::CSDLGLContext: the OpenGL context of the game's SDL window. The
// window must be made with SDL_WINDOW_OPENGL after PrepareWindowAttributes.
// Presenting swaps the window's buffers (no wait for the retrace); the
// full-screen mode fills the desktop (SDL_WINDOW_FULLSCREEN_DESKTOP), the
// windowed mode is a framed window of the back-buffer size at (0, 0).

#include "engine/render/GLContext.h"

struct SDL_Window;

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
    void GetDesktopSize(uint32_t& _uWidth, uint32_t& _uHeight) const override;
    void GetFrameSize(uint32_t& _uWidth, uint32_t& _uHeight) const override;
    void ApplyWindowMode(bool _bFullscreen, uint32_t _uWidth, uint32_t _uHeight) override;

    SDL_Window* GetWindow() const { return m_pWindow; }

private:
    SDL_Window* m_pWindow;
    void* m_pContext = nullptr;
    bool m_bFailed = false;
};
} // namespace Engine
