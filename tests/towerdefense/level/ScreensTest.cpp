// The screens of the main program on the built content set, headless, at
// check level 2, with the real script compiler and GUI: the instruction sets
// build, the message box's layouts, the first profile, options that stay
// with the profile, and profiles that cannot be read. Input goes in as a
// player's would (ScreenDriver.h).

#include "towerdefense/actors/Deck.h"
#include "towerdefense/actors/TDActorFromDeck.h"
#include "towerdefense/field/Map.h"
#include "towerdefense/field/Tile.h"
#include "towerdefense/field/TileFlag.h"
#include "towerdefense/kinds/creeps/Boss.h"
#include "towerdefense/kinds/creeps/Creep.h"
#include "towerdefense/kinds/farm/NinjaLog.h"
#include "towerdefense/kinds/player/VUNPlayer.h"
#include "towerdefense/level/Barn.h"
#include "towerdefense/level/CreepAssault.h"
#include "towerdefense/level/Level.h"
#include "towerdefense/level/LevelProgression.h"
#include "towerdefense/level/PreviewStage.h"
#include "towerdefense/level/SaveManager.h"
#include "towerdefense/level/Ship.h"
#include "towerdefense/level/TD.h"
#include "towerdefense/level/TDLevelInfo.h"

#include "game/Game.h"
#include "game/Progression.h"

#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ComponentFactory.h"
#include "ui/Form.h"
#include "ui/GuiManager.h"
#include "ui/Image.h"
#include "ui/MessageBox.h"
#include "ui/Slider.h"
#include "ui/Text.h"
#include "ui/TextBox.h"

#include "engine/animation/Skin.h"
#include "engine/resources/ResourceManager.h"
#include "engine/platform/HandlesKeyboardEvents.h"
#include "engine/platform/KeyScanCode.h"
#include "engine/resources/Localizer.h"
#include "engine/resources/ResourceHeader.h"
#include "engine/resources/TvkDocument.h"
#include "engine/resources/TvkNode.h"
#include "engine/sound/NullSoundPlayer.h"
#include "engine/sound/SoundMixer.h"
#include "engine/sound/SoundPlayer.h"

#include "foundation/Buffer.h"
#include "foundation/StreamReader.h"

#include "tests/support/ActorBuilders.h"
#include "tests/support/AppTestSupport.h"
#include "tests/support/CheckFailure.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScreenDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace
{
using TestSupport::CScreenDriver;

// The game on the built content, in a user folder of the test's own (the
// environment's is put back after).
class CScreensTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* pPrevious = std::getenv("QUILLMOOR_USER_DIR");
        if (pPrevious)
            m_PreviousUserFolder = pPrevious;
        m_strUserFolder =
            TestSupport::MakeTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        setenv("QUILLMOOR_USER_DIR", m_strUserFolder.c_str(), 1);
    }
    void TearDown() override
    {
        Stop();
        if (m_PreviousUserFolder)
            setenv("QUILLMOOR_USER_DIR", m_PreviousUserFolder->c_str(), 1);
        else
            unsetenv("QUILLMOOR_USER_DIR");
        std::error_code ignored;
        std::filesystem::remove_all(m_strUserFolder, ignored);
    }

    // Starts the game and waits for its first screen (the name box without a
    // profile, else the main menu).
    void Start(const char* _pFirstScreen)
    {
        m_pGame = TestSupport::CHeadlessGame::Create();
        m_pGame->m_MakeSoundPlayer = m_MakeSoundPlayer;
        m_pGame->SetDataRoot(QM_CONTENT_DIR);
        m_pGame->SetResourceCheck(Engine::ResourceCheck::UseMasterFile);
        ASSERT_TRUE(m_pGame->InitFull());
        m_pDriver = std::make_unique<CScreenDriver>(*m_pGame);
        m_pGame->RunStartUp();
        ASSERT_TRUE(m_pDriver->WaitFor(_pFirstScreen)) << "no \"" << _pFirstScreen << "\"";
    }
    void Stop()
    {
        m_pDriver.reset();
        if (m_pGame)
            TestSupport::DestroyHeadlessGame();
        m_pGame = nullptr;
    }

    CScreenDriver& Driver() { return *m_pDriver; }
    static GUI::CWindow& Child(const GUI::CForm* _pForm, const char* _pName)
    {
        GUI::CWindow* pWindow = CScreenDriver::Child(_pForm, _pName);
        if (!pWindow)
            throw std::runtime_error(std::string("no window ") + _pName);
        return *pWindow;
    }
    static GUI::CForm* Menu(const char* _pForm) { return CScreenDriver::Form("MainMenu", _pForm); }

    // Types the name in the name box and clicks Ok (or Cancel).
    void AnswerNameBox(const std::string& _strName, const char* _pButton = "Ok")
    {
        GUI::CForm* pBox = CScreenDriver::Dialog("InputBox");
        ASSERT_NE(pBox, nullptr);
        Driver().Type(_strName);
        Driver().Click(Child(pBox, _pButton));
        ASSERT_TRUE(Driver().Flush());
    }

    // The game started without profiles, Ann's made by the first box: at the
    // main menu.
    void StartAnewAsAnn()
    {
        std::filesystem::remove_all(m_strUserFolder + "/Saves");
        Start("Screen VunInputBox");
        AnswerNameBox("Ann");
        ASSERT_TRUE(Driver().WaitFor("Screen MainMenuForm"));
    }

    // A new player, Ann, presses Play on the menu: the first level, its play
    // begun.
    void PlayTheFirstLevelAsAnn()
    {
        Start("Screen VunInputBox");
        AnswerNameBox("Ann");
        ASSERT_TRUE(Driver().WaitFor("Screen MainMenuForm"));
        Driver().Click(Child(Menu("MainMenuForm"), "Play"));
        ASSERT_TRUE(m_pGame->RunUntil([this] { return m_pGame->GetLevel() && m_pGame->GetLevel()->IsStarted(); }));
    }

    // The story's levels, then those of the first challenge category.
    std::vector<TD::CTDLevelInfo*> StoryAndFirstChallengeLevels() const
    {
        std::vector<TD::CTDLevelInfo*> levels;
        for (uint32_t i = 0; i < m_pGame->GetStoryLine()->GetCount(); ++i)
            levels.push_back(m_pGame->GetStoryLine()->GetLevelInfo(i));
        const auto& categories = m_pGame->GetChallengeCategories()->GetCategories();
        EXPECT_FALSE(categories.empty());
        if (!categories.empty())
            for (uint32_t i = 0; i < categories.begin()->second->GetCount(); ++i)
                levels.push_back(categories.begin()->second->GetLevelInfo(i));
        return levels;
    }

    // Unlocks a level, opens it from the menu and waits until its first hint
    // shows (the level is loaded and at its previews then); null when it
    // does not come.
    TD::CLevel* OpenLevelAtItsHints(TD::CTDLevelInfo* _pInfo)
    {
        _pInfo->Unlock();
        Menu("MainMenuForm")->Hide();
        m_pGame->SetCurrentLevel(_pInfo);
        const bool bHint = m_pGame->RunUntil(
            [&]
            {
                const GUI::CForm* pHint = CScreenDriver::Dialog("LevelHint0");
                return pHint && pHint->IsVisible();
            },
            3000);
        return bHint ? m_pGame->GetLevel() : nullptr;
    }

    // The level's play begins as a player begins it: Start on the previews
    // (with the barn's choice kept from the level's last play) once they show;
    // false when it does not begin.
    bool PressStart(TD::CLevel* _pLevel)
    {
        if (_pLevel->IsStarted())
            return true;
        GUI::CForm* pPreview = CScreenDriver::Form("Hud", "PreviewForm");
        if (!pPreview || !m_pGame->RunUntil([&] { return pPreview->IsVisible(); }, 600))
            return false;
        m_pGame->RunFrames(90);
        Driver().Click(Child(pPreview, "Start"));
        return Driver().Flush();
    }

    // Clicks the level's hints away until none is left to come.
    void PutAwayEveryHint()
    {
        for (int iClicks = 0; iClicks < 32; ++iClicks)
        {
            const GUI::CForm* pShown = nullptr;
            for (size_t i = 0; i < 32 && !pShown; ++i)
            {
                const GUI::CForm* pHint = CScreenDriver::Dialog("LevelHint" + std::to_string(i));
                if (pHint && pHint->IsVisible())
                    pShown = pHint;
            }
            if (!pShown)
                return;
            Driver().Click(*pShown);
            ASSERT_TRUE(Driver().Flush());
            m_pGame->RunFrames(2);
        }
    }

    std::string SaveFile(const std::string& _strName) const
    {
        return m_strUserFolder + "/Saves/" + TD::CSaveManager::EncodeName(_strName.c_str()).c_str();
    }

    TestSupport::CHeadlessGame* m_pGame = nullptr;
    // The sound player the game makes, when not the null one.
    std::function<Engine::CSoundPlayer*()> m_MakeSoundPlayer;
    std::unique_ptr<CScreenDriver> m_pDriver;
    std::string m_strUserFolder;
    std::optional<std::string> m_PreviousUserFolder;
};

// The sets of the built instruction file, in file order.
std::vector<std::string> InstructionSets()
{
    std::ifstream file(std::string(QM_CONTENT_DIR) + "/Data/Gui/Game.tvkzkcci", std::ios::binary);
    const std::string strBytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Base::CBuffer buffer;
    buffer.Append(reinterpret_cast<const uint8_t*>(strBytes.data()), strBytes.size());
    Base::CStreamReader reader(buffer);
    Engine::CResourceHeader header(true);
    header.Read(reader);
    Engine::CTvkDocument document;
    document.Read(reader);
    std::vector<std::string> sets;
    for (const Engine::CTvkNode* pSet = document.GetRoot()->GetFirstChild(); pSet;
         pSet = pSet->GetNextSibling())
    {
        const std::string strValue = pSet->GetValue().c_str();
        sets.push_back(strValue.substr(0, strValue.find(' ')));
    }
    return sets;
}

class CMessageBoxAnswer : public Base::CEventSubscriber<void(GUI::MessageBox::Result::Type)>
{
public:
    void operator()(GUI::MessageBox::Result::Type _eResult) override { m_Results.push_back(_eResult); }
    std::vector<GUI::MessageBox::Result::Type> m_Results;
};
} // namespace

TEST_F(CScreensTest, EveryInstructionSetBuildsWithoutAWarning)
{
    Start("Screen VunInputBox");
    const std::vector<std::string> sets = InstructionSets();
    ASSERT_GE(sets.size(), 20u);
    TestSupport::CLogLines lines;
    GUI::CComponentFactory* pFactory = GUI::GetGuiManager()->GetComponentFactory();
    for (const std::string& strSet : sets)
    {
        GUI::CWindow* pWindow =
            pFactory->CreateComponent(Base::CCRCString(strSet.c_str()), Base::CCRCString("Built"));
        EXPECT_NE(pWindow, nullptr) << strSet;
        if (pWindow && strSet == "HudForm")
        {
            // The gears fly to the cog counter: game parameters 15 and 16.
            const Maths::CRect cogs = Child(static_cast<GUI::CForm*>(pWindow), "Cogs").GetRect();
            EXPECT_NEAR((cogs.m_Min.x + cogs.m_Max.x) * 0.5f, ::GetGameParam(15), 1.0f);
            EXPECT_NEAR((cogs.m_Min.y + cogs.m_Max.y) * 0.5f, ::GetGameParam(16), 1.0f);
        }
        GUI::CComponentFactory::DestroyComponent(pWindow);
    }
    EXPECT_EQ(lines.Count("", "Warning"), 0);
    EXPECT_EQ(lines.Count("", "Error"), 0);
}

TEST_F(CScreensTest, TheMessageBoxShowsExactlyTheButtonsOfItsCaptions)
{
    Start("Screen VunInputBox");
    struct SLayout
    {
        const char* m_pOk;
        const char* m_pYes;
        const char* m_pNo;
        const char* m_pCancel;
        const char* m_pClicked;
        GUI::MessageBox::Result::Type m_eResult;
    };
    using Result = GUI::MessageBox::Result::Type;
    const SLayout layouts[] = {
        {"Ok", "", "", "", "Ok", Result::Ok},
        {"", "Yes", "No", "", "No", Result::No},
        {"", "Yes", "No", "Cancel", "Cancel", Result::Cancel},
    };
    for (const SLayout& layout : layouts)
    {
        SCOPED_TRACE(layout.m_pClicked);
        CMessageBoxAnswer answer;
        GUI::ShowMessageBox("VunMessageBox", "Title", "Text", layout.m_pOk, layout.m_pYes, layout.m_pNo,
                            layout.m_pCancel, &answer);
        m_pGame->RunFrame();
        GUI::CForm* pBox = CScreenDriver::Dialog("MessageBox");
        ASSERT_NE(pBox, nullptr);
        for (const char* pButton : {"Ok", "Yes", "No", "Cancel"})
        {
            const bool bCaption = (std::string(pButton) == "Ok" && *layout.m_pOk) ||
                                  (std::string(pButton) == "Yes" && *layout.m_pYes) ||
                                  (std::string(pButton) == "No" && *layout.m_pNo) ||
                                  (std::string(pButton) == "Cancel" && *layout.m_pCancel);
            EXPECT_EQ(Child(pBox, pButton).IsVisible(), bCaption) << pButton;
        }
        Driver().Click(Child(pBox, layout.m_pClicked));
        ASSERT_TRUE(Driver().Flush());
        m_pGame->RunFrames(2);
        EXPECT_EQ(answer.m_Results, std::vector<Result>{layout.m_eResult});
        EXPECT_EQ(CScreenDriver::Dialog("MessageBox"), nullptr) << "the box goes once answered";
    }
}

TEST_F(CScreensTest, AFirstProfileIsNamedInTheNameBox)
{
    // A name typed and Ok: the profile is written and the main menu shows it.
    Start("Screen VunInputBox");
    AnswerNameBox("Ann");
    ASSERT_TRUE(Driver().WaitFor("Screen MainMenuForm"));
    EXPECT_TRUE(std::filesystem::exists(SaveFile("Ann")));
    EXPECT_EQ(Driver().Count("Profile Ann"), 1);
    EXPECT_EQ(static_cast<GUI::CText&>(Child(Menu("MainMenuForm"), "Profile")).GetText(), "Player: Ann");
    Stop();

    // Cancel gives "Player".
    std::filesystem::remove_all(m_strUserFolder + "/Saves");
    Start("Screen VunInputBox");
    AnswerNameBox("Bob", "Cancel");
    ASSERT_TRUE(Driver().WaitFor("Screen MainMenuForm"));
    EXPECT_TRUE(std::filesystem::exists(SaveFile("Player")));
    EXPECT_FALSE(std::filesystem::exists(SaveFile("Bob")));
}

TEST_F(CScreensTest, ANewProfileWithATakenNameIsRefusedAndAskedAgain)
{
    Start("Screen VunInputBox");
    AnswerNameBox("Ann");
    ASSERT_TRUE(Driver().WaitFor("Screen MainMenuForm"));
    Driver().Click(Child(Menu("MainMenuForm"), "Profiles"));
    ASSERT_TRUE(Driver().WaitFor("Screen ProfilesForm"));
    Driver().Click(Child(Menu("ProfilesForm"), "New"));
    ASSERT_TRUE(Driver().WaitFor("Screen VunInputBox"));
    AnswerNameBox("Ann");
    ASSERT_TRUE(Driver().WaitFor("Screen VunMessageBox"));
    m_pGame->RunFrame();
    Driver().Click(Child(CScreenDriver::Dialog("MessageBox"), "Ok"));
    ASSERT_TRUE(Driver().WaitFor("Screen VunInputBox"));
    AnswerNameBox("Bob");
    ASSERT_TRUE(Driver().WaitFor("Profile Bob"));
    EXPECT_TRUE(std::filesystem::exists(SaveFile("Bob")));
    EXPECT_EQ(m_pGame->GetProfileManager()->GetProfileCount(), 2u);
}

// The delete box asks a question: Return and Escape both answer No, and No
// is the button drawn as the default (the pointer rests on it as the box
// opens); Yes alone deletes.
TEST_F(CScreensTest, TheDeleteBoxTakesReturnAndEscapeAsNo)
{
    Start("Screen VunInputBox");
    AnswerNameBox("Eve");
    ASSERT_TRUE(Driver().WaitFor("Screen MainMenuForm"));
    Driver().Click(Child(Menu("MainMenuForm"), "Profiles"));
    ASSERT_TRUE(Driver().WaitFor("Screen ProfilesForm"));
    const auto openBox = [this]() -> GUI::CForm*
    {
        GUI::CWindow* pCross = Child(Menu("ProfilesForm"), "List").GetChild(Base::CCRCString("Delete"));
        if (!pCross)
            return nullptr;
        Driver().Click(*pCross);
        if (!Driver().WaitFor("Screen VunMessageBox"))
            return nullptr;
        m_pGame->RunFrame();
        return CScreenDriver::Dialog("MessageBox");
    };
    for (const uint32_t uKey : {uint32_t(Engine::KeyScanCode::Return), uint32_t(Engine::KeyScanCode::Escape)})
    {
        SCOPED_TRACE(uKey);
        GUI::CForm* pBox = openBox();
        ASSERT_NE(pBox, nullptr);
        EXPECT_TRUE(Child(pBox, "No").HasState(GUI::WindowState::Selected)) << "No is drawn as the default";
        EXPECT_FALSE(Child(pBox, "Yes").HasState(GUI::WindowState::Selected));
        Driver().Key(uKey);
        ASSERT_TRUE(Driver().Flush());
        m_pGame->RunFrames(2);
        EXPECT_EQ(CScreenDriver::Dialog("MessageBox"), nullptr) << "the box answered";
        EXPECT_EQ(Driver().Count("Profile deleted"), 0);
        EXPECT_TRUE(std::filesystem::exists(SaveFile("Eve")));
    }
    GUI::CForm* pBox = openBox();
    ASSERT_NE(pBox, nullptr);
    Driver().Click(Child(pBox, "Yes"));
    ASSERT_TRUE(Driver().WaitFor("Profile deleted Eve"));
    EXPECT_FALSE(std::filesystem::exists(SaveFile("Eve")));
    ASSERT_TRUE(Driver().WaitFor("Screen VunInputBox")) << "the current profile went: a new name";
}

// A file named Saves where the save folder should be, at the first start:
// the name box (Ok or Cancel) leads to the main menu with the profile made
// in memory, the failure told once with its folder; the next save tries
// again and writes it once the folder can be made.
TEST_F(CScreensTest, AnUnwritableSaveFolderAtTheFirstStartLetsThePlayerPlayUnsaved)
{
    struct SCase
    {
        const char* m_pTyped;
        const char* m_pButton;
        const char* m_pName;
    };
    const std::string strSaves = m_strUserFolder + "/Saves";
    for (const SCase& testCase : {SCase{"Ann", "Ok", "Ann"}, SCase{"Bob", "Cancel", "Player"}})
    {
        SCOPED_TRACE(testCase.m_pButton);
        std::filesystem::remove_all(strSaves);
        std::ofstream(strSaves) << "not a folder";
        Start("Screen VunInputBox");
        AnswerNameBox(testCase.m_pTyped, testCase.m_pButton);
        ASSERT_TRUE(Driver().WaitFor("Screen VunMessageBox"));
        m_pGame->RunFrame();
        // The folder as the box shows it, without the breaks of its lines.
        std::string strText =
            static_cast<GUI::CText&>(Child(CScreenDriver::Dialog("MessageBox"), "Text")).GetText().c_str();
        strText.erase(std::remove(strText.begin(), strText.end(), '\n'), strText.end());
        EXPECT_NE(strText.find(std::filesystem::path(strSaves).string()), std::string::npos) << strText;
        Driver().Click(Child(CScreenDriver::Dialog("MessageBox"), "Ok"));
        ASSERT_TRUE(Driver().WaitFor("Screen MainMenuForm"));
        m_pGame->RunFrames(4);
        EXPECT_EQ(CScreenDriver::Dialog("MessageBox"), nullptr);
        EXPECT_EQ(Driver().Count("Screen VunInputBox"), 1) << "the name box is not asked again";
        EXPECT_EQ(Driver().Count("Screen VunMessageBox"), 1) << "told once";
        EXPECT_EQ(static_cast<GUI::CText&>(Child(Menu("MainMenuForm"), "Profile")).GetText(),
                  std::string("Player: ") + testCase.m_pName);

        // Still refused: not told again. Then the folder can be made.
        Driver().Click(Child(Menu("MainMenuForm"), "Options"));
        ASSERT_TRUE(Driver().WaitFor("Screen OptionsForm"));
        Driver().Click(Child(Menu("OptionsForm"), "Back"));
        ASSERT_TRUE(Driver().WaitFor("Screen MainMenuForm"));
        m_pGame->RunFrames(4);
        EXPECT_EQ(Driver().Count("Screen VunMessageBox"), 1);
        std::filesystem::remove(strSaves);
        Driver().Click(Child(Menu("MainMenuForm"), "Options"));
        ASSERT_TRUE(Driver().WaitFor("Screen OptionsForm"));
        Driver().Click(Child(Menu("OptionsForm"), "Back"));
        ASSERT_TRUE(Driver().WaitFor("Profile saved"));
        EXPECT_TRUE(std::filesystem::exists(SaveFile(testCase.m_pName)));
        Stop();
    }
}

TEST_F(CScreensTest, OptionsSetOnTheirScreenStayWithTheProfile)
{
    Start("Screen VunInputBox");
    AnswerNameBox("Ann");
    ASSERT_TRUE(Driver().WaitFor("Screen MainMenuForm"));
    const bool bFullScreen = m_pGame->IsFullScreen();
    Driver().Click(Child(Menu("MainMenuForm"), "Options"));
    ASSERT_TRUE(Driver().WaitFor("Screen OptionsForm"));

    // The music slider clicked at its middle, the effects' at a quarter of
    // its track, the full screen box ticked the other way.
    const auto trackPoint = [](GUI::CWindow& _Slider, float _fRatio)
    {
        auto& slider = static_cast<GUI::CSlider&>(_Slider);
        const Maths::CRect rect = slider.GetRect();
        const float fStart = rect.m_Min.x + slider.GetMinAbsoluteOffset();
        const float fEnd = rect.m_Max.x - slider.GetMaxAbsoluteOffset();
        return std::pair<float, float>(fStart + (fEnd - fStart) * _fRatio,
                                       (rect.m_Min.y + rect.m_Max.y) * 0.5f);
    };
    const auto [fMusicX, fMusicY] = trackPoint(Child(Menu("OptionsForm"), "MusicVolume"), 0.5f);
    Driver().Click(fMusicX, fMusicY);
    const auto [fEffectsX, fEffectsY] = trackPoint(Child(Menu("OptionsForm"), "EffectsVolume"), 0.25f);
    Driver().Click(fEffectsX, fEffectsY);
    Driver().Click(Child(Menu("OptionsForm"), "FullScreen"));
    ASSERT_TRUE(Driver().WaitFor("Option FullScreen"));
    // Alt+Return there: the box follows, and a click on it goes back.
    auto& fullScreenBox = static_cast<GUI::CCheckBox&>(Child(Menu("OptionsForm"), "FullScreen"));
    Driver().Key(Engine::KeyScanCode::LeftAlt, Engine::KeyScanCode::Return);
    ASSERT_TRUE(Driver().Flush());
    EXPECT_EQ(m_pGame->IsFullScreen(), bFullScreen);
    EXPECT_EQ(fullScreenBox.IsChecked(), bFullScreen);
    Driver().Click(fullScreenBox);
    ASSERT_TRUE(Driver().WaitFor("Option FullScreen"));
    EXPECT_EQ(fullScreenBox.IsChecked(), !bFullScreen);
    Engine::CSoundMixer* pMixer = m_pGame->GetSoundPlayer()->GetSoundMixer();
    EXPECT_FLOAT_EQ(pMixer->GetGeneralVolume(Engine::SoundType::Music), 0.5f);
    EXPECT_FLOAT_EQ(pMixer->GetGeneralVolume(Engine::SoundType::FX), 0.25f);
    EXPECT_EQ(m_pGame->IsFullScreen(), !bFullScreen);
    Driver().Click(Child(Menu("OptionsForm"), "Back"));
    ASSERT_TRUE(Driver().WaitFor("Screen MainMenuForm"));
    Stop();

    // A new game takes the profile with its options.
    Start("Screen MainMenuForm");
    pMixer = m_pGame->GetSoundPlayer()->GetSoundMixer();
    EXPECT_FLOAT_EQ(pMixer->GetGeneralVolume(Engine::SoundType::Music), 0.5f);
    EXPECT_FLOAT_EQ(pMixer->GetGeneralVolume(Engine::SoundType::FX), 0.25f);
    EXPECT_EQ(m_pGame->IsFullScreen(), !bFullScreen);
}

TEST_F(CScreensTest, TheNameBoxTakesLatin1NamesUpToItsLength)
{
    struct SCase
    {
        std::string m_strTyped;
        std::string m_strName;
    };
    const SCase cases[] = {
        {"Ann", "Ann"},
        {"Zo\xEB", "Zo\xEB"},                                          // Latin-1 0xEB
        {"Abcdefghijklmnopqrstuvwxyz1234", "Abcdefghijklmnopqrstuvw"}, // 30 typed, 23 kept
    };
    for (const SCase& testCase : cases)
    {
        SCOPED_TRACE(testCase.m_strTyped);
        std::filesystem::remove_all(m_strUserFolder + "/Saves");
        Start("Screen VunInputBox");
        AnswerNameBox(testCase.m_strTyped);
        ASSERT_TRUE(Driver().WaitFor("Screen MainMenuForm"));
        EXPECT_EQ(Driver().Count("Profile " + testCase.m_strName), 1);
        EXPECT_TRUE(std::filesystem::exists(SaveFile(testCase.m_strName)));
        Stop();
    }
}

// Profiles whose files cannot be read, as a player meets them, in English and
// in French: a message box names them before the profile is chosen (the name
// box when no other profile is left), once a run; their files stay as they
// are.
TEST_F(CScreensTest, ProfilesThatCannotBeReadAreToldOnceARunAndLeftAsTheyAre)
{
    struct SCase
    {
        const char* m_pLanguage;
        std::vector<std::string> m_Damaged; // oldest first
        const char* m_pTextId;
        std::string m_strNames;
        const char* m_pStart;
    };
    const SCase cases[] = {
        {"en_GB.UTF-8", {"Ann"}, "MSG_SKIPPED_TEXT", "Ann", "A profile could not be read"},
        {"fr_FR.UTF-8", {"Cid", "Zo\xEB"}, "MSG_SKIPPED_TEXT_MANY", "Zo\xEB, Cid", "Des profils n'ont pas pu"},
    };
    for (const SCase& testCase : cases)
    {
        SCOPED_TRACE(testCase.m_pLanguage);
        TestSupport::CScopedLanguage language(testCase.m_pLanguage);
        std::filesystem::remove_all(m_strUserFolder + "/Saves");
        std::filesystem::create_directories(m_strUserFolder + "/Saves");
        const auto now = std::filesystem::file_time_type::clock::now();
        for (size_t i = 0; i < testCase.m_Damaged.size(); ++i)
        {
            std::ofstream(SaveFile(testCase.m_Damaged[i]), std::ios::binary) << "ZKB damaged";
            std::filesystem::last_write_time(SaveFile(testCase.m_Damaged[i]), now - std::chrono::seconds(60 - i));
        }
        const auto expectBox = [&]
        {
            ASSERT_TRUE(Driver().WaitFor("Screen VunMessageBox"));
            const GUI::CForm* pBox = CScreenDriver::Dialog("MessageBox");
            ASSERT_NE(pBox, nullptr);
            const auto text = [&](const char* _pName)
            { return std::string(static_cast<GUI::CText&>(Child(pBox, _pName)).GetText().c_str()); };
            const auto localized = [this](const char* _pId)
            { return std::string(m_pGame->GetLocalizer()->LocalizeText(Base::CString(_pId)).c_str()); };
            EXPECT_EQ(text("Title"), localized("MSG_SKIPPED_TITLE"));
            EXPECT_EQ(text("Text"), localized(testCase.m_pTextId) + " " + testCase.m_strNames);
            EXPECT_EQ(text("Text").rfind(testCase.m_pStart, 0), 0u) << text("Text");
            Driver().Click(Child(pBox, "Ok"));
        };

        // No profile left: the box, then the name box of a first start.
        Start("InitScripts");
        expectBox();
        ASSERT_TRUE(Driver().WaitFor("Screen VunInputBox"));
        AnswerNameBox("Bea");
        ASSERT_TRUE(Driver().WaitFor("Screen MainMenuForm"));
        Driver().Click(Child(Menu("MainMenuForm"), "Profiles"));
        ASSERT_TRUE(Driver().WaitFor("Screen ProfilesForm"));
        Driver().Click(Child(Menu("ProfilesForm"), "Back"));
        ASSERT_TRUE(Driver().WaitFor("Screen MainMenuForm"));
        m_pGame->RunFrames(10);
        EXPECT_EQ(Driver().Count("Screen VunMessageBox"), 1) << "once a run";
        Stop();

        // The next run tells them again, then takes Bea.
        Start("InitScripts");
        expectBox();
        ASSERT_TRUE(Driver().WaitFor("Screen MainMenuForm"));
        EXPECT_EQ(Driver().Count("Profile Bea"), 1);
        Stop();
        for (const std::string& strName : testCase.m_Damaged)
        {
            std::ifstream file(SaveFile(strName), std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()),
                      "ZKB damaged")
                << strName;
        }
    }
}

// The default name taken on a first start (a file of it that cannot be read,
// left as it is): Cancel takes the first free "Player <n>" instead of the
// refused name, which would only open the name box again.
TEST_F(CScreensTest, CancelTakesTheFirstFreeDefaultNameWhenPlayerIsTaken)
{
    struct SCase
    {
        std::vector<std::string> m_Damaged;
        std::string m_strTaken;
    };
    const SCase cases[] = {{{"Player"}, "Player 2"}, {{"Player", "Player 2"}, "Player 3"}};
    for (const SCase& testCase : cases)
    {
        SCOPED_TRACE(testCase.m_strTaken);
        std::filesystem::remove_all(m_strUserFolder + "/Saves");
        std::filesystem::create_directories(m_strUserFolder + "/Saves");
        for (const std::string& strName : testCase.m_Damaged)
            std::ofstream(SaveFile(strName), std::ios::binary) << "ZKB damaged";

        Start("InitScripts");
        ASSERT_TRUE(Driver().WaitFor("Screen VunMessageBox"));
        Driver().Click(Child(CScreenDriver::Dialog("MessageBox"), "Ok"));
        ASSERT_TRUE(Driver().WaitFor("Screen VunInputBox"));
        AnswerNameBox("", "Cancel");
        ASSERT_TRUE(Driver().WaitFor("Screen MainMenuForm"));
        EXPECT_EQ(Driver().Count("Profile " + testCase.m_strTaken), 1);
        EXPECT_EQ(Driver().Count("Screen VunMessageBox"), 1) << "no name refused";
        EXPECT_EQ(m_pGame->GetProfileManager()->GetProfileCount(), 1u);
        Stop();

        EXPECT_TRUE(std::filesystem::exists(SaveFile(testCase.m_strTaken)));
        for (const std::string& strName : testCase.m_Damaged)
        {
            std::ifstream file(SaveFile(strName), std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()),
                      "ZKB damaged")
                << strName;
        }
    }
}

namespace
{
const char* const Languages[] = {"en_GB.UTF-8", "fr_FR.UTF-8"};

bool Inside(const Maths::CRect& _Inner, const Maths::CRect& _Outer)
{
    return _Inner.m_Min.x >= _Outer.m_Min.x && _Inner.m_Min.y >= _Outer.m_Min.y &&
           _Inner.m_Max.x <= _Outer.m_Max.x && _Inner.m_Max.y <= _Outer.m_Max.y;
}

std::string Describe(const Maths::CRect& _Rect)
{
    return "(" + std::to_string(int(_Rect.m_Min.x)) + ", " + std::to_string(int(_Rect.m_Min.y)) + ") - (" +
           std::to_string(int(_Rect.m_Max.x)) + ", " + std::to_string(int(_Rect.m_Max.y)) + ")";
}
} // namespace

// A profile made without a name takes the word for a player in the game's
// language: Cancel at the first start, then New with no name or blanks while
// that name exists make the first free "<word> <n>", instead of refusing a
// name the player never typed.
TEST_F(CScreensTest, AProfileWithoutANameTakesThePlayersWordInItsLanguage)
{
    for (const auto& [pLanguage, strWord] :
         {std::pair<const char*, std::string>{"en_GB.UTF-8", "Player"}, {"fr_FR.UTF-8", "Joueur"}})
    {
        SCOPED_TRACE(pLanguage);
        TestSupport::CScopedLanguage language(pLanguage);
        std::filesystem::remove_all(m_strUserFolder + "/Saves");
        Start("Screen VunInputBox");
        AnswerNameBox("", "Cancel");
        ASSERT_TRUE(Driver().WaitFor("Profile " + strWord));
        ASSERT_TRUE(Driver().WaitFor("Screen MainMenuForm"));
        Driver().Click(Child(Menu("MainMenuForm"), "Profiles"));
        ASSERT_TRUE(Driver().WaitFor("Screen ProfilesForm"));
        for (const auto& [strTyped, strName] :
             {std::pair<std::string, std::string>{"", strWord + " 2"}, {"   ", strWord + " 3"}})
        {
            Driver().Click(Child(Menu("ProfilesForm"), "New"));
            ASSERT_TRUE(Driver().WaitFor("Screen VunInputBox"));
            AnswerNameBox(strTyped);
            ASSERT_TRUE(Driver().WaitFor("Profile " + strName));
            EXPECT_TRUE(std::filesystem::exists(SaveFile(strName)));
        }
        EXPECT_EQ(Driver().Count("Screen VunMessageBox"), 0) << "no name refused";
        EXPECT_EQ(m_pGame->GetProfileManager()->GetProfileCount(), 3u);
        Stop();
    }
}

// Profiles lists the profiles in the order of their names, letter case
// aside, both in the run that made them and after a restart (which reads
// them back newest first).
TEST_F(CScreensTest, ProfilesListsTheProfilesInOneOrderBeforeAndAfterARestart)
{
    const std::vector<std::string> sorted = {"Ann", "bob", "carl", "Zed"};
    const auto listed = []
    {
        std::map<float, std::string> rows;
        const GUI::CWindow* pList = CScreenDriver::Child(Menu("ProfilesForm"), "List");
        for (GUI::CWindow* pRow = pList ? pList->GetFirstChild() : nullptr; pRow; pRow = pRow->GetNextSibling())
            if (pRow->GetName() == Base::CCRCString("Profile"))
                rows[pRow->GetRect().m_Min.y] =
                    static_cast<const GUI::CText&>(*pRow->GetChild(Base::CCRCString("Text"))).GetText().c_str();
        std::vector<std::string> names;
        for (const auto& [fY, strName] : rows)
            names.push_back(strName);
        return names;
    };
    Start("Screen VunInputBox");
    AnswerNameBox("Zed");
    ASSERT_TRUE(Driver().WaitFor("Screen MainMenuForm"));
    Driver().Click(Child(Menu("MainMenuForm"), "Profiles"));
    ASSERT_TRUE(Driver().WaitFor("Screen ProfilesForm"));
    for (const char* pName : {"bob", "Ann", "carl"})
    {
        Driver().Click(Child(Menu("ProfilesForm"), "New"));
        ASSERT_TRUE(Driver().WaitFor("Screen VunInputBox"));
        AnswerNameBox(pName);
        ASSERT_TRUE(Driver().WaitFor(std::string("Profile ") + pName));
    }
    m_pGame->RunFrames(2);
    EXPECT_EQ(listed(), sorted) << "made in this run";
    Stop();

    Start("Screen MainMenuForm");
    Driver().Click(Child(Menu("MainMenuForm"), "Profiles"));
    ASSERT_TRUE(Driver().WaitFor("Screen ProfilesForm"));
    m_pGame->RunFrames(2);
    EXPECT_EQ(listed(), sorted) << "read at the start";
}

// Every text a box of the game shows, as the scripts make it, in English and
// in French, with a save folder of 80 characters (a long user name, as the
// system names it), one of 2,848 as the box tells it (ShownFolder), the
// system's cause of a failed save, and profile names as long as the name box
// takes: each box
// shows its title and text whole inside its panel, its buttons below the
// text, the panel on the screen.
TEST_F(CScreensTest, EveryBoxShowsItsWholeTextInItsPanelInBothLanguages)
{
    const std::string strPrefix = "/home/";
    const std::string strSuffix = "/.local/share/Corvale Studio/Quillmoor/Saves/";
    const std::string strFolder = strPrefix + std::string(80 - strPrefix.size() - strSuffix.size(), 'm') + strSuffix;
    ASSERT_EQ(strFolder.size(), 80u);
    const std::string strLongFolder =
        TD::CSaveManager::ShownFolder((strPrefix + std::string(2797, 'm') + strSuffix).c_str()).c_str();
    const std::string strName(23, 'W');
    for (const char* pLanguage : Languages)
    {
        SCOPED_TRACE(pLanguage);
        TestSupport::CScopedLanguage language(pLanguage);
        Start("Screen VunInputBox");
        const auto text = [this](const char* _pId)
        { return std::string(m_pGame->GetLocalizer()->LocalizeText(Base::CString(_pId)).c_str()); };
        // The panel, the title, the text and the buttons of the box on screen.
        const auto expectFits = [&](const GUI::CForm& _Box, const std::string& _strWhat)
        {
            SCOPED_TRACE(_strWhat);
            const Maths::CRect back = Child(&_Box, "Back").GetRect();
            EXPECT_TRUE(Inside(back, Maths::CRect(0, 0, 1024, 768))) << Describe(back);
            const auto& title = static_cast<GUI::CText&>(Child(&_Box, "Title"));
            const auto& body = static_cast<GUI::CText&>(Child(&_Box, "Text"));
            for (const GUI::CText* pText : {&title, &body})
            {
                EXPECT_TRUE(pText->ShowsWholeText()) << pText->GetText();
                EXPECT_TRUE(Inside(pText->GetRect(), back)) << Describe(pText->GetRect()) << " in " << Describe(back);
            }
            for (const char* pButton : {"Ok", "Yes", "No", "Cancel", "Input"})
            {
                const GUI::CWindow* pWindow = CScreenDriver::Child(&_Box, pButton);
                if (!pWindow || !pWindow->IsVisible())
                    continue;
                EXPECT_TRUE(Inside(pWindow->GetRect(), back)) << pButton << " " << Describe(pWindow->GetRect());
                EXPECT_GE(pWindow->GetRect().m_Min.y, body.GetRect().m_Max.y) << pButton << " below the text";
            }
        };

        // The name box, asking, then telling a letter it cannot show.
        GUI::CForm* pNameBox = CScreenDriver::Dialog("InputBox");
        ASSERT_NE(pNameBox, nullptr);
        expectFits(*pNameBox, "the name box");
        Driver().Type(std::string(1, char(Engine::RefusedCharacter)));
        ASSERT_TRUE(Driver().Flush());
        m_pGame->RunFrame();
        EXPECT_EQ(static_cast<GUI::CText&>(Child(pNameBox, "Text")).GetText(), text("MSG_NAME_LETTER"));
        expectFits(*pNameBox, "the name box telling a letter");
        Driver().Type(std::string(24, 'W'));
        ASSERT_TRUE(Driver().Flush());
        m_pGame->RunFrame();
        EXPECT_EQ(static_cast<GUI::CText&>(Child(pNameBox, "Text")).GetText(), text("MSG_NAME_LONG"));
        expectFits(*pNameBox, "the name box telling its length");

        struct SBox
        {
            std::string m_strTitle;
            std::string m_strText;
            bool m_bYesNo;
        };
        const std::string strCause = "\n" + text("MSG_SAVE_FAILED_CAUSE") + " No space left on device";
        const SBox boxes[] = {
            {text("MSG_SAVE_FAILED_TITLE"),
             text("MSG_SAVE_FAILED_TEXT") + " " + strFolder + strCause + "\n" + text("MSG_QUIT_AGAIN"),
             false},
            {text("MSG_SAVE_FAILED_TITLE"), text("MSG_CREATE_FAILED_TEXT") + " " + strFolder + strCause,
             false},
            {text("MSG_SAVE_FAILED_TITLE"),
             text("MSG_SAVE_FAILED_TEXT") + " " + strLongFolder + strCause + "\n" + text("MSG_QUIT_AGAIN"),
             false},
            {text("MSG_SKIPPED_TITLE"), text("MSG_SKIPPED_TEXT") + " " + strName, false},
            {text("MSG_SKIPPED_TITLE"),
             text("MSG_SKIPPED_TEXT_MANY") + " " + strName + ", " + strName + ", " + strName + ", " + strName,
             false},
            {text("MSG_REFUSED_TITLE"), text("MSG_REFUSED_EMPTY"), false},
            {text("MSG_REFUSED_TITLE"), text("MSG_REFUSED_LONG"), false},
            {text("MSG_REFUSED_TITLE"), text("MSG_REFUSED_TAKEN"), false},
            {text("MSG_DELETE_TITLE") + " " + strName, text("MSG_DELETE_TEXT"), true},
            {text("MSG_UPDATE_TITLE"), text("MSG_UPDATE_TEXT"), false},
        };
        for (const SBox& box : boxes)
        {
            GUI::ShowMessageBox("VunMessageBox", box.m_strTitle.c_str(), box.m_strText.c_str(),
                                box.m_bYesNo ? "" : text("MENU_OK").c_str(), box.m_bYesNo ? text("MENU_YES").c_str() : "",
                                box.m_bYesNo ? text("MENU_NO").c_str() : "", "", nullptr);
            m_pGame->RunFrame();
            GUI::CForm* pBox = CScreenDriver::Dialog("MessageBox");
            ASSERT_NE(pBox, nullptr);
            expectFits(*pBox, box.m_strText);
            pBox->Hide();
            m_pGame->RunFrame();
        }
        Stop();
    }
}

// A name of letters the game cannot show is refused as it is typed, with a
// word in the player's language, and never made from what was left; blanks
// around a name go, and a name of blanks is no name.
TEST_F(CScreensTest, NamesInOtherAlphabetsAreToldAndBlanksAreNoName)
{
    const std::string strRefused(1, char(Engine::RefusedCharacter));
    struct SCase
    {
        const char* m_pLanguage;
        std::string m_strTyped;
        std::string m_strAgain;
        std::string m_strProfile;
    };
    const SCase cases[] = {
        // "Мария" (five letters beyond one byte), then a name.
        {"en_GB.UTF-8", std::string(5, char(Engine::RefusedCharacter)), "  Maria ", "Maria"},
        // "Zoé小明🐄x": é is the game's, the others are not; no-break spaces
        // are blanks, and no name gives the French word for a player.
        {"fr_FR.UTF-8", "Zo\xE9" + strRefused + strRefused + strRefused + "x", " \xA0\xA0 ", "Joueur"},
        {"en_GB.UTF-8", "x" + strRefused, "\xA0Maria\xA0", "Maria"},
    };
    for (const SCase& testCase : cases)
    {
        SCOPED_TRACE(testCase.m_pLanguage);
        TestSupport::CScopedLanguage language(testCase.m_pLanguage);
        std::filesystem::remove_all(m_strUserFolder + "/Saves");
        Start("Screen VunInputBox");
        GUI::CForm* pBox = CScreenDriver::Dialog("InputBox");
        ASSERT_NE(pBox, nullptr);
        const std::string strTold = m_pGame->GetLocalizer()->LocalizeText("MSG_NAME_LETTER").c_str();
        Driver().Type(testCase.m_strTyped);
        ASSERT_TRUE(Driver().Flush());
        EXPECT_EQ(static_cast<GUI::CText&>(Child(pBox, "Text")).GetText(), strTold) << "told as typed";
        Driver().Key(Engine::KeyScanCode::Return);
        ASSERT_TRUE(Driver().Flush());
        m_pGame->RunFrames(5);
        EXPECT_EQ(CScreenDriver::Dialog("InputBox"), pBox) << "the box stays";
        EXPECT_EQ(static_cast<GUI::CTextBox&>(Child(pBox, "Input")).GetText(), "") << "nothing kept";
        EXPECT_EQ(m_pGame->GetProfileManager()->GetProfileCount(), 0u);

        AnswerNameBox(testCase.m_strAgain);
        ASSERT_TRUE(Driver().WaitFor("Screen MainMenuForm"));
        EXPECT_EQ(Driver().Count("Profile " + testCase.m_strProfile), 1);
        EXPECT_TRUE(std::filesystem::exists(SaveFile(testCase.m_strProfile)));
        const std::string strCaption =
            static_cast<GUI::CText&>(Child(Menu("MainMenuForm"), "Profile")).GetText().c_str();
        EXPECT_EQ(strCaption.substr(strCaption.size() - testCase.m_strProfile.size() - 1), " " + testCase.m_strProfile)
            << "no blank around the name";
        Stop();
    }
}

// A name typed straight after one the game cannot show is taken, and the box
// asks in its own words again once it is typed; a name cut at the box's
// length is told as it is typed; the main menu ends a name too wide for its
// panel with "...".
TEST_F(CScreensTest, ANameTypedAfterARefusalIsTakenAndACutNameIsTold)
{
    Start("Screen VunInputBox");
    GUI::CForm* pBox = CScreenDriver::Dialog("InputBox");
    ASSERT_NE(pBox, nullptr);
    const auto text = [this](const char* _pId)
    { return std::string(m_pGame->GetLocalizer()->LocalizeText(Base::CString(_pId)).c_str()); };
    const auto& told = static_cast<GUI::CText&>(Child(pBox, "Text"));
    // "Мария", then "Anna".
    Driver().Type(std::string(5, char(Engine::RefusedCharacter)));
    ASSERT_TRUE(Driver().Flush());
    EXPECT_EQ(told.GetText(), text("MSG_NAME_LETTER"));
    Driver().Type("Anna");
    ASSERT_TRUE(Driver().Flush());
    m_pGame->RunFrame();
    EXPECT_EQ(told.GetText(), text("MSG_NAME_TEXT"));
    Driver().Type(std::string(20, 'W'));
    ASSERT_TRUE(Driver().Flush());
    m_pGame->RunFrame();
    EXPECT_EQ(told.GetText(), text("MSG_NAME_LONG"));
    Driver().Click(Child(pBox, "Ok"));
    const std::string strName = "Anna" + std::string(19, 'W');
    ASSERT_TRUE(Driver().WaitFor("Screen MainMenuForm"));
    EXPECT_EQ(Driver().Count("Profile " + strName), 1);

    const auto& caption = static_cast<GUI::CText&>(Child(Menu("MainMenuForm"), "Profile"));
    const std::string strCaption = caption.GetText().c_str();
    EXPECT_TRUE(caption.ShowsWholeText()) << strCaption;
    ASSERT_GT(strCaption.size(), 3u);
    EXPECT_EQ(strCaption.substr(strCaption.size() - 3), "...");
    EXPECT_EQ(strCaption.rfind("Player: AnnaWW", 0), 0u) << strCaption;

    // Its row in Profiles ends with "..." too; a new current profile past
    // the foot of a long list is scrolled into view.
    auto* pSaves = Base::DynamicCast<TD::CSaveManager>(m_pGame->GetProfileManager(), true);
    ASSERT_NE(pSaves, nullptr);
    for (int i = 0; i < 11; ++i)
        ASSERT_NE(pSaves->CreateNewSave(Base::CString(("Extra " + std::to_string(i)).c_str())), nullptr);
    pSaves->SetAsCurrentSave(Base::CString(strName.c_str()));
    Driver().Click(Child(Menu("MainMenuForm"), "Profiles"));
    ASSERT_TRUE(Driver().WaitFor("Screen ProfilesForm"));
    GUI::CWindow& list = Child(Menu("ProfilesForm"), "List");
    const auto rowOf = [&list](const std::string& _strStart) -> GUI::CWindow*
    {
        for (GUI::CWindow* pRow = list.GetFirstChild(); pRow; pRow = pRow->GetNextSibling())
        {
            const auto* pText = dynamic_cast<const GUI::CText*>(pRow->GetChild(Base::CCRCString("Text")));
            if (pText && std::string(pText->GetText().c_str()).rfind(_strStart, 0) == 0)
                return pRow;
        }
        return nullptr;
    };
    GUI::CWindow* pRow = rowOf("AnnaWW");
    ASSERT_NE(pRow, nullptr);
    const auto& rowText = static_cast<const GUI::CText&>(*pRow->GetChild(Base::CCRCString("Text")));
    const std::string strRow = rowText.GetText().c_str();
    EXPECT_TRUE(rowText.ShowsWholeText()) << strRow;
    EXPECT_EQ(strRow.substr(strRow.size() - 3), "...") << strRow;
    Driver().Click(Child(Menu("ProfilesForm"), "New"));
    ASSERT_TRUE(Driver().WaitFor("Screen VunInputBox"));
    AnswerNameBox("Zed");
    ASSERT_TRUE(Driver().WaitFor("Profile Zed"));
    m_pGame->RunFrame();
    pRow = rowOf("Zed");
    ASSERT_NE(pRow, nullptr);
    const Maths::CRect shown = list.GetRect();
    const Maths::CRect row = pRow->GetRect();
    EXPECT_GE(row.m_Min.y, shown.m_Min.y);
    EXPECT_LE(row.m_Max.y, shown.m_Max.y) << "the new profile's row in view";
}

// The results after a win, in English and in French, with four-digit
// counts: every line whole in the panel, above the buttons. The time is the
// play's, from Start: the ten seconds spent on the alien ship before it are
// not counted.
TEST_F(CScreensTest, TheResultsShowEveryLineAndThePlaysTimeInBothLanguages)
{
    for (const char* pLanguage : Languages)
    {
        SCOPED_TRACE(pLanguage);
        TestSupport::CScopedLanguage language(pLanguage);
        ASSERT_NO_FATAL_FAILURE(StartAnewAsAnn());
        // L02, whose alien ship shows before the start.
        m_pGame->SetCurrentLevel(m_pGame->GetStoryLine()->GetLevelInfo(1));
        ASSERT_TRUE(Driver().WaitFor("Screen PreviewForm"));
        m_pGame->RunFrames(600);
        TD::CTDLevelInfo* pInfo = m_pGame->GetLevel()->GetLevelInfo();
        pInfo->m_KilledCount += 1180;
        pInfo->m_CogCollected += 1180;
        GUI::CForm* pPreview = CScreenDriver::Form("Hud", "PreviewForm");
        ASSERT_NE(pPreview, nullptr);
        // L02 has no barn: its three buttons make one row, centred, evenly
        // spaced, with no hole where the barn's would be.
        std::vector<Maths::CRect> row;
        for (const char* pButton : {"Ship", "Barn", "Field", "Start"})
            if (Child(pPreview, pButton).IsVisible())
                row.push_back(Child(pPreview, pButton).GetRect());
        ASSERT_EQ(row.size(), 3u);
        EXPECT_NEAR(row[1].m_Min.x - row[0].m_Max.x, row[2].m_Min.x - row[1].m_Max.x, 0.5f);
        EXPECT_NEAR(row[0].m_Min.x + row[2].m_Max.x, 1024.0f, 1.0f);
        Driver().Click(Child(pPreview, "Start"));
        ASSERT_TRUE(m_pGame->RunUntil([this] { return m_pGame->GetLevel()->IsStarted(); }));
        m_pGame->RunFrames(300);
        m_pGame->GetLevel()->Win();
        ASSERT_TRUE(Driver().WaitFor("Screen ResultsForm"));

        GUI::CForm* pResults = Menu("ResultsForm");
        const Maths::CRect panel = Child(pResults, "Panel").GetRect();
        for (const char* pName : {"Title", "Text", "StatsLeft", "StatsRight"})
        {
            const auto& text = static_cast<GUI::CText&>(Child(pResults, pName));
            EXPECT_TRUE(text.ShowsWholeText()) << pName << ": " << text.GetText();
            EXPECT_TRUE(Inside(text.GetRect(), panel)) << pName << " " << Describe(text.GetRect());
            for (const char* pButton : {"Next", "Retry", "Menu"})
                EXPECT_LE(text.GetRect().m_Max.y, Child(pResults, pButton).GetRect().m_Min.y) << pName;
        }
        const std::string strLeft = static_cast<GUI::CText&>(Child(pResults, "StatsLeft")).GetText().c_str();
        EXPECT_EQ(std::count(strLeft.begin(), strLeft.end(), '1'), 4) << strLeft << ": 1180 twice";
        const std::string strRight = static_cast<GUI::CText&>(Child(pResults, "StatsRight")).GetText().c_str();
        const std::string strTime = m_pGame->GetLocalizer()->LocalizeText("RESULT_TIME").c_str();
        ASSERT_EQ(strRight.rfind(strTime, 0), 0u) << strRight;
        const std::string strClock = strRight.substr(strTime.size() + 1, strRight.find('\n') - strTime.size() - 1);
        EXPECT_TRUE(strClock == "0:05" || strClock == "0:06") << strClock << ": 5 s of play, not the ship's 10";
        Stop();
    }
}

namespace
{
// A sound player whose device went away: it says so until it is opened
// again, which works from the first try.
class CLostDevicePlayer : public Engine::CNullSoundPlayer
{
public:
    bool IsDeviceLost() const override { return m_bLost; }
    bool ReopenLostDevice() override
    {
        ++m_iTries;
        const bool bWasLost = m_bLost;
        m_bLost = false;
        return bWasLost;
    }
    bool m_bLost = false;
    int m_iTries = 0;
};
} // namespace

// A sound device lost meanwhile is looked for again at the next screen and
// at the next level.
TEST_F(CScreensTest, ALostSoundDeviceIsOpenedAgainAtTheNextScreenOrLevel)
{
    CLostDevicePlayer* pPlayer = nullptr;
    m_MakeSoundPlayer = [&pPlayer]
    {
        pPlayer = new CLostDevicePlayer();
        return pPlayer;
    };
    Start("Screen VunInputBox");
    ASSERT_NE(pPlayer, nullptr);
    AnswerNameBox("Ann");
    ASSERT_TRUE(Driver().WaitFor("Screen MainMenuForm"));

    pPlayer->m_bLost = true;
    Driver().Click(Child(Menu("MainMenuForm"), "Options"));
    ASSERT_TRUE(Driver().WaitFor("Screen OptionsForm"));
    EXPECT_FALSE(pPlayer->m_bLost) << "at the next screen";

    Driver().Click(Child(Menu("OptionsForm"), "Back"));
    ASSERT_TRUE(Driver().WaitFor("Screen MainMenuForm"));
    pPlayer->m_bLost = true;
    Driver().Click(Child(Menu("MainMenuForm"), "Play"));
    ASSERT_TRUE(Driver().WaitFor("Screen LoadingForm"));
    // Lost again once the loading screen is up: the level looks for it.
    pPlayer->m_bLost = true;
    ASSERT_TRUE(m_pGame->RunUntil([this] { return m_pGame->GetLevel() && m_pGame->GetLevel()->IsStarted(); }));
    EXPECT_FALSE(pPlayer->m_bLost) << "at the next level";
}

// The hints a level's program shows (its ShowHintWithPicture and
// ShowSlotHint lines), from its built program beside its level file.
size_t HintsOfLevel(const TD::CTDLevelInfo& _Info)
{
    std::string strFile = _Info.GetStepFileName().GetFullFileName().c_str();
    std::replace(strFile.begin(), strFile.end(), '\\', '/');
    strFile = strFile.substr(0, strFile.rfind('.')) + ".zkass";
    std::ifstream file(std::string(QM_CONTENT_DIR) + "/" + strFile, std::ios::binary);
    const std::string strText((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    size_t uCount = 0;
    for (const char* pCall : {"ShowHintWithPicture(\"", "ShowSlotHint(\""})
        for (size_t uAt = strText.find(pCall); uAt != std::string::npos; uAt = strText.find(pCall, uAt + 1))
            ++uCount;
    return uCount;
}

// Every level of the story and of the first challenge category, in English
// and in French: each hint shows its whole text in its box and its picture,
// and stays on the screen; over the alien ship and the barn the hints shown
// sit below the preview's buttons; on the field, after Start, the hints come
// a row at a time above the HUD, none over another nor over a plot, each
// put away making room for the next, until every hint of the level has come.
TEST_F(CScreensTest, EveryLevelsHintsShowWholeWhereThePlayerCanReadThem)
{
    const Maths::CRect screen(0, 0, 1024, 768);
    const auto hint = [](size_t _uIndex) { return CScreenDriver::Dialog("LevelHint" + std::to_string(_uIndex)); };
    // The hints on screen, by index; each one's text whole, the box on the
    // screen.
    const auto shown = [&]
    {
        std::map<size_t, Maths::CRect> boxes;
        for (size_t i = 0; i < 32; ++i)
        {
            const GUI::CForm* pHint = hint(i);
            if (!pHint || !pHint->IsVisible())
                continue;
            boxes[i] = pHint->GetRect();
            const auto& text = static_cast<const GUI::CText&>(Child(pHint, "Text"));
            EXPECT_TRUE(text.ShowsWholeText()) << "hint " << i << ": " << text.GetText();
            EXPECT_TRUE(Inside(pHint->GetRect(), screen)) << "hint " << i << " " << Describe(pHint->GetRect());
            const auto& picture = static_cast<const GUI::CImage&>(Child(pHint, "Image"));
            EXPECT_TRUE(picture.GetImage().IsValid()) << "hint " << i << " without its picture: " << text.GetText();
        }
        return boxes;
    };
    const auto overlap = [](const Maths::CRect& _a, const Maths::CRect& _b)
    { return _a.m_Max.x > _b.m_Min.x && _b.m_Max.x > _a.m_Min.x && _a.m_Max.y > _b.m_Min.y && _b.m_Max.y > _a.m_Min.y; };
    // A tile less its rim: a box may touch a plot's edge.
    const auto Shrunk = [](const Maths::CRect& _Tile)
    { return Maths::CRect(_Tile.m_Min.x + 4.0f, _Tile.m_Min.y + 4.0f, _Tile.m_Max.x - 4.0f, _Tile.m_Max.y - 4.0f); };
    for (const char* pLanguage : Languages)
    {
        SCOPED_TRACE(pLanguage);
        TestSupport::CScopedLanguage language(pLanguage);
        ASSERT_NO_FATAL_FAILURE(StartAnewAsAnn());
        const std::vector<TD::CTDLevelInfo*> levels = StoryAndFirstChallengeLevels();
        for (TD::CTDLevelInfo* pInfo : levels)
        {
            SCOPED_TRACE(pInfo->GetStepFileName().GetFullFileName().c_str());
            pInfo->Unlock();
            Menu("MainMenuForm")->Hide();
            m_pGame->SetCurrentLevel(pInfo);
            ASSERT_TRUE(m_pGame->RunUntil([&] { return hint(0) && hint(0)->IsVisible(); }, 3000));
            TD::CLevel* pLevel = m_pGame->GetLevel();
            ASSERT_NE(pLevel, nullptr);
            if (!pLevel->IsStarted())
            {
                const GUI::CForm* pPreview = CScreenDriver::Form("Hud", "PreviewForm");
                ASSERT_NE(pPreview, nullptr);
                const float fButtons = Child(pPreview, "Start").GetRect().m_Max.y;
                for (const auto& [uIndex, box] : shown())
                    EXPECT_GE(box.m_Min.y, fButtons) << Describe(box) << " over the preview's buttons";
                pLevel->StopPreviews();
                ASSERT_TRUE(m_pGame->RunUntil([&] { return pLevel->IsStarted(); }, 3000));
            }
            m_pGame->RunFrames(2);
            const GUI::CForm* pHud = CScreenDriver::Form("Hud", "HudForm");
            ASSERT_NE(pHud, nullptr);
            const TD::CMap& map = *pLevel->GetMap();
            std::vector<bool> seen;
            for (;;)
            {
                const std::map<size_t, Maths::CRect> boxes = shown();
                if (boxes.empty())
                    break;
                EXPECT_LE(boxes.size(), 2u) << "a row at a time";
                for (auto it = boxes.begin(); it != boxes.end(); ++it)
                {
                    const Maths::CRect& box = it->second;
                    if (seen.size() <= it->first)
                        seen.resize(it->first + 1);
                    seen[it->first] = true;
                    EXPECT_LE(box.m_Max.y, Child(pHud, "Back").GetRect().m_Min.y) << Describe(box);
                    for (auto other = std::next(it); other != boxes.end(); ++other)
                        EXPECT_FALSE(overlap(box, other->second)) << Describe(box) << " over " << Describe(other->second);
                    for (uint8_t uRow = 0; uRow < map.GetHeight(); ++uRow)
                        for (uint8_t uColumn = 0; uColumn < map.GetWidth(); ++uColumn)
                        {
                            if (map.GetTile(uRow, uColumn)->HasFlag(TD::GetTileFlagBuildable()))
                            {
                                EXPECT_FALSE(overlap(box, Shrunk(map.GetTileRect(uRow, uColumn))))
                                    << "hint " << it->first << " " << Describe(box) << " over the plot (" << int(uColumn)
                                    << ", " << int(uRow) << ")";
                            }
                        }
                }
                // Put away, the first makes room for the next.
                Driver().Click(*hint(boxes.begin()->first));
                ASSERT_TRUE(Driver().Flush());
                m_pGame->RunFrames(2);
                EXPECT_FALSE(hint(boxes.begin()->first)->IsVisible()) << "put away";
            }
            EXPECT_EQ(std::count(seen.begin(), seen.end(), true), ptrdiff_t(HintsOfLevel(*pInfo)))
                << "every hint of the level came";
            m_pGame->EndCurrentLevel();
            ASSERT_TRUE(m_pGame->RunUntil([&] { return m_pGame->GetLevel() == nullptr; }, 600));
        }
        Stop();
    }
}

// The information panel over the HUD's slots, in English and in French:
// every deck slot of every level of the story and of the challenges, every
// element the story's first barn offers (six to a deck, the level played
// again for the next six) and the three tools show their name, text and figures whole in
// the panel's boxes.
TEST_F(CScreensTest, EverySlotsPanelShowsItsWholeTextInBothLanguages)
{
    const auto checkPanel = [this](const std::string& _strSlot)
    {
        SCOPED_TRACE(_strSlot);
        const GUI::CForm* pHud = CScreenDriver::Form("Hud", "HudForm");
        ASSERT_NE(pHud, nullptr);
        const Maths::CRect slot = Child(pHud, _strSlot.c_str()).GetRect();
        Driver().Move((slot.m_Min.x + slot.m_Max.x) * 0.5f, (slot.m_Min.y + slot.m_Max.y) * 0.5f);
        ASSERT_TRUE(Driver().Flush());
        m_pGame->RunFrame();
        const GUI::CForm* pPanel = CScreenDriver::Dialog("SlotInfoForm");
        ASSERT_NE(pPanel, nullptr);
        ASSERT_TRUE(pPanel->IsVisible());
        const GUI::CWindow& info = Child(pPanel, "Info");
        for (const char* pName : {"Name", "Description", "StatsLeft", "StatsRight"})
        {
            const auto& text = static_cast<const GUI::CText&>(*info.GetChild(Base::CCRCString(pName)));
            EXPECT_TRUE(text.ShowsWholeText()) << pName << ": " << text.GetText();
            EXPECT_TRUE(Inside(text.GetRect(), pPanel->GetRect())) << pName << " " << Describe(text.GetRect());
        }
        EXPECT_FALSE(static_cast<const GUI::CText&>(*info.GetChild(Base::CCRCString("Description"))).GetText().empty());
        // Away from the slots, so that the next one shows afresh.
        Driver().Move(1000.0f, 20.0f);
        ASSERT_TRUE(Driver().Flush());
        m_pGame->RunFrame();
    };
    for (const char* pLanguage : Languages)
    {
        SCOPED_TRACE(pLanguage);
        TestSupport::CScopedLanguage language(pLanguage);
        ASSERT_NO_FATAL_FAILURE(StartAnewAsAnn());
        std::vector<TD::CTDLevelInfo*> levels;
        for (uint32_t i = 0; i < m_pGame->GetStoryLine()->GetCount(); ++i)
            levels.push_back(m_pGame->GetStoryLine()->GetLevelInfo(i));
        for (const auto& [file, pCategory] : m_pGame->GetChallengeCategories()->GetCategories())
            for (uint32_t i = 0; i < pCategory->GetCount(); ++i)
                levels.push_back(pCategory->GetLevelInfo(i));
        bool bBarnSeen = false;
        for (TD::CTDLevelInfo* pInfo : levels)
        {
            SCOPED_TRACE(pInfo->GetStepFileName().GetFullFileName().c_str());
            pInfo->Unlock();
            bool bBarnDone = false;
            // A barn's elements six at a time, each six a play of its own.
            for (uint32_t uFirst = 0;; uFirst += 6)
            {
                Menu("MainMenuForm")->Hide();
                // The barn's choice of the level's last play is chosen again.
                pInfo->SetBarnChoice(0x3Fu << uFirst);
                m_pGame->SetCurrentLevel(pInfo);
                ASSERT_TRUE(m_pGame->RunUntil(
                    [&]
                    {
                        const TD::CLevel* pLevel = m_pGame->GetLevel();
                        return pLevel && (pLevel->IsStarted() || CScreenDriver::Form("Hud", "PreviewForm"));
                    },
                    3000));
                TD::CLevel* pLevel = m_pGame->GetLevel();
                const uint32_t uElements = pLevel->GetBarn() ? pLevel->GetBarn()->GetElementCount() : 0u;
                if (!pLevel->IsStarted())
                {
                    // Start takes the barn's choice into the deck.
                    GUI::CForm* pPreview = CScreenDriver::Form("Hud", "PreviewForm");
                    ASSERT_TRUE(m_pGame->RunUntil([&] { return pPreview->IsVisible(); }, 3000));
                    if (uElements == 0)
                        pLevel->StopPreviews();
                    else
                    {
                        m_pGame->RunFrames(300);
                        Driver().Click(Child(pPreview, "Start"));
                        ASSERT_TRUE(Driver().Flush());
                    }
                    ASSERT_TRUE(m_pGame->RunUntil([&] { return pLevel->IsStarted(); }, 3000));
                }
                m_pGame->RunFrames(2);
                const uint32_t uSlots = m_pGame->GetPlayer()->GetDeck()->GetSlotCount();
                EXPECT_GT(uSlots, 0u);
                for (uint32_t i = 0; i < uSlots; ++i)
                    ASSERT_NO_FATAL_FAILURE(checkPanel("Deck" + std::to_string(i)));
                if (uFirst == 0)
                {
                    for (const char* pTool : {"Zapper", "CowBell", "Scrapper"})
                        ASSERT_NO_FATAL_FAILURE(checkPanel(pTool));
                }
                m_pGame->EndCurrentLevel();
                ASSERT_TRUE(m_pGame->RunUntil([&] { return m_pGame->GetLevel() == nullptr; }, 600));
                // The story's first barn offers every element: the later
                // barns' first six are enough.
                if (uFirst + 6 >= uElements || (uFirst == 0 && bBarnSeen))
                    break;
                bBarnDone = true;
            }
            bBarnSeen = bBarnSeen || bBarnDone;
        }
        Stop();
    }
}

// The story's first level, without previews: its hints stay on the field
// for a new player to read while the first creeps come (20 s of play), and a
// click puts one away.
TEST_F(CScreensTest, TheFirstLevelsHintsStayUntilReadOrPutAway)
{
    Start("Screen VunInputBox");
    AnswerNameBox("Ann");
    ASSERT_TRUE(Driver().WaitFor("Screen MainMenuForm"));
    Driver().Click(Child(Menu("MainMenuForm"), "Play"));
    ASSERT_TRUE(Driver().WaitFor("Screen LoadingForm"));
    ASSERT_TRUE(m_pGame->RunUntil([this] { return m_pGame->GetLevel() && m_pGame->GetLevel()->IsStarted(); }));
    const auto hint = [](size_t _uIndex) { return CScreenDriver::Dialog("LevelHint" + std::to_string(_uIndex)); };
    ASSERT_TRUE(m_pGame->RunUntil([&] { return hint(0) && hint(0)->IsVisible(); }, 600));
    size_t uHints = 0;
    while (hint(uHints))
        ++uHints;
    ASSERT_GE(uHints, 2u);
    m_pGame->RunFrames(20 * 60);
    // The first row: the later ones wait for a place.
    for (size_t i = 0; i < 2; ++i)
        EXPECT_TRUE(hint(i)->IsVisible()) << "hint " << i << " after 20 s";
    Driver().Click(*hint(0));
    ASSERT_TRUE(Driver().Flush());
    m_pGame->RunFrame();
    EXPECT_FALSE(hint(0)->IsVisible()) << "put away";
    EXPECT_TRUE(hint(1)->IsVisible());
}

// Start on the alien ship: while the view slides to the field, a press where
// the deck comes (the hints below the ship's buttons lie there until then)
// puts no hint away: both come to the foot of the field.
TEST_F(CScreensTest, APressWhileTheViewSlidesToTheFieldPutsNoHintAway)
{
    Start("Screen VunInputBox");
    AnswerNameBox("Ann");
    ASSERT_TRUE(Driver().WaitFor("Screen MainMenuForm"));
    const auto hint = [](size_t _uIndex) { return CScreenDriver::Dialog("LevelHint" + std::to_string(_uIndex)); };
    // The story's second level: the first with the ship, and no barn.
    TD::CLevel* pLevel = OpenLevelAtItsHints(StoryAndFirstChallengeLevels().at(1));
    ASSERT_NE(pLevel, nullptr);
    ASSERT_FALSE(pLevel->IsStarted()) << "the ship shows first";
    const GUI::CForm* pPreview = CScreenDriver::Form("Hud", "PreviewForm");
    ASSERT_NE(pPreview, nullptr);
    const Maths::CRect onHint = hint(0)->GetRect();
    Driver().Click(Child(pPreview, "Start"));
    ASSERT_TRUE(Driver().Flush());
    ASSERT_FALSE(pLevel->IsStarted()) << "the view slides first";
    Driver().Click((onHint.m_Min.x + onHint.m_Max.x) / 2, (onHint.m_Min.y + onHint.m_Max.y) / 2);
    ASSERT_TRUE(Driver().Flush());
    ASSERT_FALSE(pLevel->IsStarted()) << "the press came while the view slid";
    ASSERT_TRUE(m_pGame->RunUntil([&] { return pLevel->IsStarted(); }, 3000));
    m_pGame->RunFrames(2);
    for (size_t i = 0; i < 2; ++i)
    {
        ASSERT_NE(hint(i), nullptr) << "hint " << i;
        EXPECT_TRUE(hint(i)->IsVisible()) << "hint " << i << " on the field";
    }
}

// Every level unlocked, every challenge category too: each row and header of
// the level list shows whole, none cut by the list's edge.
TEST_F(CScreensTest, EveryRowOfTheLevelListShowsWhole)
{
    Start("Screen VunInputBox");
    AnswerNameBox("Ann");
    ASSERT_TRUE(Driver().WaitFor("Screen MainMenuForm"));
    const auto unlockAll = [](Game::CProgression& _Progression)
    {
        for (uint32_t i = 0; i < _Progression.GetCount(); ++i)
            _Progression.GetStep(i)->Unlock();
    };
    unlockAll(*m_pGame->GetStoryLine());
    unlockAll(*m_pGame->GetChallengeCategories());
    for (const auto& [file, pCategory] : m_pGame->GetChallengeCategories()->GetCategories())
        unlockAll(*pCategory);
    Driver().Click(Child(Menu("MainMenuForm"), "Levels"));
    ASSERT_TRUE(Driver().WaitFor("Screen LevelSelectForm"));
    m_pGame->RunFrame();
    const GUI::CWindow& list = Child(Menu("LevelSelectForm"), "List");
    int iRows = 0;
    for (const GUI::CWindow* pRow = list.GetFirstChild(); pRow; pRow = pRow->GetNextSibling())
    {
        if (pRow->GetName() == Base::CCRCString("VScroll"))
            continue;
        ++iRows;
        EXPECT_TRUE(Inside(pRow->GetRect(), list.GetRect())) << Describe(pRow->GetRect()) << " in " << Describe(list.GetRect());
    }
    EXPECT_GE(iRows, 9) << "the story's header and levels, a category's header and levels";
}

// The barn and the alien ship of the story's last level (its barn offers
// every element), in English and in French: each element or creep hovered
// shows the information panel with its whole text, and the panel covers no
// other element or creep (nor the barn's chosen frames), nor the banner or
// the buttons. The hints below the buttons give way to it, and come back when
// the pointer leaves the elements.
TEST_F(CScreensTest, ThePreviewsPanelHidesNoOtherElementOrCreepInBothLanguages)
{
    const auto apart = [](const Maths::CRect& _a, const Maths::CRect& _b)
    {
        return _a.m_Max.x <= _b.m_Min.x || _b.m_Max.x <= _a.m_Min.x || _a.m_Max.y <= _b.m_Min.y ||
               _b.m_Max.y <= _a.m_Min.y;
    };
    // The points of each thing the hit test finds over the screen, by a key
    // of its own (-1: nothing there).
    const auto hitsOf = [](const std::function<intptr_t(const Maths::CFloat2&)>& _HitTest)
    {
        std::map<intptr_t, std::vector<Maths::CFloat2>> hits;
        for (float fY = 0.0f; fY < 768.0f; fY += 3.0f)
            for (float fX = 0.0f; fX < 1024.0f; fX += 3.0f)
                if (const intptr_t iKey = _HitTest(Maths::CFloat2(fX, fY)); iKey != -1)
                    hits[iKey].emplace_back(fX, fY);
        return hits;
    };
    const auto boxOf = [](const std::vector<Maths::CFloat2>& _Hits)
    {
        Maths::CRect box(_Hits.front(), _Hits.front());
        for (const Maths::CFloat2& vHit : _Hits)
            box = Maths::CRect(std::min(box.m_Min.x, vHit.x), std::min(box.m_Min.y, vHit.y),
                               std::max(box.m_Max.x, vHit.x), std::max(box.m_Max.y, vHit.y));
        return box;
    };
    for (const char* pLanguage : Languages)
    {
        SCOPED_TRACE(pLanguage);
        TestSupport::CScopedLanguage language(pLanguage);
        ASSERT_NO_FATAL_FAILURE(StartAnewAsAnn());
        m_pGame->SetCurrentLevel(m_pGame->GetStoryLine()->GetLevelInfo(4));
        ASSERT_TRUE(Driver().WaitFor("Screen PreviewForm", 6000));
        GUI::CForm* pPreview = CScreenDriver::Form("Hud", "PreviewForm");
        ASSERT_NE(pPreview, nullptr);
        const auto hint = [] { return CScreenDriver::Dialog("LevelHint0"); };
        ASSERT_TRUE(m_pGame->RunUntil([&] { return hint() && hint()->IsVisible(); })) << "the level's first hint";
        TD::CLevel* pLevel = m_pGame->GetLevel();
        GUI::CWindow& info = Child(pPreview, "Info");
        std::vector<Maths::CRect> keepClear = {Child(pPreview, "Banner").GetRect()};
        for (const char* pButton : {"Ship", "Barn", "Field", "Start"})
            if (Child(pPreview, pButton).IsVisible())
                keepClear.push_back(Child(pPreview, pButton).GetRect());

        // Hovers each thing in turn; _Clear: what else the panel leaves free.
        const auto hoverEach = [&](const std::map<intptr_t, std::vector<Maths::CFloat2>>& _Hits,
                                   const std::vector<Maths::CRect>& _Clear,
                                   const std::vector<const char*>& _Texts)
        {
            std::vector<Maths::CRect> boxes;
            for (const auto& [iKey, points] : _Hits)
                boxes.push_back(boxOf(points));
            size_t uThing = 0;
            for (const auto& [iKey, points] : _Hits)
            {
                SCOPED_TRACE("thing " + std::to_string(uThing));
                // The hit point nearest the middle of the thing's points: a
                // point on the edge of a creep's picture can leave it as the
                // picture's animation moves on.
                Maths::CFloat2 vMiddle(0.0f, 0.0f);
                for (const Maths::CFloat2& vHit : points)
                    vMiddle = Maths::CFloat2(vMiddle.x + vHit.x / float(points.size()), vMiddle.y + vHit.y / float(points.size()));
                const auto distance = [&vMiddle](const Maths::CFloat2& _vHit)
                { return (_vHit.x - vMiddle.x) * (_vHit.x - vMiddle.x) + (_vHit.y - vMiddle.y) * (_vHit.y - vMiddle.y); };
                const Maths::CFloat2 vPoint = *std::min_element(points.begin(), points.end(),
                                                                [&](const Maths::CFloat2& _a, const Maths::CFloat2& _b)
                                                                { return distance(_a) < distance(_b); });
                Driver().Move(vPoint.x, vPoint.y);
                ASSERT_TRUE(Driver().Flush());
                m_pGame->RunFrame();
                ASSERT_TRUE(info.IsVisible());
                const Maths::CRect panel = info.GetRect();
                EXPECT_TRUE(Inside(panel, Maths::CRect(0, 0, 1024, 768))) << Describe(panel);
                for (size_t j = 0; j < boxes.size(); ++j)
                    EXPECT_TRUE(apart(panel, boxes[j])) << j << " " << Describe(boxes[j]);
                for (const Maths::CRect& clear : _Clear)
                    EXPECT_TRUE(apart(panel, clear)) << Describe(clear);
                for (const char* pName : _Texts)
                {
                    const auto& text = static_cast<const GUI::CText&>(*info.GetChild(Base::CCRCString(pName)));
                    EXPECT_FALSE(text.GetText().empty()) << pName;
                    EXPECT_TRUE(text.ShowsWholeText()) << pName << ": " << text.GetText();
                    EXPECT_TRUE(Inside(text.GetRect(), panel)) << pName << " " << Describe(text.GetRect());
                }
                EXPECT_FALSE(hint()->IsVisible()) << "the hint under the panel";
                ++uThing;
            }
            Driver().Move(1000.0f, 20.0f);
            ASSERT_TRUE(Driver().Flush());
            m_pGame->RunFrame();
            EXPECT_FALSE(info.IsVisible());
            EXPECT_TRUE(hint()->IsVisible()) << "the hint back";
        };

        Driver().Click(Child(pPreview, "Barn"));
        ASSERT_TRUE(m_pGame->RunUntil([&] { return pLevel->GetBarn()->GetPosition() == Maths::CFloat2(0.0f, 0.0f); }));
        m_pGame->RunFrames(10);
        const TD::CBarn& barn = *pLevel->GetBarn();
        const auto elements =
            hitsOf([&barn](const Maths::CFloat2& _vPoint) { return intptr_t(barn.GetDeckElementIndexForPosition(_vPoint)); });
        ASSERT_EQ(elements.size(), size_t(barn.GetElementCount())) << "every element on screen";
        ASSERT_GE(elements.size(), 18u);
        std::vector<Maths::CRect> frames = keepClear;
        for (uint32_t i = 0; i < barn.GetElementCount(); ++i)
        {
            const GUI::CWindow* pMark = CScreenDriver::Child(pPreview, "Chosen" + std::to_string(i));
            ASSERT_NE(pMark, nullptr);
            frames.push_back(pMark->GetRect());
        }
        // The hovered element's own frame stays with the others: the panel
        // is never over an element's frame.
        ASSERT_NO_FATAL_FAILURE(hoverEach(elements, frames, {"Name", "Cost", "Description", "StatsLeft", "StatsRight"}));

        Driver().Click(Child(pPreview, "Ship"));
        ASSERT_TRUE(m_pGame->RunUntil([&] { return pLevel->GetShip()->GetPosition() == Maths::CFloat2(0.0f, 0.0f); }));
        m_pGame->RunFrames(10);
        const TD::CShip& ship = *pLevel->GetShip();
        const auto creeps = hitsOf(
            [&ship](const Maths::CFloat2& _vPoint)
            {
                const TD::CCreep* pCreep = ship.GetAlienForPosition(_vPoint);
                return pCreep ? intptr_t(reinterpret_cast<uintptr_t>(pCreep)) : intptr_t(-1);
            });
        ASSERT_GE(creeps.size(), 3u) << "the creeps to come";
        ASSERT_NO_FATAL_FAILURE(hoverEach(creeps, keepClear, {"Name", "Description", "StatsLeft", "StatsRight"}));
        Stop();
    }
}

// Every level of the story and of the first challenge category that shows
// the alien ship: pointing at any of its creeps, whatever its kind (the boss
// too), shows that kind's card with its name; and where the level has a
// barn, pointing at any element's picture, above its foot too, shows its
// card.
TEST_F(CScreensTest, PointingAtEveryKindInTheShipOrTheBarnShowsItsCard)
{
    Start("Screen VunInputBox");
    AnswerNameBox("Ann");
    ASSERT_TRUE(Driver().WaitFor("Screen MainMenuForm"));
    const std::vector<TD::CTDLevelInfo*> levels = StoryAndFirstChallengeLevels();
    size_t uShips = 0;
    size_t uBarns = 0;
    bool bBossSeen = false;
    // Slides to the view behind the preview's button and waits for it.
    const auto openView =
        [this](const GUI::CForm* _pPreview, const char* _pButton, const TD::CPreviewStage& _View)
    {
        Driver().Click(Child(_pPreview, _pButton));
        ASSERT_TRUE(m_pGame->RunUntil([&] { return _View.GetPosition() == Maths::CFloat2(0.0f, 0.0f); }));
        m_pGame->RunFrames(10);
    };
    // Points at a place for a frame: the card shows or not, the caller checks.
    const auto pointAt = [this](const Maths::CFloat2& _vPoint)
    {
        Driver().Move(_vPoint.x, _vPoint.y);
        ASSERT_TRUE(Driver().Flush());
        m_pGame->RunFrame();
    };
    const Maths::CFloat2 vAway(1000.0f, 20.0f);
    for (TD::CTDLevelInfo* pInfo : levels)
    {
        SCOPED_TRACE(pInfo->GetStepFileName().GetFullFileName().c_str());
        TD::CLevel* pLevel = OpenLevelAtItsHints(pInfo);
        ASSERT_NE(pLevel, nullptr);
        const GUI::CForm* pPreview = CScreenDriver::Form("Hud", "PreviewForm");
        if (!pLevel->IsStarted() && pLevel->GetShip() && pPreview && Child(pPreview, "Ship").IsVisible())
        {
            ++uShips;
            ASSERT_NO_FATAL_FAILURE(openView(pPreview, "Ship", *pLevel->GetShip()));
            const TD::CShip& ship = *pLevel->GetShip();
            GUI::CWindow& info = Child(pPreview, "Info");
            const auto& name = static_cast<const GUI::CText&>(*info.GetChild(Base::CCRCString("Name")));
            for (const TD::CCreep* pCreep : ship.GetPreviewCreeps())
            {
                const std::string strName = pCreep->GetName().c_str();
                bBossSeen |= dynamic_cast<const TD::CBoss*>(pCreep) != nullptr;
                // The middle of its picture, where a person points.
                ASSERT_NE(pCreep->GetSkin(), nullptr) << strName;
                const Maths::CRect picture = pCreep->GetSkin()->GetBoundingRect();
                const Maths::CFloat2 vPoint = pCreep->GetPosition() + (picture.m_Min + picture.m_Max) * 0.5f;
                EXPECT_EQ(ship.GetAlienForPosition(vPoint), pCreep)
                    << strName << " at " << vPoint.x << " " << vPoint.y;
                ASSERT_NO_FATAL_FAILURE(pointAt(vPoint));
                EXPECT_TRUE(info.IsVisible()) << strName;
                EXPECT_EQ(std::string(name.GetText().c_str()), strName);
                ASSERT_NO_FATAL_FAILURE(pointAt(vAway));
            }
        }
        if (!pLevel->IsStarted() && pLevel->GetBarn() && pPreview && Child(pPreview, "Barn").IsVisible())
        {
            ++uBarns;
            ASSERT_NO_FATAL_FAILURE(openView(pPreview, "Barn", *pLevel->GetBarn()));
            const TD::CBarn& barn = *pLevel->GetBarn();
            GUI::CWindow& info = Child(pPreview, "Info");
            const auto& name = static_cast<const GUI::CText&>(*info.GetChild(Base::CCRCString("Name")));
            for (uint32_t i = 0; i < barn.GetElementCount(); ++i)
            {
                const TD::CTDActorFromDeck* pElement = barn.GetDeckElementForIndex(i);
                ASSERT_NE(pElement->GetSkin(), nullptr) << i;
                const Maths::CRect picture = pElement->GetSkin()->GetBoundingRect();
                // Halfway across, a quarter down from its top: above the
                // foot that its collision shape covers.
                const Maths::CFloat2 vPoint =
                    pElement->GetPosition() +
                    Maths::CFloat2((picture.m_Min.x + picture.m_Max.x) * 0.5f,
                                   picture.m_Min.y + (picture.m_Max.y - picture.m_Min.y) * 0.25f);
                EXPECT_EQ(barn.GetDeckElementIndexForPosition(vPoint), int(i))
                    << "at " << vPoint.x << " " << vPoint.y;
                ASSERT_NO_FATAL_FAILURE(pointAt(vPoint));
                EXPECT_TRUE(info.IsVisible()) << i;
                EXPECT_FALSE(name.GetText().empty()) << i;
                ASSERT_NO_FATAL_FAILURE(pointAt(vAway));
            }
        }
        m_pGame->EndCurrentLevel();
        ASSERT_TRUE(m_pGame->RunUntil([&] { return m_pGame->GetLevel() == nullptr; }, 600));
    }
    EXPECT_GE(uShips, 4u);
    EXPECT_GE(uBarns, 3u);
    EXPECT_TRUE(bBossSeen);
    Stop();
}

// Every barn of the story and of the first challenge category: each element
// chosen shows its gold frame round its drawn picture, standing on the
// element's foot (not reaching down over the shelf below), and loses it when
// put back.
TEST_F(CScreensTest, EveryChosenElementsFrameHoldsItsPictureAndStandsOnItsFoot)
{
    // A window paced by its display draws no frame while the level loads:
    // the barn's elements and its frames are made before they were drawn.
    struct SFramesPaced
    {
        SFramesPaced() { AppTest::CTestRenderer::s_bFrameDue = false; }
        ~SFramesPaced() { AppTest::CTestRenderer::s_bFrameDue = true; }
    } paced;
    Start("Screen VunInputBox");
    AnswerNameBox("Ann");
    ASSERT_TRUE(Driver().WaitFor("Screen MainMenuForm"));
    size_t uBarns = 0;
    for (TD::CTDLevelInfo* pInfo : StoryAndFirstChallengeLevels())
    {
        SCOPED_TRACE(pInfo->GetStepFileName().GetFullFileName().c_str());
        TD::CLevel* pLevel = OpenLevelAtItsHints(pInfo);
        ASSERT_NE(pLevel, nullptr);
        const GUI::CForm* pPreview = CScreenDriver::Form("Hud", "PreviewForm");
        if (!pLevel->IsStarted() && pLevel->GetBarn() && pPreview && Child(pPreview, "Barn").IsVisible())
        {
            ++uBarns;
            Driver().Click(Child(pPreview, "Barn"));
            ASSERT_TRUE(
                m_pGame->RunUntil([&] { return pLevel->GetBarn()->GetPosition() == Maths::CFloat2(0.0f, 0.0f); }));
            m_pGame->RunFrames(10);
            const TD::CBarn& barn = *pLevel->GetBarn();
            for (uint32_t i = 0; i < barn.GetElementCount(); ++i)
            {
                const TD::CTDActorFromDeck* pElement = barn.GetDeckElementForIndex(i);
                const std::string strName = pElement->GetName().c_str();
                SCOPED_TRACE(strName);
                const GUI::CWindow& mark = Child(pPreview, ("Chosen" + std::to_string(i)).c_str());
                ASSERT_FALSE(mark.IsVisible());
                const Maths::CRect local = pElement->GetSkin()->GetBoundingRect();
                const Maths::CRect picture(pElement->GetPosition() + local.m_Min, pElement->GetPosition() + local.m_Max);
                const Maths::CFloat2 vMiddle = (picture.m_Min + picture.m_Max) * 0.5f;
                Driver().Click(vMiddle.x, vMiddle.y);
                ASSERT_TRUE(Driver().Flush());
                m_pGame->RunFrame();
                ASSERT_TRUE(mark.IsVisible());
                const Maths::CRect frame = mark.GetRect();
                EXPECT_TRUE(Inside(picture, frame)) << Describe(picture) << " in " << Describe(frame);
                // Its margin (12) and a little under the picture's bottom,
                // never down over the next shelf (120 below).
                EXPECT_LE(frame.m_Max.y, picture.m_Max.y + 16.0f) << Describe(picture) << " in " << Describe(frame);
                Driver().Click(vMiddle.x, vMiddle.y);
                ASSERT_TRUE(Driver().Flush());
                m_pGame->RunFrame();
                EXPECT_FALSE(mark.IsVisible());
            }
        }
        m_pGame->EndCurrentLevel();
        ASSERT_TRUE(m_pGame->RunUntil([&] { return m_pGame->GetLevel() == nullptr; }, 600));
    }
    EXPECT_GE(uBarns, 3u);
    Stop();
}

// The pause comes from Escape and from a loss of the window's focus, which
// the log names; an Escape that closes a box over the level pauses nothing,
// nor does a focus lost and back among the same frame's events.
TEST_F(CScreensTest, OnlyEscapeOrALostFocusPausesTheLevel)
{
    ASSERT_NO_FATAL_FAILURE(PlayTheFirstLevelAsAnn());
    m_pGame->RunFrames(5);

    GUI::ShowMessageBox("VunMessageBox", "Title", "Text", "Ok", "", "", "", nullptr);
    m_pGame->RunFrame();
    Driver().Key(Engine::KeyScanCode::Escape);
    ASSERT_TRUE(Driver().Flush());
    m_pGame->RunFrames(3);
    EXPECT_EQ(CScreenDriver::Dialog("MessageBox"), nullptr) << "Escape closed the box";
    EXPECT_FALSE(m_pGame->IsPaused()) << "and paused nothing";

    Driver().Key(Engine::KeyScanCode::Escape);
    ASSERT_TRUE(Driver().WaitFor("Screen PauseForm"));
    EXPECT_TRUE(m_pGame->IsPaused());
    Driver().Key(Engine::KeyScanCode::Escape);
    ASSERT_TRUE(Driver().Flush());
    m_pGame->RunFrames(3);
    ASSERT_FALSE(m_pGame->IsPaused());

    // A loss and its return among one frame's events (a window manager taking
    // the keyboard a moment) is no loss: nothing pauses.
    m_pGame->OnFocusLost();
    m_pGame->OnFocusGained();
    m_pGame->RunFrames(3);
    EXPECT_FALSE(m_pGame->IsPaused());
    EXPECT_EQ(Driver().Count("Screen PauseForm"), 1) << "only Escape's";

    // A focus that stays away pauses, and the log says why.
    m_pGame->OnFocusLost();
    m_pGame->RunFrame();
    EXPECT_TRUE(m_pGame->IsPaused());
    m_pGame->OnFocusGained();
    ASSERT_TRUE(Driver().WaitFor("Screen PauseForm"));
    EXPECT_EQ(Driver().Count("The window lost the focus: the level pauses"), 1);
}

// The first level, without previews: its hints' time runs only while the
// level does. Paused 12 s into the play, the two hints on the field stay
// however long the pause lasts, and go once the rest of their 30 s has been
// played.
TEST_F(CScreensTest, AHintsTimeRunsOnlyWhileTheLevelRuns)
{
    ASSERT_NO_FATAL_FAILURE(PlayTheFirstLevelAsAnn());
    const auto hint = [](size_t _uIndex) { return CScreenDriver::Dialog("LevelHint" + std::to_string(_uIndex)); };
    ASSERT_TRUE(m_pGame->RunUntil([&] { return hint(0) && hint(0)->IsVisible(); }, 600));
    m_pGame->RunFrames(12 * 60);
    Driver().Key(Engine::KeyScanCode::Escape);
    ASSERT_TRUE(Driver().WaitFor("Screen PauseForm"));
    m_pGame->RunFrames(60 * 60);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_TRUE(hint(i)->IsVisible()) << "hint " << i << " after a minute's pause";
    Driver().Key(Engine::KeyScanCode::Escape);
    ASSERT_TRUE(Driver().Flush());
    ASSERT_TRUE(m_pGame->RunUntil([this] { return !m_pGame->IsPaused(); }, 10));
    m_pGame->RunFrames(15 * 60);
    EXPECT_TRUE(hint(0)->IsVisible()) << "27 s played";
    ASSERT_TRUE(m_pGame->RunUntil([&] { return !hint(0)->IsVisible(); }, 5 * 60)) << "30 s played";
    ASSERT_NE(hint(2), nullptr);
    EXPECT_TRUE(m_pGame->RunUntil([&] { return hint(2)->IsVisible(); }, 10)) << "the next takes its place";
}

// A pause asked while the view slides from the alien ship or the barn to the
// field (Escape just after Start) waits for the field: it takes effect once
// the play has begun, the field in place and the deck bar up, never with the
// view frozen half-way.
TEST_F(CScreensTest, APauseDuringTheSlideToTheFieldComesOnTheField)
{
    Start("Screen VunInputBox");
    AnswerNameBox("Ann");
    ASSERT_TRUE(Driver().WaitFor("Screen MainMenuForm"));
    const std::vector<TD::CTDLevelInfo*> levels = StoryAndFirstChallengeLevels();
    // The story's second level (the ship alone) and the first challenge (the
    // ship and the barn, its Start after a choice).
    for (TD::CTDLevelInfo* pInfo : {levels.at(1), levels.at(m_pGame->GetStoryLine()->GetCount())})
    {
        SCOPED_TRACE(pInfo->GetStepFileName().GetFullFileName().c_str());
        pInfo->SetBarnChoice(0x3Fu);
        TD::CLevel* pLevel = OpenLevelAtItsHints(pInfo);
        ASSERT_NE(pLevel, nullptr);
        ASSERT_FALSE(pLevel->IsStarted());
        ASSERT_TRUE(PressStart(pLevel));
        ASSERT_TRUE(m_pGame->RunUntil([&] { return pLevel->IsChangingView(); }, 10));
        m_pGame->RunFrames(12);
        Driver().Key(Engine::KeyScanCode::Escape);
        ASSERT_TRUE(Driver().Flush());
        m_pGame->RunFrames(2);
        EXPECT_FALSE(m_pGame->IsPaused()) << "not while the view slides";
        ASSERT_TRUE(m_pGame->RunUntil([&] { return m_pGame->IsPaused(); }, 120));
        EXPECT_TRUE(pLevel->IsStarted());
        EXPECT_EQ(pLevel->GetMap()->GetPosition(), Maths::CFloat2(0.0f, 0.0f)) << "the field in place";
        const GUI::CForm* pHud = CScreenDriver::Form("Hud", "HudForm");
        ASSERT_NE(pHud, nullptr);
        EXPECT_TRUE(pHud->IsVisible()) << "the deck bar up";
        // The pause form lies in the system module while it shows.
        ASSERT_NE(CScreenDriver::Dialog("PauseForm"), nullptr);
        EXPECT_TRUE(CScreenDriver::Dialog("PauseForm")->IsVisible());
        Driver().Click(Child(CScreenDriver::Dialog("PauseForm"), "Menu"));
        ASSERT_TRUE(Driver().WaitFor("Screen MainMenuForm"));
        ASSERT_TRUE(m_pGame->RunUntil([&] { return m_pGame->GetLevel() == nullptr; }, 600));
    }
}

// Paused on every level's field, in English and in French: the pause's
// banner leaves the field in sight (no tile of the pasture under it, no
// more than the edge of a road's tile at the field's top), and the panel of
// every deck and tool slot, pointed at, covers none of its buttons.
TEST_F(CScreensTest, ThePauseLeavesTheFieldInSightAndNoSlotsPanelCoversItsButtons)
{
    const auto overlap = [](const Maths::CRect& _a, const Maths::CRect& _b)
    { return _a.m_Max.x > _b.m_Min.x && _b.m_Max.x > _a.m_Min.x && _a.m_Max.y > _b.m_Min.y && _b.m_Max.y > _a.m_Min.y; };
    // The share of the tile under the rectangle.
    const auto covered = [](const Maths::CRect& _Tile, const Maths::CRect& _By)
    {
        const float fWidth = std::min(_Tile.m_Max.x, _By.m_Max.x) - std::max(_Tile.m_Min.x, _By.m_Min.x);
        const float fHeight = std::min(_Tile.m_Max.y, _By.m_Max.y) - std::max(_Tile.m_Min.y, _By.m_Min.y);
        if (fWidth <= 0.0f || fHeight <= 0.0f)
            return 0.0f;
        return fWidth * fHeight / ((_Tile.m_Max.x - _Tile.m_Min.x) * (_Tile.m_Max.y - _Tile.m_Min.y));
    };
    for (const char* pLanguage : Languages)
    {
        SCOPED_TRACE(pLanguage);
        TestSupport::CScopedLanguage language(pLanguage);
        ASSERT_NO_FATAL_FAILURE(StartAnewAsAnn());
        for (TD::CTDLevelInfo* pInfo : StoryAndFirstChallengeLevels())
        {
            SCOPED_TRACE(pInfo->GetStepFileName().GetFullFileName().c_str());
            pInfo->SetBarnChoice(0x3Fu);
            TD::CLevel* pLevel = OpenLevelAtItsHints(pInfo);
            ASSERT_NE(pLevel, nullptr);
            ASSERT_TRUE(PressStart(pLevel));
            ASSERT_TRUE(m_pGame->RunUntil([&] { return pLevel->IsStarted(); }, 3000));
            m_pGame->RunFrames(2);
            Driver().Key(Engine::KeyScanCode::Escape);
            ASSERT_TRUE(Driver().WaitFor("Screen PauseForm"));
            const GUI::CForm* pPause = CScreenDriver::Dialog("PauseForm");
            ASSERT_NE(pPause, nullptr);
            const Maths::CRect banner = Child(pPause, "Back").GetRect();
            const TD::CMap& map = *pLevel->GetMap();
            for (uint8_t uRow = 0; uRow < map.GetHeight(); ++uRow)
                for (uint8_t uColumn = 0; uColumn < map.GetWidth(); ++uColumn)
                {
                    const TD::CTile& tile = *map.GetTile(uRow, uColumn);
                    const Maths::CRect rect = map.GetTileRect(uRow, uColumn);
                    if (tile.HasFlag(TD::GetTileFlagPasture()))
                    {
                        EXPECT_FALSE(overlap(banner, rect)) << "the pasture (" << int(uColumn) << ", " << int(uRow) << ")";
                    }
                    if (tile.HasFlag(TD::GetTileFlagPath()))
                    {
                        EXPECT_LE(covered(rect, banner), 0.5f)
                            << "the road (" << int(uColumn) << ", " << int(uRow) << ") " << Describe(rect);
                    }
                }
            const GUI::CForm* pHud = CScreenDriver::Form("Hud", "HudForm");
            ASSERT_NE(pHud, nullptr);
            std::vector<std::string> slots;
            for (uint32_t i = 0; i < m_pGame->GetPlayer()->GetDeck()->GetSlotCount(); ++i)
                slots.push_back("Deck" + std::to_string(i));
            for (const char* pTool : {"Zapper", "CowBell", "Scrapper"})
                slots.push_back(pTool);
            for (const std::string& strSlot : slots)
            {
                SCOPED_TRACE(strSlot);
                const Maths::CRect slot = Child(pHud, strSlot.c_str()).GetRect();
                Driver().Move((slot.m_Min.x + slot.m_Max.x) * 0.5f, (slot.m_Min.y + slot.m_Max.y) * 0.5f);
                ASSERT_TRUE(Driver().Flush());
                m_pGame->RunFrame();
                const GUI::CForm* pPanel = CScreenDriver::Dialog("SlotInfoForm");
                ASSERT_TRUE(pPanel && pPanel->IsVisible());
                for (const char* pButton : {"Resume", "Restart", "Menu"})
                    EXPECT_FALSE(overlap(pPanel->GetRect(), Child(pPause, pButton).GetRect()))
                        << pButton << " under " << Describe(pPanel->GetRect());
            }
            Driver().Click(Child(pPause, "Menu"));
            ASSERT_TRUE(Driver().WaitFor("Screen MainMenuForm"));
            ASSERT_TRUE(m_pGame->RunUntil([&] { return m_pGame->GetLevel() == nullptr; }, 600));
        }
        Stop();
    }
}

// Escape pressed as the level ends (meant for a pause), and a Return and a
// click on Menu with it, leave the results up: in their first moment they
// take no key or click, their buttons greyed. Then they do, and their
// Return button wears its mark.
TEST_F(CScreensTest, EscapeHeldAsTheLevelEndsLeavesTheResultsUp)
{
    ASSERT_NO_FATAL_FAILURE(PlayTheFirstLevelAsAnn());
    m_pGame->RunFrames(60);
    m_pGame->GetLevel()->Lose();
    ASSERT_TRUE(Driver().WaitFor("Screen ResultsForm"));
    const GUI::CForm* pResults = Menu("ResultsForm");
    const int iLoadings = Driver().Count("Screen LoadingForm");
    const int iMenus = Driver().Count("Screen MainMenuForm");
    Driver().Key(Engine::KeyScanCode::Escape);
    Driver().Key(Engine::KeyScanCode::Return);
    Driver().Click(Child(pResults, "Menu"));
    ASSERT_TRUE(Driver().Flush());
    m_pGame->RunFrames(5);
    EXPECT_TRUE(pResults->IsVisible()) << "nothing answered the results";
    EXPECT_EQ(Driver().Count("Screen LoadingForm"), iLoadings) << "no retry";
    EXPECT_EQ(Driver().Count("Screen MainMenuForm"), iMenus) << "no menu";
    EXPECT_EQ(Driver().Count("Results take input"), 0);
    for (const char* pButton : {"Retry", "Menu"})
        EXPECT_TRUE(Child(pResults, pButton).HasState(GUI::WindowState::Disabled)) << pButton << " greyed";
    ASSERT_TRUE(m_pGame->RunUntil([&] { return Driver().Count("Results take input") == 1; }, 60));
    for (const char* pButton : {"Retry", "Menu"})
        EXPECT_FALSE(Child(pResults, pButton).HasState(GUI::WindowState::Disabled)) << pButton;
    EXPECT_TRUE(Child(pResults, "Retry").HasState(GUI::WindowState::Selected)) << "Return's mark";
    EXPECT_FALSE(Child(pResults, "Menu").HasState(GUI::WindowState::Selected));
    Driver().Key(Engine::KeyScanCode::Escape);
    ASSERT_TRUE(Driver().WaitFor("Screen MainMenuForm"));
}

// The frost field's play, its creeps gone and its waves out, with a ninja
// log zapped a moment on its road: the log alone holds the level (it never
// brings its ninja back), and the player is told what and where: a hint
// with the log's picture, and an arrow over the log for as long as it lies
// there. Before the waves are out, nothing is told.
TEST_F(CScreensTest, ALogThatAloneHoldsTheLevelIsToldWithAHintAndAnArrowOverIt)
{
    Start("Screen VunInputBox");
    AnswerNameBox("Ann");
    ASSERT_TRUE(Driver().WaitFor("Screen MainMenuForm"));
    TD::CLevel* pLevel = OpenLevelAtItsHints(StoryAndFirstChallengeLevels().at(2));
    ASSERT_NE(pLevel, nullptr);
    ASSERT_TRUE(PressStart(pLevel));
    ASSERT_TRUE(m_pGame->RunUntil([&] { return pLevel->IsStarted(); }, 3000));
    // The level's own hints read and gone, as they are by the end of a play.
    m_pGame->RunFrames(2);
    ASSERT_NO_FATAL_FAILURE(PutAwayEveryHint());
    Engine::CResourceHandle logTemplate = Engine::CResourceManager::GetInstance()->LoadResource(
        Base::CFileName("Data/Actors/Field/NinjaLog.tvkobstacletemplate"));
    ASSERT_TRUE(m_pGame->RunUntil([&] { return logTemplate.IsValid() && logTemplate.Get()->IsLoaded(); }, 600));
    TD::CMap& map = *pLevel->GetMap();
    const auto road = TestSupport::InnerRoadTile(map);
    ASSERT_TRUE(road);
    auto* pLog = Base::DynamicCast<TD::CNinjaLog>(
        TD::CreateActorOnTile(map, m_pGame->GetActorManager(), logTemplate, road->first, road->second), true);
    ASSERT_NE(pLog, nullptr);
    Base::CWeakPtr<TD::CNinjaLog> pWeakLog(pLog);
    pLog->OnZapped();
    m_pGame->RunFrames(30);
    ASSERT_TRUE(pLog->IsDisturbed());
    const auto arrow = []() -> const GUI::CForm* { return CScreenDriver::Form("LevelMarks", "HoldingMark0"); };
    EXPECT_TRUE(!arrow() || !arrow()->IsVisible()) << "the waves are not out";

    // Every creep gone, every wave out.
    ASSERT_TRUE(m_pGame->RunUntil([&] { return pLevel->GetCurrentAssault() != nullptr; }, 10));
    TD::CCreepAssault* pAssault = pLevel->GetCurrentAssault();
    while (!pAssault->IsLastWave())
        pAssault->NextWave();
    pAssault->DropCurrentWave();
    ASSERT_TRUE(m_pGame->RunUntil(
        [&]
        {
            const std::list<TD::CCreep*> creeps = pAssault->GetLivingCreeps();
            for (TD::CCreep* pCreep : creeps)
                pCreep->TakeDamage(1.0e9f);
            return pLevel->GetHoldingObjectCount() == 1;
        },
        600));
    EXPECT_EQ(std::string(pLevel->GetHoldingObjectKind(0).c_str()), "NinjaLog");
    m_pGame->RunFrames(2);
    const std::string strTold = m_pGame->GetLocalizer()->LocalizeText("HINT_HOLD_LOG").c_str();
    const GUI::CForm* pHint = nullptr;
    for (size_t i = 0; i < 32 && !pHint; ++i)
    {
        const GUI::CForm* pForm = CScreenDriver::Dialog("LevelHint" + std::to_string(i));
        if (pForm && pForm->IsVisible() &&
            static_cast<const GUI::CText&>(Child(pForm, "Text")).GetText().c_str() == strTold)
            pHint = pForm;
    }
    ASSERT_NE(pHint, nullptr) << "the hint: " << strTold;
    EXPECT_TRUE(static_cast<const GUI::CImage&>(Child(pHint, "Image")).GetImage().IsValid()) << "with its picture";
    ASSERT_TRUE(arrow() && arrow()->IsVisible());
    // The arrow stands over the log's picture, its tip on its top.
    const Maths::CRect picture = pLog->GetSkin()->GetPoseRect().Translate(map.GetPosition() + pLog->GetPosition());
    const Maths::CRect mark = arrow()->GetRect();
    EXPECT_NEAR((mark.m_Min.x + mark.m_Max.x) * 0.5f, (picture.m_Min.x + picture.m_Max.x) * 0.5f, 2.0f);
    EXPECT_LE(mark.m_Max.y, picture.m_Min.y);
    EXPECT_GE(mark.m_Max.y, picture.m_Min.y - 8.0f) << Describe(mark) << " over " << Describe(picture);

    // A disturbed log stays: the level waits, told, as long as it lies there.
    m_pGame->RunFrames(45 * 60);
    EXPECT_TRUE(pWeakLog.Get());
    EXPECT_FALSE(pLevel->IsEnded());
    EXPECT_TRUE(arrow()->IsVisible());
    pLog->SetLevel(pLog->GetMaxLevel());
    ASSERT_TRUE(m_pGame->RunUntil([&] { return !pWeakLog.Get(); }, 600));
    m_pGame->RunFrames(2);
    EXPECT_FALSE(arrow()->IsVisible()) << "gone with the log";
}
