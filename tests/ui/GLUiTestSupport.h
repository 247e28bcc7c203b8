#pragma once

// GUI test fixtures that draw with the OpenGL back end under EGL (no display)
// and read the pixels back.

#include "tests/ui/UiTestSupport.h"

#include "ui/Window.h"

#include "engine/render/Camera.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLRenderer.h"
#include "foundation/Buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace UiTest
{
// The OpenGL back end under EGL (no display) with a TWidth x THeight frame:
// the renderer, drawing into a cleared frame and reading it back. The
// fixtures start and stop the renderer around their GUI.
template <uint32_t TWidth, uint32_t THeight> class CGLFrameTest : public CUiTest
{
protected:
    static constexpr uint32_t Width = TWidth;
    static constexpr uint32_t Height = THeight;

    // Makes the renderer. Use under ASSERT_NO_FATAL_FAILURE.
    void StartGL()
    {
        m_pGL = std::make_unique<Engine::CGLRenderer>(
            std::make_unique<Engine::CEGLOffscreenContext>(Width, Height));
        ASSERT_TRUE(m_pGL->Init(Width, Height));
    }
    void StopGL()
    {
        if (m_pGL)
            m_pGL->Shutdown();
        m_pGL.reset();
    }

    // Draws _Drawn (a window tree, the GUI manager) into a cleared frame and
    // reads the frame back.
    template <class TDrawn> void DrawFrame(TDrawn& _Drawn)
    {
        m_pGL->SetDefaultRenderStates();
        m_pGL->Clear(m_pGL->GetViewport());
        m_pGL->BeginScene(m_pGL->GetViewport());
        Engine::CCamera2D Camera;
        Camera.Apply(Engine::CViewport(0, 0, int32_t(Width), int32_t(Height)), m_pGL.get());
        _Drawn.Render(*m_pGL);
        m_pGL->EndScene();
        m_pGL->Present();
        uint32_t uWidth = 0;
        uint32_t uHeight = 0;
        ASSERT_TRUE(m_pGL->ReadBackBuffer(m_Frame, uWidth, uHeight));
        ASSERT_EQ(uWidth, Width);
        ASSERT_EQ(uHeight, Height);
    }
    // A pixel of the last frame read back.
    SPixel At(uint32_t _x, uint32_t _y) const
    {
        const uint8_t* p = m_Frame.GetData() + (size_t(_y) * Width + _x) * 4;
        return SPixel{p[0], p[1], p[2]};
    }
    // Each channel within 1 of the expected one.
    void ExpectPixel(uint32_t _x, uint32_t _y, const SPixel& _Expected, const char* _pWhat)
    {
        const SPixel Actual = At(_x, _y);
        EXPECT_NEAR(Actual.r, _Expected.r, 1) << _pWhat << " at " << _x << ", " << _y;
        EXPECT_NEAR(Actual.g, _Expected.g, 1) << _pWhat << " at " << _x << ", " << _y;
        EXPECT_NEAR(Actual.b, _Expected.b, 1) << _pWhat << " at " << _x << ", " << _y;
    }

    std::unique_ptr<Engine::CGLRenderer> m_pGL;
    Base::CBuffer m_Frame;
};

// Windows drawn into a 128 x 96 frame, which is the GUI's reference size too.
class CGLDrawTest : public CGLFrameTest<128, 96>
{
protected:
    void SetUp() override
    {
        CUiTest::SetUp();
        m_pGui->SetReferenceSize(Engine::CViewport(0, 0, int32_t(Width), int32_t(Height)));
        StartGL();
    }
    void TearDown() override
    {
        StopGL();
        CUiTest::TearDown();
    }
};
} // namespace UiTest
