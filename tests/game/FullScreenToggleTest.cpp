// Left Alt + Return on a real X server with a window manager (openbox): every
// press toggles full screen, in both directions. xdotool sends the four key
// events at once, so they often reach the game in one frame, and the window
// manager's answer to the mode change holds the frame that makes it. The
// window keeps its place and its frame when a mode is applied again (as a
// profile made or applied does) and comes back where it was from full
// screen. Skips itself, saying why, when Xvfb, xdotool or openbox is not
// installed.

#include "tests/support/TestGame.h"
#include "tests/support/XvfbTest.h"

#include "engine/render/GLRenderer.h"
#include "engine/render/SDLGLContext.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <utility>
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

    // Starts the game in its window (QUILLMOOR_WINDOWED) and gives it the focus.
    TestSupport::CTestGame* StartGame()
    {
        TestSupport::CTestGame* pGame = TestSupport::CTestGame::Create();
        pGame->m_bSdlSystem = true;
        pGame->m_bQueueGameFormats = false;
        if (!pGame->InitDefault())
            return nullptr;
        pGame->RunStartUp();
        auto* pRenderer = Base::DynamicCast<Engine::CGLRenderer>(pGame->GetRenderer(), false);
        m_pContext = pRenderer ? dynamic_cast<Engine::CSDLGLContext*>(pRenderer->GetContext()) : nullptr;
        if (!m_pContext)
            return nullptr;
        m_pContext->SetPacedToDisplay(false);
        const std::string strWindow = m_Xvfb.Query({"search", "--sync", "--name", "Quillmoor v1.0.1"});
        m_strWindow = strWindow.substr(0, strWindow.find('\n'));
        Inject(*pGame, {"windowactivate", "--sync", m_strWindow});
        return pGame;
    }
    // The window's client area on the screen, as the X server has it.
    std::pair<int, int> Place() const
    {
        const std::string strShell = m_Xvfb.Query({"getwindowgeometry", "--shell", m_strWindow});
        const auto Value = [&](const char* _pKey)
        {
            const size_t uAt = strShell.find(std::string("\n") + _pKey + "=");
            return uAt == std::string::npos ? -1000 : std::atoi(strShell.c_str() + uAt + std::strlen(_pKey) + 2);
        };
        return {Value("X"), Value("Y")};
    }
    // Frames until the X server has the window at the place, at most 5 s.
    bool SettlesAt(TestSupport::CTestGame& _Game, std::pair<int, int> _Place)
    {
        for (int i = 0; i < 100; ++i)
        {
            for (int j = 0; j < 5; ++j)
                _Game.Tick();
            if (Place() == _Place)
                return true;
            usleep(10000);
        }
        return false;
    }

    Engine::CSDLGLContext* m_pContext = nullptr;
    std::string m_strWindow;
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

TEST_F(FullScreenToggleTest, TheWindowKeepsItsPlaceAndItsFrame)
{
    TestSupport::CTestGame* pGame = StartGame();
    ASSERT_NE(pGame, nullptr);
    ASSERT_FALSE(pGame->IsFullScreen());
    // The player moves the window away from the corner.
    SDL_Window* pWindow = m_pContext->GetWindow();
    const std::pair<int, int> Started = Place();
    SDL_SetWindowPosition(pWindow, 150, 120);
    for (int i = 0; i < 100 && Place() == Started; ++i)
    {
        pGame->Tick();
        usleep(10000);
    }
    const std::pair<int, int> Placed = Place();
    ASSERT_GE(Placed.first, 150);
    ASSERT_GE(Placed.second, 120);

    // A profile made while the game runs in its window: full screen, then
    // the window again, in one frame.
    pGame->SetFullScreen(true);
    pGame->SetFullScreen(false);
    for (int i = 0; i < 30; ++i)
        pGame->Tick();
    EXPECT_EQ(Place(), Placed);
    int iTop = -1;
    int iLeft = -1;
    ASSERT_EQ(SDL_GetWindowBordersSize(pWindow, &iTop, &iLeft, nullptr, nullptr), 0);
    EXPECT_GT(iTop, 0) << "framed by the window manager";
    EXPECT_GE(Place().second - iTop, 0) << "the title bar on the screen";

    // Full screen and back: where it was.
    pGame->SetFullScreen(true);
    ASSERT_TRUE(SettlesAt(*pGame, {0, 0}));
    pGame->SetFullScreen(false);
    EXPECT_TRUE(SettlesAt(*pGame, Placed)) << Place().first << ", " << Place().second;
}
