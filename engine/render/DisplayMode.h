#pragma once

// The display-mode computation of the renderer: from the reference size (the
// logical size the game draws in), the desktop size, the window frame and the
// full-screen switch, the back-buffer size and the letterboxed viewport that
// keeps the reference aspect ratio, centred. All arithmetic is in integers, so
// a 1024 x 768 reference keeps its 768 rows.

#include "engine/render/Viewport.h"

#include <cstdint>

namespace Engine
{
class CDisplayModeInput
{
public:
    uint32_t m_uReferenceWidth = 1024;
    uint32_t m_uReferenceHeight = 768;
    uint32_t m_uDesktopWidth = 1024;
    uint32_t m_uDesktopHeight = 768;
    // Extra width and height the window frame adds around a client area (0
    // without a window manager).
    uint32_t m_uFrameWidth = 0;
    uint32_t m_uFrameHeight = 0;
    // The part of the desktop a framed window may cover (without panels); 0
    // stands for the desktop size.
    uint32_t m_uUsableWidth = 0;
    uint32_t m_uUsableHeight = 0;
    bool m_bFullscreen = true;
};

class CDisplayMode
{
public:
    uint32_t m_uBackBufferWidth = 0;
    uint32_t m_uBackBufferHeight = 0;
    CViewport m_Viewport;
};

// Full screen: the back buffer is the desktop. Windowed: the reference size,
// shrunk (keeping the aspect) when the framed window is taller or wider than
// the desktop's usable area. Then the largest centred viewport of the reference aspect.
CDisplayMode ComputeDisplayMode(const CDisplayModeInput& _Input);
} // namespace Engine
