// The level library (Data/Scripts/Level/LevelCommon.zkass and Hud.zkass) as
// the levels run it: headless at check level 2, with the real script
// compiler, on a copy of the built content set holding three levels on the
// farm's map (tile (0, 2) made buildable) with the game's own kinds, whose
// program is the library with a main of the test's:
//
// - Quick: no wave, won at once;
// - Hold: a wave far off, the cannon (10 cogs) and the tesla (28) for 20
//   cogs, the cow bell the only tool;
// - Preview: Hold's elements and wave with the alien ship and the barn (the
//   deck holds one of the two);
// - Zap: Hold with the game's zapper unlocked.
//
// The player answers the name box, then the test starts the levels as the
// main menu does; every press goes through the input pump.

#include "tests/sim/FarmBuilder.h"

#include "tools/core/ContentSteps.h"

#include "towerdefense/actors/Deck.h"
#include "towerdefense/actors/DeckSlot.h"
#include "towerdefense/actors/Gear.h"
#include "towerdefense/actors/TDActorFromDeck.h"
#include "towerdefense/actors/TDActorScriptedState.h"
#include "towerdefense/field/Map.h"
#include "towerdefense/field/TileFlag.h"
#include "towerdefense/formats/PvkSaveLoader.h"
#include "towerdefense/formats/TDSaveData.h"
#include "towerdefense/kinds/farm/Barney.h"
#include "towerdefense/kinds/player/BuildTower.h"
#include "towerdefense/kinds/player/Pointer.h"
#include "towerdefense/kinds/player/VUNPlayer.h"
#include "towerdefense/kinds/player/Zapper.h"
#include "towerdefense/level/Barn.h"
#include "towerdefense/level/Level.h"
#include "towerdefense/level/LevelProgression.h"
#include "towerdefense/level/SaveManager.h"
#include "towerdefense/level/Ship.h"
#include "towerdefense/level/TD.h"
#include "towerdefense/level/TDLevelInfo.h"

#include "ui/ButtonBase.h"
#include "ui/Form.h"
#include "ui/Gauge.h"
#include "ui/GuiManager.h"
#include "ui/GuiModule.h"
#include "ui/Image.h"
#include "ui/PopupForm.h"
#include "ui/Text.h"

#include "engine/platform/KeyScanCode.h"
#include "engine/resources/Localizer.h"
#include "engine/resources/ResourceHeader.h"
#include "engine/resources/ResourceManager.h"

#include "foundation/Buffer.h"
#include "foundation/CRCString.h"
#include "foundation/Event.h"
#include "foundation/NativePath.h"

#include "tests/support/ActorBuilders.h"
#include "tests/support/CheckFailure.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScreenDriver.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{
using TestSupport::CScreenDriver;
namespace fs = std::filesystem;

constexpr int FramesPerSecond = 64;
// The story line's steps.
constexpr uint32_t Quick = 0;
constexpr uint32_t Hold = 1;
constexpr uint32_t Preview = 2;
constexpr uint32_t Zap = 3;

// A level on the farm's map; the rest of its keys come from the caller.
std::string LevelText(const std::string& _strMore)
{
    return "ROOT\n{\n"
           "\tCowTemplate Data/Actors/Field/Cow.tvkcowtemplate\n"
           "\tBarneyTemplate Data/Actors/Field/Barney.tvkbarneytemplate\n"
           "\tMap Data/Sim/Farm.tvkmap\n"
           "\tStartingCogsCount 20\n"
           "\tMusic Data/Music/Level1.ogg\n"
           "\tScriptProjectFileName Data/Sim/Library.pvkproj\n" +
           _strMore + "}\n";
}

// The cannon and the tesla, the cow bell, one grunt after 1000 s.
const char* const HoldKeys =
    "\tAvailableElements\n\t{\n"
    "\t\tData/Actors/Towers/CannonTower.tvktowertemplate "
    "Data/Actors/Towers/CannonTower.tvktowertemplate\n"
    "\t\tData/Actors/Towers/Tesla.tvktowertemplate Data/Actors/Towers/Tesla.tvktowertemplate\n"
    "\t}\n"
    "\tAlienTemplates\n\t{\n\t\t0 Data/Actors/Creeps/Grunt.tvkalientemplate\n\t}\n"
    "\tWaves\n\t{\n\t\tWave\n\t\t{\n\t\t\tEntry\n\t\t\t{\n"
    "\t\t\t\tTime 1000\n\t\t\t\tEntranceID -1\n\t\t\t\tTemplateID 0\n"
    "\t\t\t}\n\t\t}\n\t}\n"
    "\tSkills\n\t{\n\t\tBuildTower true\n\t\tUseCowBell true\n"
    "\t\tUseScrapper false\n\t\tUseZapper false\n\t}\n";

// Hold's, the zapper unlocked.
std::string ZapKeys()
{
    std::string strKeys =
        std::string("\tZapperTemplate Data/Tools/Zapper/Zapper.tvkzappertemplate\n") + HoldKeys;
    const std::string strLocked = "UseZapper false";
    strKeys.replace(strKeys.find(strLocked), strLocked.size(), "UseZapper true");
    return strKeys;
}

std::string InfoText(const std::string& _strLevel)
{
    return "ROOT\n{\n\tStepFileName Data/Sim/" + _strLevel + ".tvklevel\n\tCowCount 1\n}\n";
}

// The test's part of the level program: a line per run of main, and a hint
// (a pop-up of a minute, without picture) as the levels show theirs.
const char* const LevelProgram = "void main()\n{\n    Trace(\"LibraryTest main\");\n    LevelBegin();\n"
                                 "    ShowHintWithPicture(\"PREVIEW_WATCH\", \"\", 60);\n"
                                 "    LevelStart();\n}\n";

// The copy of the built content set with the three levels and its master
// file made again; the folder.
std::string MakeContent()
{
    const std::string strRoot = TestSupport::MakeTempDir("LevelLibraryContent");
    fs::copy(std::string(QM_CONTENT_DIR) + "/Data", strRoot + "/Data", fs::copy_options::recursive);
    fs::create_directories(strRoot + "/Data/Sim");
    std::ofstream(strRoot + "/Data/Sim/Library.zkass") << LevelProgram;

    TestSupport::CHeadlessGame* pGame = TestSupport::CHeadlessGame::Create();
    pGame->SetDataRoot(strRoot);
    pGame->m_bWithGuiManager = true;
    bool bWritten = pGame->InitDefault();
    pGame->RunStartUp();
    Engine::CResourceManager& manager = *pGame->GetResourceManager();
    {
        Sim::CFarm farm(manager, Sim::SFarmOptions{});
        farm.GetMapData()->GetTile(0, 2)->AddFlag(TD::GetTileFlagBuildable());
        std::string strError;
        bWritten = bWritten && farm.WriteFiles(strError);
        EXPECT_EQ(strError, "");
    }
    const auto stamp = [&](const std::string& _strFile, const std::string& _strText)
    { bWritten = Tools::StampText(manager, "Data/Sim/" + _strFile, _strText) && bWritten; };
    stamp("Library.pvkproj", "ROOT\n{\n\tName LibraryTest\n\tFiles\n\t{\n"
                             "\t\tFile Data/Scripts/Level/LevelCommon.zkass\n"
                             "\t\tFile Data/Scripts/Level/Hud.zkass\n"
                             "\t\tFile Data/Sim/Library.zkass\n\t}\n}\n");
    stamp("Quick.tvklevel", LevelText("\tDeckSize 2\n"));
    stamp("Hold.tvklevel", LevelText(std::string("\tDeckSize 2\n") + HoldKeys));
    stamp("Preview.tvklevel", LevelText(std::string("\tShip Data/Levels/Common/Ship.tvkship\n"
                                                    "\tBarn Data/Levels/Common/Barn.tvkbarn\n"
                                                    "\tDeckSize 1\n") +
                                        HoldKeys));
    stamp("Zap.tvklevel", LevelText("\tDeckSize 2\n" + ZapKeys()));
    for (const char* pLevel : {"Quick", "Hold", "Preview", "Zap"})
        stamp(std::string(pLevel) + ".tvklevelinfo", InfoText(pLevel));
    bWritten =
        Tools::StampText(manager, "Data/Levels/StoryLine.tvkprogression",
                         "ROOT\n{\n\tSteps\n\t{\n\t\tStep Data/Sim/Quick.tvklevelinfo\n"
                         "\t\tStep Data/Sim/Hold.tvklevelinfo\n\t\tStep Data/Sim/Preview.tvklevelinfo\n"
                         "\t\tStep Data/Sim/Zap.tvklevelinfo\n\t}\n}\n") &&
        bWritten;
    bWritten = bWritten && Tools::WriteMasterFile(Tools::SContentBuild{strRoot, &manager});
    TestSupport::DestroyHeadlessGame();
    EXPECT_TRUE(bWritten);
    return strRoot;
}

// The profile's save, read as the game reads it.
bool ReadSave(const fs::path& _Folder, TD::CTDSaveData& _Data)
{
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(_Folder, error))
    {
        if (entry.path().extension() != ".pvkvunsave")
            continue;
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string strBytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (strBytes.size() < Engine::CResourceHeader::BinarySize)
            return false;
        Base::CBuffer data;
        data.Append(strBytes.data() + Engine::CResourceHeader::BinarySize,
                    uint32_t(strBytes.size() - Engine::CResourceHeader::BinarySize));
        TD::CPvkSaveLoader::ReadData(_Data, data);
        return true;
    }
    return false;
}

class CLevelLibraryTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_strContent = MakeContent(); }
    static void TearDownTestSuite()
    {
        std::error_code ignored;
        fs::remove_all(s_strContent, ignored);
    }

    void SetUp() override
    {
        m_strUserFolder = TestSupport::MakeTempDir("LevelLibraryUser");
        m_UserFolderSetting.emplace("QUILLMOOR_USER_DIR", m_strUserFolder.c_str());
        StartGame();
    }
    // The game, started on a fresh user folder: the player answers the name
    // box.
    void StartGame()
    {
        m_pGame = TestSupport::CHeadlessGame::Create();
        m_pGame->SetDataRoot(s_strContent);
        m_pGame->SetResourceCheck(Engine::ResourceCheck::UseMasterFile);
        ASSERT_TRUE(m_pGame->InitFull());
        m_pDriver = std::make_unique<CScreenDriver>(*m_pGame);
        m_pGame->RunStartUp();
        ASSERT_TRUE(m_pDriver->WaitFor("Screen VunInputBox"));
        m_pDriver->Type("Ann");
        m_pDriver->Click(*CScreenDriver::Child(CScreenDriver::Dialog("InputBox"), "Ok"));
        ASSERT_TRUE(m_pDriver->WaitFor("Screen MainMenuForm"));
    }
    void StopGame()
    {
        m_pDriver.reset();
        if (m_pGame)
            TestSupport::DestroyHeadlessGame();
        m_pGame = nullptr;
        std::error_code ignored;
        fs::remove_all(m_strUserFolder + "/Saves", ignored);
    }
    void TearDown() override
    {
        StopGame();
        m_UserFolderSetting.reset();
        std::error_code ignored;
        fs::remove_all(m_strUserFolder, ignored);
    }

    // Starts the story line's step as the menu does (the menu hidden), and
    // runs until its program has run main.
    TD::CLevel* Play(uint32_t _uStep)
    {
        CScreenDriver::Form("MainMenu", "MainMenuForm")->Hide();
        const int iMains = m_Lines.Count("LibraryTest main");
        m_pGame->SetCurrentLevel(m_pGame->GetStoryLine()->GetLevelInfo(_uStep));
        if (!m_pGame->RunUntil([&] { return m_Lines.Count("LibraryTest main") > iMains; },
                               20 * FramesPerSecond))
            return nullptr;
        return m_pGame->GetLevel();
    }
    bool RunSeconds(const std::function<bool()>& _Condition, float _fSeconds)
    {
        return m_pGame->RunUntil(_Condition, int(_fSeconds * FramesPerSecond));
    }

    static GUI::CWindow* Hud(const std::string& _strChild)
    {
        return CScreenDriver::Child(CScreenDriver::Form("Hud", "HudForm"), _strChild);
    }
    static TD::CDeckSlot* DeckSlot(int _iIndex)
    {
        return dynamic_cast<TD::CDeckSlot*>(Hud("Deck" + std::to_string(_iIndex)));
    }
    static int DeckSlotCount()
    {
        int iCount = 0;
        while (DeckSlot(iCount))
            ++iCount;
        return iCount;
    }
    static std::string CogsShown()
    {
        auto* pText = dynamic_cast<GUI::CText*>(Hud("Cogs"));
        return pText ? pText->GetText().c_str() : "no counter";
    }
    // Presses and releases at a point of the screen (the field's world point).
    void ClickAt(float _fX, float _fY)
    {
        m_pDriver->Click(_fX, _fY);
        ASSERT_TRUE(m_pDriver->Flush());
    }
    void ClickOn(const GUI::CWindow* _pWindow)
    {
        ASSERT_NE(_pWindow, nullptr);
        m_pDriver->Click(*_pWindow);
        ASSERT_TRUE(m_pDriver->Flush());
    }
    std::string Localized(const char* _pId) const
    {
        return m_pGame->GetLocalizer()->LocalizeText(Base::CString(_pId)).c_str();
    }

    static std::string s_strContent;
    TestSupport::CLogLines m_Lines;
    TestSupport::CHeadlessGame* m_pGame = nullptr;
    std::unique_ptr<CScreenDriver> m_pDriver;
    std::string m_strUserFolder;
    std::optional<TestSupport::CScopedEnv> m_UserFolderSetting;
};
std::string CLevelLibraryTest::s_strContent;

// The centre of the farm's tile (0, 2), made buildable.
constexpr float BuildableX = 2.5f * 77.0f;
constexpr float BuildableY = 0.5f * 77.0f;
} // namespace

TEST_F(CLevelLibraryTest, BarneyTheHudAndBuildingFromADeckSlot)
{
    TD::CLevel* pLevel = Play(Hold);
    ASSERT_NE(pLevel, nullptr);
    ASSERT_TRUE(RunSeconds([&] { return pLevel->IsStarted(); }, 2));

    // Barney idles in the library's state.
    const auto* pState =
        dynamic_cast<const TD::CTDActorScriptedState*>(pLevel->GetBarney()->GetCurrentState());
    ASSERT_NE(pState, nullptr);
    EXPECT_EQ(pState->GetClassName(), "BarneyIdle");

    // The HUD: a slot per deck slot, the cogs, the tools as the skills say.
    EXPECT_EQ(DeckSlotCount(), 2);
    EXPECT_EQ(CogsShown(), "20");
    for (const auto& [pTool, bLocked] : {std::pair{"Zapper", true}, {"CowBell", false}, {"Scrapper", true}})
    {
        auto* pSlot = dynamic_cast<GUI::CButtonBase*>(Hud(pTool));
        ASSERT_NE(pSlot, nullptr) << pTool;
        EXPECT_EQ(pSlot->IsLocked(), bLocked) << pTool;
    }

    // The tesla costs more than the cogs: its press does nothing, and a press
    // on the tile builds nothing.
    TD::CMap* pMap = pLevel->GetMap();
    const uint32_t uTowers = pMap->GetTowerCount();
    ASSERT_FALSE(DeckSlot(1)->IsEnabled());
    ClickOn(DeckSlot(1));
    ClickAt(BuildableX, BuildableY);
    m_pGame->RunFrames(4);
    EXPECT_EQ(pMap->GetTowerCount(), uTowers);
    EXPECT_EQ(m_pGame->GetPlayer()->GetCogCount(), 20u);

    // The cannon: built on the tile, paid, its slot counting down, then
    // flashing.
    ClickOn(DeckSlot(0));
    ClickAt(BuildableX, BuildableY);
    ASSERT_TRUE(RunSeconds([&] { return pMap->GetTowerCount() == uTowers + 1; }, 2));
    m_pGame->RunFrame();
    EXPECT_EQ(CogsShown(), "10");
    TD::CDeckSlot* pCannon = DeckSlot(0);
    EXPECT_GT(pCannon->GetRemainingTime(), 0.0f);
    EXPECT_FLOAT_EQ(pCannon->GetReuseTime(), 2.0f);
    ASSERT_NE(pCannon->GetFlashImage(), nullptr);
    EXPECT_FALSE(pCannon->GetFlashImage()->IsVisible());
    EXPECT_TRUE(RunSeconds(
        [&] { return pCannon->GetRemainingTime() == 0.0f && pCannon->GetFlashImage()->IsVisible(); }, 3));

    // Barney's first gear, one generation delay after the start.
    EXPECT_TRUE(RunSeconds([&] { return GetCogCount(*pMap) > 0; }, 8));

    // A restart runs main again on the cached program, which built its HUD
    // anew, with no Warning.
    const int iWarnings = m_Lines.Count("[Warning]");
    m_pGame->EndCurrentLevelForRestart();
    ASSERT_TRUE(RunSeconds([&] { return m_Lines.Count("LibraryTest main") == 2; }, 10));
    ASSERT_TRUE(RunSeconds([&] { return m_pGame->GetLevel() && m_pGame->GetLevel()->IsStarted(); }, 2));
    m_pGame->RunFrames(FramesPerSecond);
    EXPECT_EQ(DeckSlotCount(), 2);
    EXPECT_EQ(CogsShown(), "20");
    EXPECT_EQ(m_Lines.Count("[Warning]"), iWarnings);
    EXPECT_EQ(m_Lines.Count("[Error]"), 0);
    // The level is left running: the game's shutdown (TearDown) drops it
    // without an ending, emptying the deck under the HUD.
}

// The HUD's slots tell what they hold, in English and in French: the
// pointer on a deck slot shows its element's name, cost, description and
// figures above it, on a tool slot the tool's, elsewhere nothing; paused
// too, above the pause panel. The heat
// gauge lies inside the HUD and fills while the zapper is held on a tower,
// and empties once it is let go.
TEST_F(CLevelLibraryTest, TheHudSlotsTellWhatTheyHoldAndTheGaugeShowsTheHeat)
{
    struct SLanguage
    {
        const char* m_pLanguage;
        const char* m_pCannon;
        const char* m_pZapper;
    };
    // A game dropped with its level running leaves the level's handlers to
    // the program's shutdown, which warns: the warnings of the last run count.
    int iWarnings = 0;
    for (const SLanguage& language :
         {SLanguage{"en_GB.UTF-8", "Cannon", "Zapper"}, SLanguage{"fr_FR.UTF-8", "Canon", "Zappeur"}})
    {
        SCOPED_TRACE(language.m_pLanguage);
        StopGame();
        TestSupport::CScopedLanguage lang(language.m_pLanguage);
        StartGame();
        iWarnings = m_Lines.Count("[Warning]");
        TD::CLevel* pLevel = Play(Zap);
        ASSERT_NE(pLevel, nullptr);
        ASSERT_TRUE(RunSeconds([&] { return pLevel->IsStarted(); }, 2));
        GUI::CForm* pInfo = CScreenDriver::Dialog("SlotInfoForm");
        ASSERT_NE(pInfo, nullptr);
        const auto shown = [pInfo](const char* _pText)
        {
            auto* pText = dynamic_cast<GUI::CText*>(
                CScreenDriver::Child(pInfo, "Info")->GetChild(Base::CCRCString(_pText)));
            return pText ? std::string(pText->GetText().c_str()) : std::string("no text");
        };
        const auto pointAt = [this](const GUI::CWindow* _pWindow)
        {
            const Maths::CRect rect = _pWindow->GetRect();
            m_pDriver->Move((rect.m_Min.x + rect.m_Max.x) * 0.5f, (rect.m_Min.y + rect.m_Max.y) * 0.5f);
            ASSERT_TRUE(m_pDriver->Flush());
            m_pGame->RunFrame();
        };
        const Maths::CRect hud = Hud("Back")->GetRect();

        pointAt(DeckSlot(0));
        ASSERT_TRUE(pInfo->IsVisible());
        EXPECT_EQ(shown("Name"), language.m_pCannon);
        EXPECT_EQ(shown("Cost"), "10");
        EXPECT_EQ(shown("Description"), Localized("KIND_CannonTower_DESC"));
        EXPECT_NE(shown("StatsLeft").find(Localized("KIND_CannonTower_DAMAGE")), std::string::npos);
        const Maths::CRect panel = pInfo->GetRect();
        EXPECT_LE(panel.m_Max.y, hud.m_Min.y) << "above the HUD";
        EXPECT_GE(panel.m_Min.x, 0.0f);
        EXPECT_LE(panel.m_Max.x, 1024.0f);
        pointAt(Hud("Zapper"));
        ASSERT_TRUE(pInfo->IsVisible());
        EXPECT_EQ(shown("Name"), language.m_pZapper);
        EXPECT_EQ(shown("Description"), Localized("TOOL_Zapper_DESC"));
        EXPECT_FALSE(CScreenDriver::Child(pInfo, "Info")->GetChild(Base::CCRCString("Cost"))->IsVisible());
        m_pDriver->Move(BuildableX, BuildableY);
        ASSERT_TRUE(m_pDriver->Flush());
        EXPECT_FALSE(pInfo->IsVisible());

        // Paused, the deck is read all the same, the panel above the pause's.
        m_pDriver->Key(Engine::KeyScanCode::Escape);
        ASSERT_TRUE(m_pDriver->WaitFor("Screen PauseForm"));
        pointAt(DeckSlot(0));
        EXPECT_TRUE(pInfo->IsVisible()) << "paused";
        EXPECT_EQ(shown("Name"), language.m_pCannon);
        EXPECT_EQ(GUI::GetGuiManager()->GetSystemModule()->GetForms().back(), pInfo) << "above the pause panel";
        m_pDriver->Move(BuildableX, BuildableY);
        ASSERT_TRUE(m_pDriver->Flush());
        m_pGame->RunFrame();
        EXPECT_FALSE(pInfo->IsVisible());
        m_pDriver->Key(Engine::KeyScanCode::Escape);
        ASSERT_TRUE(RunSeconds([&] { return !m_pGame->IsPaused(); }, 1));
    }

    // The gauge inside the HUD; a cannon, then the zapper held on it for a
    // second of frames.
    auto* pGauge = dynamic_cast<GUI::CGauge*>(Hud("Heat"));
    ASSERT_NE(pGauge, nullptr);
    ASSERT_TRUE(pGauge->IsVisible());
    const Maths::CRect hud = Hud("Back")->GetRect();
    const Maths::CRect gauge = pGauge->GetRect();
    EXPECT_TRUE(gauge.m_Min.x >= hud.m_Min.x && gauge.m_Max.x <= hud.m_Max.x && gauge.m_Max.x <= 1024.0f &&
                gauge.m_Min.y >= hud.m_Min.y && gauge.m_Max.y <= hud.m_Max.y)
        << "the gauge inside the HUD";
    EXPECT_EQ(pGauge->GetValue(), 0.0f);
    TD::CMap* pMap = m_pGame->GetLevel()->GetMap();
    const uint32_t uTowers = pMap->GetTowerCount();
    ClickOn(DeckSlot(0));
    ClickAt(BuildableX, BuildableY);
    ASSERT_TRUE(RunSeconds([&] { return pMap->GetTowerCount() == uTowers + 1; }, 2));
    TD::CZapper* pZapper = m_pGame->GetPlayer()->GetZapperTool();
    ClickOn(Hud("Zapper"));
    ASSERT_TRUE(RunSeconds([&] { return pZapper->IsGrabbed() && pZapper->GetTimeInHand() > 0.5f; }, 2));
    m_pDriver->Press(BuildableX, BuildableY);
    ASSERT_TRUE(m_pDriver->Flush());
    ASSERT_TRUE(pZapper->IsZapping());
    m_pGame->RunFrames(60);
    EXPECT_FLOAT_EQ(pGauge->GetValue(), pZapper->GetHeatLevel());
    // A second of the beam, less the frames it takes to start heating: about
    // two fifths of the first of three levels (2.5 s a level).
    EXPECT_GT(pGauge->GetValue(), 0.3f);
    EXPECT_LT(pGauge->GetValue(), 0.42f);
    const float fHeld = pGauge->GetValue();
    m_pDriver->Release();
    ASSERT_TRUE(m_pDriver->Flush());
    // Half a second in hand cools a fifth of a level: the gauge is seen
    // emptying, not gone at once.
    m_pGame->RunFrames(30);
    EXPECT_LT(pGauge->GetValue(), fHeld - 0.15f) << "cooling once let go";
    EXPECT_GT(pGauge->GetValue(), 0.05f) << "still cooling half a second later";
    EXPECT_FLOAT_EQ(pGauge->GetValue(), pZapper->GetHeatLevel());
    EXPECT_EQ(m_Lines.Count("[Warning]"), iWarnings) << "none since the last start";
}

TEST_F(CLevelLibraryTest, TheWinSavesShowsTheResultsAndEndsTheLevel)
{
    TD::CLevel* pLevel = Play(Quick);
    ASSERT_NE(pLevel, nullptr);
    GUI::CForm* pResults = CScreenDriver::Form("MainMenu", "ResultsForm");
    // At the win (after the library's handler): the results up, the HUD gone.
    struct CEnded : Base::CEventSubscriber<void(TD::LevelEnding::Type)>
    {
        GUI::CForm* m_pResults = nullptr;
        bool m_bWon = false;
        bool m_bResultsShown = false;
        bool m_bHudGone = false;
        void operator()(TD::LevelEnding::Type _eEnding) override
        {
            if (_eEnding != TD::LevelEnding::Win)
                return;
            m_bWon = true;
            m_bResultsShown = m_pResults->IsVisible();
            m_bHudGone = GUI::GetGuiManager()->GetModule(Base::CCRCString("Hud")) == nullptr;
        }
    } ended;
    ended.m_pResults = pResults;
    pLevel->RegisterToEventLevelEnded(&ended);
    ASSERT_TRUE(RunSeconds([&] { return ended.m_bWon; }, 5));
    EXPECT_TRUE(ended.m_bResultsShown);
    EXPECT_TRUE(ended.m_bHudGone);
    // The end it asked for is served in the update that won: the level is
    // gone after it.
    EXPECT_EQ(m_pGame->GetLevel(), nullptr);
    EXPECT_TRUE(pResults->IsVisible());
    EXPECT_EQ(dynamic_cast<GUI::CText*>(CScreenDriver::Child(pResults, "Title"))->GetText(),
              Localized("RESULT_WIN_TITLE"));
    EXPECT_NE(
        std::string(dynamic_cast<GUI::CText*>(CScreenDriver::Child(pResults, "Text"))->GetText().c_str())
            .find(Localized("RESULT_WIN_TEXT")),
        std::string::npos);

    // The save holds the win.
    TD::CTDSaveData save;
    ASSERT_TRUE(ReadSave(
        fs::path(Base::ToNativePath(m_pGame->GetUserFolder()).c_str()) / TD::CSaveManager::FolderName, save));
    const uint32_t uQuick =
        Base::CCRCString(Base::CFileName("Data/Sim/Quick.tvklevel").GetFullFileName()).GetValue();
    bool bFound = false;
    for (const auto& record : save.m_LevelRecords)
        if (record.uLevelId == uQuick)
        {
            bFound = true;
            EXPECT_EQ(record.uWonCount, 1u);
        }
    EXPECT_TRUE(bFound);
    EXPECT_EQ(m_Lines.Count("[Warning]"), 0);
}

// The previews until Start: the hint stays below them, a pick past the deck
// is refused and said; after Start the hint shows on the field and a click
// puts it away; a restart opens the barn with the same choice.
TEST_F(CLevelLibraryTest, APreviewLevelStartsOnceThePreviewsHaveStopped)
{
    TD::CLevel* pLevel = Play(Preview);
    ASSERT_NE(pLevel, nullptr);
    ASSERT_TRUE(pLevel->IsShipAvailable());
    ASSERT_TRUE(pLevel->IsBarnAvailable());
    // PreviewsStopped: raised once the view is back on the field (the
    // library starts the level from it).
    struct CStopped : Base::CEventSubscriber<void()>
    {
        int m_iCount = 0;
        void operator()() override { ++m_iCount; }
    } stopped;
    pLevel->RegisterToEventPreviewsStopped(&stopped);

    GUI::CForm* pForm = CScreenDriver::Form("Hud", "PreviewForm");
    ASSERT_NE(pForm, nullptr);
    ASSERT_TRUE(RunSeconds([&] { return pForm->IsVisible(); }, 5));
    m_pGame->RunFrames(2 * FramesPerSecond);
    EXPECT_FALSE(pLevel->IsStarted());

    // The hint sits below the preview form's buttons, off the ship's decks
    // and the barn's shelves, and stays there until Start, past its time.
    const auto* pHint = dynamic_cast<const GUI::CPopupForm*>(CScreenDriver::Dialog("LevelHint0"));
    ASSERT_NE(pHint, nullptr);
    const Maths::CRect buttons = CScreenDriver::Child(pForm, "Start")->GetRect();
    EXPECT_GE(pHint->GetAbsoluteY(), buttons.m_Max.y);
    EXPECT_GT(pHint->GetRemaining(), 60.0f) << "up until Start";

    // To the barn; the tesla chosen (element 1, the player's slot 1); the
    // cannon then is one too many for the deck of one: refused, and said.
    ClickOn(CScreenDriver::Child(pForm, "Barn"));
    ASSERT_TRUE(
        RunSeconds([&] { return pLevel->GetBarn()->GetPosition() == Maths::CFloat2(0.0f, 0.0f); }, 5));
    m_pGame->RunFrames(FramesPerSecond / 2);
    TD::CBarn* pBarn = pLevel->GetBarn();
    const auto elementAt = [pBarn](int _iIndex)
    {
        std::optional<Maths::CFloat2> point;
        for (float fY = 4.0f; fY < 768.0f && !point; fY += 8.0f)
            for (float fX = 4.0f; fX < 1024.0f && !point; fX += 8.0f)
                if (pBarn->GetDeckElementIndexForPosition(Maths::CFloat2(fX, fY)) == _iIndex)
                    point = Maths::CFloat2(fX, fY);
        return point;
    };
    const std::optional<Maths::CFloat2> tesla = elementAt(1);
    const std::optional<Maths::CFloat2> cannon = elementAt(0);
    ASSERT_TRUE(tesla.has_value() && cannon.has_value());
    ClickAt(tesla->x, tesla->y);
    auto* pLine = dynamic_cast<GUI::CText*>(CScreenDriver::Child(pForm, "Hint"));
    ASSERT_NE(pLine, nullptr);
    EXPECT_FALSE(pLine->IsVisible());
    ClickAt(cannon->x, cannon->y);
    EXPECT_EQ(m_Lines.Count("Deck full"), 1);
    EXPECT_TRUE(pLine->IsVisible());
    EXPECT_EQ(pLine->GetText(), Localized("PREVIEW_DECK_FULL"));
    EXPECT_NE(std::string(dynamic_cast<GUI::CText*>(CScreenDriver::Child(pForm, "Text"))->GetText().c_str())
                  .find("1 / 1"),
              std::string::npos);

    // Never started before the previews have stopped (a start during the
    // travel back would keep them up for good).
    ClickOn(CScreenDriver::Child(pForm, "Start"));
    bool bEarlyStart = false;
    ASSERT_TRUE(RunSeconds(
        [&]
        {
            bEarlyStart = bEarlyStart || (pLevel->IsStarted() && !pLevel->ArePreviewsStopped());
            return pLevel->IsStarted();
        },
        10));
    pLevel->UnregisterFromEventPreviewsStopped(&stopped);
    EXPECT_FALSE(bEarlyStart);
    EXPECT_EQ(stopped.m_iCount, 1);
    EXPECT_EQ(pLevel->GetBarn(), nullptr);
    EXPECT_EQ(pLevel->GetShip(), nullptr);
    EXPECT_EQ(CScreenDriver::Form("Hud", "PreviewForm"), nullptr);
    // On the field the hint sits just above the HUD, for its time; a click
    // puts it away.
    pHint = dynamic_cast<const GUI::CPopupForm*>(CScreenDriver::Dialog("LevelHint0"));
    ASSERT_NE(pHint, nullptr);
    ASSERT_TRUE(RunSeconds([&] { return pHint->IsVisible(); }, 1));
    EXPECT_LE(pHint->GetRect().m_Max.y, Hud("Back")->GetRect().m_Min.y);
    EXPECT_GE(pHint->GetRect().m_Min.y, Hud("Back")->GetRect().m_Min.y - 100.0f);
    EXPECT_LE(pHint->GetRemaining(), 60.0f);
    EXPECT_GT(pHint->GetRemaining(), 55.0f);
    ClickOn(pHint);
    EXPECT_FALSE(pHint->IsVisible());
    EXPECT_EQ(m_Lines.Count("Hint away 0"), 1);

    // The deck and the HUD hold the choice.
    ASSERT_EQ(m_pGame->GetPlayer()->GetDeck()->GetSlotCount(), 1u);
    EXPECT_EQ(DeckSlotCount(), 1);
    EXPECT_EQ(m_pGame->GetPlayer()->GetDeck()->GetSlot(0).GetCost(), 28u);
    EXPECT_TRUE(CScreenDriver::Form("Hud", "HudForm")->IsVisible());

    // A restart: the barn has the tesla chosen again, Start is ready, and
    // the hint is back.
    m_pGame->EndCurrentLevelForRestart();
    ASSERT_TRUE(RunSeconds([&] { return m_Lines.Count("LibraryTest main") == 2; }, 10));
    pForm = CScreenDriver::Form("Hud", "PreviewForm");
    ASSERT_NE(pForm, nullptr);
    ASSERT_TRUE(RunSeconds([&] { return pForm->IsVisible(); }, 5));
    EXPECT_NE(std::string(dynamic_cast<GUI::CText*>(CScreenDriver::Child(pForm, "Text"))->GetText().c_str())
                  .find("1 / 1"),
              std::string::npos);
    EXPECT_TRUE(CScreenDriver::Child(pForm, "Chosen1")->IsVisible());
    EXPECT_FALSE(CScreenDriver::Child(pForm, "Chosen0")->IsVisible());
    EXPECT_TRUE(dynamic_cast<GUI::CButtonBase*>(CScreenDriver::Child(pForm, "Start"))->IsEnabled());
    EXPECT_TRUE(RunSeconds(
        []
        {
            const GUI::CForm* pAgain = CScreenDriver::Dialog("LevelHint0");
            return pAgain && pAgain->IsVisible();
        },
        5));
    EXPECT_EQ(m_Lines.Count("[Warning]"), 0);
}

// Paused before Start, over the previews: the pause panel lies above the
// preview, the HUD and the hints, takes every click, and its three buttons
// answer.
TEST_F(CLevelLibraryTest, ThePauseOverThePreviewsAnswersAndCoversThem)
{
    TD::CLevel* pLevel = Play(Preview);
    ASSERT_NE(pLevel, nullptr);
    GUI::CForm* pPreview = CScreenDriver::Form("Hud", "PreviewForm");
    ASSERT_NE(pPreview, nullptr);
    // The previews open on the ship.
    ASSERT_TRUE(RunSeconds(
        [&] { return pPreview->IsVisible() && pLevel->GetShip()->GetPosition() == Maths::CFloat2(0.0f, 0.0f); },
        5));
    const Maths::CFloat2 barnAt = pLevel->GetBarn()->GetPosition();

    auto pause = [&]
    {
        m_pDriver->Key(Engine::KeyScanCode::Escape);
        ASSERT_TRUE(m_pDriver->WaitFor("Screen PauseForm"));
        ASSERT_TRUE(m_pGame->IsPaused());
    };
    pause();
    GUI::CForm* pPause = CScreenDriver::Dialog("PauseForm");
    ASSERT_NE(pPause, nullptr);
    const std::vector<GUI::CForm*>& top = GUI::GetGuiManager()->GetSystemModule()->GetForms();
    EXPECT_EQ(top.back(), pPause) << "drawn last, above the hints";

    // The preview's Barn and Start under the panel take nothing.
    ClickOn(CScreenDriver::Child(pPreview, "Barn"));
    ClickOn(CScreenDriver::Child(pPreview, "Start"));
    m_pGame->RunFrames(FramesPerSecond);
    EXPECT_EQ(pLevel->GetBarn()->GetPosition(), barnAt);
    EXPECT_TRUE(m_pGame->IsPaused());
    EXPECT_FALSE(pLevel->IsStarted());

    // Resume: the panel goes back among the menus, hidden.
    ClickOn(CScreenDriver::Child(pPause, "Resume"));
    ASSERT_TRUE(RunSeconds([&] { return !m_pGame->IsPaused(); }, 1));
    EXPECT_FALSE(pPause->IsVisible());
    EXPECT_EQ(CScreenDriver::Dialog("PauseForm"), nullptr);
    EXPECT_EQ(CScreenDriver::Form("MainMenu", "PauseForm"), pPause);

    // Restart: the level again, with its previews.
    pause();
    ClickOn(CScreenDriver::Child(pPause, "Restart"));
    ASSERT_TRUE(m_pDriver->WaitFor("Screen LoadingForm"));
    ASSERT_TRUE(m_pDriver->WaitFor("Screen PreviewForm", 20 * FramesPerSecond));
    EXPECT_FALSE(m_pGame->IsPaused());
    // The first play's hint went with it: the new play's hint alone.
    ASSERT_TRUE(RunSeconds([] { return CScreenDriver::Dialog("LevelHint0") != nullptr; }, 5));
    const auto* pHint = dynamic_cast<const GUI::CPopupForm*>(CScreenDriver::Dialog("LevelHint0"));
    ASSERT_NE(pHint, nullptr);
    EXPECT_EQ(pHint->GetQueue().size(), 1u);

    // Menu: the level goes, the main menu comes.
    pause();
    ClickOn(CScreenDriver::Child(CScreenDriver::Dialog("PauseForm"), "Menu"));
    ASSERT_TRUE(m_pDriver->WaitFor("Screen MainMenuForm", 5 * FramesPerSecond));
    EXPECT_EQ(m_pGame->GetLevel(), nullptr);
    EXPECT_EQ(CScreenDriver::Dialog("LevelHint0"), nullptr) << "no hint of the level over the menu";
    EXPECT_EQ(m_Lines.Count("[Error]"), 0);
}

// Saves that fail, as a player meets them: the profile's creation says the
// profile could not be saved, where and why; a level's end tells it once; Quit
// tells it (the game stays) unless told already, and Quit again ends with 0.
TEST_F(CLevelLibraryTest, SavesThatFailAreToldOnceWithTheirFolder)
{
    const std::string strSaves =
        (fs::path(Base::ToNativePath(m_pGame->GetUserFolder()).c_str()) / TD::CSaveManager::FolderName).string();
    fs::remove_all(strSaves);
    std::ofstream(strSaves) << "not a folder";
    const auto boxText = []
    {
        auto* pText = dynamic_cast<GUI::CText*>(CScreenDriver::Child(CScreenDriver::Dialog("MessageBox"), "Text"));
        return pText ? std::string(pText->GetText().c_str()) : std::string("no message box");
    };
    const auto closeBox = [&]
    {
        ClickOn(CScreenDriver::Child(CScreenDriver::Dialog("MessageBox"), "Ok"));
        m_pGame->RunFrames(4);
    };
    GUI::CForm* pMenu = CScreenDriver::Form("MainMenu", "MainMenuForm");

    // A new profile: not "Name refused", but where it could not go.
    ClickOn(CScreenDriver::Child(pMenu, "Profiles"));
    ASSERT_TRUE(m_pDriver->WaitFor("Screen ProfilesForm"));
    ClickOn(CScreenDriver::Child(CScreenDriver::Form("MainMenu", "ProfilesForm"), "New"));
    ASSERT_TRUE(m_pDriver->WaitFor("Screen VunInputBox"));
    m_pDriver->Type("Bob");
    ClickOn(CScreenDriver::Child(CScreenDriver::Dialog("InputBox"), "Ok"));
    ASSERT_TRUE(m_pDriver->WaitFor("Screen VunMessageBox"));
    EXPECT_EQ(boxText().find(Localized("MSG_CREATE_FAILED_TEXT")), 0u) << boxText();
    EXPECT_NE(boxText().find(strSaves), std::string::npos) << boxText();
    // Why, in the system's words: a file where the folder should be.
    EXPECT_NE(boxText().find(Localized("MSG_SAVE_FAILED_CAUSE") + " " + std::strerror(ENOTDIR)),
              std::string::npos)
        << boxText();
    closeBox();
    ASSERT_TRUE(m_pDriver->WaitFor("Screen VunInputBox"));
    ClickOn(CScreenDriver::Child(CScreenDriver::Dialog("InputBox"), "Cancel"));
    ClickOn(CScreenDriver::Child(CScreenDriver::Form("MainMenu", "ProfilesForm"), "Back"));
    ASSERT_TRUE(m_pDriver->WaitFor("Screen MainMenuForm"));

    // Two won levels: one message box, at the first results.
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_NE(Play(Quick), nullptr);
        ASSERT_TRUE(m_pDriver->WaitFor("Screen ResultsForm", 5 * FramesPerSecond));
        m_pGame->RunFrames(4);
        EXPECT_EQ(CScreenDriver::Dialog("MessageBox") != nullptr &&
                      CScreenDriver::Dialog("MessageBox")->IsVisible(),
                  i == 0)
            << "win " << i;
        if (i == 0)
        {
            EXPECT_EQ(boxText().find(Localized("MSG_SAVE_FAILED_TEXT")), 0u) << boxText();
            EXPECT_NE(boxText().find(std::strerror(ENOTDIR)), std::string::npos) << boxText();
            closeBox();
        }
        ASSERT_TRUE(m_pDriver->WaitFor("Results take input", FramesPerSecond));
        ClickOn(CScreenDriver::Child(CScreenDriver::Form("MainMenu", "ResultsForm"), "Menu"));
        ASSERT_TRUE(m_pDriver->WaitFor("Screen MainMenuForm", 5 * FramesPerSecond));
    }
    EXPECT_EQ(m_pGame->GetStoryLine()->GetLevelInfo(Quick)->m_WonCount, 2u) << "the wins stay in memory";

    // Quit after a told failure leaves at once; once a save worked, a new
    // failure at Quit is told and the game stays until Quit again.
    fs::remove(strSaves);
    fs::create_directories(strSaves);
    ClickOn(CScreenDriver::Child(pMenu, "Options"));
    ASSERT_TRUE(m_pDriver->WaitFor("Screen OptionsForm"));
    ClickOn(CScreenDriver::Child(CScreenDriver::Form("MainMenu", "OptionsForm"), "Back"));
    ASSERT_TRUE(m_pDriver->WaitFor("Profile saved"));
    fs::remove_all(strSaves);
    std::ofstream(strSaves) << "not a folder";
    ClickOn(CScreenDriver::Child(pMenu, "Quit"));
    ASSERT_TRUE(m_pDriver->WaitFor("Screen VunMessageBox"));
    EXPECT_NE(boxText().find(Localized("MSG_QUIT_AGAIN")), std::string::npos) << boxText();
    EXPECT_FALSE(Engine::CApplication::IsQuitting());
    closeBox();
    ClickOn(CScreenDriver::Child(pMenu, "Quit"));
    EXPECT_TRUE(Engine::CApplication::IsQuitting());
    EXPECT_EQ(Engine::CApplication::GetExitCode(), 0);
    Engine::CApplication::ResetQuit();
    fs::remove(strSaves);
}

// Broken, the zapper says so until it works again, in English and in
// French: the gauge turns to ice blue as it empties with the heat, its label
// reads that it is broken and cooling (whole in its place), and its slot
// wears a crack; once repaired, the heat's label and look come back.
TEST_F(CLevelLibraryTest, TheZapperShowsItIsBrokenUntilItWorksAgain)
{
    for (const char* pLanguage : {"en_GB.UTF-8", "fr_FR.UTF-8"})
    {
        SCOPED_TRACE(pLanguage);
        StopGame();
        TestSupport::CScopedLanguage lang(pLanguage);
        StartGame();
        TD::CLevel* pLevel = Play(Zap);
        ASSERT_NE(pLevel, nullptr);
        ASSERT_TRUE(RunSeconds([&] { return pLevel->IsStarted(); }, 2));
        auto* pGauge = dynamic_cast<GUI::CGauge*>(Hud("Heat"));
        auto* pLabel = dynamic_cast<GUI::CText*>(Hud("HeatLabel"));
        ASSERT_TRUE(pGauge && pLabel);
        GUI::CWindow* pBar = pGauge->GetChild(Base::CCRCString("Image"));
        GUI::CWindow* pCrack = Hud("Zapper")->GetChild(Base::CCRCString("Broken"));
        ASSERT_TRUE(pBar && pCrack);
        const auto barLook = [pBar] { return pBar->GetStyleClassName(); };
        EXPECT_EQ(barLook(), Base::CCRCString("GaugeBar"));
        EXPECT_EQ(pLabel->GetText(), Localized("HUD_HEAT").c_str());
        EXPECT_FALSE(pCrack->IsVisible());

        TD::CMap* pMap = pLevel->GetMap();
        const uint32_t uTowers = pMap->GetTowerCount();
        ClickOn(DeckSlot(0));
        ClickAt(BuildableX, BuildableY);
        ASSERT_TRUE(RunSeconds([&] { return pMap->GetTowerCount() == uTowers + 1; }, 2));
        TD::CZapper* pZapper = m_pGame->GetPlayer()->GetZapperTool();
        ClickOn(Hud("Zapper"));
        ASSERT_TRUE(RunSeconds([&] { return pZapper->IsGrabbed() && pZapper->GetTimeInHand() > 0.5f; }, 2));
        m_pDriver->Press(BuildableX, BuildableY);
        ASSERT_TRUE(m_pDriver->Flush());
        ASSERT_TRUE(RunSeconds([&] { return pZapper->IsBroken(); }, 12));
        m_pDriver->Release();
        ASSERT_TRUE(m_pDriver->Flush());

        // Half-way through its repair: still told broken, the gauge half full.
        ASSERT_TRUE(RunSeconds([&] { return pZapper->GetHeatLevel() < 1.5f; }, 4));
        EXPECT_TRUE(pZapper->IsBroken());
        EXPECT_GT(pGauge->GetValue(), 1.3f) << "cooling, not empty at once";
        EXPECT_EQ(barLook(), Base::CCRCString("GaugeBarBroken"));
        EXPECT_EQ(pLabel->GetText(), Localized("HUD_BROKEN").c_str());
        EXPECT_TRUE(pLabel->ShowsWholeText()) << pLabel->GetText().c_str();
        EXPECT_TRUE(pCrack->IsVisible());

        ASSERT_TRUE(RunSeconds([&] { return !pZapper->IsBroken(); }, 4));
        m_pGame->RunFrame();
        EXPECT_EQ(pGauge->GetValue(), 0.0f);
        EXPECT_EQ(barLook(), Base::CCRCString("GaugeBar"));
        EXPECT_EQ(pLabel->GetText(), Localized("HUD_HEAT").c_str());
        EXPECT_FALSE(pCrack->IsVisible());
    }
}

// Pausing keeps the hand: the element taken from a deck slot (or the
// zapper) is in hand again after Resume, under the pointer, and builds.
TEST_F(CLevelLibraryTest, APauseKeepsWhatTheHandHolds)
{
    TD::CLevel* pLevel = Play(Zap);
    ASSERT_NE(pLevel, nullptr);
    ASSERT_TRUE(RunSeconds([&] { return pLevel->IsStarted(); }, 2));
    TD::CPointer* pHand = m_pGame->GetPlayer()->GetPlayerHand();
    TD::CBuildTower* pBuilder = m_pGame->GetPlayer()->GetBuildTowerTool();
    const auto pauseAndResume = [&]
    {
        m_pDriver->Key(Engine::KeyScanCode::Escape);
        ASSERT_TRUE(m_pDriver->WaitFor("Screen PauseForm"));
        ASSERT_TRUE(m_pGame->IsPaused());
        EXPECT_FALSE(pHand->IsUsingTool()) << "nothing in hand over the pause panel";
        ClickOn(CScreenDriver::Child(CScreenDriver::Dialog("PauseForm"), "Resume"));
        ASSERT_TRUE(RunSeconds([&] { return !m_pGame->IsPaused(); }, 1));
    };

    TD::CMap* pMap = pLevel->GetMap();
    const uint32_t uTowers = pMap->GetTowerCount();
    ClickOn(DeckSlot(0));
    m_pDriver->Move(BuildableX, BuildableY);
    ASSERT_TRUE(m_pDriver->Flush());
    ASSERT_EQ(pHand->GetToolInHand(), pBuilder);
    const auto element = pBuilder->GetTemplate();
    pauseAndResume();
    EXPECT_EQ(pHand->GetToolInHand(), pBuilder);
    EXPECT_EQ(pBuilder->GetTemplate(), element);
    ASSERT_NE(pBuilder->GetPreview(), nullptr);
    // It follows the pointer where it rests (the Resume button), off the field.
    m_pGame->RunFrame();
    EXPECT_FALSE(pBuilder->CanBuild());
    ClickAt(BuildableX, BuildableY);
    ASSERT_TRUE(RunSeconds([&] { return !pBuilder->GetPreview() && pMap->GetTowerCount() == uTowers + 1; }, 2));

    ClickOn(Hud("Zapper"));
    ASSERT_EQ(pHand->GetToolInHand(), m_pGame->GetPlayer()->GetZapperTool());
    pauseAndResume();
    EXPECT_EQ(pHand->GetToolInHand(), m_pGame->GetPlayer()->GetZapperTool());

    // Restart from the pause: the new play starts with an empty hand.
    m_pDriver->Key(Engine::KeyScanCode::Escape);
    ASSERT_TRUE(m_pDriver->WaitFor("Screen PauseForm"));
    ClickOn(CScreenDriver::Child(CScreenDriver::Dialog("PauseForm"), "Restart"));
    ASSERT_TRUE(RunSeconds([&] { return m_Lines.Count("LibraryTest main") == 2; }, 10));
    ASSERT_TRUE(RunSeconds([&] { return m_pGame->GetLevel() && m_pGame->GetLevel()->IsStarted(); }, 2));
    EXPECT_FALSE(pHand->IsUsingTool());
}

// The element in hand is drawn above the interface (the GUI draws it after
// the hints, under the cursor); once built it is the field's again.
TEST_F(CLevelLibraryTest, TheElementInHandIsDrawnAboveThePanels)
{
    TD::CLevel* pLevel = Play(Hold);
    ASSERT_NE(pLevel, nullptr);
    ASSERT_TRUE(RunSeconds([&] { return pLevel->IsStarted(); }, 2));
    GUI::CGuiManager* pGui = GUI::GetGuiManager();
    TD::CBuildTower* pBuilder = m_pGame->GetPlayer()->GetBuildTowerTool();
    EXPECT_EQ(pGui->GetHeldDrawing(), nullptr);
    TD::CMap* pMap = pLevel->GetMap();
    const uint32_t uTowers = pMap->GetTowerCount();
    ClickOn(DeckSlot(0));
    m_pDriver->Move(BuildableX, BuildableY);
    ASSERT_TRUE(m_pDriver->Flush());
    TD::CTDActorFromDeck* pElement = pBuilder->GetPreview();
    ASSERT_NE(pElement, nullptr);
    EXPECT_TRUE(pElement->IsHeld());
    EXPECT_NE(pGui->GetHeldDrawing(), nullptr);
    // Built: nothing is drawn above the panels any more.
    ClickAt(BuildableX, BuildableY);
    ASSERT_TRUE(RunSeconds([&] { return !pBuilder->GetPreview() && pMap->GetTowerCount() == uTowers + 1; }, 2));
    EXPECT_EQ(pGui->GetHeldDrawing(), nullptr);
    EXPECT_FALSE(pElement->IsHeld()) << "built, it is the field's";
    // Taken and put back (its slot again): nothing held either.
    m_pGame->RunFrames(3 * FramesPerSecond);
    ClickOn(DeckSlot(0));
    EXPECT_NE(pGui->GetHeldDrawing(), nullptr);
    ClickOn(DeckSlot(0));
    EXPECT_EQ(pGui->GetHeldDrawing(), nullptr);
}

// The previews' Start answers Return, as the button does: not while the
// barn waits for a first choice, and at once on the ship after one.
TEST_F(CLevelLibraryTest, ReturnStartsThePreviewsLevel)
{
    TD::CLevel* pLevel = Play(Preview);
    ASSERT_NE(pLevel, nullptr);
    GUI::CForm* pPreview = CScreenDriver::Form("Hud", "PreviewForm");
    ASSERT_NE(pPreview, nullptr);
    ASSERT_TRUE(RunSeconds(
        [&] { return pPreview->IsVisible() && pLevel->GetShip()->GetPosition() == Maths::CFloat2(0.0f, 0.0f); },
        5));
    m_pDriver->Key(Engine::KeyScanCode::Return);
    ASSERT_TRUE(m_pDriver->Flush());
    m_pGame->RunFrames(FramesPerSecond);
    EXPECT_FALSE(pLevel->IsStarted()) << "the barn's choice is still to make";

    // The tesla chosen in the barn, then back to the ship: Return starts.
    ClickOn(CScreenDriver::Child(pPreview, "Barn"));
    ASSERT_TRUE(RunSeconds([&] { return pLevel->GetBarn()->GetPosition() == Maths::CFloat2(0.0f, 0.0f); }, 5));
    m_pGame->RunFrames(FramesPerSecond / 2);
    TD::CBarn* pBarn = pLevel->GetBarn();
    std::optional<Maths::CFloat2> tesla;
    for (float fY = 4.0f; fY < 768.0f && !tesla; fY += 8.0f)
        for (float fX = 4.0f; fX < 1024.0f && !tesla; fX += 8.0f)
            if (pBarn->GetDeckElementIndexForPosition(Maths::CFloat2(fX, fY)) == 1)
                tesla = Maths::CFloat2(fX, fY);
    ASSERT_TRUE(tesla.has_value());
    ClickAt(tesla->x, tesla->y);
    ClickOn(CScreenDriver::Child(pPreview, "Ship"));
    ASSERT_TRUE(RunSeconds([&] { return pLevel->GetShip()->GetPosition() == Maths::CFloat2(0.0f, 0.0f); }, 5));
    // A hint clicked away on the way keeps Return for the previews.
    if (GUI::CForm* pHint = CScreenDriver::Dialog("LevelHint0"); pHint && pHint->IsVisible())
        ClickOn(pHint);
    m_pDriver->Key(Engine::KeyScanCode::Return);
    ASSERT_TRUE(m_pDriver->Flush());
    ASSERT_TRUE(RunSeconds([&] { return pLevel->IsStarted(); }, 10));
    EXPECT_EQ(m_pGame->GetPlayer()->GetDeck()->GetSlotCount(), 1u);
}

// Two achievements earned at once (a flawless first win) come one after the
// other, in the order earned: the first for its time, the screen clear of it
// for a moment, then the second.
TEST_F(CLevelLibraryTest, AchievementsEarnedTogetherShowOneAfterTheOther)
{
    ASSERT_NE(Play(Quick), nullptr);
    ASSERT_TRUE(m_pDriver->WaitFor("Screen ResultsForm", 5 * FramesPerSecond));
    EXPECT_EQ(m_Lines.Count("Achievement FirstWin"), 1);
    EXPECT_EQ(m_Lines.Count("Achievement Flawless"), 1);
    std::vector<std::string> shown;
    int iClearFrames = 0;
    ASSERT_TRUE(RunSeconds(
        [&]
        {
            auto* pPopup = dynamic_cast<GUI::CPopupForm*>(CScreenDriver::Dialog("AchievementPopup"));
            if (!pPopup)
                return false;
            if (!pPopup->IsVisible())
            {
                iClearFrames += shown.size() == 1 ? 1 : 0;
                return false;
            }
            const std::string strText = pPopup->GetTextWindow()->GetText().c_str();
            if (shown.empty() || shown.back() != strText)
                shown.push_back(strText);
            return shown.size() == 2;
        },
        10));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0].find(Localized("ACH_FirstWin_NAME")), std::string::npos) << shown[0];
    EXPECT_NE(shown[1].find(Localized("ACH_Flawless_NAME")), std::string::npos) << shown[1];
    EXPECT_GE(iClearFrames, FramesPerSecond / 3) << "a moment between the two";
}
