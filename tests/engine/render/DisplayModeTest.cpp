// The display-mode computation: back-buffer size and letterboxed viewport.

#include "engine/render/DisplayMode.h"

#include <gtest/gtest.h>

using namespace Engine;

// Runs ComputeDisplayMode over a table of desktops, window frames and usable areas and compares
// the back-buffer size and viewport it returns. The cases share one 1024 x 768 reference, so it is
// a 4:3 picture that gets fitted each time. Windowed cases shrink the back buffer when the framed
// window would not fit; full-screen cases take the desktop's size and centre the picture in it.
TEST(DisplayModeTest, BackBufferAndLetterboxedViewport)
{
    struct SCase
    {
        const char* m_pName;
        // The frame size is what the border adds per axis in total, not per side: 1000 - 8 = 992
        // is left for the picture.
        uint32_t m_uDesktopW, m_uDesktopH, m_uFrameW, m_uFrameH;
        bool m_bFullscreen;
        // The desktop's usable part (0: all of it).
        uint32_t m_uUsableW, m_uUsableH;
        uint32_t m_uBackW, m_uBackH;
        CViewport m_Viewport;
    };
    // Full screen 16:9: 1080 * 4 / 3 = 1440 wide, with (1920 - 1440) / 2 = 240 on each side. Above
    // a panel: 736 - 30 = 706 high, 706 * 4 / 3 = 941 rounded down, then 941 * 3 / 4 = 705, so the
    // viewport is one row shorter than the back buffer.
    const SCase Cases[] = {
        {"windowed on a large desktop", 1920, 1080, 8, 30, false, 0, 0, 1024, 768, CViewport(0, 0, 1024, 768)},
        {"full screen 16:9", 1920, 1080, 8, 30, true, 0, 0, 1920, 1080, CViewport(240, 0, 1440, 1080)},
        {"full screen 5:4", 1280, 1024, 0, 0, true, 0, 0, 1280, 1024, CViewport(0, 32, 1280, 960)},
        {"full screen 4:3", 1024, 768, 0, 0, true, 0, 0, 1024, 768, CViewport(0, 0, 1024, 768)},
        // The framed window is 30 pixels taller than the desktop.
        {"windowed, too tall", 1600, 768, 0, 30, false, 0, 0, 984, 738, CViewport(0, 0, 984, 738)},
        {"windowed, too wide", 1000, 1200, 8, 30, false, 0, 0, 992, 744, CViewport(0, 0, 992, 744)},
        {"windowed without frame", 1024, 768, 0, 0, false, 0, 0, 1024, 768, CViewport(0, 0, 1024, 768)},
        // A 1024 x 768 desktop with a 32-pixel panel: the framed window fits
        // above the panel; full screen covers the whole desktop.
        {"windowed above a panel", 1024, 768, 0, 30, false, 1024, 736, 941, 706, CViewport(0, 0, 941, 705)},
        {"full screen over a panel", 1024, 768, 0, 30, true, 1024, 736, 1024, 768, CViewport(0, 0, 1024, 768)},
    };
    for (const SCase& Case : Cases)
    {
        CDisplayModeInput Input;
        Input.m_uReferenceWidth = 1024;
        Input.m_uReferenceHeight = 768;
        Input.m_uDesktopWidth = Case.m_uDesktopW;
        Input.m_uDesktopHeight = Case.m_uDesktopH;
        Input.m_uFrameWidth = Case.m_uFrameW;
        Input.m_uFrameHeight = Case.m_uFrameH;
        Input.m_bFullscreen = Case.m_bFullscreen;
        Input.m_uUsableWidth = Case.m_uUsableW;
        Input.m_uUsableHeight = Case.m_uUsableH;
        const CDisplayMode Mode = ComputeDisplayMode(Input);
        EXPECT_EQ(Mode.m_uBackBufferWidth, Case.m_uBackW) << Case.m_pName;
        EXPECT_EQ(Mode.m_uBackBufferHeight, Case.m_uBackH) << Case.m_pName;
        EXPECT_EQ(Mode.m_Viewport, Case.m_Viewport)
            << Case.m_pName << ": " << Mode.m_Viewport.GetX() << " " << Mode.m_Viewport.GetY() << " "
            << Mode.m_Viewport.GetWidth() << " " << Mode.m_Viewport.GetHeight();
    }
}
