// Left Alt + Return on a real X server with a window manager (openbox): every
// press toggles full screen, in both directions. xdotool sends the four key
// events at once, so they often reach the game in one frame, and the window
// manager's answer to the mode change holds the frame that makes it. Skips
// itself, saying why, when Xvfb, xdotool or openbox is not installed.

#include "tests/support/TestGame.h"
#include "tests/support/XvfbTest.h"

#include "engine/render/GLRenderer.h"
#include "engine/render/SDLGLContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class FullScreenToggleTest : public TestSupport::CXvfbTest
{
protected:
    void SetUp() override
    {
        TestSupport::CXvfbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const std::string strProblem = m_Xvfb.StartWindowManager();
        if (strProblem.find("needed") != std::string::npos)
            GTEST_SKIP() << strProblem;
        ASSERT_EQ(strProblem, "");
    }
};
} // namespace

TEST_F(FullScreenToggleTest, LeftAltReturnTogglesEveryTime)
{
    TestSupport::CTestGame* pGame = TestSupport::CTestGame::Create();
    pGame->m_bSdlSystem = true;
    pGame->m_bQueueGameFormats = false;
    ASSERT_TRUE(pGame->InitDefault());
    pGame->RunStartUp();
    ASSERT_EQ(pGame->GetMainActor(), pGame->GetRootActor()) << "start-up did not finish";
    auto* pRenderer = Base::DynamicCast<Engine::CGLRenderer>(pGame->GetRenderer(), false);
    ASSERT_NE(pRenderer, nullptr);
    if (auto* pContext = dynamic_cast<Engine::CSDLGLContext*>(pRenderer->GetContext()))
        pContext->SetPacedToDisplay(false);
    const std::string strWindow = m_Xvfb.Query({"search", "--sync", "--name", "Quillmoor v1.0.1"});
    ASSERT_FALSE(strWindow.empty());
    Inject(*pGame, {"windowactivate", "--sync", strWindow.substr(0, strWindow.find('\n'))});
    ASSERT_FALSE(pGame->IsFullScreen()) << "QUILLMOOR_WINDOWED starts in a window";

    std::vector<bool> modes;
    for (int i = 0; i < 4; ++i)
    {
        Inject(*pGame, {"key", "alt+Return"});
        modes.push_back(pGame->IsFullScreen());
    }
    EXPECT_EQ(modes, (std::vector<bool>{true, false, true, false}));
}
