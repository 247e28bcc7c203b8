#pragma once

// A GUI test fixture on a real X server: a private Xvfb for each test, the
// SDL application started on it, and xdotool input injected while the
// application runs its frames. Skips the test, saying why, when Xvfb or
// xdotool is not installed.

#include "tests/support/XvfbSession.h"
#include "tests/ui/UiTestSupport.h"

#include "engine/app/Application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace UiTest
{
class CXvfbUiTest : public ::testing::Test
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
            static_cast<CSdlApplication*>(pApplication)->SetGuiManager(nullptr);
            pApplication->Shutdown();
            Engine::CApplication::DestroyInstance();
        }
        m_Xvfb.Stop();
    }

    // Creates the SDL application with a 1024 x 768 window of the title and
    // runs its frames until start-up is done. Use under ASSERT_NO_FATAL_FAILURE.
    static void StartApplication(const char* _pTitle, CSdlApplication*& _pApplication)
    {
        _pApplication = CSdlApplication::Create();
        ASSERT_TRUE(_pApplication->Init(_pTitle, "Quillmoor", 0, 0, 1024, 768));
        _pApplication->QueueInitActions();
        for (int i = 0; i < 30 && _pApplication->GetMainActor() != _pApplication->GetRootActor(); ++i)
            _pApplication->Tick();
        ASSERT_EQ(_pApplication->GetMainActor(), _pApplication->GetRootActor()) << "start-up did not finish";
    }

    // Runs xdotool with the arguments while the application runs its frames.
    void Run(Engine::CApplication& _Application, const std::vector<std::string>& _Arguments)
    {
        ASSERT_TRUE(m_Xvfb.Inject(_Arguments, [&_Application] { _Application.Tick(); }));
    }

    TestSupport::CXvfbSession m_Xvfb;
};
} // namespace UiTest
