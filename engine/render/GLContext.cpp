/*
 * Provides an OpenGL context that has no window or surface, built on the first MakeCurrent call
 * and only made current again by later ones. The display and context handles record how far
 * creation got, so Destroy can undo a partial attempt as well as a finished one. A failed creation
 * is remembered, and later calls return false with the first error text still in place.
 */
#include "engine/render/GLContext.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

namespace Engine
{
CEGLOffscreenContext::CEGLOffscreenContext(uint32_t _uDesktopWidth, uint32_t _uDesktopHeight)
    : m_uDesktopWidth(_uDesktopWidth), m_uDesktopHeight(_uDesktopHeight)
{
}

CEGLOffscreenContext::~CEGLOffscreenContext()
{
    Destroy();
}

void CEGLOffscreenContext::Destroy()
{
    if (m_pDisplay)
    {
        EGLDisplay pDisplay = static_cast<EGLDisplay>(m_pDisplay);
        // The context is released from this thread first, because EGL defers destroying a context
        // while it is current.
        eglMakeCurrent(pDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (m_pContext)
            eglDestroyContext(pDisplay, static_cast<EGLContext>(m_pContext));
        // The display stays initialised for the rest of the process:
        // terminating it unloads the driver, which leaves its caches behind.
        eglReleaseThread();
    }
    m_pDisplay = nullptr;
    m_pContext = nullptr;
}

bool CEGLOffscreenContext::MakeCurrent()
{
    if (m_pContext)
        return eglMakeCurrent(static_cast<EGLDisplay>(m_pDisplay), EGL_NO_SURFACE, EGL_NO_SURFACE,
                              static_cast<EGLContext>(m_pContext)) == EGL_TRUE;
    if (m_bFailed)
        return false;
    // Set before the attempt and cleared only at its successful end, so every early return below
    // counts as a lasting failure.
    m_bFailed = true;

    if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless"))
    {
        m_strError = "EGL has no surfaceless platform";
        return false;
    }
    EGLDisplay pDisplay =
        eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint iMajor = 0;
    EGLint iMinor = 0;
    if (pDisplay == EGL_NO_DISPLAY || !eglInitialize(pDisplay, &iMajor, &iMinor))
    {
        m_strError = "Unable to initialise the EGL display";
        return false;
    }
    // Stored before the remaining steps because Destroy does nothing without a display.
    m_pDisplay = pDisplay;
    if (!eglBindAPI(EGL_OPENGL_API))
    {
        m_strError = "EGL cannot bind OpenGL";
        Destroy();
        return false;
    }
    const EGLint Attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                 3,
                                 EGL_CONTEXT_MINOR_VERSION,
                                 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                 EGL_NONE};
    // No config is needed, as no surface will ever have to match this context.
    EGLContext pContext = eglCreateContext(pDisplay, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, Attributes);
    if (pContext == EGL_NO_CONTEXT)
    {
        m_strError = "Unable to create an OpenGL 3.3 core context on EGL";
        Destroy();
        return false;
    }
    m_pContext = pContext;
    if (!eglMakeCurrent(pDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, pContext))
    {
        m_strError = "Unable to make the EGL context current";
        Destroy();
        return false;
    }
    m_bFailed = false;
    return true;
}

void CEGLOffscreenContext::Present()
{
    // With no buffers to swap, this blocks until the GL commands issued so far have completed.
    glFinish();
}

void CEGLOffscreenContext::GetDesktopSize(uint32_t& _uWidth, uint32_t& _uHeight) const
{
    _uWidth = m_uDesktopWidth;
    _uHeight = m_uDesktopHeight;
}

void CEGLOffscreenContext::GetFrameSize(uint32_t& _uWidth, uint32_t& _uHeight) const
{
    _uWidth = 0;
    _uHeight = 0;
}
} // namespace Engine
