#pragma once

// A GUI test fixture that draws windows with the OpenGL back end under EGL
// (no display) into a 128 x 96 frame and reads the pixels back.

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
class CGLDrawTest : public CUiTest
{
protected:
    static constexpr uint32_t Width = 128;
    static constexpr uint32_t Height = 96;

    void SetUp() override
    {
        CUiTest::SetUp();
        m_pGui->SetReferenceSize(Engine::CViewport(0, 0, int32_t(Width), int32_t(Height)));
        m_pGL = std::make_unique<Engine::CGLRenderer>(
            std::make_unique<Engine::CEGLOffscreenContext>(Width, Height));
        ASSERT_TRUE(m_pGL->Init(Width, Height));
    }
    void TearDown() override
    {
        if (m_pGL)
            m_pGL->Shutdown();
        m_pGL.reset();
        CUiTest::TearDown();
    }

    // Draws the window tree into a cleared frame and reads the frame back.
    void DrawFrame(GUI::CWindow& _Root)
    {
        m_pGL->SetDefaultRenderStates();
        m_pGL->Clear(m_pGL->GetViewport());
        m_pGL->BeginScene(m_pGL->GetViewport());
        Engine::CCamera2D Camera;
        Camera.Apply(Engine::CViewport(0, 0, int32_t(Width), int32_t(Height)), m_pGL.get());
        _Root.Render(*m_pGL);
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
} // namespace UiTest
