// The display-mode computation: back-buffer size and letterboxed viewport.

#include "engine/render/DisplayMode.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(DisplayModeTest, BackBufferAndLetterboxedViewport)
{
    struct SCase
    {
        const char* m_pName;
        uint32_t m_uDesktopW, m_uDesktopH, m_uFrameW, m_uFrameH;
        bool m_bFullscreen;
        uint32_t m_uBackW, m_uBackH;
        CViewport m_Viewport;
    };
    const SCase Cases[] = {
        {"windowed on a large desktop", 1920, 1080, 8, 30, false, 1024, 768, CViewport(0, 0, 1024, 768)},
        {"full screen 16:9", 1920, 1080, 8, 30, true, 1920, 1080, CViewport(240, 0, 1440, 1080)},
        {"full screen 5:4", 1280, 1024, 0, 0, true, 1280, 1024, CViewport(0, 32, 1280, 960)},
        {"full screen 4:3", 1024, 768, 0, 0, true, 1024, 768, CViewport(0, 0, 1024, 768)},
        // The framed window is 30 pixels taller than the desktop.
        {"windowed, too tall", 1600, 768, 0, 30, false, 984, 738, CViewport(0, 0, 984, 738)},
        {"windowed, too wide", 1000, 1200, 8, 30, false, 992, 744, CViewport(0, 0, 992, 744)},
        {"windowed without frame", 1024, 768, 0, 0, false, 1024, 768, CViewport(0, 0, 1024, 768)},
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
        const CDisplayMode Mode = ComputeDisplayMode(Input);
        EXPECT_EQ(Mode.m_uBackBufferWidth, Case.m_uBackW) << Case.m_pName;
        EXPECT_EQ(Mode.m_uBackBufferHeight, Case.m_uBackH) << Case.m_pName;
        EXPECT_EQ(Mode.m_Viewport, Case.m_Viewport)
            << Case.m_pName << ": " << Mode.m_Viewport.GetX() << " " << Mode.m_Viewport.GetY() << " "
            << Mode.m_Viewport.GetWidth() << " " << Mode.m_Viewport.GetHeight();
    }
}
