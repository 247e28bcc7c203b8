// The order in which the first level's resources are announced (Loaded, one
// request a frame) on the built content set: the same whether every frame is
// drawn or the frames of the loading are skipped undrawn, as they are when
// the display would pace them.

#include "towerdefense/level/Level.h"
#include "towerdefense/level/TD.h"

#include "ui/Window.h"

#include "engine/resources/Resource.h"
#include "engine/resources/ResourceManager.h"

#include "tests/support/AppTestSupport.h"
#include "tests/support/CheckFailure.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScreenDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace
{
using TestSupport::CScreenDriver;

// Restores the test renderer's answer.
struct SFrameDue
{
    explicit SFrameDue(bool _bDue) { AppTest::CTestRenderer::s_bFrameDue = _bDue; }
    ~SFrameDue() { AppTest::CTestRenderer::s_bFrameDue = true; }
};

// From the click on Play to the level's start: the names of the resources in
// the order they became loaded. Empty (with a failure) when the level does
// not start.
std::vector<std::string> FirstLevelLoadOrder(bool _bFramesDue)
{
    const std::string strUser = TestSupport::MakeTempDir(_bFramesDue ? "LoadOrderDrawn" : "LoadOrderSkipped");
    TestSupport::CScopedEnv userFolder("QUILLMOOR_USER_DIR", strUser.c_str());
    const SFrameDue due(_bFramesDue);
    std::vector<std::string> order;
    TestSupport::CHeadlessGame* pGame = TestSupport::CHeadlessGame::Create();
    pGame->SetDataRoot(QM_CONTENT_DIR);
    pGame->SetResourceCheck(Engine::ResourceCheck::UseMasterFile);
    if (pGame->InitFull())
    {
        CScreenDriver driver(*pGame);
        pGame->RunStartUp();
        EXPECT_TRUE(driver.WaitFor("Screen VunInputBox"));
        driver.Type("Ann");
        driver.Click(*CScreenDriver::Child(CScreenDriver::Dialog("InputBox"), "Ok"));
        EXPECT_TRUE(driver.WaitFor("Screen MainMenuForm"));

        const Engine::CResourceManager& manager = *pGame->GetResourceManager();
        std::set<std::string> loaded;
        const auto collect = [&](bool _bRecord)
        {
            for (const Engine::IResource* pResource : manager.GetResources())
                if (pResource->IsLoaded() && loaded.insert(pResource->GetName().c_str()).second && _bRecord)
                    order.push_back(pResource->GetName().c_str());
        };
        collect(false);
        driver.Click(*CScreenDriver::Child(CScreenDriver::Form("MainMenu", "MainMenuForm"), "Play"));
        const bool bStarted = pGame->RunUntil(
            [&]
            {
                collect(true);
                return pGame->GetLevel() && pGame->GetLevel()->IsStarted();
            },
            5000);
        EXPECT_TRUE(bStarted);
        if (!bStarted)
            order.clear();
    }
    else
    {
        ADD_FAILURE() << "the game did not start";
    }
    TestSupport::DestroyHeadlessGame();
    std::error_code ignored;
    std::filesystem::remove_all(strUser, ignored);
    return order;
}
} // namespace

TEST(LoadOrderTest, SkippedFramesAnnounceTheFirstLevelsResourcesInTheSameOrder)
{
    const std::vector<std::string> drawn = FirstLevelLoadOrder(true);
    ASSERT_GT(drawn.size(), 100u) << "the level's files";
    const std::vector<std::string> skipped = FirstLevelLoadOrder(false);
    EXPECT_EQ(skipped, drawn);
}
