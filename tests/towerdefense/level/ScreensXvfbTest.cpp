// The game itself (TD::CTD with its SDL window, 1024 x 768) on the built
// content set at check level 2, on a private Xvfb, played with xdotool as a
// player would: the first start and its profile, the options, the profiles,
// the other screens and Quit; then a second start that takes the profile
// back. Screens are read back from the renderer and checked by region; with
// QM_SCREENSHOT_DIR naming a folder they are written there as PNG.

#include "towerdefense/level/Level.h"
#include "towerdefense/level/Map.h"
#include "towerdefense/level/SaveManager.h"
#include "towerdefense/level/TD.h"

#include "ui/CheckBox.h"
#include "ui/FadeForm.h"
#include "ui/Form.h"
#include "ui/GuiManager.h"
#include "ui/GuiModule.h"
#include "ui/Slider.h"
#include "ui/Text.h"

#include "engine/render/GLRenderer.h"
#include "engine/render/SDLGLContext.h"

#include "foundation/Buffer.h"
#include "foundation/CRCString.h"

#include "tests/support/ActorBuilders.h"
#include "tests/support/CheckFailure.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/XvfbTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// One frame read back: RGBA rows, top first.
struct SFrame
{
    Base::CBuffer m_Pixels;
    uint32_t m_uWidth = 0;
    uint32_t m_uHeight = 0;

    const uint8_t* At(int _x, int _y) const
    {
        return m_Pixels.GetData() + (size_t(_y) * m_uWidth + size_t(_x)) * 4;
    }
    // The share of the rectangle's pixels that pass the test.
    double Share(const Maths::CRect& _Rect, const std::function<bool(const uint8_t*)>& _Test) const
    {
        int iPassed = 0;
        int iAll = 0;
        for (int y = int(_Rect.m_Min.y); y < int(_Rect.m_Max.y); ++y)
            for (int x = int(_Rect.m_Min.x); x < int(_Rect.m_Max.x); ++x)
            {
                ++iAll;
                iPassed += _Test(At(x, y)) ? 1 : 0;
            }
        return iAll ? double(iPassed) / iAll : 0.0;
    }
    double Brightness(const Maths::CRect& _Rect) const
    {
        double fSum = 0.0;
        int iAll = 0;
        for (int y = int(_Rect.m_Min.y); y < int(_Rect.m_Max.y); ++y)
            for (int x = int(_Rect.m_Min.x); x < int(_Rect.m_Max.x); ++x, ++iAll)
                fSum += At(x, y)[0] + At(x, y)[1] + At(x, y)[2];
        return iAll ? fSum / (3.0 * iAll) : 0.0;
    }
};

// The style's cream text and the panels' dark green.
bool IsCream(const uint8_t* _p)
{
    return _p[0] > 200 && _p[1] > 190 && _p[2] > 150 && _p[0] >= _p[2];
}
bool IsPanelGreen(const uint8_t* _p)
{
    return _p[1] > _p[0] + 8 && _p[1] > _p[2] + 4 && _p[1] > 25 && _p[1] < 110;
}

Maths::CRect Inset(const Maths::CRect& _Rect, float _fBy)
{
    return Maths::CRect(_Rect.m_Min.x + _fBy, _Rect.m_Min.y + _fBy, _Rect.m_Max.x - _fBy,
                        _Rect.m_Max.y - _fBy);
}

class CScreensXvfbTest : public TestSupport::CXvfbTest
{
protected:
    void SetUp() override
    {
        // The screen of the game's size: without a window manager a full-screen
        // window keeps its size.
        m_Xvfb.SetScreen("1024x768x24");
        TestSupport::CXvfbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_strUserFolder = TestSupport::MakeTempDir("ScreensXvfb");
        m_Settings.emplace_back(
            std::make_unique<TestSupport::CScopedEnv>("QUILLMOOR_USER_DIR", m_strUserFolder.c_str()));
        m_Settings.emplace_back(std::make_unique<TestSupport::CScopedEnv>("QUILLMOOR_WINDOWED", std::nullopt));
        m_Settings.emplace_back(std::make_unique<TestSupport::CScopedEnv>("ALSOFT_DRIVERS", "null"));
        m_Previous = fs::current_path();
        fs::current_path(QM_CONTENT_DIR);
        if (const char* pFolder = std::getenv("QM_SCREENSHOT_DIR"))
            m_strScreenshots = pFolder;
    }
    void TearDown() override
    {
        TestSupport::CXvfbTest::TearDown();
        if (!m_Previous.empty())
        {
            std::error_code ignored;
            fs::current_path(m_Previous, ignored);
            fs::remove_all(m_strUserFolder, ignored);
        }
        m_Settings.clear();
    }

    // Starts the game and runs it until its first screen.
    TD::CTD* Start(const std::string& _strFirstScreen)
    {
        Engine::CApplication::ResetQuit();
        TD::CTD* pGame = TD::CTD::CreateInstance();
        pGame->SetResourceCheck(Engine::ResourceCheck::UseMasterFile);
        m_pGame = pGame;
        if (!pGame->Init("Quillmoor v1.0.1", "Quillmoor", 0, 0, 1024, 768))
            return nullptr;
        pGame->QueueInitActions();
        if (!WaitFor("Screen ", 60))
            return nullptr;
        // Frames follow each other without waiting for the display.
        if (auto* pContext = dynamic_cast<Engine::CSDLGLContext*>(Renderer().GetContext()))
            pContext->SetPacedToDisplay(false);
        EXPECT_NE(m_Lines.m_Lines[m_uNextLine - 1].find(_strFirstScreen), std::string::npos)
            << "the first screen";
        // The screen fades in; a player's clicks wait for it.
        TickUntil([] { return !GUI::GetFadeForm()->IsVisible(); }, 10);
        const std::string strWindows = m_Xvfb.Query({"search", "--sync", "--name", "Quillmoor v1.0.1"});
        m_strWindow = strWindows.substr(0, strWindows.find('\n'));
        Input({"windowfocus", "--sync", m_strWindow});
        return pGame;
    }
    void Stop()
    {
        if (m_pGame)
        {
            m_pGame->Shutdown();
            Engine::CApplication::DestroyInstance();
        }
        m_pGame = nullptr;
    }

    Engine::CGLRenderer& Renderer()
    {
        return *Base::DynamicCast<Engine::CGLRenderer>(m_pGame->GetRenderer(), true);
    }

    // Frames until the condition holds or the time runs out.
    bool TickUntil(const std::function<bool()>& _Condition, double _fSeconds = 20.0)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(_fSeconds);
        while (!_Condition())
        {
            if (std::chrono::steady_clock::now() > end || Engine::CApplication::IsQuitting())
                return _Condition();
            m_pGame->Tick();
        }
        return true;
    }
    // Frames until a line holding the text comes after the line the last
    // wait found.
    bool WaitFor(const std::string& _strText, double _fSeconds = 20.0)
    {
        return TickUntil(
            [&]
            {
                for (size_t i = m_uNextLine; i < m_Lines.m_Lines.size(); ++i)
                    if (m_Lines.m_Lines[i].find(_strText) != std::string::npos)
                    {
                        m_uNextLine = i + 1;
                        return true;
                    }
                return false;
            },
            _fSeconds);
    }

    static GUI::CWindow& Child(const char* _pForm, const char* _pName)
    {
        GUI::CForm* pForm =
            GUI::GetGuiManager()->GetModule(Base::CCRCString("MainMenu"))->GetForm(Base::CCRCString(_pForm));
        GUI::CWindow* pWindow = pForm ? pForm->GetChild(Base::CCRCString(_pName)) : nullptr;
        if (!pWindow)
            throw std::runtime_error(std::string("no window ") + _pForm + "/" + _pName);
        return *pWindow;
    }
    static GUI::CWindow& DialogChild(const char* _pDialog, const char* _pName)
    {
        GUI::CForm* pForm = GUI::GetGuiManager()->GetSystemModule()->GetForm(Base::CCRCString(_pDialog));
        GUI::CWindow* pWindow = pForm ? pForm->GetChild(Base::CCRCString(_pName)) : nullptr;
        if (!pWindow)
            throw std::runtime_error(std::string("no window ") + _pDialog + "/" + _pName);
        return *pWindow;
    }

    // xdotool's input, then a few frames: the game reads what the X server
    // queued at its next frame.
    void Input(const std::vector<std::string>& _Arguments)
    {
        ASSERT_TRUE(m_Xvfb.Inject(
            _Arguments, [this] { m_pGame->Tick(); }, 4));
    }
    void MoveTo(float _fX, float _fY)
    {
        Input({"mousemove", "--sync", std::to_string(int(_fX)), std::to_string(int(_fY))});
    }
    static std::pair<float, float> Centre(const GUI::CWindow& _Window)
    {
        const Maths::CRect rect = _Window.GetRect();
        return {(rect.m_Min.x + rect.m_Max.x) * 0.5f, (rect.m_Min.y + rect.m_Max.y) * 0.5f};
    }
    // A move, a press and a release, each injected while the game runs its
    // frames, however slow the frames are (a press before the move reaches
    // the game would miss the button).
    void Click(const GUI::CWindow& _Window)
    {
        const auto [fX, fY] = Centre(_Window);
        MoveTo(fX, fY);
        Input({"mousedown", "1"});
        Input({"mouseup", "1"});
    }
    void Type(const std::string& _strText) { Input({"type", "--delay", "40", _strText}); }

    // The frame on screen, written as <name>.png when screenshots are asked for.
    SFrame Screenshot(const std::string& _strName)
    {
        m_pGame->Tick();
        SFrame frame;
        EXPECT_TRUE(Renderer().ReadBackBuffer(frame.m_Pixels, frame.m_uWidth, frame.m_uHeight));
        if (!m_strScreenshots.empty())
            Renderer().SaveScreenshot((m_strScreenshots + "/" + _strName + ".png").c_str());
        return frame;
    }

    std::string SaveFile(const char* _pName) const
    {
        return m_strUserFolder + "/Saves/" + TD::CSaveManager::EncodeName(_pName).c_str();
    }

    TD::CTD* m_pGame = nullptr;
    TestSupport::CLogLines m_Lines;
    size_t m_uNextLine = 0;
    std::string m_strWindow;
    std::string m_strUserFolder;
    std::string m_strScreenshots;
    fs::path m_Previous;
    std::vector<std::unique_ptr<TestSupport::CScopedEnv>> m_Settings;
};
} // namespace

TEST_F(CScreensXvfbTest, APlayerNamesAProfileSetsOptionsAndFindsThemAtTheNextStart)
{
    // First start, full screen: the name box.
    ASSERT_NE(Start("Screen VunInputBox"), nullptr);
    EXPECT_TRUE(m_pGame->IsFullScreen());
    const SFrame nameBox = Screenshot("NameBox");
    EXPECT_LT(nameBox.Share(Maths::CRect(0, 0, 1024, 768),
                            [](const uint8_t* _p) { return _p[0] + _p[1] + _p[2] < 8; }),
              0.5)
        << "the fade is over: no black screen";
    EXPECT_GT(nameBox.Share(Inset(DialogChild("InputBox", "Back").GetRect(), 20), IsPanelGreen), 0.6)
        << "the dialog's dark green panel";
    EXPECT_GT(nameBox.Share(DialogChild("InputBox", "Title").GetRect(),
                            [](const uint8_t* _p) { return _p[0] > 200 && _p[1] > 160; }),
              0.03)
        << "the title's letters";
    Type("Ann");
    Click(DialogChild("InputBox", "Ok"));
    ASSERT_TRUE(WaitFor("Screen MainMenuForm"));
    EXPECT_EQ(static_cast<GUI::CText&>(Child("MainMenuForm", "Profile")).GetText(), "Player: Ann");

    // The main menu: captions in cream on their buttons, the panel's green,
    // the button under the pointer lighter than the others, the cursor there.
    const auto [fPlayX, fPlayY] = Centre(Child("MainMenuForm", "Play"));
    MoveTo(fPlayX + 60, fPlayY);
    const SFrame menu = Screenshot("MainMenu");
    for (const char* pButton : {"Play", "Levels", "Profiles", "Options", "Credits", "Quit"})
    {
        GUI::CWindow& text = *Child("MainMenuForm", pButton).GetChild(Base::CCRCString("Text"));
        EXPECT_GT(menu.Share(text.GetRect(), IsCream), 0.008) << pButton << "'s caption";
    }
    const Maths::CRect panel = Child("MainMenuForm", "Panel").GetRect();
    EXPECT_GT(menu.Share(Maths::CRect(panel.m_Min.x + 14, panel.m_Max.y - 24, panel.m_Max.x - 14,
                                      panel.m_Max.y - 14),
                         IsPanelGreen),
              0.9)
        << "the panel below its buttons";
    const Maths::CRect play = Child("MainMenuForm", "Play").GetRect();
    const Maths::CRect levels = Child("MainMenuForm", "Levels").GetRect();
    EXPECT_GT(menu.Brightness(
                  Maths::CRect(play.m_Min.x + 8, play.m_Min.y + 6, play.m_Min.x + 40, play.m_Max.y - 6)),
              menu.Brightness(Maths::CRect(levels.m_Min.x + 8, levels.m_Min.y + 6, levels.m_Min.x + 40,
                                           levels.m_Max.y - 6)) +
                  10)
        << "Play is under the pointer";
    EXPECT_GT(menu.Share(Maths::CRect(fPlayX + 57, fPlayY + 4, fPlayX + 63, fPlayY + 14),
                         [](const uint8_t* _p) { return _p[0] > 220 && _p[1] > 220 && _p[2] > 200; }),
              0.5)
        << "the cursor's glove at the pointer";

    // Options: the music at half, full screen off.
    Click(Child("MainMenuForm", "Options"));
    ASSERT_TRUE(WaitFor("Screen OptionsForm"));
    auto& music = static_cast<GUI::CSlider&>(Child("OptionsForm", "MusicVolume"));
    EXPECT_FLOAT_EQ(music.GetValue(), 100.0f);
    const Maths::CRect track = music.GetRect();
    const auto [fKnobX, fKnobY] = Centre(*music.GetChild(Base::CCRCString("Cursor")));
    MoveTo(fKnobX, fKnobY);
    Input({"mousedown", "1"});
    MoveTo((track.m_Min.x + track.m_Max.x) * 0.5f, fKnobY);
    Input({"mouseup", "1"});
    EXPECT_NEAR(music.GetValue(), 50.0f, 1.0f);
    Click(Child("OptionsForm", "FullScreen"));
    ASSERT_TRUE(WaitFor("Option FullScreen false"));
    EXPECT_FALSE(m_pGame->IsFullScreen());
    Screenshot("Options");
    Click(Child("OptionsForm", "Back"));
    ASSERT_TRUE(WaitFor("Screen MainMenuForm"));

    // Profiles: a new one, Bob, then Ann again.
    Click(Child("MainMenuForm", "Profiles"));
    ASSERT_TRUE(WaitFor("Screen ProfilesForm"));
    Click(Child("ProfilesForm", "New"));
    ASSERT_TRUE(WaitFor("Screen VunInputBox"));
    Type("Bob");
    Click(DialogChild("InputBox", "Ok"));
    ASSERT_TRUE(WaitFor("Profile Bob"));
    Screenshot("Profiles");
    GUI::CWindow* pAnn = nullptr;
    for (GUI::CWindow* pRow = Child("ProfilesForm", "List").GetFirstChild(); pRow;
         pRow = pRow->GetNextSibling())
        if (GUI::CWindow* pText = pRow->GetChild(Base::CCRCString("Text"));
            pText && static_cast<GUI::CText*>(pText)->GetText() == "Ann")
            pAnn = pRow;
    ASSERT_NE(pAnn, nullptr);
    Click(*pAnn);
    ASSERT_TRUE(WaitFor("Profile Ann"));
    Click(Child("ProfilesForm", "Back"));
    ASSERT_TRUE(WaitFor("Screen MainMenuForm"));

    // The level selection, the credits, and Quit.
    Click(Child("MainMenuForm", "Levels"));
    ASSERT_TRUE(WaitFor("Screen LevelSelectForm"));
    Screenshot("Levels");
    Click(Child("LevelSelectForm", "Back"));
    ASSERT_TRUE(WaitFor("Screen MainMenuForm"));
    Click(Child("MainMenuForm", "Credits"));
    ASSERT_TRUE(WaitFor("Screen CreditsForm"));
    const SFrame credits = Screenshot("Credits");
    for (const char* pText : {"Game", "Libraries", "Fonts", "Licence", "Content"})
        EXPECT_GT(credits.Share(Child("CreditsForm", pText).GetRect(), IsCream), 0.008) << pText;
    Click(Child("CreditsForm", "Back"));
    ASSERT_TRUE(WaitFor("Screen MainMenuForm"));
    const auto saveTime =
        fs::exists(SaveFile("Ann")) ? fs::last_write_time(SaveFile("Ann")) : fs::file_time_type();
    Click(Child("MainMenuForm", "Quit"));
    EXPECT_TRUE(Engine::CApplication::IsQuitting());
    EXPECT_EQ(Engine::CApplication::GetExitCode(), -1);
    ASSERT_TRUE(fs::exists(SaveFile("Ann")));
    EXPECT_GE(fs::last_write_time(SaveFile("Ann")), saveTime);
    Stop();

    // Second start, Bob's file a minute older: Ann at once, in a window, with
    // her options.
    fs::last_write_time(SaveFile("Bob"), fs::last_write_time(SaveFile("Ann")) - std::chrono::minutes(1));
    ASSERT_NE(Start("Screen MainMenuForm"), nullptr);
    EXPECT_EQ(static_cast<GUI::CText&>(Child("MainMenuForm", "Profile")).GetText(), "Player: Ann");
    EXPECT_FALSE(m_pGame->IsFullScreen());
    Click(Child("MainMenuForm", "Options"));
    ASSERT_TRUE(WaitFor("Screen OptionsForm"));
    EXPECT_NEAR(static_cast<GUI::CSlider&>(Child("OptionsForm", "MusicVolume")).GetValue(), 50.0f, 1.0f);
    EXPECT_FALSE(static_cast<GUI::CCheckBox&>(Child("OptionsForm", "FullScreen")).IsChecked());
}

// From the main menu into the first level: its HUD, a tower built from a deck
// slot, and Escape's pause back to the menu.
TEST_F(CScreensXvfbTest, PlayStartsTheFirstLevelWhereADeckSlotBuildsATowerAndThePauseLeadsBack)
{
    ASSERT_NE(Start("Screen VunInputBox"), nullptr);
    Type("Ann");
    Click(DialogChild("InputBox", "Ok"));
    ASSERT_TRUE(WaitFor("Screen MainMenuForm"));
    Click(Child("MainMenuForm", "Play"));
    TD::CTD* pGame = m_pGame;
    ASSERT_TRUE(TickUntil([&] { return pGame->GetLevel() && pGame->GetLevel()->IsStarted(); }, 60));
    ASSERT_TRUE(TickUntil([] { return !GUI::GetFadeForm()->IsVisible(); }, 10));
    GUI::CForm* pHud =
        GUI::GetGuiManager()->GetModule(Base::CCRCString("Hud"))->GetForm(Base::CCRCString("HudForm"));
    ASSERT_NE(pHud, nullptr);
    const auto hud = [pHud](const char* _pName) -> GUI::CWindow&
    {
        GUI::CWindow* pWindow = pHud->GetChild(Base::CCRCString(_pName));
        if (!pWindow)
            throw std::runtime_error(std::string("no HUD window ") + _pName);
        return *pWindow;
    };

    // The HUD: the deck's five slots with their pictures, the cog counter's
    // figures. The field lies under the pointer's corner, away from the HUD.
    MoveTo(20, 700);
    const SFrame level = Screenshot("Level");
    for (const char* pSlot : {"Deck0", "Deck1", "Deck2", "Deck3", "Deck4"})
    {
        const Maths::CRect rect = Inset(hud(pSlot).GetRect(), 6);
        EXPECT_GT(level.Share(rect,
                              [](const uint8_t* _p)
                              {
                                  return std::abs(int(_p[0]) - int(_p[1])) > 24 ||
                                         std::abs(int(_p[1]) - int(_p[2])) > 24 ||
                                         _p[0] + _p[1] + _p[2] < 240;
                              }),
                  0.05)
            << pSlot << ": its picture";
    }
    EXPECT_GT(level.Share(hud("Cogs").GetRect(), IsCream), 0.02) << "the cog counter's figures";

    // A press on the cannon's slot, then on a buildable tile: the tower
    // stands there, its picture over the tile.
    TD::CMap* pMap = pGame->GetLevel()->GetMap();
    ASSERT_NE(pMap, nullptr);
    const Maths::CFloat2 vTile = pMap->GetTileCenter(2, 5);
    const Maths::CRect tile(vTile.x - 16, vTile.y - 16, vTile.x + 16, vTile.y + 16);
    const size_t uTowers = pMap->GetTowerCount();
    Click(hud("Deck0"));
    MoveTo(vTile.x, vTile.y);
    Input({"mousedown", "1"});
    Input({"mouseup", "1"});
    EXPECT_EQ(pMap->GetTowerCount(), uTowers + 1);
    MoveTo(20, 700);
    for (int i = 0; i < 32; ++i)
        m_pGame->Tick();
    const SFrame built = Screenshot("TowerBuilt");
    int iChanged = 0;
    int iAll = 0;
    for (int y = int(tile.m_Min.y); y < int(tile.m_Max.y); ++y)
        for (int x = int(tile.m_Min.x); x < int(tile.m_Max.x); ++x, ++iAll)
        {
            const uint8_t* pBefore = level.At(x, y);
            const uint8_t* pAfter = built.At(x, y);
            iChanged += std::abs(int(pBefore[0]) - int(pAfter[0])) +
                                    std::abs(int(pBefore[1]) - int(pAfter[1])) +
                                    std::abs(int(pBefore[2]) - int(pAfter[2])) >
                                60
                            ? 1
                            : 0;
        }
    EXPECT_GT(double(iChanged) / iAll, 0.3) << "the tower's picture over its tile";

    // Escape pauses; the pause's Menu goes back to the main menu.
    Input({"key", "Escape"});
    ASSERT_TRUE(WaitFor("Screen PauseForm"));
    Screenshot("Pause");
    Click(Child("PauseForm", "Menu"));
    ASSERT_TRUE(WaitFor("Screen MainMenuForm"));
    EXPECT_TRUE(TickUntil([&] { return pGame->GetLevel() == nullptr; }, 10));
}
