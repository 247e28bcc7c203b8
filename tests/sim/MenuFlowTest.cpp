// The main program's flow from the name box through a level and back, on a
// copy of the built content set with the farm's level in its story line,
// headless at check level 2: the name box, Play and the loading screen,
// pause and resume, the pause's Menu, the results' Retry and Menu (and their
// keys, Return and Escape), Play once the story is won (the level selection,
// also at the next start), and a clean quit.

#include "tests/sim/FarmBuilder.h"

#include "tools/core/ContentSteps.h"

#include "towerdefense/level/Level.h"
#include "towerdefense/level/TD.h"

#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/Text.h"

#include "engine/platform/KeyScanCode.h"
#include "engine/resources/ResourceManager.h"

#include "tests/support/ActorBuilders.h"
#include "tests/support/CheckFailure.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScreenDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{
using TestSupport::CScreenDriver;
namespace fs = std::filesystem;

// A copy of the built content set whose story line is the farm, played by
// the test's level program, with its master file made again.
std::string MakeFarmContent()
{
    const std::string strRoot = TestSupport::MakeTempDir("MenuFlowContent");
    fs::copy(std::string(QM_CONTENT_DIR) + "/Data", strRoot + "/Data", fs::copy_options::recursive);
    fs::create_directories(strRoot + "/Data/Sim");
    fs::copy_file(TestSupport::DataPath("screens/FarmFlow.zkass"), strRoot + "/Data/Sim/FarmFlow.zkass");

    TestSupport::CHeadlessGame* pGame = TestSupport::CHeadlessGame::Create();
    pGame->SetDataRoot(strRoot);
    // The GUI's rows too: the master file takes the style's and the
    // instruction file's data CRCs from their headers.
    pGame->m_bWithGuiManager = true;
    bool bWritten = pGame->InitDefault();
    pGame->RunStartUp();
    {
        Sim::SFarmOptions options;
        options.m_Wave.clear();
        Sim::CFarm farm(*pGame->GetResourceManager(), options);
        farm.GetLevelData()->SetScriptProjectFileName(Base::CFileName("Data/Sim/FarmFlow.pvkproj"));
        std::string strError;
        bWritten = bWritten && farm.WriteFiles(strError);
        EXPECT_EQ(strError, "");
    }
    Engine::CResourceManager& manager = *pGame->GetResourceManager();
    EXPECT_TRUE(Tools::StampText(
        manager, "Data/Sim/FarmFlow.pvkproj",
        "ROOT\n{\n\tName FarmFlow\n\tFiles\n\t{\n\t\tFile Data/Sim/FarmFlow.zkass\n\t}\n}\n"));
    EXPECT_TRUE(Tools::StampText(manager, "Data/Sim/Farm.tvklevelinfo",
                                 "ROOT\n{\n\tStepFileName Data/Sim/Farm.tvklevel\n}\n"));
    EXPECT_TRUE(Tools::StampText(manager, "Data/Levels/StoryLine.tvkprogression",
                                 "ROOT\n{\n\tSteps\n\t{\n\t\tStep Data/Sim/Farm.tvklevelinfo\n\t}\n}\n"));
    bWritten = bWritten && Tools::WriteMasterFile(Tools::SContentBuild{strRoot, &manager});
    TestSupport::DestroyHeadlessGame();
    EXPECT_TRUE(bWritten);
    return strRoot;
}

class CMenuFlowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_strUserFolder = TestSupport::MakeTempDir("MenuFlowUser");
        m_UserFolderSetting.emplace("QUILLMOOR_USER_DIR", m_strUserFolder.c_str());
    }
    void TearDown() override
    {
        m_pDriver.reset();
        if (m_pGame)
            TestSupport::DestroyHeadlessGame();
        m_UserFolderSetting.reset();
        std::error_code ignored;
        fs::remove_all(m_strUserFolder, ignored);
        if (!m_strContent.empty())
            fs::remove_all(m_strContent, ignored);
    }

    static GUI::CWindow& Child(const char* _pForm, const char* _pName)
    {
        // The pause panel lies in the system module while it shows.
        GUI::CForm* pForm = CScreenDriver::Form("MainMenu", _pForm);
        GUI::CWindow* pWindow = CScreenDriver::Child(pForm ? pForm : CScreenDriver::Dialog(_pForm), _pName);
        if (!pWindow)
            throw std::runtime_error(std::string("no window ") + _pForm + "/" + _pName);
        return *pWindow;
    }
    bool LevelRuns() const { return m_pGame->GetLevel() && m_pGame->GetLevel()->IsStarted(); }

    TestSupport::CHeadlessGame* m_pGame = nullptr;
    std::unique_ptr<CScreenDriver> m_pDriver;
    std::string m_strUserFolder;
    std::string m_strContent;
    std::optional<TestSupport::CScopedEnv> m_UserFolderSetting;
};
} // namespace

TEST_F(CMenuFlowTest, FromTheNameBoxThroughTheFarmAndBack)
{
    m_strContent = MakeFarmContent();
    m_pGame = TestSupport::CHeadlessGame::Create();
    m_pGame->SetDataRoot(m_strContent);
    m_pGame->SetResourceCheck(Engine::ResourceCheck::UseMasterFile);
    ASSERT_TRUE(m_pGame->InitFull());
    m_pDriver = std::make_unique<CScreenDriver>(*m_pGame);
    CScreenDriver& driver = *m_pDriver;
    TestSupport::CLogLines lines;
    m_pGame->RunStartUp();

    // The first profile.
    ASSERT_TRUE(driver.WaitFor("Screen VunInputBox"));
    driver.Type("Ann");
    driver.Click(*CScreenDriver::Child(CScreenDriver::Dialog("InputBox"), "Ok"));
    ASSERT_TRUE(driver.WaitFor("Screen MainMenuForm"));

    // Play: the loading screen until the level has loaded.
    driver.Click(Child("MainMenuForm", "Play"));
    ASSERT_TRUE(driver.WaitFor("Screen LoadingForm"));
    ASSERT_TRUE(m_pGame->RunUntil([&] { return m_pGame->GetLevel() != nullptr; }, 300));
    ASSERT_TRUE(
        m_pGame->RunUntil([&] { return !Child("LoadingForm", "Text").GetParent()->IsVisible(); }, 300));
    ASSERT_TRUE(m_pGame->RunUntil([&] { return LevelRuns(); }, 300));

    // Escape pauses, Resume resumes.
    driver.Key(Engine::KeyScanCode::Escape);
    ASSERT_TRUE(driver.WaitFor("Screen PauseForm"));
    EXPECT_TRUE(m_pGame->IsPaused());
    driver.Click(Child("PauseForm", "Resume"));
    ASSERT_TRUE(m_pGame->RunUntil([&] { return !m_pGame->IsPaused(); }, 60));
    EXPECT_FALSE(Child("PauseForm", "Title").GetParent()->IsVisible());

    // Escape, then Menu: the level ends at the next update, the menu comes back.
    driver.Key(Engine::KeyScanCode::Escape);
    ASSERT_TRUE(driver.WaitFor("Screen PauseForm"));
    driver.Click(Child("PauseForm", "Menu"));
    ASSERT_TRUE(driver.Flush());
    m_pGame->RunFrame();
    EXPECT_EQ(m_pGame->GetLevel(), nullptr);
    ASSERT_TRUE(driver.WaitFor("Screen MainMenuForm"));

    // The level selection: the story's header and its one level; the farm
    // has no wave, so it is won: the results, then Retry plays it again.
    driver.Click(Child("MainMenuForm", "Levels"));
    ASSERT_TRUE(driver.WaitFor("Screen LevelSelectForm"));
    GUI::CWindow& list = Child("LevelSelectForm", "List");
    std::vector<GUI::CWindow*> rows;
    for (GUI::CWindow* pChild = list.GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
        if (pChild->IsKindOf(GUI::CButton::StaticTypeId()))
            rows.push_back(pChild);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FALSE(Child("LevelSelectForm", "Empty").IsVisible());
    driver.Click(*rows.front());
    ASSERT_TRUE(driver.WaitFor("Screen LoadingForm"));
    ASSERT_TRUE(driver.WaitFor("Screen ResultsForm", 1200));
    EXPECT_EQ(static_cast<GUI::CText&>(Child("ResultsForm", "Title")).GetText(), "The farm is safe");
    EXPECT_FALSE(Child("ResultsForm", "Next").IsVisible()) << "the story has no level after the farm";
    ASSERT_TRUE(m_pGame->RunUntil([&] { return m_pGame->GetLevel() == nullptr; }, 60));
    // The results take input after their first moment.
    ASSERT_TRUE(driver.WaitFor("Results take input", 60));
    driver.Click(Child("ResultsForm", "Retry"));
    ASSERT_TRUE(driver.WaitFor("Screen LoadingForm"));
    ASSERT_TRUE(m_pGame->RunUntil([&] { return m_pGame->GetLevel() != nullptr; }, 300));
    ASSERT_TRUE(driver.WaitFor("Screen ResultsForm", 1200));
    // The keys: Return takes the first choice shown (Retry, as no Next
    // shows), Escape the menu.
    ASSERT_TRUE(m_pGame->RunUntil([&] { return m_pGame->GetLevel() == nullptr; }, 60));
    ASSERT_TRUE(driver.WaitFor("Results take input", 60));
    driver.Key(Engine::KeyScanCode::Return);
    ASSERT_TRUE(driver.WaitFor("Screen LoadingForm"));
    ASSERT_TRUE(m_pGame->RunUntil([&] { return m_pGame->GetLevel() != nullptr; }, 300));
    ASSERT_TRUE(driver.WaitFor("Screen ResultsForm", 1200));
    ASSERT_TRUE(driver.WaitFor("Results take input", 60));
    driver.Key(Engine::KeyScanCode::Escape);
    ASSERT_TRUE(driver.WaitFor("Screen MainMenuForm"));
    EXPECT_EQ(m_pGame->GetLevel(), nullptr);
    EXPECT_FALSE(m_pGame->IsPaused()) << "the results' Escape pauses nothing";

    // The story's one level is won: Play opens the level selection.
    driver.Click(Child("MainMenuForm", "Play"));
    ASSERT_TRUE(driver.WaitFor("Screen LevelSelectForm"));
    EXPECT_EQ(driver.Count("Screen LoadingForm"), 4) << "no level started";
    driver.Click(Child("LevelSelectForm", "Back"));
    ASSERT_TRUE(driver.WaitFor("Screen MainMenuForm"));

    // Quit keeps the profile; a quit with 0 runs ReleaseScripts, leaving no
    // handler subscribed.
    EXPECT_EQ(lines.Count("", "Warning"), 0);
    EXPECT_EQ(lines.Count("", "Error"), 0);
    driver.Click(Child("MainMenuForm", "Quit"));
    ASSERT_TRUE(m_pGame->RunUntil([] { return Engine::CApplication::IsQuitting(); }, 60));
    EXPECT_EQ(Engine::CApplication::GetExitCode(), 0);
    m_pDriver.reset();
    TestSupport::DestroyHeadlessGame();
    m_pGame = nullptr;
    EXPECT_EQ(lines.Count("ReleaseScripts"), 1);
    EXPECT_EQ(lines.Count("", "Warning"), 0);

    // The next start takes the profile back with its story over: Play opens
    // the level selection again.
    m_pGame = TestSupport::CHeadlessGame::Create();
    m_pGame->SetDataRoot(m_strContent);
    m_pGame->SetResourceCheck(Engine::ResourceCheck::UseMasterFile);
    ASSERT_TRUE(m_pGame->InitFull());
    m_pDriver = std::make_unique<CScreenDriver>(*m_pGame);
    m_pGame->RunStartUp();
    ASSERT_TRUE(m_pDriver->WaitFor("Screen MainMenuForm"));
    m_pDriver->Click(Child("MainMenuForm", "Play"));
    ASSERT_TRUE(m_pDriver->WaitFor("Screen LevelSelectForm"));
    EXPECT_EQ(m_pDriver->Count("Screen LoadingForm"), 0) << "no level started";
}
