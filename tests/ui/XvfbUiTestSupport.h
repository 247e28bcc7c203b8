#pragma once

// A GUI test fixture on a real X server: a private Xvfb for each test, the
// SDL application started on it, and xdotool input injected while the
// application runs its frames. Skips the test, saying why, when Xvfb or
// xdotool is not installed.

#include "tests/support/XvfbTest.h"
#include "tests/ui/UiTestSupport.h"

#include "engine/app/Application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace UiTest
{
class CXvfbUiTest : public TestSupport::CXvfbTest
{
protected:
    // The GUI manager is the test's: the application lets go of it first.
    void TearDown() override
    {
        if (Engine::CApplication* pApplication = Engine::CApplication::GetInstance())
            static_cast<CSdlApplication*>(pApplication)->SetGuiManager(nullptr);
        TestSupport::CXvfbTest::TearDown();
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
        Inject(_Application, _Arguments);
    }
};
} // namespace UiTest
