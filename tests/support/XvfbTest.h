#pragma once

// A test on a private Xvfb (XvfbSession.h). SetUp skips the test, saying why,
// when Xvfb or xdotool is not installed; TearDown shuts the application
// instance down and deletes it (when there is one), clears the quit request
// its run raised (a closed window), then ends Xvfb.

#include "tests/support/XvfbSession.h"

#include "engine/app/Application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TestSupport
{
class CXvfbTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::string strMissing = m_Xvfb.FindTools();
        if (!strMissing.empty())
            GTEST_SKIP() << strMissing;
        std::string strError;
        ASSERT_TRUE(m_Xvfb.Start(strError)) << strError;
    }
    void TearDown() override
    {
        if (Engine::CApplication* pApplication = Engine::CApplication::GetInstance())
        {
            pApplication->Shutdown();
            Engine::CApplication::DestroyInstance();
        }
        Engine::CApplication::ResetQuit();
        m_Xvfb.Stop();
    }

    // Runs xdotool with the arguments while the application runs its frames,
    // then a few frames more.
    void Inject(Engine::CApplication& _Application, const std::vector<std::string>& _Arguments)
    {
        ASSERT_TRUE(m_Xvfb.Inject(_Arguments, [&_Application] { _Application.Tick(); }));
    }

    CXvfbSession m_Xvfb;
};
} // namespace TestSupport
