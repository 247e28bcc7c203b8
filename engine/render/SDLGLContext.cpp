#include "engine/render/SDLGLContext.h"

#include <SDL.h>

namespace Engine
{
void CSDLGLContext::PrepareWindowAttributes()
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

CSDLGLContext::CSDLGLContext(SDL_Window* _pWindow) : m_pWindow(_pWindow) {}

CSDLGLContext::~CSDLGLContext()
{
    if (m_pContext)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_pContext));
}

bool CSDLGLContext::MakeCurrent()
{
    if (m_pContext)
        return SDL_GL_MakeCurrent(m_pWindow, static_cast<SDL_GLContext>(m_pContext)) == 0;
    if (m_bFailed || !m_pWindow)
    {
        m_strError = "No window for the OpenGL context";
        return false;
    }
    m_bFailed = true;
    PrepareWindowAttributes();
    SDL_GLContext pContext = SDL_GL_CreateContext(m_pWindow);
    if (!pContext)
    {
        m_strError = Base::CString("Unable to create the OpenGL context: ") + SDL_GetError();
        return false;
    }
    m_pContext = pContext;
    if (SDL_GL_MakeCurrent(m_pWindow, pContext) != 0)
    {
        m_strError = Base::CString("Unable to make the OpenGL context current: ") + SDL_GetError();
        return false;
    }
    SDL_GL_SetSwapInterval(0);
    m_bFailed = false;
    return true;
}

void CSDLGLContext::Present()
{
    SDL_GL_SwapWindow(m_pWindow);
}

void CSDLGLContext::GetDesktopSize(uint32_t& _uWidth, uint32_t& _uHeight) const
{
    SDL_DisplayMode Mode;
    const int iDisplay = m_pWindow ? SDL_GetWindowDisplayIndex(m_pWindow) : 0;
    if (SDL_GetDesktopDisplayMode(iDisplay < 0 ? 0 : iDisplay, &Mode) == 0 && Mode.w > 0 && Mode.h > 0)
    {
        _uWidth = uint32_t(Mode.w);
        _uHeight = uint32_t(Mode.h);
        return;
    }
    _uWidth = 1024;
    _uHeight = 768;
}

void CSDLGLContext::GetFrameSize(uint32_t& _uWidth, uint32_t& _uHeight) const
{
    int iTop = 0;
    int iLeft = 0;
    int iBottom = 0;
    int iRight = 0;
    _uWidth = 0;
    _uHeight = 0;
    // Fails (and leaves 0) without a window manager.
    if (m_pWindow && SDL_GetWindowBordersSize(m_pWindow, &iTop, &iLeft, &iBottom, &iRight) == 0)
    {
        _uWidth = uint32_t(iLeft + iRight);
        _uHeight = uint32_t(iTop + iBottom);
    }
}

void CSDLGLContext::ApplyWindowMode(bool _bFullscreen, uint32_t _uWidth, uint32_t _uHeight)
{
    if (!m_pWindow)
        return;
    if (_bFullscreen)
    {
        SDL_SetWindowFullscreen(m_pWindow, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    SDL_SetWindowFullscreen(m_pWindow, 0);
    SDL_SetWindowBordered(m_pWindow, SDL_TRUE);
    SDL_SetWindowSize(m_pWindow, int(_uWidth), int(_uHeight));
    SDL_SetWindowPosition(m_pWindow, 0, 0);
}
} // namespace Engine
