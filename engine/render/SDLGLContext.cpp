#include "engine/render/SDLGLContext.h"

#include "engine/render/XWindowManager.h"

#include "foundation/Clock.h"

#include <SDL.h>

#include <ctime>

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

CSDLGLContext::CSDLGLContext(SDL_Window* _pWindow) : m_pWindow(_pWindow)
{
    if (m_pWindow)
    {
        m_uWindowID = SDL_GetWindowID(m_pWindow);
        SDL_AddEventWatch(&CSDLGLContext::WatchEvents, this);
        m_bWatching = true;
    }
}

CSDLGLContext::~CSDLGLContext()
{
    if (m_bWatching)
        SDL_DelEventWatch(&CSDLGLContext::WatchEvents, this);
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
        if (!m_pWindow && !m_strMissingWindowReason.IsEmpty())
            m_strError += ": " + m_strMissingWindowReason;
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
    ApplySwapInterval();
    MeasureFrame();
    m_bFailed = false;
    return true;
}

void CSDLGLContext::ApplySwapInterval()
{
    // In step with the display: adaptive, else one retrace per frame.
    if (m_bPaced && SDL_GL_SetSwapInterval(-1) == 0)
        m_iSwapInterval = -1;
    else if (m_bPaced && SDL_GL_SetSwapInterval(1) == 0)
        m_iSwapInterval = 1;
    else
        m_iSwapInterval = SDL_GL_SetSwapInterval(0) == 0 ? 0 : SDL_GL_GetSwapInterval();
}

void CSDLGLContext::SetPacedToDisplay(bool _bPaced)
{
    m_bPaced = _bPaced;
    m_uLastPresent = 0;
    if (m_pContext)
        ApplySwapInterval();
}

uint64_t CSDLGLContext::GetRefreshPeriod() const
{
    SDL_DisplayMode Mode;
    const int iDisplay = m_pWindow ? SDL_GetWindowDisplayIndex(m_pWindow) : 0;
    int iRate = 0;
    if (SDL_GetCurrentDisplayMode(iDisplay < 0 ? 0 : iDisplay, &Mode) == 0)
        iRate = Mode.refresh_rate;
    if (iRate <= 0 || iRate > 1000)
        iRate = 60;
    return 1000000u / uint64_t(iRate);
}

int CSDLGLContext::WatchEvents(void* _pContext, SDL_Event* _pEvent)
{
    auto* pContext = static_cast<CSDLGLContext*>(_pContext);
    if (_pEvent->type != SDL_WINDOWEVENT || _pEvent->window.windowID != pContext->m_uWindowID)
        return 1;
    switch (_pEvent->window.event)
    {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
        pContext->m_bDamaged = true;
        break;
    default:
        break;
    }
    return 1;
}

void CSDLGLContext::WaitRestOfPeriod(uint64_t _uNow)
{
    const uint64_t uPeriod = GetRefreshPeriod();
    if (m_uLastPresent != 0 && _uNow - m_uLastPresent < uPeriod)
    {
        const uint64_t uRest = uPeriod - (_uNow - m_uLastPresent);
        timespec Rest{time_t(uRest / 1000000u), long(uRest % 1000000u) * 1000};
        while (nanosleep(&Rest, &Rest) != 0)
        {
        }
        _uNow = Base::GetTimeMicroseconds();
    }
    m_uLastPresent = _uNow;
}

void CSDLGLContext::Present()
{
    if (!m_bPaced)
    {
        SDL_GL_SwapWindow(m_pWindow);
        return;
    }
    const uint64_t uBefore = Base::GetTimeMicroseconds();
    SDL_GL_SwapWindow(m_pWindow);
    const uint64_t uAfter = Base::GetTimeMicroseconds();
    // A swap that did not wait for the retrace (much shorter than a refresh
    // period), in a frame shorter than the period: sleep for the rest of it.
    if (uAfter - uBefore < GetRefreshPeriod() / 2)
        WaitRestOfPeriod(uAfter);
    else
        m_uLastPresent = uAfter;
}

bool CSDLGLContext::IsFrameDue() const
{
    return !m_bPaced || m_uLastPresent == 0 ||
           Base::GetTimeMicroseconds() - m_uLastPresent >= GetRefreshPeriod();
}

void CSDLGLContext::PresentUnchanged()
{
    if (m_bPaced)
        WaitRestOfPeriod(Base::GetTimeMicroseconds());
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

void CSDLGLContext::MeasureFrame() const
{
    if (!m_pWindow || (SDL_GetWindowFlags(m_pWindow) & SDL_WINDOW_FULLSCREEN) != 0)
        return;
    int iTop = 0;
    int iLeft = 0;
    int iBottom = 0;
    int iRight = 0;
    // Fails (and leaves the last size) without a window manager.
    if (SDL_GetWindowBordersSize(m_pWindow, &iTop, &iLeft, &iBottom, &iRight) == 0)
    {
        m_uFrameWidth = uint32_t(iLeft + iRight);
        m_uFrameHeight = uint32_t(iTop + iBottom);
    }
}

void CSDLGLContext::GetFrameSize(uint32_t& _uWidth, uint32_t& _uHeight) const
{
    // The frame of the window as last seen framed: a full-screen window has
    // none, which would size the next framed window as if it had none either.
    MeasureFrame();
    _uWidth = m_uFrameWidth;
    _uHeight = m_uFrameHeight;
}

void CSDLGLContext::GetUsableSize(uint32_t& _uWidth, uint32_t& _uHeight) const
{
    SDL_Rect Bounds;
    const int iDisplay = m_pWindow ? SDL_GetWindowDisplayIndex(m_pWindow) : 0;
    if (SDL_GetDisplayUsableBounds(iDisplay < 0 ? 0 : iDisplay, &Bounds) == 0 && Bounds.w > 0 && Bounds.h > 0)
    {
        _uWidth = uint32_t(Bounds.w);
        _uHeight = uint32_t(Bounds.h);
        return;
    }
    GetDesktopSize(_uWidth, _uHeight);
}

void CSDLGLContext::ApplyWindowMode(bool _bFullscreen, uint32_t _uWidth, uint32_t _uHeight)
{
    if (!m_pWindow)
        return;
    if (_bFullscreen)
    {
        MeasureFrame();
        // A window manager makes a full-screen window cover its display.
        // Without one nobody does: the window takes the display's place and
        // size itself, so that the picture drawn for the desktop is not
        // cropped to the window's old size.
        SDL_Rect Bounds;
        const int iDisplay = SDL_GetWindowDisplayIndex(m_pWindow);
        if ((SDL_GetWindowFlags(m_pWindow) & SDL_WINDOW_FULLSCREEN) == 0 && !CXWindowManager::IsPresent(m_pWindow) &&
            SDL_GetDisplayBounds(iDisplay < 0 ? 0 : iDisplay, &Bounds) == 0 && Bounds.w > 0 && Bounds.h > 0)
        {
            SDL_SetWindowBordered(m_pWindow, SDL_FALSE);
            SDL_SetWindowPosition(m_pWindow, Bounds.x, Bounds.y);
            SDL_SetWindowSize(m_pWindow, Bounds.w, Bounds.h);
        }
        SDL_SetWindowFullscreen(m_pWindow, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    // The window is never moved: a window that stays framed stays where the
    // player put it, and one back from full screen goes where it was (the
    // window manager, or SDL without one, puts it back; a move made while
    // the frame comes back would put the frame off the screen).
    SDL_SetWindowFullscreen(m_pWindow, 0);
    SDL_SetWindowBordered(m_pWindow, SDL_TRUE);
    int iWidth = 0;
    int iHeight = 0;
    SDL_GetWindowSize(m_pWindow, &iWidth, &iHeight);
    if (iWidth != int(_uWidth) || iHeight != int(_uHeight))
        SDL_SetWindowSize(m_pWindow, int(_uWidth), int(_uHeight));
}
} // namespace Engine
