// The game itself (TD::CTD with its SDL window, 1024 x 768) on the built
// content set at check level 2, on a private Xvfb, played with xdotool as a
// player would: the first start and its profile, the options, the profiles,
// the other screens and Quit; then a second start that takes the profile
// back; and the whole story with the challenges after it. Screens are read
// back from the renderer and checked by region; with
// QM_SCREENSHOT_DIR naming a folder they are written there as PNG.

#include "towerdefense/actors/Deck.h"
#include "towerdefense/actors/DeckSlot.h"
#include "towerdefense/actors/TDActorFromDeck.h"
#include "towerdefense/actors/TDObject.h"
#include "towerdefense/field/Map.h"
#include "towerdefense/kinds/creeps/Creep.h"
#include "towerdefense/kinds/farm/NinjaLog.h"
#include "towerdefense/kinds/farm/Portal.h"
#include "towerdefense/kinds/towers/Tower.h"
#include "towerdefense/kinds/player/BuildTower.h"
#include "towerdefense/kinds/player/Pointer.h"
#include "towerdefense/kinds/player/VUNPlayer.h"
#include "towerdefense/kinds/player/Zapper.h"
#include "towerdefense/level/Barn.h"
#include "towerdefense/level/CreepAssault.h"
#include "towerdefense/level/Level.h"
#include "towerdefense/level/LevelProgression.h"
#include "towerdefense/level/LevelStates.h"
#include "towerdefense/level/SaveManager.h"
#include "towerdefense/level/Ship.h"
#include "towerdefense/level/TD.h"
#include "towerdefense/level/TDLevelInfo.h"

#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/Cursor.h"
#include "ui/FadeForm.h"
#include "ui/Gauge.h"
#include "ui/Form.h"
#include "ui/GuiManager.h"
#include "ui/GuiModule.h"
#include "ui/MessageBox.h"
#include "ui/Slider.h"
#include "ui/Text.h"
#include "ui/TextBox.h"

#include "engine/render/GLRenderer.h"
#include "engine/render/SDLGLContext.h"
#include "engine/resources/Localizer.h"
#include "engine/resources/ResourceManager.h"
#include "engine/animation/Skin.h"
#include "engine/sound/SoundPlayer.h"

#include "foundation/Buffer.h"
#include "foundation/CRCString.h"

#include "tests/support/ActorBuilders.h"
#include "tests/support/CheckFailure.h"
#include "tests/support/HangOnlyScriptLimit.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/XvfbTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <list>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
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

// Light letters (any of the styles' text colours) on the dark panels.
bool IsLight(const uint8_t* _p)
{
    return _p[0] + _p[1] + _p[2] > 420;
}
// The style's cream text and the panels' dark green.
bool IsCream(const uint8_t* _p)
{
    return _p[0] > 200 && _p[1] > 190 && _p[2] > 150 && _p[0] >= _p[2];
}
bool IsPanelGreen(const uint8_t* _p)
{
    return _p[1] > _p[0] + 8 && _p[1] > _p[2] + 4 && _p[1] > 25 && _p[1] < 110;
}

bool Overlap(const Maths::CRect& _A, const Maths::CRect& _B)
{
    return _A.m_Min.x < _B.m_Max.x && _B.m_Min.x < _A.m_Max.x && _A.m_Min.y < _B.m_Max.y &&
           _B.m_Min.y < _A.m_Max.y;
}
bool Inside(const Maths::CRect& _Inner, const Maths::CRect& _Outer, float _fMargin)
{
    return _Inner.m_Min.x >= _Outer.m_Min.x + _fMargin && _Inner.m_Min.y >= _Outer.m_Min.y + _fMargin &&
           _Inner.m_Max.x <= _Outer.m_Max.x - _fMargin && _Inner.m_Max.y <= _Outer.m_Max.y - _fMargin;
}
std::string RectText(const Maths::CRect& _Rect)
{
    return "(" + std::to_string(int(_Rect.m_Min.x)) + ", " + std::to_string(int(_Rect.m_Min.y)) + ") - (" +
           std::to_string(int(_Rect.m_Max.x)) + ", " + std::to_string(int(_Rect.m_Max.y)) + ")";
}
// The visible ones of the buttons lie in one row centred on the panel.
void ExpectCentred(const std::vector<GUI::CWindow*>& _Buttons, const Maths::CRect& _Panel)
{
    float fLeft = 1e9f;
    float fRight = -1e9f;
    for (const GUI::CWindow* pButton : _Buttons)
        if (pButton->IsVisible())
        {
            fLeft = std::min(fLeft, pButton->GetRect().m_Min.x);
            fRight = std::max(fRight, pButton->GetRect().m_Max.x);
        }
    ASSERT_LT(fLeft, fRight) << "no button shows";
    EXPECT_NEAR((fLeft + fRight) * 0.5f, (_Panel.m_Min.x + _Panel.m_Max.x) * 0.5f, 1.0f)
        << "buttons " << fLeft << " to " << fRight << " on the panel " << RectText(_Panel);
}

Maths::CRect Inset(const Maths::CRect& _Rect, float _fBy)
{
    return Maths::CRect(_Rect.m_Min.x + _fBy, _Rect.m_Min.y + _fBy, _Rect.m_Max.x - _fBy,
                        _Rect.m_Max.y - _fBy);
}

class CScreensXvfbTest : public TestSupport::CXvfbTest
{
protected:
    static constexpr const char* OwnProcessSetting = "QM_WALK_IN_OWN_PROCESS";

    // A walk with another sound driver than the others runs alone in a
    // process of its own (NeedsOwnProcess of each walk).
    static bool InOwnProcess() { return std::getenv(OwnProcessSetting) != nullptr; }

    // Runs this test alone in a new process of the same executable; its exit
    // status (0 when it passed) and what it printed.
    static std::pair<int, std::string> RunInOwnProcess()
    {
        const ::testing::TestInfo* pInfo = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string strFilter =
            std::string("--gtest_filter=") + pInfo->test_suite_name() + "." + pInfo->name();
        const std::string strOutput = TestSupport::MakeTempDir("OwnProcess") + "/output.txt";
        TestSupport::CScopedEnv own(OwnProcessSetting, "1");
        // The whole run may be one shard of several: the test alone is not
        // cut into shards again.
        TestSupport::CScopedEnv shards("GTEST_TOTAL_SHARDS", std::nullopt);
        TestSupport::CScopedEnv shard("GTEST_SHARD_INDEX", std::nullopt);
        TestSupport::CScopedEnv shardStatus("GTEST_SHARD_STATUS_FILE", std::nullopt);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, strOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        std::string strSelf = fs::read_symlink("/proc/self/exe").string();
        std::vector<char*> arguments = {strSelf.data(), const_cast<char*>(strFilter.c_str()), nullptr};
        pid_t pid = 0;
        const int iError = posix_spawn(&pid, strSelf.c_str(), &actions, nullptr, arguments.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        int iStatus = -1;
        if (iError == 0)
            waitpid(pid, &iStatus, 0);
        std::ifstream file(strOutput);
        std::string strPrinted((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::error_code ignored;
        fs::remove_all(fs::path(strOutput).parent_path(), ignored);
        return {iError == 0 && WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1, strPrinted};
    }

    void SetUp() override
    {
        // The screen of the game's size unless the test asks for another.
        m_Xvfb.SetScreen(m_pScreen);
        TestSupport::CXvfbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_strUserFolder = TestSupport::MakeTempDir("ScreensXvfb");
        m_Settings.emplace_back(
            std::make_unique<TestSupport::CScopedEnv>("QUILLMOOR_USER_DIR", m_strUserFolder.c_str()));
        m_Settings.emplace_back(std::make_unique<TestSupport::CScopedEnv>("QUILLMOOR_WINDOWED", std::nullopt));
        m_Settings.emplace_back(std::make_unique<TestSupport::CScopedEnv>("ALSOFT_DRIVERS", m_pSoundDriver));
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

    // One frame of the game, at most FramesPerSecond of them a second once it
    // has loaded what it asked for (a loading game takes its frames as fast as
    // it can, drawing only those its display is due). The checks look at a
    // few chosen frames; the others only let the game's time pass, and each
    // costs a whole picture drawn in software.
    void Frame()
    {
        m_pGame->Tick();
        if (m_pGame->IsBusy())
            return;
        const auto now = std::chrono::steady_clock::now();
        if (now < m_NextFrame)
            std::this_thread::sleep_for(m_NextFrame - now);
        m_NextFrame = std::max(now, m_NextFrame) + std::chrono::microseconds(1000000 / FramesPerSecond);
    }

    // Frames until the condition holds, or until the game has been given that
    // many seconds of its own time while it played: each frame's step as the
    // application caps it (CApplication::MaxTimeStep), none while it loads (a
    // load ends when its work is done, however slow the machine). A loaded
    // machine runs fewer frames a second, each as long in the game as on a
    // fast one at most. The clock's time bounds a wait only as a hang (a load
    // that never ends): HangLimit, many times what the slowest machine takes.
    bool TickUntil(const std::function<bool()>& _Condition, double _fSeconds = 20.0)
    {
        const auto hung = std::chrono::steady_clock::now() + HangLimit;
        double fGiven = 0.0;
        while (!_Condition())
        {
            if (fGiven > _fSeconds || Engine::CApplication::IsQuitting() ||
                std::chrono::steady_clock::now() > hung)
                return _Condition();
            fGiven += GameFrame();
        }
        return true;
    }
    // One frame; the seconds of the game's own time it was given (0 while the
    // game loads).
    double GameFrame()
    {
        const bool bBusy = m_pGame->IsBusy();
        const uint64_t uBefore = m_pGame->GetRunTime();
        Frame();
        if (bBusy)
            return 0.0;
        return std::min(double(m_pGame->GetRunTime() - uBefore) / 1e6,
                        double(Engine::CApplication::MaxTimeStep));
    }
    // Frames until the game has been given that much of its own time.
    bool RunSeconds(double _fSeconds)
    {
        const auto hung = std::chrono::steady_clock::now() + HangLimit;
        for (double fGiven = 0.0; fGiven < _fSeconds; fGiven += GameFrame())
            if (Engine::CApplication::IsQuitting() || std::chrono::steady_clock::now() > hung)
                return false;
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
        // The pause panel lies in the system module while it shows.
        if (!pForm)
            pForm = GUI::GetGuiManager()->GetSystemModule()->GetForm(Base::CCRCString(_pForm));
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
            _Arguments, [this] { Frame(); }, 4));
    }
    void MoveTo(float _fX, float _fY)
    {
        // Under a window manager the window lies where it placed it.
        if (m_bWindowRelative)
            Input({"mousemove", "--window", m_strWindow, "--sync", std::to_string(int(_fX)),
                   std::to_string(int(_fY))});
        else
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
    // While xdotool types, the frames follow each other without waiting for
    // the display: a letter the keyboard's map lacks is typed on a spare key
    // mapped to it for a moment, and a game reading its events later would
    // find the key mapped back.
    void Type(const std::string& _strText)
    {
        auto* pContext = dynamic_cast<Engine::CSDLGLContext*>(Renderer().GetContext());
        if (pContext)
            pContext->SetPacedToDisplay(false);
        const bool bTyped = m_Xvfb.Inject({"type", "--delay", "40", _strText}, [this] { m_pGame->Tick(); }, 4);
        if (pContext)
            pContext->SetPacedToDisplay(true);
        ASSERT_TRUE(bTyped);
    }

    // The game started without profiles, the name typed into its first box
    // and Return pressed: at the main menu.
    void StartAnewAs(const std::string& _strName)
    {
        fs::remove_all(m_strUserFolder + "/Saves");
        ASSERT_NE(Start("Screen VunInputBox"), nullptr);
        Type(_strName);
        Input({"key", "Return"});
        ASSERT_TRUE(WaitFor("Screen MainMenuForm"));
    }

    // The frame on screen, written as <name>.png when screenshots are asked for.
    SFrame Screenshot(const std::string& _strName)
    {
        Frame();
        SFrame frame;
        EXPECT_TRUE(Renderer().ReadBackBuffer(frame.m_Pixels, frame.m_uWidth, frame.m_uHeight));
        if (!m_strScreenshots.empty())
            Renderer().SaveScreenshot((m_strScreenshots + "/" + _strName + ".png").c_str());
        return frame;
    }

    // The instances of the sound the game's player is playing.
    uint32_t Playing(const char* _pFile) const
    {
        Engine::CSoundPlayer* pPlayer = m_pGame->GetSoundPlayer();
        return pPlayer ? pPlayer->GetInstanceCount(Base::CFileName(_pFile).GetFullFileName()) : 0u;
    }

    std::string SaveFile(const char* _pName) const
    {
        return m_strUserFolder + "/Saves/" + TD::CSaveManager::EncodeName(_pName).c_str();
    }

    // A slow display's rate: the game's steps stay well under its longest
    // (CApplication::MaxTimeStep).
    static constexpr int FramesPerSecond = 30;
    static constexpr std::chrono::minutes HangLimit{15};
    std::chrono::steady_clock::time_point m_NextFrame;
    // OpenAL's output for the run.
    const char* m_pSoundDriver = "null";
    // The X screen.
    const char* m_pScreen = "1024x768x24";
    bool m_bWindowRelative = false;
    TD::CTD* m_pGame = nullptr;
    TestSupport::CLogLines m_Lines;
    TestSupport::CHangOnlyScriptLimit m_ScriptLimit;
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
    // The caret blinks at the start of the empty name, then after what is
    // typed: a light line one pixel wide in its shown half.
    auto& input = static_cast<GUI::CTextBox&>(DialogChild("InputBox", "Input"));
    const auto caretShows = [&](const char* _pWhen)
    {
        // A frame drawn while the caret shows: its blink may hide it in the
        // frame after a wait that saw it.
        SFrame frame;
        ASSERT_TRUE(TickUntil(
            [&]
            {
                frame = Screenshot(std::string("Caret") + _pWhen);
                return input.IsCaretShown();
            },
            60));
        const GUI::CWindow& text = *input.GetChild(Base::CCRCString("Text"));
        const float fX = text.GetRect().m_Min.x + input.GetCaretOffset();
        EXPECT_GT(frame.Share(Maths::CRect(fX, text.GetRect().m_Min.y + 2, fX + 1, text.GetRect().m_Max.y - 2),
                              IsLight),
                  0.8)
            << "the caret " << _pWhen << " at x " << fX;
    };
    caretShows("Empty");
    Type("Ann");
    caretShows("AfterAnn");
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

    // Options: the music knob dragged quickly past the left end of its track
    // (the window's x 697, 600, 450, 300 at y 291), then past the right end,
    // then to the middle: the ends, then a half; full screen off.
    Click(Child("MainMenuForm", "Options"));
    ASSERT_TRUE(WaitFor("Screen OptionsForm"));
    auto& music = static_cast<GUI::CSlider&>(Child("OptionsForm", "MusicVolume"));
    EXPECT_FLOAT_EQ(music.GetValue(), 100.0f);
    const Maths::CRect track = music.GetRect();
    const auto [fKnobX, fKnobY] = Centre(*music.GetChild(Base::CCRCString("Cursor")));
    ASSERT_NEAR(fKnobX, 697.0f, 2.0f);
    ASSERT_NEAR(fKnobY, 291.0f, 2.0f);
    MoveTo(697, 291);
    Input({"mousedown", "1"});
    for (const float fX : {600.0f, 450.0f, 300.0f})
        MoveTo(fX, 291);
    EXPECT_FLOAT_EQ(music.GetValue(), 0.0f) << "past the left end";
    MoveTo(900, 340);
    EXPECT_FLOAT_EQ(music.GetValue(), 100.0f) << "past the right end";
    MoveTo((track.m_Min.x + track.m_Max.x) * 0.5f, fKnobY);
    Input({"mouseup", "1"});
    EXPECT_NEAR(music.GetValue(), 50.0f, 1.0f);
    EXPECT_FALSE(music.IsDragging());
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

    // The level selection (every row whole), the credits, and Quit.
    Click(Child("MainMenuForm", "Levels"));
    ASSERT_TRUE(WaitFor("Screen LevelSelectForm"));
    Screenshot("Levels");
    const GUI::CWindow& list = Child("LevelSelectForm", "List");
    for (const GUI::CWindow* pRow = list.GetFirstChild(); pRow; pRow = pRow->GetNextSibling())
        EXPECT_TRUE(pRow->GetName() == Base::CCRCString("VScroll") || Inside(pRow->GetRect(), list.GetRect(), 0))
            << RectText(pRow->GetRect());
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
    // A loaded X server can hand the release over a few frames late.
    EXPECT_TRUE(TickUntil([] { return Engine::CApplication::IsQuitting(); }, 10));
    EXPECT_EQ(Engine::CApplication::GetExitCode(), 0);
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
    // Each cost in light figures on its dark badge, inside the slot.
    for (const char* pSlot : {"Deck0", "Deck1", "Deck2", "Deck3", "Deck4"})
    {
        GUI::CWindow& slot = hud(pSlot);
        const Maths::CRect cost = slot.GetChild(Base::CCRCString("Text"))->GetRect();
        const Maths::CRect badge = slot.GetChild(Base::CCRCString("CostBack"))->GetRect();
        EXPECT_TRUE(badge.m_Min.x <= cost.m_Min.x && badge.m_Min.y <= cost.m_Min.y &&
                    cost.m_Max.x <= badge.m_Max.x && cost.m_Max.y <= badge.m_Max.y + 1)
            << pSlot << "'s cost on its badge";
        EXPECT_GT(level.Share(Inset(badge, 3), [](const uint8_t* _p) { return _p[0] + _p[1] + _p[2] < 120; }), 0.3)
            << pSlot << "'s badge";
        EXPECT_GT(level.Share(cost, IsLight), 0.03) << pSlot << "'s figures";
    }
    // The zapper is locked here: its slot shows the padlock, its heat hides.
    const auto padlock = [](const uint8_t* _p)
    { return std::abs(int(_p[0]) - 201) < 30 && std::abs(int(_p[1]) - 194) < 30 && std::abs(int(_p[2]) - 173) < 30; };
    const auto centre = [](const GUI::CWindow& _Slot)
    {
        const Maths::CRect rect = _Slot.GetRect();
        const float fX = (rect.m_Min.x + rect.m_Max.x) * 0.5f;
        const float fY = (rect.m_Min.y + rect.m_Max.y) * 0.5f;
        return Maths::CRect(fX - 9, fY - 6, fX + 9, fY + 12);
    };
    EXPECT_GT(level.Share(centre(hud("Zapper")), padlock), 0.2) << "the locked zapper's padlock";
    for (const char* pHeat : {"Heat", "HeatIcon", "HeatLabel"})
        EXPECT_FALSE(hud(pHeat).IsVisible()) << pHeat;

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
    EXPECT_TRUE(TickUntil([&] { return pMap->GetTowerCount() == uTowers + 1; }, 10));
    MoveTo(20, 700);
    // The cannon's slot cools down: the running shade, no padlock.
    const SFrame cooling = Screenshot("Cooling");
    EXPECT_GT(static_cast<TD::CDeckSlot&>(hud("Deck0")).GetRemainingTime(), 0.0f);
    EXPECT_LT(cooling.Share(centre(hud("Deck0")), padlock), 0.05) << "a cooling slot shows no padlock";
    EXPECT_LT(cooling.Brightness(Inset(hud("Deck0").GetRect(), 12)), level.Brightness(Inset(hud("Deck0").GetRect(), 12)) - 10)
        << "the shade over the cooling slot";
    for (int i = 0; i < 32; ++i)
        Frame();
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

    // The cannon's shot as a player sees it: in the frame that follows a
    // shot, a flash at its muzzle and a burst on the creep it hit (the shot
    // itself flies too fast to see); a few frames more are written out.
    std::vector<TD::CTower*> towers;
    pMap->GetAllTowers(towers);
    ASSERT_FALSE(towers.empty());
    TD::CTower* pCannon = towers.back();
    float fCharge = pCannon->GetChargeTime();
    std::optional<Maths::CFloat2> hit;
    std::optional<Maths::CFloat2> target;
    ASSERT_TRUE(TickUntil(
        [&]
        {
            const float fNow = pCannon->GetChargeTime();
            if (fNow < fCharge && target)
                hit = target;
            fCharge = fNow;
            target.reset();
            if (const TD::CCreep* pCreep = pCannon->GetTarget())
            {
                const Maths::CRect box = pCreep->GetBoundingBox();
                target = pCreep->GetPosition() + (box.m_Min + box.m_Max) * 0.5f - pCreep->GetPivotPosition();
            }
            return hit.has_value();
        },
        120))
        << "no shot";
    const auto flashLike = [](const uint8_t* _p) { return _p[0] > 225 && _p[1] > 150 && _p[2] < 215; };
    const auto around = [](const Maths::CFloat2& _v, float _fHalf)
    { return Maths::CRect(_v.x - _fHalf, _v.y - _fHalf, _v.x + _fHalf, _v.y + _fHalf); };
    const SFrame shot = Screenshot("CannonShot0");
    EXPECT_GT(shot.Share(around(pCannon->GetFirePosition() + Maths::CFloat2(8, -6), 10), flashLike), 0.2)
        << "the muzzle flash";
    EXPECT_GT(shot.Share(around(*hit, 8), flashLike), 0.2) << "the burst on the creep at " << hit->x << ", " << hit->y;
    for (int i = 1; i < 4; ++i)
        Screenshot("CannonShot" + std::to_string(i));

    // Escape pauses; the pause's Menu goes back to the main menu.
    Input({"key", "Escape"});
    ASSERT_TRUE(WaitFor("Screen PauseForm"));
    Screenshot("Pause");
    Click(Child("PauseForm", "Menu"));
    ASSERT_TRUE(WaitFor("Screen MainMenuForm"));
    EXPECT_TRUE(TickUntil([&] { return pGame->GetLevel() == nullptr; }, 10));
}


// What a player meets at the edges, in English and in French, each screen
// written out (QM_SCREENSHOT_DIR) for a person to look at: a long name in
// Profiles; the delete box, No drawn as its default and Return answering No;
// an element held over a hint drawn above it, and kept across a pause; the
// zapper broken; the results' two achievements one after the other, Return
// for Next, Return on the alien ship, and Escape on a loss's results.
TEST_F(CScreensXvfbTest, TheBoxesTheKeysAndTheHandAsAPlayerMeetsThemInEnglishAndFrench)
{
    const auto gold = [](const uint8_t* _p) { return _p[0] > 200 && _p[1] > 150 && _p[2] < 190 && _p[0] > _p[2] + 40; };
    for (const char* pLanguage : {"en_GB.UTF-8", "fr_FR.UTF-8"})
    {
        SCOPED_TRACE(pLanguage);
        const std::string strLanguage = std::string(pLanguage).substr(0, 2);
        TestSupport::CScopedLanguage language(pLanguage);
        ASSERT_NO_FATAL_FAILURE(StartAnewAs("Eve"));
        TD::CTD* pGame = m_pGame;

        // Profiles: a name as long as the box takes ends with "..." in its row.
        Click(Child("MainMenuForm", "Profiles"));
        ASSERT_TRUE(WaitFor("Screen ProfilesForm"));
        Click(Child("ProfilesForm", "New"));
        ASSERT_TRUE(WaitFor("Screen VunInputBox"));
        Type(std::string(23, 'W'));
        Input({"key", "Return"});
        ASSERT_TRUE(WaitFor("Profile WWW"));
        MoveTo(20, 740);
        Screenshot("ProfilesLongName-" + strLanguage);
        GUI::CWindow* pCross = nullptr;
        for (GUI::CWindow* pChild = Child("ProfilesForm", "List").GetFirstChild(); pChild;
             pChild = pChild->GetNextSibling())
        {
            auto* pText = dynamic_cast<GUI::CText*>(pChild->GetChild(Base::CCRCString("Text")));
            if (pText && std::string(pText->GetText().c_str()).rfind("WWW", 0) == 0)
            {
                EXPECT_TRUE(pText->ShowsWholeText());
                EXPECT_EQ(std::string(pText->GetText().c_str()).substr(pText->GetText().GetLength() - 3), "...");
            }
            if (!pCross && pChild->GetName() == Base::CCRCString("Delete"))
                pCross = pChild;
        }

        // The delete box opens with No under the pointer, drawn as the
        // default; the pointer on Yes lights Yes, and Return answers No.
        ASSERT_NE(pCross, nullptr);
        Click(*pCross);
        ASSERT_TRUE(WaitFor("Screen VunMessageBox"));
        for (int i = 0; i < 4; ++i)
            Frame();
        Screenshot("DeleteBox-" + strLanguage);
        GUI::CWindow& yes = DialogChild("MessageBox", "Yes");
        GUI::CWindow& no = DialogChild("MessageBox", "No");
        MoveTo(Centre(yes).first, Centre(yes).second);
        const SFrame box = Screenshot("DeleteBoxYesPointed-" + strLanguage);
        const auto rim = [](const Maths::CRect& _Button)
        { return Maths::CRect(_Button.m_Min.x + 3, _Button.m_Min.y + 2, _Button.m_Max.x - 3, _Button.m_Min.y + 6); };
        EXPECT_GT(box.Share(rim(no.GetRect()), gold), box.Share(rim(yes.GetRect()), gold) + 0.2)
            << "No wears the default's gold rim, not the pointed Yes";
        Input({"key", "Return"});
        ASSERT_TRUE(TickUntil([] { return !GUI::GetGuiManager()->GetSystemModule()->GetForm(Base::CCRCString("MessageBox")); }, 5));
        EXPECT_EQ(m_Lines.Count("Profile deleted"), 0);
        EXPECT_EQ(pGame->GetProfileManager()->GetProfileCount(), 2u);
        Click(Child("ProfilesForm", "Back"));
        ASSERT_TRUE(WaitFor("Screen MainMenuForm"));

        // The meadow: its hints over the field's foot.
        Click(Child("MainMenuForm", "Play"));
        ASSERT_TRUE(TickUntil([&] { return pGame->GetLevel() && pGame->GetLevel()->IsStarted(); }, 60));
        ASSERT_TRUE(TickUntil([] { return !GUI::GetFadeForm()->IsVisible(); }, 10));
        TD::CLevel* pLevel = pGame->GetLevel();
        TD::CMap* pMap = pLevel->GetMap();
        GUI::CForm* pHud =
            GUI::GetGuiManager()->GetModule(Base::CCRCString("Hud"))->GetForm(Base::CCRCString("HudForm"));
        ASSERT_NE(pHud, nullptr);
        const auto hud = [pHud](const char* _pName) -> GUI::CWindow& { return *pHud->GetChild(Base::CCRCString(_pName)); };
        // A tile half under a hint, at least, and the part of it covered.
        std::optional<Maths::CFloat2> underHint;
        Maths::CRect covered;
        // The hints come down to the field's foot once it starts.
        TickUntil(
            []
            {
                GUI::CForm* pHint =
                    GUI::GetGuiManager()->GetSystemModule()->GetForm(Base::CCRCString("LevelHint0"));
                return pHint && pHint->IsVisible() && pHint->GetRect().m_Max.y < 660.0f;
            },
            10);
        for (int i = 0; i < 4 && !underHint; ++i)
        {
            GUI::CForm* pHint = GUI::GetGuiManager()->GetSystemModule()->GetForm(
                Base::CCRCString(("LevelHint" + std::to_string(i)).c_str()));
            if (!pHint || !pHint->IsVisible())
                continue;
            const Maths::CRect hint = Inset(pHint->GetRect(), 10);
            for (uint8_t uRow = 0; uRow < pMap->GetHeight() && !underHint; ++uRow)
                for (uint8_t uColumn = 0; uColumn < pMap->GetWidth() && !underHint; ++uColumn)
                {
                    const Maths::CRect tile = pMap->GetTileRect(uRow, uColumn);
                    if (Maths::CRect::Intersect(tile, hint, covered) &&
                        (covered.m_Max.x - covered.m_Min.x) * (covered.m_Max.y - covered.m_Min.y) >
                            0.5f * (tile.m_Max.x - tile.m_Min.x) * (tile.m_Max.y - tile.m_Min.y))
                        underHint = pMap->GetTileCenter(uRow, uColumn);
                }
        }
        // Without a hint over the field's tiles (they may lie elsewhere),
        // the element is held over the field's lowest row all the same.
        const Maths::CFloat2 heldAt =
            underHint ? *underHint : pMap->GetTileCenter(uint8_t(pMap->GetHeight() - 1), 1);
        MoveTo(heldAt.x, heldAt.y);
        const SFrame bare = Screenshot("HintBare-" + strLanguage);
        Click(hud("Deck0"));
        MoveTo(heldAt.x, heldAt.y);
        for (int i = 0; i < 4; ++i)
            Frame();
        const SFrame held = Screenshot("HeldOverHint-" + strLanguage);
        if (underHint)
        {
            int iChanged = 0;
            int iAll = 0;
            for (int y = int(covered.m_Min.y); y < int(covered.m_Max.y); ++y)
                for (int x = int(covered.m_Min.x); x < int(covered.m_Max.x); ++x, ++iAll)
                    iChanged += std::abs(int(bare.At(x, y)[0]) - int(held.At(x, y)[0])) +
                                            std::abs(int(bare.At(x, y)[1]) - int(held.At(x, y)[1])) +
                                            std::abs(int(bare.At(x, y)[2]) - int(held.At(x, y)[2])) >
                                        60
                                    ? 1
                                    : 0;
            EXPECT_GT(double(iChanged) / iAll, 0.15) << "the element over the hint";
        }

        // A pause keeps it in hand.
        Input({"key", "Escape"});
        ASSERT_TRUE(WaitFor("Screen PauseForm"));
        Screenshot("PauseHolding-" + strLanguage);
        Click(Child("PauseForm", "Resume"));
        ASSERT_TRUE(TickUntil([&] { return !pGame->IsPaused(); }, 5));
        MoveTo(heldAt.x, heldAt.y - 77.0f);
        for (int i = 0; i < 4; ++i)
            Frame();
        Screenshot("ResumedHolding-" + strLanguage);
        EXPECT_EQ(pGame->GetPlayer()->GetPlayerHand()->GetToolInHand(), pGame->GetPlayer()->GetBuildTowerTool());
        Input({"click", "3"});

        // A flawless win (the story moved on as a won level's end does):
        // both achievements, one pop-up after the other.
        pGame->GetStoryLine()->Progress();
        pLevel->Win();
        ASSERT_TRUE(WaitFor("Screen ResultsForm"));
        // The results take keys and clicks after their first moment.
        ASSERT_TRUE(WaitFor("Results take input", 5));
        GUI::CForm* pPopup = nullptr;
        ASSERT_TRUE(TickUntil(
            [&]
            {
                pPopup = GUI::GetGuiManager()->GetSystemModule()->GetForm(Base::CCRCString("AchievementPopup"));
                return pPopup && pPopup->IsVisible();
            },
            5));
        MoveTo(20, 740);
        Screenshot("Achievement1-" + strLanguage);
        const std::string strFirst =
            static_cast<GUI::CText&>(*pPopup->GetChild(Base::CCRCString("Text"))).GetText().c_str();
        ASSERT_TRUE(TickUntil(
            [&]
            {
                return static_cast<GUI::CText&>(*pPopup->GetChild(Base::CCRCString("Text"))).GetText().c_str() !=
                           strFirst &&
                       pPopup->IsVisible();
            },
            8));
        Screenshot("Achievement2-" + strLanguage);

        // Return: Next, to the orchard's alien ship; Return there starts it.
        ASSERT_TRUE(Child("ResultsForm", "Next").IsVisible());
        Input({"key", "Return"});
        ASSERT_TRUE(WaitFor("Screen PreviewForm", 60));
        ASSERT_TRUE(TickUntil(
            []
            {
                return !GUI::GetGuiManager()
                            ->GetModule(Base::CCRCString("MainMenu"))
                            ->GetForm(Base::CCRCString("LoadingForm"))
                            ->IsVisible() &&
                       !GUI::GetFadeForm()->IsVisible();
            },
            30));
        for (int i = 0; i < 8; ++i)
            Frame();
        Screenshot("Ship-" + strLanguage);
        Input({"key", "Return"});
        ASSERT_TRUE(TickUntil([&] { return pGame->GetLevel() && pGame->GetLevel()->IsStarted(); }, 30));

        // The orchard's zapper, given at once for the walk, broken.
        GUI::CForm* pOrchardHud =
            GUI::GetGuiManager()->GetModule(Base::CCRCString("Hud"))->GetForm(Base::CCRCString("HudForm"));
        ASSERT_NE(pOrchardHud, nullptr);
        const auto orchard = [pOrchardHud](const char* _pName) -> GUI::CWindow&
        { return *pOrchardHud->GetChild(Base::CCRCString(_pName)); };
        pGame->GetLevel()->UnlockZapper();
        for (int i = 0; i < 4; ++i)
            Frame();
        Click(orchard("Zapper"));
        TD::CZapper* pZapper = pGame->GetPlayer()->GetZapperTool();
        ASSERT_TRUE(TickUntil([&] { return pZapper->IsGrabbed(); }, 5));
        pZapper->AddHeat(3.2f * 2.5f);
        ASSERT_TRUE(TickUntil([&] { return pZapper->IsBroken(); }, 5));
        MoveTo(20, 560);
        for (int i = 0; i < 8; ++i)
            Frame();
        const SFrame broken = Screenshot("ZapperBroken-" + strLanguage);
        EXPECT_TRUE(static_cast<GUI::CText&>(orchard("HeatLabel")).ShowsWholeText());
        EXPECT_GT(broken.Share(Inset(orchard("Zapper").GetRect(), 10),
                               [](const uint8_t* _p) { return _p[0] > 170 && _p[1] < 90 && _p[2] < 90; }),
                  0.01)
            << "the crack's red";
        EXPECT_GT(broken.Share(orchard("Heat").GetRect(), [](const uint8_t* _p) { return _p[2] > _p[0] + 40; }), 0.1)
            << "the gauge's ice blue";
        Input({"click", "3"});

        // A loss: Escape on its results goes to the menu.
        pGame->GetLevel()->Lose();
        ASSERT_TRUE(WaitFor("Screen ResultsForm"));
        ASSERT_TRUE(WaitFor("Results take input", 5));
        Screenshot("ResultsLost-" + strLanguage);
        Input({"key", "Escape"});
        ASSERT_TRUE(WaitFor("Screen MainMenuForm", 20));
        EXPECT_FALSE(pGame->IsPaused());
        Stop();
    }
}

// The frost field held by a ninja log alone, in English and in French, each
// screen written out (QM_SCREENSHOT_DIR) for a person to look at: its creeps
// gone and its waves out, a log zapped a moment on its road. The gold arrow
// stands over the log, and the hint that says what holds the level comes
// whole at the field's foot with the log's picture.
TEST_F(CScreensXvfbTest, ALevelHeldByALogPointsAtItInEnglishAndFrench)
{
    const auto gold = [](const uint8_t* _p) { return _p[0] > 200 && _p[1] > 150 && _p[2] < 150 && _p[0] > _p[2] + 60; };
    const auto systemForm = [](const std::string& _strName)
    { return GUI::GetGuiManager()->GetSystemModule()->GetForm(Base::CCRCString(_strName.c_str())); };
    for (const char* pLanguage : {"en_GB.UTF-8", "fr_FR.UTF-8"})
    {
        SCOPED_TRACE(pLanguage);
        const std::string strLanguage = std::string(pLanguage).substr(0, 2);
        TestSupport::CScopedLanguage language(pLanguage);
        ASSERT_NO_FATAL_FAILURE(StartAnewAs("Eve"));
        TD::CTD* pGame = m_pGame;

        // The frost field, from its ship.
        TD::CTDLevelInfo* pInfo = pGame->GetStoryLine()->GetLevelInfo(2);
        pInfo->Unlock();
        GUI::GetGuiManager()->GetModule(Base::CCRCString("MainMenu"))->GetForm(Base::CCRCString("MainMenuForm"))->Hide();
        pGame->SetCurrentLevel(pInfo);
        ASSERT_TRUE(WaitFor("Screen PreviewForm", 60));
        // The view comes to the ship out of black.
        ASSERT_TRUE(TickUntil([&] { return pGame->GetLevel()->GetShip() && pGame->GetLevel()->GetShip()->GetPosition().y == 0.0f; }, 10));
        ASSERT_TRUE(TickUntil([] { return !GUI::GetFadeForm()->IsVisible(); }, 10));
        Input({"key", "Return"});
        ASSERT_TRUE(TickUntil([&] { return pGame->GetLevel() && pGame->GetLevel()->IsStarted(); }, 30));
        TD::CLevel* pLevel = pGame->GetLevel();
        // Its hints read and put away, as by the end of a play: each one
        // clicked as it comes, until none comes within a second.
        GUI::CForm* pShown = nullptr;
        const auto nextHint = [&]
        {
            pShown = nullptr;
            for (int j = 0; j < 16 && !pShown; ++j)
                if (GUI::CForm* pHint = systemForm("LevelHint" + std::to_string(j)); pHint && pHint->IsVisible())
                    pShown = pHint;
            return pShown != nullptr;
        };
        for (int i = 0; i < 16 && TickUntil(nextHint, 1.0); ++i)
        {
            Click(*pShown);
            ASSERT_TRUE(TickUntil([&] { return !pShown->IsVisible(); }, 5));
        }

        Engine::CResourceHandle logTemplate = Engine::CResourceManager::GetInstance()->LoadResource(
            Base::CFileName("Data/Actors/Field/NinjaLog.tvkobstacletemplate"));
        ASSERT_TRUE(TickUntil([&] { return logTemplate.IsValid() && logTemplate.Get()->IsLoaded(); }, 10));
        TD::CMap& map = *pLevel->GetMap();
        const auto road = TestSupport::InnerRoadTile(map);
        ASSERT_TRUE(road);
        auto* pLog = Base::DynamicCast<TD::CNinjaLog>(
            TD::CreateActorOnTile(map, pGame->GetActorManager(), logTemplate, road->first, road->second), true);
        ASSERT_NE(pLog, nullptr);
        pLog->OnZapped();
        ASSERT_TRUE(TickUntil([&] { return pLevel->GetCurrentAssault() != nullptr; }, 5));
        TD::CCreepAssault* pAssault = pLevel->GetCurrentAssault();
        while (!pAssault->IsLastWave())
            pAssault->NextWave();
        pAssault->DropCurrentWave();
        ASSERT_TRUE(TickUntil(
            [&]
            {
                const std::list<TD::CCreep*> creeps = pAssault->GetLivingCreeps();
                for (TD::CCreep* pCreep : creeps)
                    pCreep->TakeDamage(1.0e9f);
                return pLevel->GetHoldingObjectCount() == 1;
            },
            20));
        ASSERT_TRUE(WaitFor("Level held by 1", 5));
        const std::string strTold =
            pGame->GetLocalizer()->LocalizeText(Base::CString("HINT_HOLD_LOG")).c_str();
        GUI::CForm* pHint = nullptr;
        ASSERT_TRUE(TickUntil(
            [&]
            {
                for (int j = 0; j < 16 && !pHint; ++j)
                {
                    GUI::CForm* pForm = systemForm("LevelHint" + std::to_string(j));
                    if (pForm && pForm->IsVisible() &&
                        static_cast<GUI::CText&>(*pForm->GetChild(Base::CCRCString("Text"))).GetText().c_str() ==
                            strTold)
                        pHint = pForm;
                }
                return pHint != nullptr;
            },
            5));
        // The log has come up whole.
        ASSERT_TRUE(TickUntil([&] { return pLog->GetSkin()->GetPoseRect().m_Max.y - pLog->GetSkin()->GetPoseRect().m_Min.y > 20.0f; }, 5));
        MoveTo(20, 20);
        for (int i = 0; i < 8; ++i)
            Frame();
        const SFrame held = Screenshot("LevelHeldByALog-" + strLanguage);
        GUI::CForm* pArrow =
            GUI::GetGuiManager()->GetModule(Base::CCRCString("LevelMarks"))->GetForm(Base::CCRCString("HoldingMark0"));
        ASSERT_NE(pArrow, nullptr);
        EXPECT_TRUE(pArrow->IsVisible());
        EXPECT_GT(held.Share(Inset(pArrow->GetRect(), 8), gold), 0.25) << "the arrow's gold";
        EXPECT_TRUE(static_cast<GUI::CText&>(*pHint->GetChild(Base::CCRCString("Text"))).ShowsWholeText());
        const Maths::CRect picture = pHint->GetChild(Base::CCRCString("Image"))->GetRect();
        EXPECT_GT(held.Share(picture, [](const uint8_t* _p) { return _p[0] > _p[2] + 40 && _p[1] < 140; }), 0.05)
            << "the log's brown in the hint's picture";
        logTemplate.Release();
        Stop();
    }
}

// On an X server without a window manager, on a desktop larger than the game:
// full screen covers the whole desktop (the window takes the desktop's size,
// the picture is drawn for it whole, letterboxed), and a window again has the
// game's size.
class CFullScreenXvfbTest : public CScreensXvfbTest
{
protected:
    CFullScreenXvfbTest() { m_pScreen = "1280x1024x24"; }

    std::pair<int, int> WindowSize()
    {
        const std::string strGeometry = m_Xvfb.Query({"getwindowgeometry", "--shell", m_strWindow});
        const auto value = [&](const char* _pKey)
        {
            const size_t uAt = strGeometry.find(_pKey);
            return uAt == std::string::npos ? -1 : std::atoi(strGeometry.c_str() + uAt + std::strlen(_pKey));
        };
        return {value("WIDTH="), value("HEIGHT=")};
    }
};

TEST_F(CFullScreenXvfbTest, FullScreenWithoutAWindowManagerCoversTheDesktop)
{
    ASSERT_NE(Start("Screen VunInputBox"), nullptr);
    ASSERT_TRUE(m_pGame->IsFullScreen());
    ASSERT_TRUE(TickUntil([&] { return WindowSize() == std::pair<int, int>(1280, 1024); }, 10))
        << WindowSize().first << " x " << WindowSize().second;
    EXPECT_EQ(Renderer().GetBackBufferWidth(), 1280u);
    EXPECT_EQ(Renderer().GetBackBufferHeight(), 1024u);
    // The name box in the middle of the desktop: its panel's green at the
    // centre of the letterboxed picture (1280 x 960 from y 32).
    const SFrame frame = Screenshot("FullScreenBare");
    const Maths::CRect back = DialogChild("InputBox", "Back").GetRect();
    const Maths::CRect onScreen(back.m_Min.x * 1.25f, 32 + back.m_Min.y * 1.25f, back.m_Max.x * 1.25f,
                                32 + back.m_Max.y * 1.25f);
    EXPECT_GT(frame.Share(Inset(onScreen, 30), IsPanelGreen), 0.5) << "the box's panel, scaled";

    // A window of the game's size, then full screen again.
    Input({"key", "alt+Return"});
    ASSERT_TRUE(TickUntil([&] { return !m_pGame->IsFullScreen() && WindowSize() == std::pair<int, int>(1024, 768); },
                          10))
        << WindowSize().first << " x " << WindowSize().second;
    Input({"key", "alt+Return"});
    EXPECT_TRUE(TickUntil([&] { return m_pGame->IsFullScreen() && WindowSize() == std::pair<int, int>(1280, 1024); },
                          10))
        << WindowSize().first << " x " << WindowSize().second;
}

// The mouse lies somewhere over the window before the game starts and does
// not move: the cursor shows there from the first screen on.
TEST_F(CScreensXvfbTest, TheCursorShowsWhereTheMouseIsBeforeItMoves)
{
    m_Xvfb.Query({"mousemove", "--sync", "300", "200"});
    ASSERT_NE(Start("Screen VunInputBox"), nullptr);
    const Maths::CFloat2 vCursor = GUI::GetGuiManager()->GetCursor()->GetPosition();
    EXPECT_NEAR(vCursor.x, 300.0f, 1.0f);
    EXPECT_NEAR(vCursor.y, 200.0f, 1.0f);
    const SFrame frame = Screenshot("CursorFirst");
    EXPECT_GT(frame.Share(Maths::CRect(297, 204, 303, 214),
                          [](const uint8_t* _p) { return _p[0] > 220 && _p[1] > 220 && _p[2] > 200; }),
              0.5)
        << "the cursor's glove at the pointer";
}

// The level selection in English and French: the padlock of a locked row lies
// beside its word, never over it; the rows sit in the middle of the panel.
TEST_F(CScreensXvfbTest, LockedLevelsShowTheirWordBesideThePadlockInEnglishAndFrench)
{
    for (const char* pLanguage : {"en_GB.UTF-8", "fr_FR.UTF-8"})
    {
        SCOPED_TRACE(pLanguage);
        TestSupport::CScopedLanguage language(pLanguage);
        fs::remove_all(m_strUserFolder + "/Saves");
        ASSERT_NE(Start("Screen VunInputBox"), nullptr);
        Type("Ann");
        Click(DialogChild("InputBox", "Ok"));
        ASSERT_TRUE(WaitFor("Screen MainMenuForm"));
        Click(Child("MainMenuForm", "Levels"));
        ASSERT_TRUE(WaitFor("Screen LevelSelectForm"));
        MoveTo(20, 740);
        const SFrame frame = Screenshot(std::string("Levels-") + std::string(pLanguage).substr(0, 2));
        const Maths::CRect panel = Child("LevelSelectForm", "Panel").GetRect();
        int iLocked = 0;
        float fRowsLeft = 1e9f;
        float fRowsRight = -1e9f;
        for (GUI::CWindow* pRow = Child("LevelSelectForm", "List").GetFirstChild(); pRow;
             pRow = pRow->GetNextSibling())
        {
            const Maths::CRect row = pRow->GetRect();
            GUI::CWindow* pScore = pRow->GetChild(Base::CCRCString("Score"));
            if (row.m_Max.y > panel.m_Max.y || !pScore)
                continue;
            fRowsLeft = std::min(fRowsLeft, row.m_Min.x);
            fRowsRight = std::max(fRowsRight, row.m_Max.x);
            if (static_cast<GUI::CText*>(pScore)->GetText().empty() ||
                !static_cast<GUI::CButton*>(pRow)->IsLocked())
                continue;
            ++iLocked;
            // The padlock of the locked row's picture: 14 texels wide, centred
            // 22 texels from its right end.
            const Maths::CRect padlock(row.m_Max.x - 31, row.m_Min.y + 8, row.m_Max.x - 13, row.m_Max.y - 8);
            EXPECT_FALSE(Overlap(pScore->GetRect(), padlock))
                << static_cast<GUI::CText*>(pScore)->GetText() << " at " << RectText(pScore->GetRect());
            // The word's letters show left of the padlock.
            const Maths::CRect word(padlock.m_Min.x - 80, row.m_Min.y + 8, padlock.m_Min.x - 2, row.m_Max.y - 8);
            EXPECT_GT(frame.Share(word, [](const uint8_t* _p) { return _p[0] + _p[1] + _p[2] > 330; }), 0.02)
                << "the end of the word";
        }
        EXPECT_GE(iLocked, 4) << "the story's later levels are locked";
        EXPECT_NEAR((fRowsLeft + fRowsRight) * 0.5f, (panel.m_Min.x + panel.m_Max.x) * 0.5f, 2.0f)
            << "the rows in the middle of the panel";

        // The credits: five paragraphs, a blank line between each two.
        Click(Child("LevelSelectForm", "Back"));
        ASSERT_TRUE(WaitFor("Screen MainMenuForm"));
        Click(Child("MainMenuForm", "Credits"));
        ASSERT_TRUE(WaitFor("Screen CreditsForm"));
        MoveTo(20, 740);
        const SFrame credits = Screenshot(std::string("Credits-") + std::string(pLanguage).substr(0, 2));
        const Maths::CRect text(Child("CreditsForm", "Game").GetRect().m_Min.x,
                                Child("CreditsForm", "Game").GetRect().m_Min.y,
                                Child("CreditsForm", "Content").GetRect().m_Max.x,
                                Child("CreditsForm", "Back").GetRect().m_Min.y);
        // Rows holding letters, gathered into lines, and the lines into
        // paragraphs wherever a gap is taller than a line's spacing.
        std::vector<std::pair<int, int>> lines;
        for (int y = int(text.m_Min.y); y < int(text.m_Max.y); ++y)
            if (credits.Share(Maths::CRect(text.m_Min.x, float(y), text.m_Max.x, float(y + 1)), IsLight) > 0.0)
            {
                if (!lines.empty() && y - lines.back().second <= 3)
                    lines.back().second = y;
                else
                    lines.emplace_back(y, y);
            }
        int iParagraphs = lines.empty() ? 0 : 1;
        int iSmallestGap = 1000;
        int iLargestGap = 0;
        for (size_t i = 1; i < lines.size(); ++i)
        {
            const int iGap = lines[i].first - lines[i - 1].second;
            if (iGap > 12)
            {
                ++iParagraphs;
                iSmallestGap = std::min(iSmallestGap, iGap);
                iLargestGap = std::max(iLargestGap, iGap);
            }
        }
        EXPECT_EQ(iParagraphs, 5) << "the credits' paragraphs apart";
        EXPECT_GE(iSmallestGap, 18) << "a blank line between paragraphs";
        // Letters reach lower or higher in a line (descenders, capitals):
        // a few rows, not a line's height.
        EXPECT_LE(iLargestGap - iSmallestGap, 4) << "every gap alike: " << iSmallestGap << " to " << iLargestGap;
        Stop();
    }
}

// The last story level's barn: Start waits for a choice, an element under the
// pointer shows its panel, chosen elements wear their mark and keep their
// colours; then a win and its results with their statistics and the
// achievement's pop-up, and a loss whose two buttons sit in the middle.
TEST_F(CScreensXvfbTest, TheBarnTellsWhatItOffersAndTheResultsFillTheirPanels)
{
    ASSERT_NE(Start("Screen VunInputBox"), nullptr);
    Type("Ann");
    Click(DialogChild("InputBox", "Ok"));
    ASSERT_TRUE(WaitFor("Screen MainMenuForm"));
    TD::CTD* pGame = m_pGame;
    // The story's last level, opened for the test, from the level selection.
    TD::CTDLevelInfo* pLast = pGame->GetStoryLine()->GetLevelInfo(4);
    ASSERT_NE(pLast, nullptr);
    pLast->Unlock();
    Click(Child("MainMenuForm", "Levels"));
    ASSERT_TRUE(WaitFor("Screen LevelSelectForm"));
    GUI::CWindow* pRow = nullptr;
    for (GUI::CWindow* pChild = Child("LevelSelectForm", "List").GetFirstChild(); pChild;
         pChild = pChild->GetNextSibling())
        if (pChild->GetTag() == 5)
            pRow = pChild;
    ASSERT_NE(pRow, nullptr);
    Click(*pRow);
    ASSERT_TRUE(WaitFor("Screen LoadingForm"));
    // Nothing of the level shows before the loading screen has gone.
    GUI::CForm* pLoading =
        GUI::GetGuiManager()->GetModule(Base::CCRCString("MainMenu"))->GetForm(Base::CCRCString("LoadingForm"));
    bool bShownUnderLoading = false;
    ASSERT_TRUE(TickUntil(
        [&]
        {
            GUI::CGuiModule* pHud = GUI::GetGuiManager()->GetModule(Base::CCRCString("Hud"));
            GUI::CForm* pForm = pHud ? pHud->GetForm(Base::CCRCString("PreviewForm")) : nullptr;
            GUI::CForm* pHint = GUI::GetGuiManager()->GetSystemModule()->GetForm(Base::CCRCString("LevelHint0"));
            if (pLoading->IsVisible())
                bShownUnderLoading = bShownUnderLoading || (pForm && pForm->IsVisible() && pHud->IsVisible()) ||
                                     (pHint && pHint->IsVisible());
            return pForm && pForm->IsVisible() && !pLoading->IsVisible();
        },
        60));
    EXPECT_FALSE(bShownUnderLoading);
    // The hints come with the pop-up's chime.
    ASSERT_TRUE(TickUntil(
        [] { GUI::CForm* pHint = GUI::GetGuiManager()->GetSystemModule()->GetForm(Base::CCRCString("LevelHint0"));
             return pHint && pHint->IsVisible(); }, 10));
    EXPECT_GT(Playing("Data/Sounds/Ui/Popup.wav"), 0u);
    ASSERT_TRUE(WaitFor("Screen PreviewForm", 60));
    GUI::CForm* pPreview =
        GUI::GetGuiManager()->GetModule(Base::CCRCString("Hud"))->GetForm(Base::CCRCString("PreviewForm"));
    ASSERT_NE(pPreview, nullptr);
    const auto preview = [pPreview](const char* _pName) -> GUI::CWindow&
    {
        GUI::CWindow* pWindow = pPreview->GetChild(Base::CCRCString(_pName));
        if (!pWindow)
            throw std::runtime_error(std::string("no preview window ") + _pName);
        return *pWindow;
    };
    TD::CLevel* pLevel = pGame->GetLevel();
    ASSERT_TRUE(TickUntil([&] { return preview("Barn").IsVisible() && !GUI::GetFadeForm()->IsVisible(); }, 20));
    Click(preview("Barn"));
    ASSERT_TRUE(TickUntil([&] { return pLevel->GetBarn()->GetPosition() == Maths::CFloat2(0.0f, 0.0f); }, 10));
    // The barn is reached in the dark: the screen fades back in after it.
    ASSERT_TRUE(TickUntil([] { return !GUI::GetFadeForm()->IsVisible(); }, 10));
    // The preview's widgets settle on the game's clock: a second and a half
    // of it.
    ASSERT_TRUE(RunSeconds(1.5));

    // Nothing chosen: Start is disabled and its hint says why.
    auto& start = static_cast<GUI::CButton&>(preview("Start"));
    MoveTo(1000, 740);
    const SFrame none = Screenshot("BarnNone");
    EXPECT_FALSE(start.IsEnabled());
    EXPECT_TRUE(preview("Hint").IsVisible());
    EXPECT_GT(none.Share(preview("Hint").GetRect(), IsLight), 0.002) << "the hint's letters";
    EXPECT_TRUE(Inside(preview("Hint").GetRect(), preview("Banner").GetRect(), 6.0f)) << "the hint on the banner";
    EXPECT_FALSE(Overlap(preview("Hint").GetRect(), start.GetRect()));
    Click(start);
    EXPECT_FALSE(pLevel->ArePreviewsStopped()) << "Start with nothing chosen";

    // A point of each of the first three elements (their hit test).
    TD::CBarn* pBarn = pLevel->GetBarn();
    std::vector<Maths::CFloat2> points(3, Maths::CFloat2(-1.0f, -1.0f));
    for (float fY = 4.0f; fY < 600.0f; fY += 4.0f)
        for (float fX = 4.0f; fX < 1024.0f; fX += 4.0f)
        {
            const int iIndex = pBarn->GetDeckElementIndexForPosition(Maths::CFloat2(fX, fY));
            if (iIndex >= 0 && iIndex < 3 && points[size_t(iIndex)].x < 0.0f)
                points[size_t(iIndex)] = Maths::CFloat2(fX + 8.0f, fY + 16.0f);
        }
    for (const Maths::CFloat2& vPoint : points)
        ASSERT_GE(vPoint.x, 0.0f);

    // Hovered: the panel beside the pointer with the element's name, cost,
    // description and figures, no text over the cog or out of the panel.
    MoveTo(points[0].x, points[0].y);
    MoveTo(points[0].x + 1, points[0].y);
    GUI::CWindow& info = preview("Info");
    ASSERT_TRUE(info.IsVisible()) << "the panel under the pointer";
    const SFrame hovered = Screenshot("BarnHover");
    const Maths::CRect panel = info.GetRect();
    EXPECT_FALSE(panel.m_Min.x <= points[0].x && points[0].x <= panel.m_Max.x && panel.m_Min.y <= points[0].y &&
                 points[0].y <= panel.m_Max.y)
        << "the panel leaves the pointer's element free";
    const auto infoChild = [&info](const char* _pName) -> GUI::CWindow&
    { return *info.GetChild(Base::CCRCString(_pName)); };
    for (const char* pText : {"Name", "Cost", "Description", "StatsLeft", "StatsRight"})
    {
        EXPECT_FALSE(static_cast<GUI::CText&>(infoChild(pText)).GetText().empty()) << pText;
        EXPECT_TRUE(Inside(infoChild(pText).GetRect(), panel, 10.0f)) << pText << " in the panel";
        if (std::string(pText) != "Cost")
        {
            EXPECT_FALSE(Overlap(infoChild(pText).GetRect(), infoChild("Cog").GetRect())) << pText << " and the cog";
        }
        EXPECT_GT(hovered.Share(infoChild(pText).GetRect(), IsLight), 0.01) << pText << "'s letters";
    }
    EXPECT_EQ(static_cast<GUI::CText&>(infoChild("Cost")).GetText(),
              std::to_string(pBarn->GetDeckElementForIndex(0)->GetCost()));
    for (const char* pA : {"StatsLeft", "StatsRight", "Description"})
        for (const char* pB : {"StatsLeft", "StatsRight", "Description", "Name"})
            if (std::string(pA) != pB)
            {
                EXPECT_FALSE(Overlap(infoChild(pA).GetRect(), infoChild(pB).GetRect())) << pA << " and " << pB;
            }

    // Three chosen: each wears its frame and tick and is no darker than
    // before; the counter says 3.
    for (const Maths::CFloat2& vPoint : points)
    {
        MoveTo(vPoint.x, vPoint.y);
        Input({"mousedown", "1"});
        Input({"mouseup", "1"});
    }
    MoveTo(1000, 740);
    for (int i = 0; i < 4; ++i)
        Frame();
    const SFrame chosen = Screenshot("BarnChosen");
    EXPECT_TRUE(start.IsEnabled());
    EXPECT_FALSE(preview("Hint").IsVisible());
    EXPECT_NE(static_cast<GUI::CText&>(preview("Text")).GetText().find("3 / 6"), std::string::npos);
    for (int i = 0; i < 3; ++i)
    {
        GUI::CWindow& mark = preview(("Chosen" + std::to_string(i)).c_str());
        EXPECT_TRUE(mark.IsVisible()) << i;
        const Maths::CRect inner = Inset(mark.GetRect(), 16);
        EXPECT_GE(chosen.Brightness(inner), none.Brightness(inner) - 4.0) << "element " << i << " darker once chosen";
        const Maths::CRect edge(mark.GetRect().m_Min.x + 1, mark.GetRect().m_Max.y - 6, mark.GetRect().m_Max.x - 1,
                                mark.GetRect().m_Max.y - 2);
        EXPECT_GT(chosen.Share(edge, [](const uint8_t* _p) { return _p[0] > 180 && _p[1] > 120 && _p[2] < 120; }),
                  0.15)
            << "element " << i << "'s gold frame";
    }
    EXPECT_FALSE(preview("Chosen3").IsVisible());

    // Start: the level plays with the three; a win shows the results.
    Click(start);
    ASSERT_TRUE(TickUntil([&] { return pLevel->IsStarted(); }, 20));
    EXPECT_EQ(pGame->GetPlayer()->GetDeck()->GetSlotCount(), 3u);
    pLevel->Win();
    ASSERT_TRUE(WaitFor("Achievement FirstWin"));
    ASSERT_TRUE(WaitFor("Screen ResultsForm"));
    // Once the level has gone (its tear-down stops every sound): the won
    // jingle, and the achievement's chime with it.
    ASSERT_TRUE(WaitFor("Jingle true", 10));
    ASSERT_TRUE(WaitFor("Results take input", 10));
    EXPECT_EQ(pGame->GetLevel(), nullptr);
    EXPECT_GT(Playing("Data/Music/Won.ogg"), 0u);
    EXPECT_GT(Playing("Data/Sounds/Ui/Popup.wav"), 0u);
    for (int i = 0; i < 8; ++i)
        Frame();
    MoveTo(20, 740);
    const SFrame won = Screenshot("ResultsWon");
    const Maths::CRect resultsPanel = Child("ResultsForm", "Panel").GetRect();
    ExpectCentred({&Child("ResultsForm", "Next"), &Child("ResultsForm", "Retry"), &Child("ResultsForm", "Menu")},
                  resultsPanel);
    for (const char* pText : {"Title", "Text", "StatsLeft", "StatsRight"})
    {
        EXPECT_GT(won.Share(Child("ResultsForm", pText).GetRect(), IsLight), 0.01) << pText << "'s letters";
        for (const char* pButton : {"Next", "Retry", "Menu"})
            EXPECT_FALSE(Overlap(Child("ResultsForm", pText).GetRect(), Child("ResultsForm", pButton).GetRect()))
                << pText << " and " << pButton;
    }
    EXPECT_NE(static_cast<GUI::CText&>(Child("ResultsForm", "StatsRight")).GetText().find("/ "), std::string::npos)
        << "the best score";
    GUI::CForm* pPopup = GUI::GetGuiManager()->GetSystemModule()->GetForm(Base::CCRCString("AchievementPopup"));
    ASSERT_NE(pPopup, nullptr);
    EXPECT_TRUE(pPopup->IsVisible());
    GUI::CWindow& popupText = *pPopup->GetChild(Base::CCRCString("Text"));
    const std::string strPopup = static_cast<GUI::CText&>(popupText).GetText().c_str();
    EXPECT_NE(strPopup.find('\n'), std::string::npos) << "the achievement's name and description: " << strPopup;
    const Maths::CRect popupRect = pPopup->GetRect();
    EXPECT_TRUE(Inside(popupText.GetRect(), popupRect, 10.0f));
    EXPECT_FALSE(Overlap(popupText.GetRect(), pPopup->GetChild(Base::CCRCString("Image"))->GetRect()));
    const Maths::CRect lowerHalf(popupText.GetRect().m_Min.x, (popupRect.m_Min.y + popupRect.m_Max.y) * 0.5f + 2,
                                 popupText.GetRect().m_Max.x, popupRect.m_Max.y - 12);
    EXPECT_GT(won.Share(lowerHalf, IsLight), 0.01) << "the description on the pop-up's second line";

    // A loss: Retry and Menu in the middle.
    Click(Child("ResultsForm", "Retry"));
    ASSERT_TRUE(WaitFor("Screen PreviewForm", 60));
    pLevel = pGame->GetLevel();
    ASSERT_NE(pLevel, nullptr);
    pLevel->Lose();
    ASSERT_TRUE(WaitFor("Screen ResultsForm"));
    ASSERT_TRUE(WaitFor("Jingle false", 10));
    ASSERT_TRUE(WaitFor("Results take input", 10));
    EXPECT_GT(Playing("Data/Music/Lost.ogg"), 0u);
    EXPECT_EQ(Playing("Data/Music/Won.ogg"), 0u);
    MoveTo(20, 740);
    Screenshot("ResultsLost");
    EXPECT_FALSE(Child("ResultsForm", "Next").IsVisible());
    ExpectCentred({&Child("ResultsForm", "Next"), &Child("ResultsForm", "Retry"), &Child("ResultsForm", "Menu")},
                  Child("ResultsForm", "Panel").GetRect());
}

namespace
{
// A player's path: OpenAL's output (a driver that does not exist leaves the
// game without a sound device) and the language.
struct SWalk
{
    const char* m_pName;
    const char* m_pSoundDriver;
    const char* m_pLanguage;
};

void PrintTo(const SWalk& _Walk, std::ostream* _pStream)
{
    *_pStream << _Walk.m_pName;
}

// The game under a window manager, walked through every screen as a player
// would go.
class CPlayerWalkXvfbTest : public CScreensXvfbTest, public ::testing::WithParamInterface<SWalk>
{
protected:
    // OpenAL reads its driver once in a process: a run with another driver
    // than the other tests' goes in a process of its own (this test alone),
    // so that the suite's later runs keep their device.
    static bool NeedsOwnProcess() { return std::string(GetParam().m_pSoundDriver) != "null"; }

    void SetUp() override
    {
        if (NeedsOwnProcess() && !InOwnProcess())
            return;
        m_pSoundDriver = GetParam().m_pSoundDriver;
        CScreensXvfbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const std::string strWindowManager = m_Xvfb.StartWindowManager();
        ASSERT_EQ(strWindowManager, "");
        // The language as a player's system gives it (the session's own
        // locale for typed text goes for the run).
        m_Language.emplace_back(std::make_unique<TestSupport::CScopedEnv>("LC_ALL", std::nullopt));
        m_Language.emplace_back(std::make_unique<TestSupport::CScopedEnv>("LC_MESSAGES", std::nullopt));
        m_Language.emplace_back(std::make_unique<TestSupport::CScopedEnv>("LANG", GetParam().m_pLanguage));
        m_bWindowRelative = true;
    }
    void TearDown() override
    {
        // Put back before the session puts back its own settings.
        while (!m_Language.empty())
            m_Language.pop_back();
        CScreensXvfbTest::TearDown();
    }

    // Frames until the level runs and no fade covers it.
    bool LevelRuns()
    {
        TD::CTD* pGame = m_pGame;
        return TickUntil([pGame] { return pGame->GetLevel() && pGame->GetLevel()->IsStarted(); }, 60) &&
               TickUntil([] { return !GUI::GetFadeForm()->IsVisible(); }, 10);
    }
    void Pause()
    {
        Input({"key", "Escape"});
        ASSERT_TRUE(WaitFor("Screen PauseForm"));
        ASSERT_TRUE(m_pGame->IsPaused());
    }
    GUI::CWindow& ProfileRow(const char* _pName)
    {
        for (GUI::CWindow* pRow = Child("ProfilesForm", "List").GetFirstChild(); pRow; pRow = pRow->GetNextSibling())
            if (GUI::CWindow* pText = pRow->GetChild(Base::CCRCString("Text"));
                pText && static_cast<GUI::CText*>(pText)->GetText() == _pName)
                return *pRow;
        throw std::runtime_error(std::string("no profile row ") + _pName);
    }

    std::vector<std::unique_ptr<TestSupport::CScopedEnv>> m_Language;
};
} // namespace

TEST_P(CPlayerWalkXvfbTest, EveryScreenAnswersAndQuitEndsTheRunInOrder)
{
    if (NeedsOwnProcess() && !InOwnProcess())
    {
        const auto [iStatus, strPrinted] = RunInOwnProcess();
        EXPECT_EQ(iStatus, 0) << strPrinted;
        EXPECT_NE(strPrinted.find("[  PASSED  ] 1 test"), std::string::npos) << strPrinted;
        return;
    }
    // The name box, full screen at the first start.
    ASSERT_NE(Start("Screen VunInputBox"), nullptr);
    Type("Ann");
    Click(DialogChild("InputBox", "Ok"));
    ASSERT_TRUE(WaitFor("Screen MainMenuForm"));
    Engine::CSoundPlayer* pSound = m_pGame->GetSoundPlayer();
    ASSERT_NE(pSound, nullptr) << "a player, silent without a device";
    EXPECT_EQ(m_Lines.Count("Cannot start sound player"), std::string(GetParam().m_pSoundDriver) == "null" ? 0 : 1);
    EXPECT_EQ(int(m_pGame->GetLocalizer()->GetLanguage()),
              std::string(GetParam().m_pLanguage).rfind("fr", 0) == 0 ? int(Engine::Language::French)
                                                                      : int(Engine::Language::English));

    // The level selection.
    Click(Child("MainMenuForm", "Levels"));
    ASSERT_TRUE(WaitFor("Screen LevelSelectForm"));
    Click(Child("LevelSelectForm", "Back"));
    ASSERT_TRUE(WaitFor("Screen MainMenuForm"));

    // Profiles: a new one, Ann chosen again, the new one deleted.
    Click(Child("MainMenuForm", "Profiles"));
    ASSERT_TRUE(WaitFor("Screen ProfilesForm"));
    Click(Child("ProfilesForm", "New"));
    ASSERT_TRUE(WaitFor("Screen VunInputBox"));
    // A name in another alphabet: told as it is typed, in the player's
    // language; Return makes no name of it.
    const std::string strTold = m_pGame->GetLocalizer()->LocalizeText("MSG_NAME_LETTER").c_str();
    // Under load the X server may hand the letters over a few frames later,
    // and a letter typed on xdotool's spare key can still reach the game
    // after the key was mapped back, as another letter or none: the box is
    // emptied and the name typed again then.
    const auto Told = [&] { return static_cast<GUI::CText&>(DialogChild("InputBox", "Text")).GetText() == strTold; };
    bool bTold = false;
    for (int iTry = 0; iTry < 3 && !bTold; ++iTry)
    {
        static_cast<GUI::CTextBox&>(DialogChild("InputBox", "Input")).SetText("");
        Type("\xd0\x9c\xd0\xb0\xd1\x80\xd0\xb8\xd1\x8f");
        // A stray letter after them would begin a new name (the box asks in
        // its own words again): told, and still told a moment later.
        bTold = TickUntil(Told, 10.0) && !TickUntil([&] { return !Told(); }, 0.5);
    }
    EXPECT_TRUE(bTold) << static_cast<GUI::CText&>(DialogChild("InputBox", "Text")).GetText();
    Screenshot(std::string("NameRefused-") + GetParam().m_pName);
    Input({"key", "Return"});
    EXPECT_EQ(static_cast<GUI::CTextBox&>(DialogChild("InputBox", "Input")).GetText(), "");
    EXPECT_EQ(m_pGame->GetProfileManager()->GetProfileCount(), 1u);
    Type("Bob");
    Click(DialogChild("InputBox", "Ok"));
    ASSERT_TRUE(WaitFor("Profile Bob"));
    Click(ProfileRow("Ann"));
    ASSERT_TRUE(WaitFor("Profile Ann"));
    // The cross under the pointer keeps no hover while the box is over it.
    auto& cross = static_cast<GUI::CButton&>(*ProfileRow("Bob").GetNextSibling());
    Click(cross);
    ASSERT_TRUE(WaitFor("Screen VunMessageBox"));
    Input({"mousemove_relative", "--", "1", "0"});
    EXPECT_FALSE(cross.IsOver()) << "no hover behind the box";
    Click(DialogChild("MessageBox", "Yes"));
    ASSERT_TRUE(WaitFor("Profile deleted Bob"));
    EXPECT_FALSE(fs::exists(SaveFile("Bob")));
    Click(Child("ProfilesForm", "Back"));
    ASSERT_TRUE(WaitFor("Screen MainMenuForm"));

    // Options: both volumes to a half (the mixer takes them, with or without
    // a device), full screen off and on again.
    Click(Child("MainMenuForm", "Options"));
    ASSERT_TRUE(WaitFor("Screen OptionsForm"));
    for (const char* pSlider : {"MusicVolume", "EffectsVolume"})
    {
        auto& slider = static_cast<GUI::CSlider&>(Child("OptionsForm", pSlider));
        const Maths::CRect track = slider.GetRect();
        const auto [fKnobX, fKnobY] = Centre(*slider.GetChild(Base::CCRCString("Cursor")));
        MoveTo(fKnobX, fKnobY);
        Input({"mousedown", "1"});
        MoveTo((track.m_Min.x + track.m_Max.x) * 0.5f, fKnobY);
        Input({"mouseup", "1"});
        EXPECT_NEAR(slider.GetValue(), 50.0f, 1.0f) << pSlider;
    }
    EXPECT_NEAR(pSound->GetSoundMixer()->GetGeneralVolume(Engine::SoundType::Music), 0.5f, 0.01f);
    EXPECT_NEAR(pSound->GetSoundMixer()->GetGeneralVolume(Engine::SoundType::FX), 0.5f, 0.01f);
    Click(Child("OptionsForm", "FullScreen"));
    ASSERT_TRUE(WaitFor("Option FullScreen false"));
    Click(Child("OptionsForm", "FullScreen"));
    ASSERT_TRUE(WaitFor("Option FullScreen true"));
    Click(Child("OptionsForm", "Back"));
    ASSERT_TRUE(WaitFor("Screen MainMenuForm"));

    // The credits.
    Click(Child("MainMenuForm", "Credits"));
    ASSERT_TRUE(WaitFor("Screen CreditsForm"));
    Click(Child("CreditsForm", "Back"));
    ASSERT_TRUE(WaitFor("Screen MainMenuForm"));

    // The box a failed save shows, with a save folder of 80 characters: its
    // whole text on its panel.
    {
        const auto text = [this](const char* _pId)
        { return std::string(m_pGame->GetLocalizer()->LocalizeText(Base::CString(_pId)).c_str()); };
        const std::string strFolder = "/home/" + std::string(29, 'm') + "/.local/share/Corvale Studio/Quillmoor/Saves/";
        GUI::ShowMessageBox("VunMessageBox", text("MSG_SAVE_FAILED_TITLE").c_str(),
                            (text("MSG_SAVE_FAILED_TEXT") + " " + strFolder + " " + text("MSG_QUIT_AGAIN")).c_str(),
                            text("MENU_OK").c_str(), "", "", "", nullptr);
        Frame();
        Screenshot(std::string("LongFolderBox-") + GetParam().m_pName);
        const Maths::CRect back = DialogChild("MessageBox", "Back").GetRect();
        for (const char* pText : {"Title", "Text"})
        {
            const auto& box = static_cast<GUI::CText&>(DialogChild("MessageBox", pText));
            EXPECT_TRUE(box.ShowsWholeText()) << box.GetText();
            EXPECT_TRUE(Inside(box.GetRect(), back, 0)) << pText << " " << RectText(box.GetRect());
        }
        Click(DialogChild("MessageBox", "Ok"));
        ASSERT_TRUE(TickUntil([] { return !GUI::GetGuiManager()->GetSystemModule()->GetForm(Base::CCRCString("MessageBox")); }, 5));
    }

    // A level and its pause: Resume, Restart, Menu.
    Click(Child("MainMenuForm", "Play"));
    ASSERT_TRUE(LevelRuns());
    Pause();
    Click(Child("PauseForm", "Resume"));
    ASSERT_TRUE(TickUntil([this] { return !m_pGame->IsPaused(); }, 5));
    Pause();
    Click(Child("PauseForm", "Restart"));
    ASSERT_TRUE(WaitFor("Screen LoadingForm"));
    ASSERT_TRUE(LevelRuns());
    EXPECT_FALSE(m_pGame->IsPaused());
    Pause();
    Click(Child("PauseForm", "Menu"));
    ASSERT_TRUE(WaitFor("Screen MainMenuForm"));
    ASSERT_TRUE(TickUntil([this] { return m_pGame->GetLevel() == nullptr; }, 10));
    // The way back fades through black.
    ASSERT_TRUE(TickUntil([] { return !GUI::GetFadeForm()->IsVisible(); }, 10));

    // The level again, won with four-digit counts: its results, then the
    // menu.
    Click(Child("MainMenuForm", "Play"));
    ASSERT_TRUE(LevelRuns());
    TD::CTDLevelInfo* pInfo = m_pGame->GetLevel()->GetLevelInfo();
    pInfo->m_KilledCount += 1180;
    pInfo->m_CogCollected += 1180;
    m_pGame->GetLevel()->Win();
    ASSERT_TRUE(WaitFor("Screen ResultsForm"));
    ASSERT_TRUE(TickUntil([this] { return m_pGame->GetLevel() == nullptr; }, 10));
    ASSERT_TRUE(WaitFor("Results take input", 10));
    Screenshot(std::string("Results-") + GetParam().m_pName);
    for (const char* pText : {"Title", "Text", "StatsLeft", "StatsRight"})
        EXPECT_TRUE(static_cast<GUI::CText&>(Child("ResultsForm", pText)).ShowsWholeText()) << pText;
    Click(Child("ResultsForm", "Menu"));
    ASSERT_TRUE(WaitFor("Screen MainMenuForm"));
    ASSERT_TRUE(TickUntil([] { return !GUI::GetFadeForm()->IsVisible(); }, 10));

    // Quit: a quit with 0 (the ordered shutdown follows), the profile kept
    // with its volumes.
    Click(Child("MainMenuForm", "Quit"));
    // A loaded X server can hand the release over a few frames late.
    EXPECT_TRUE(TickUntil([] { return Engine::CApplication::IsQuitting(); }, 10));
    EXPECT_EQ(Engine::CApplication::GetExitCode(), 0);
    Stop();
    EXPECT_TRUE(fs::exists(SaveFile("Ann")));
    for (const std::string& strLine : m_Lines.m_Lines)
        EXPECT_EQ(strLine.find("[Error]"), std::string::npos) << strLine;
}

INSTANTIATE_TEST_SUITE_P(Player, CPlayerWalkXvfbTest,
                         ::testing::Values(SWalk{"NoSoundDevice", "nonexistent", "en_GB.UTF-8"},
                                           SWalk{"NullOutput", "null", "en_GB.UTF-8"},
                                           SWalk{"French", "null", "fr_FR.UTF-8"}),
                         [](const ::testing::TestParamInfo<SWalk>& _Info) { return std::string(_Info.param.m_pName); });

namespace
{
// The whole story and the challenges, from a fresh profile, under a window
// manager, as a player goes: every level started as the menus start it, the
// results forced as a win (or a loss) once the level runs.
class CStoryWalkXvfbTest : public CScreensXvfbTest, public ::testing::WithParamInterface<SWalk>
{
protected:
    static bool NeedsOwnProcess() { return std::string(GetParam().m_pSoundDriver) != "null"; }

    void SetUp() override
    {
        if (NeedsOwnProcess() && !InOwnProcess())
            return;
        m_pSoundDriver = GetParam().m_pSoundDriver;
        CScreensXvfbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_EQ(m_Xvfb.StartWindowManager(), "");
        m_Language.emplace_back(std::make_unique<TestSupport::CScopedEnv>("LC_ALL", std::nullopt));
        m_Language.emplace_back(std::make_unique<TestSupport::CScopedEnv>("LC_MESSAGES", std::nullopt));
        m_Language.emplace_back(std::make_unique<TestSupport::CScopedEnv>("LANG", GetParam().m_pLanguage));
        m_bWindowRelative = true;
        // Each walk's screenshots in a folder of its own.
        if (!m_strScreenshots.empty())
        {
            m_strScreenshots += "/" + std::string(GetParam().m_pName);
            fs::create_directories(m_strScreenshots);
        }
    }
    void TearDown() override
    {
        while (!m_Language.empty())
            m_Language.pop_back();
        CScreensXvfbTest::TearDown();
    }

    static GUI::CForm* HudForm(const char* _pForm)
    {
        GUI::CGuiModule* pHud = GUI::GetGuiManager()->GetModule(Base::CCRCString("Hud"));
        return pHud ? pHud->GetForm(Base::CCRCString(_pForm)) : nullptr;
    }
    static GUI::CWindow& HudChild(const char* _pForm, const char* _pName)
    {
        GUI::CForm* pForm = HudForm(_pForm);
        GUI::CWindow* pWindow = pForm ? pForm->GetChild(Base::CCRCString(_pName)) : nullptr;
        if (!pWindow)
            throw std::runtime_error(std::string("no HUD window ") + _pForm + "/" + _pName);
        return *pWindow;
    }
    static GUI::CForm* Hint(int _iIndex)
    {
        return GUI::GetGuiManager()->GetSystemModule()->GetForm(
            Base::CCRCString(("LevelHint" + std::to_string(_iIndex)).c_str()));
    }

    bool LevelShows()
    {
        TD::CTD* pGame = m_pGame;
        return TickUntil([pGame] { return pGame->GetLevel() && pGame->GetLevel()->IsStarted(); }, 60) &&
               TickUntil([] { return !GUI::GetFadeForm()->IsVisible(); }, 10);
    }

    // The previews of a level that has them, as the loading screen leaves
    // them: in the barn the elements of the indices are picked (none: the
    // barn is not visited), then Start.
    void ThroughThePreviews(const std::vector<int>& _Picks, const std::string& _strBarnShot = "")
    {
        ASSERT_TRUE(WaitFor("Screen PreviewForm", 60));
        ASSERT_TRUE(PreviewsOpen());
        if (m_ShipLook)
        {
            ASSERT_TRUE(RunSeconds(1.0));
            MoveTo(20, 740);
            m_ShipLook();
            m_ShipLook = nullptr;
        }
        if (!_Picks.empty())
        {
            TD::CLevel* pLevel = m_pGame->GetLevel();
            Click(HudChild("PreviewForm", "Barn"));
            ASSERT_TRUE(TickUntil(
                [&] { return pLevel->GetBarn()->GetPosition() == Maths::CFloat2(0.0f, 0.0f); }, 10));
            ASSERT_TRUE(TickUntil([] { return !GUI::GetFadeForm()->IsVisible(); }, 10));
            ASSERT_TRUE(RunSeconds(1.0));
            if (!_strBarnShot.empty())
            {
                MoveTo(1000, 740);
                Screenshot(_strBarnShot);
            }
            for (const int iPick : _Picks)
            {
                const Maths::CFloat2 vAt = ElementAt(iPick);
                ASSERT_GE(vAt.x, 0.0f) << "element " << iPick;
                MoveTo(vAt.x, vAt.y);
                Input({"mousedown", "1"});
                Input({"mouseup", "1"});
            }
            if (m_PickedLook)
            {
                m_PickedLook();
                m_PickedLook = nullptr;
            }
        }
        Click(HudChild("PreviewForm", "Start"));
        ASSERT_TRUE(LevelShows());
    }
    // Frames until the previews have opened on the ship, uncovered from
    // black (a press during a fade is the fade's).
    bool PreviewsOpen()
    {
        TD::CTD* pGame = m_pGame;
        return TickUntil(
            [pGame]
            {
                TD::CLevel* pLevel = pGame->GetLevel();
                return HudForm("PreviewForm") && HudForm("PreviewForm")->IsVisible() && pLevel &&
                       pLevel->GetShip() && pLevel->GetShip()->GetPosition() == Maths::CFloat2(0.0f, 0.0f) &&
                       !GUI::GetFadeForm()->IsVisible();
            },
            20);
    }
    // A point of the barn's element of the index (its hit test), or (-1, -1).
    Maths::CFloat2 ElementAt(int _iIndex) const
    {
        TD::CBarn* pBarn = m_pGame->GetLevel()->GetBarn();
        for (float fY = 4.0f; fY < 600.0f; fY += 4.0f)
            for (float fX = 4.0f; fX < 1024.0f; fX += 4.0f)
                if (pBarn->GetDeckElementIndexForPosition(Maths::CFloat2(fX, fY)) == _iIndex)
                    return Maths::CFloat2(fX + 8.0f, fY + 16.0f);
        return Maths::CFloat2(-1.0f, -1.0f);
    }
    // The level ends won (or lost) as its last wave would end it, through
    // its won (lost) state: a win moves the story on. Its results once it
    // has gone.
    void EndLevel(bool _bWin)
    {
        TD::CLevel* pLevel = m_pGame->GetLevel();
        if (_bWin)
            pLevel->ChangeState<TD::CLevelWonState>(TD::CLevelStateParams(pLevel));
        else
            pLevel->ChangeState<TD::CLevelLostState>(TD::CLevelStateParams(pLevel));
        ASSERT_TRUE(WaitFor("Screen ResultsForm"));
        ASSERT_TRUE(TickUntil([this] { return m_pGame->GetLevel() == nullptr; }, 10));
        // Their buttons take a press after the results' first moment.
        ASSERT_TRUE(WaitFor("Results take input", 10));
    }
    GUI::CWindow* LevelRow(uint32_t _uTag)
    {
        for (GUI::CWindow* pRow = Child("LevelSelectForm", "List").GetFirstChild(); pRow;
             pRow = pRow->GetNextSibling())
            if (pRow->GetTag() == _uTag)
                return pRow;
        return nullptr;
    }
    // The row of the tag on the level list, scrolled into sight, clicked.
    void PlayFromTheList(uint32_t _uTag)
    {
        Click(Child("MainMenuForm", "Levels"));
        ASSERT_TRUE(WaitFor("Screen LevelSelectForm"));
        GUI::CWindow* pRow = LevelRow(_uTag);
        ASSERT_NE(pRow, nullptr);
        GUI::CWindow& down =
            *Child("LevelSelectForm", "List").GetChild(Base::CCRCString("VScroll"))->GetChild(
                Base::CCRCString("IncreaseScroll"));
        const auto inSight = [pRow]
        {
            const Maths::CRect clipped = pRow->GetClippedRect();
            const Maths::CRect whole = pRow->GetRect();
            return clipped.m_Min.y == whole.m_Min.y && clipped.m_Max.y == whole.m_Max.y;
        };
        for (int i = 0; i < 10 && !inSight(); ++i)
            Click(down);
        ASSERT_TRUE(inSight()) << "the row in sight";
        Click(*pRow);
        ASSERT_TRUE(WaitFor("Screen LoadingForm"));
    }
    // The zapper taken from its HUD slot and held on the point for the
    // seconds of the game's time, then let go; _WhileHeld looks at the game
    // before the release (the heat cools from then on, for as long as the
    // release takes).
    void Zap(const Maths::CFloat2& _vAt, double _fSeconds, const std::function<void()>& _WhileHeld = {})
    {
        TD::CZapper* pZapper = m_pGame->GetPlayer()->GetZapperTool();
        Click(HudChild("HudForm", "Zapper"));
        ASSERT_TRUE(TickUntil([&] { return pZapper->IsGrabbed() && pZapper->GetTimeInHand() > 0.3f; }, 10));
        MoveTo(_vAt.x, _vAt.y);
        const float fHeat = pZapper->GetHeat();
        Input({"mousedown", "1"});
        ASSERT_TRUE(TickUntil([&] { return pZapper->IsZapping(); }, 5));
        // Held that long on its target: from the first hit on, which heats it.
        ASSERT_TRUE(TickUntil([&] { return pZapper->GetHeat() > fHeat; }, 60));
        ASSERT_TRUE(RunSeconds(_fSeconds));
        if (_WhileHeld)
            _WhileHeld();
        Input({"mouseup", "1"});
        Input({"click", "3"});
    }

    std::vector<std::unique_ptr<TestSupport::CScopedEnv>> m_Language;
    // A look at the ship as the next previews open, at the barn once its
    // elements are picked.
    std::function<void()> m_ShipLook;
    std::function<void()> m_PickedLook;
};
} // namespace

TEST_P(CStoryWalkXvfbTest, TheStoryToItsEndThenTheChallengesWithARetryThatKeepsTheDeck)
{
    if (NeedsOwnProcess() && !InOwnProcess())
    {
        const auto [iStatus, strPrinted] = RunInOwnProcess();
        EXPECT_EQ(iStatus, 0) << strPrinted;
        EXPECT_NE(strPrinted.find("[  PASSED  ] 1 test"), std::string::npos) << strPrinted;
        return;
    }
    ASSERT_NE(Start("Screen VunInputBox"), nullptr);
    Type("Ann");
    Click(DialogChild("InputBox", "Ok"));
    ASSERT_TRUE(WaitFor("Screen MainMenuForm"));
    TD::CTD* pGame = m_pGame;

    // The meadow, by Play: from its first frame on, no hint hides what
    // stands on the field (the cannon and the haystack placed before the
    // first wave).
    Click(Child("MainMenuForm", "Play"));
    ASSERT_TRUE(WaitFor("Screen LoadingForm"));
    ASSERT_TRUE(TickUntil([&] { return pGame->GetLevel() && pGame->GetLevel()->IsStarted(); }, 60));
    TD::CMap* pMap = pGame->GetLevel()->GetMap();
    std::vector<TD::CTDObject*> objects;
    pMap->GetAllObjects(objects);
    EXPECT_GE(pMap->GetTowerCount(), 1u) << "the cannon placed at the start";
    EXPECT_GE(objects.size(), 2u) << "the haystack and the rock";
    int iHintsSeen = 0;
    for (double fGiven = 0.0; fGiven < 3.0;)
    {
        fGiven += GameFrame();
        for (int i = 0; i < 2; ++i)
        {
            GUI::CForm* pHint = Hint(i);
            if (!pHint || !pHint->IsVisible() || GUI::GetFadeForm()->IsVisible())
                continue;
            ++iHintsSeen;
            const Maths::CRect hint = pHint->GetRect();
            for (const TD::CTDActor* pActor : pMap->GetActors())
            {
                const Maths::CFloat2 vAt = pActor->GetPosition();
                ASSERT_FALSE(vAt.x > hint.m_Min.x - 24 && vAt.x < hint.m_Max.x + 24 && vAt.y > hint.m_Min.y - 24 &&
                             vAt.y < hint.m_Max.y + 24)
                    << "hint " << i << " at " << RectText(hint) << " over an actor at " << vAt.x << ", " << vAt.y;
            }
        }
    }
    EXPECT_GT(iHintsSeen, 0) << "the meadow's hints on the field";
    MoveTo(20, 740);
    Screenshot("StoryMeadow");
    ASSERT_NO_FATAL_FAILURE(EndLevel(true));
    ASSERT_TRUE(Child("ResultsForm", "Next").IsVisible());

    // The orchard by Next: the ship, with the hints below it; after Start a
    // hint on the field; the HUD's panel over a deck slot; the zapper held
    // on the mushrooms heats its gauge.
    Click(Child("ResultsForm", "Next"));
    m_ShipLook = [this]
    {
        Screenshot("StoryShip");
        ASSERT_NE(Hint(0), nullptr);
        EXPECT_TRUE(Hint(0)->IsVisible()) << "the hint below the ship";
    };
    ASSERT_NO_FATAL_FAILURE(ThroughThePreviews({}));
    EXPECT_TRUE(TickUntil([] { return Hint(0) && Hint(0)->IsVisible(); }, 5)) << "a hint on the field after Start";
    GUI::CWindow& deck0 = HudChild("HudForm", "Deck0");
    const auto [fSlotX, fSlotY] = Centre(deck0);
    MoveTo(fSlotX, fSlotY);
    MoveTo(fSlotX + 1, fSlotY);
    GUI::CForm* pPanel = GUI::GetGuiManager()->GetSystemModule()->GetForm(Base::CCRCString("SlotInfoForm"));
    ASSERT_NE(pPanel, nullptr);
    ASSERT_TRUE(pPanel->IsVisible()) << "the panel over the deck slot";
    {
        // In front of every hint, those waiting their turn included (a form
        // drawn in front of another comes after it).
        const std::vector<GUI::CForm*>& forms = GUI::GetGuiManager()->GetSystemModule()->GetForms();
        const auto at = [&](const GUI::CForm* _pForm) { return std::find(forms.begin(), forms.end(), _pForm) - forms.begin(); };
        int iHints = 0;
        for (int i = 0; i < 16; ++i)
            if (const GUI::CForm* pHint = GUI::GetGuiManager()->GetSystemModule()->GetForm(
                    Base::CCRCString(("LevelHint" + std::to_string(i)).c_str())))
            {
                ++iHints;
                EXPECT_LT(at(pHint), at(pPanel)) << "in front of hint " << i;
            }
        EXPECT_GT(iHints, 0);
    }
    const SFrame panel = Screenshot("StoryHudPanel");
    GUI::CWindow& info = *pPanel->GetChild(Base::CCRCString("Info"));
    for (const char* pText : {"Name", "Description", "StatsLeft"})
    {
        GUI::CWindow& text = *info.GetChild(Base::CCRCString(pText));
        EXPECT_TRUE(Inside(text.GetRect(), pPanel->GetRect(), 8.0f)) << pText;
        EXPECT_GT(panel.Share(text.GetRect(), IsLight), 0.01) << pText << "'s letters";
    }
    EXPECT_LE(pPanel->GetRect().m_Max.y, HudChild("HudForm", "Back").GetRect().m_Min.y);
    TD::CMap* pOrchard = pGame->GetLevel()->GetMap();
    auto& heat = static_cast<GUI::CGauge&>(HudChild("HudForm", "Heat"));
    const auto heated = [&]
    {
        Screenshot("StoryHeat");
        EXPECT_GT(heat.GetValue(), 0.5f) << "the gauge filled while the zapper is held";
    };
    ASSERT_NO_FATAL_FAILURE(Zap(pOrchard->GetTileCenter(2, 6), 1.5, heated));
    const Maths::CRect gauge = heat.GetRect();
    EXPECT_LE(gauge.m_Max.x, 1024.0f) << "the gauge inside the window";
    ASSERT_NO_FATAL_FAILURE(EndLevel(true));

    // The frost field.
    Click(Child("ResultsForm", "Next"));
    ASSERT_NO_FATAL_FAILURE(ThroughThePreviews({}));
    ASSERT_NO_FATAL_FAILURE(EndLevel(true));

    // The crossroads: portals opened by the aliens show open, and the zapper
    // held on one shuts them all.
    Click(Child("ResultsForm", "Next"));
    ASSERT_NO_FATAL_FAILURE(ThroughThePreviews({}));
    TD::CMap* pCrossroads = pGame->GetLevel()->GetMap();
    OpenAllPortals(*pCrossroads);
    ASSERT_TRUE(RunSeconds(1.0));
    std::vector<TD::CPortal*> portals;
    std::vector<TD::CTDObject*> crossroadsObjects;
    pCrossroads->GetAllObjects(crossroadsObjects);
    for (TD::CTDObject* pObject : crossroadsObjects)
        if (auto* pPortal = Base::DynamicCast<TD::CPortal>(pObject, false))
            portals.push_back(pPortal);
    ASSERT_GE(portals.size(), 2u);
    MoveTo(20, 740);
    Screenshot("StoryPortalOpen");
    ASSERT_NO_FATAL_FAILURE(Zap(portals.front()->GetPosition(), 2.5));
    for (const TD::CPortal* pPortal : portals)
        EXPECT_FALSE(pPortal->IsOpen()) << "shut by the zapper";
    ASSERT_TRUE(RunSeconds(1.0));
    Screenshot("StoryPortalShut");
    ASSERT_NO_FATAL_FAILURE(EndLevel(true));

    // The mothership: the barn, where a seventh pick is refused with a line
    // saying the deck is full; its win ends the story.
    Click(Child("ResultsForm", "Next"));
    m_PickedLook = [this]
    {
        auto& line = static_cast<GUI::CText&>(HudChild("PreviewForm", "Hint"));
        EXPECT_TRUE(line.IsVisible());
        EXPECT_EQ(line.GetText(), m_pGame->GetLocalizer()->LocalizeText(Base::CString("PREVIEW_DECK_FULL")));
        EXPECT_FALSE(HudChild("PreviewForm", "Chosen6").IsVisible()) << "the seventh is not taken";
        MoveTo(1000, 740);
        const SFrame full = Screenshot("StoryBarnFull");
        EXPECT_GT(full.Share(line.GetRect(), IsLight), 0.01) << "the line's letters";
    };
    ASSERT_NO_FATAL_FAILURE(ThroughThePreviews({0, 1, 2, 3, 4, 5, 6}, "StoryBarn"));
    EXPECT_EQ(pGame->GetPlayer()->GetDeck()->GetSlotCount(), 6u);
    ASSERT_NO_FATAL_FAILURE(EndLevel(true));
    EXPECT_FALSE(Child("ResultsForm", "Next").IsVisible()) << "the story has no level after the mothership";
    Click(Child("ResultsForm", "Menu"));
    ASSERT_TRUE(WaitFor("Screen MainMenuForm"));
    ASSERT_TRUE(TickUntil([] { return !GUI::GetFadeForm()->IsVisible(); }, 10));

    // Play after the story: the level selection.
    Click(Child("MainMenuForm", "Play"));
    ASSERT_TRUE(WaitFor("Screen LevelSelectForm"));
    EXPECT_EQ(pGame->GetLevel(), nullptr);
    Click(Child("LevelSelectForm", "Back"));
    ASSERT_TRUE(WaitFor("Screen MainMenuForm"));

    // The first challenge, lost, then Retry: the barn opens with the deck
    // chosen before, and a win.
    ASSERT_NO_FATAL_FAILURE(PlayFromTheList(1001));
    ASSERT_NO_FATAL_FAILURE(ThroughThePreviews({0, 2, 4}));
    ASSERT_NO_FATAL_FAILURE(EndLevel(false));
    Click(Child("ResultsForm", "Retry"));
    ASSERT_TRUE(WaitFor("Screen PreviewForm", 60));
    ASSERT_TRUE(PreviewsOpen());
    EXPECT_NE(static_cast<GUI::CText&>(HudChild("PreviewForm", "Text")).GetText().find("3 / 6"), std::string::npos)
        << static_cast<GUI::CText&>(HudChild("PreviewForm", "Text")).GetText();
    for (const char* pMark : {"Chosen0", "Chosen2", "Chosen4"})
        EXPECT_TRUE(HudChild("PreviewForm", pMark).IsVisible()) << pMark;
    EXPECT_FALSE(HudChild("PreviewForm", "Chosen1").IsVisible());
    EXPECT_TRUE(static_cast<GUI::CButton&>(HudChild("PreviewForm", "Start")).IsEnabled());
    Click(HudChild("PreviewForm", "Start"));
    ASSERT_TRUE(LevelShows());
    EXPECT_EQ(pGame->GetPlayer()->GetDeck()->GetSlotCount(), 3u);
    ASSERT_NO_FATAL_FAILURE(EndLevel(true));
    Click(Child("ResultsForm", "Menu"));
    ASSERT_TRUE(WaitFor("Screen MainMenuForm"));
    ASSERT_TRUE(TickUntil([] { return !GUI::GetFadeForm()->IsVisible(); }, 10));

    // The second challenge.
    ASSERT_NO_FATAL_FAILURE(PlayFromTheList(1002));
    ASSERT_NO_FATAL_FAILURE(ThroughThePreviews({1}));
    ASSERT_NO_FATAL_FAILURE(EndLevel(true));
    Click(Child("ResultsForm", "Menu"));
    ASSERT_TRUE(WaitFor("Screen MainMenuForm"));
    ASSERT_TRUE(TickUntil([] { return !GUI::GetFadeForm()->IsVisible(); }, 10));

    Click(Child("MainMenuForm", "Quit"));
    EXPECT_TRUE(TickUntil([] { return Engine::CApplication::IsQuitting(); }, 10));
    EXPECT_EQ(Engine::CApplication::GetExitCode(), 0);
    Stop();
    for (const std::string& strLine : m_Lines.m_Lines)
        EXPECT_EQ(strLine.find("[Error]"), std::string::npos) << strLine;
}

// In English with OpenAL's null output; in French without a sound device.
INSTANTIATE_TEST_SUITE_P(Story, CStoryWalkXvfbTest,
                         ::testing::Values(SWalk{"English", "null", "en_GB.UTF-8"},
                                           SWalk{"FrenchNoSoundDevice", "nonexistent", "fr_FR.UTF-8"}),
                         [](const ::testing::TestParamInfo<SWalk>& _Info) { return std::string(_Info.param.m_pName); });
