// Mushrooms: they grow from young (3) to grown (0) while alone on their
// tile, mark the tile as grown, are zapped back to young and no further, can
// be built over only when young, and spread to the first free buildable
// neighbour.

#include "tests/towerdefense/kinds/KindsTestSupport.h"

#include "towerdefense/formats/LevelData.h"
#include "towerdefense/formats/ObstacleTemplate.h"
#include "towerdefense/kinds/farm/Mushrooms.h"
#include "towerdefense/kinds/farm/ObstacleStates.h"

#include "engine/animation/Animation.h"

#include "foundation/WeakPtr.h"

namespace KindsTest
{
namespace
{
using namespace TD;

constexpr float MushroomStep = 0.25f;

class MushroomsTest : public CKindsTest
{
protected:
    void SetUp() override
    {
        CKindsTest::SetUp();
        std::vector<float> params(65, 1.0f);
        params[3] = 20.0f;
        params[48] = 1.0f; // the first growth step, 4 frames
        params[49] = 0.5f; // then 6 and 8 frames
        TestSupport::SetGameParams(*m_pGame, params);

        m_Template = Keep(Manager().GetResource<CObstacleTemplate>(Base::CString("Data\\Mushrooms.tvktemplate")));
        m_Template->SetClassName(Base::CString("Mushrooms"));
        m_Template->SetSkin(TestSupport::MakeSkinData(Manager(), "Data\\Mushrooms.tvkskin", Maths::CFloat2(20.0f, 40.0f)));
        m_Template->SetDestroyedByZapper(true);
        m_Template->SetDestructionTime(MushroomStep);
        Manager().SetLoaded(m_Template);
        // The map under a level whose data names the mushrooms template.
        auto data = Keep(Manager().GetResource<CLevelData>(Base::CString("Data\\Mushrooms.tvklevel")));
        data->SetMushroomsTemplate(m_Template);
        m_pDataLevel = std::make_unique<CLevel>(data, nullptr, nullptr);
        m_pField = new CMap(m_Data, m_pDataLevel.get());
        m_pField->Activate();
        m_pDataLevel->AddChild(m_pField);
    }

    void TearDown() override
    {
        m_pDataLevel.reset();
        m_Template = Engine::CTypedResourceHandle<CObstacleTemplate>();
        CKindsTest::TearDown();
    }

    // The map (and the mushrooms, its children), then the players.
    void Step()
    {
        m_pField->Update(MushroomStep);
        m_pGame->GetAnimationPlayer()->Update(MushroomStep);
    }

    CMushrooms* Plant(uint8_t _uRow, uint8_t _uColumn)
    {
        return Base::DynamicCast<CMushrooms>(CreateActorOnTile(*m_pField, &Actors(), m_Template, _uRow, _uColumn), true);
    }

    bool Grown(uint8_t _uRow, uint8_t _uColumn) const
    {
        return m_pField->GetTile(_uRow, _uColumn)->HasFlag(GetTileFlagGrownMushrooms());
    }

    // The number of frames until the level changes (at most _iMax).
    int FramesToNextLevel(CMushrooms* _pMushrooms, int _iMax = 40)
    {
        const uint32_t uLevel = _pMushrooms->GetLevel();
        for (int i = 1; i <= _iMax; ++i)
        {
            Step();
            if (_pMushrooms->GetLevel() != uLevel)
                return i;
        }
        return -1;
    }

    Engine::CTypedResourceHandle<CObstacleTemplate> m_Template;
    std::unique_ptr<CLevel> m_pDataLevel;
    CMap* m_pField = nullptr;
};

// Young to grown in g, g(1 + f) and g(1 + 2f); the tile is marked grown from
// the first step on, and only young mushrooms can be built over.
TEST_F(MushroomsTest, MushroomsGrowStepByStep)
{
    CMushrooms* pMushrooms = Plant(3, 3);
    EXPECT_EQ(pMushrooms->GetLevel(), 3u);
    EXPECT_TRUE(pMushrooms->IsBuildableOver());
    EXPECT_FALSE(Grown(3, 3));
    EXPECT_EQ(FramesToNextLevel(pMushrooms), 4);
    EXPECT_TRUE(Grown(3, 3));
    EXPECT_FALSE(pMushrooms->IsBuildableOver());
    EXPECT_EQ(FramesToNextLevel(pMushrooms), 6);
    EXPECT_EQ(FramesToNextLevel(pMushrooms), 8);
    EXPECT_EQ(pMushrooms->GetLevel(), 0u);
    EXPECT_EQ(FramesToNextLevel(pMushrooms), -1) << "fully grown";
}

// Another actor on the tile stops the growth until the mushrooms are alone
// again.
TEST_F(MushroomsTest, MushroomsWithCompanyDoNotGrow)
{
    CMushrooms* pMushrooms = Plant(3, 3);
    auto* pCow = Base::DynamicCast<CCow>(Actors().CreateActor(CowTemplate()), true);
    pCow->Activate();
    pCow->SetPosition(Centre(3, 3));
    pCow->SetMap(m_pField);
    m_pField->AddChild(pCow);
    EXPECT_EQ(FramesToNextLevel(pMushrooms, 12), -1);
    EXPECT_EQ(pMushrooms->GetGrowthTime(), 0.0f);
    m_pField->DestroyChild(pCow);
    EXPECT_EQ(FramesToNextLevel(pMushrooms), 4);
}

// Zapped, grown mushrooms go back a level at a time to young and stay there:
// they are never destroyed. A level at or past the maximum becomes young.
TEST_F(MushroomsTest, ZappingTakesMushroomsBackToYoungOnly)
{
    CMushrooms* pMushrooms = Plant(3, 3);
    Base::CWeakPtr<CMushrooms> pWeak(pMushrooms);
    pMushrooms->SetLevel(0);
    EXPECT_TRUE(Grown(3, 3));
    for (int i = 0; i < 40 && pWeak.Get(); ++i)
    {
        EXPECT_TRUE(pMushrooms->OnZapped());
        Step();
    }
    ASSERT_TRUE(pWeak.Get());
    EXPECT_EQ(pMushrooms->GetLevel(), 3u);
    EXPECT_FALSE(Grown(3, 3));
    pMushrooms->SetLevel(4);
    EXPECT_EQ(pMushrooms->GetLevel(), 3u);
}

// A break in the zapping keeps the steps already taken: grown mushrooms
// zapped in three bursts, each long enough for one step and each followed by
// a pause shorter than a regrowth, end young and can be built over.
TEST_F(MushroomsTest, ZappingInBurstsKeepsTheStepsTaken)
{
    CMushrooms* pMushrooms = Plant(3, 3);
    pMushrooms->SetLevel(0);
    for (uint32_t uBurst = 1; uBurst <= 3; ++uBurst)
    {
        SCOPED_TRACE(testing::Message() << "burst " << uBurst);
        for (int i = 0; i < 20 && pMushrooms->GetLevel() < uBurst; ++i)
        {
            EXPECT_TRUE(pMushrooms->OnZapped());
            Step();
        }
        ASSERT_EQ(pMushrooms->GetLevel(), uBurst);
        for (int i = 0; i < 3; ++i)
            Step();
        EXPECT_EQ(pMushrooms->GetLevel(), uBurst);
    }
    EXPECT_TRUE(pMushrooms->IsBuildableOver());
    EXPECT_FALSE(Grown(3, 3));
}

// "DoEvent": row - 1, row + 1, column - 1, column + 1; the first neighbour
// in the grid, free and buildable takes new mushrooms in their spawn state.
TEST_F(MushroomsTest, MushroomsSpreadToTheFirstFreeBuildableNeighbour)
{
    m_Data->GetTile(4, 3)->AddFlag(GetTileFlagBuildable());
    m_Data->GetTile(3, 2)->AddFlag(GetTileFlagBuildable());
    m_Data->GetTile(3, 4)->AddFlag(GetTileFlagBuildable());
    CMushrooms* pMushrooms = Plant(3, 3);
    // (2, 3) is not buildable, (4, 3) is taken.
    Plant(4, 3);
    Engine::CAnimationMessage message;
    message.m_iMessageTypeID = 5;
    pMushrooms->OnAnimationMessage(message);
    ASSERT_EQ(m_pField->GetObjectsOnTile(3, 2).size(), 1u);
    auto* pNew = Base::DynamicCast<CMushrooms>(m_pField->GetObjectsOnTile(3, 2).front(), true);
    EXPECT_TRUE(InState<CObstacleSpawnState>(pNew));
    EXPECT_TRUE(m_pField->GetTile(3, 2)->HasFlag(GetTileFlagMushrooms()));
    EXPECT_TRUE(m_pField->GetObjectsOnTile(3, 4).empty());
    EXPECT_FALSE(m_pField->GetTile(2, 3)->HasFlag(GetTileFlagMushrooms()));
    // At the grid's corner only the neighbours inside count.
    CMushrooms* pCorner = Plant(0, 0);
    EXPECT_FALSE(pCorner->PlantOnTile(-1, 0));
    EXPECT_FALSE(pCorner->PlantOnTile(0, -1));
}
} // namespace
} // namespace KindsTest
