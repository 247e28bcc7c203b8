// The explosive barrel (zapped to explosion, knocked over by a creep) and its
// shock waves: the directions they leave in, what they hit once, where they
// stop, and chains of barrels with their depths.

#include "tests/towerdefense/kinds/KindTestSupport.h"

#include "towerdefense/field/Tile.h"
#include "towerdefense/field/TileFlag.h"
#include "towerdefense/formats/DeckObjectTemplate.h"
#include "towerdefense/formats/ObstacleTemplate.h"
#include "towerdefense/kinds/objects/ExplosiveBarrel.h"
#include "towerdefense/kinds/farm/Obstacle.h"
#include "towerdefense/kinds/objects/ShockWave.h"

#include "foundation/WeakPtr.h"

#include <algorithm>

using Maths::CFloat2;

namespace KindTest
{
namespace
{
using namespace TD;

class BarrelTest : public CKindTest
{
protected:
    void SetUp() override
    {
        CKindTest::SetUp();
        m_Params[58] = 2 * Dt; // zap time that sets a barrel off
        m_Params[59] = 8.0f;   // wave speed: one tile a frame
        m_Params[60] = 3.0f;   // wave damage
        ApplyParams();
        Template("Data\\Wave.tvkactortemplate", "ShockWave");
        m_Paths[12] = "Data\\Wave.tvkactortemplate";
        ApplyPaths();
        // The path: all of row 4 and column 6 from row 2 to row 6.
        for (uint8_t uColumn = 0; uColumn < 12; ++uColumn)
            Map().GetTile(4, uColumn)->AddFlag(GetTileFlagPath());
        for (uint8_t uRow = 2; uRow <= 6; ++uRow)
            Map().GetTile(uRow, 6)->AddFlag(GetTileFlagPath());
    }

    Engine::CTypedResourceHandle<CDeckObjectTemplate> BarrelTemplate(int _iEndFrames)
    {
        auto handle = Keep(Manager().GetResource<CDeckObjectTemplate>(Base::CString("Data\\Barrel.tvkobject")));
        if (handle->IsLoaded())
            return handle;
        handle->SetClassName(Base::CString("ExplosiveBarrel"));
        handle->SetSkin(Keep(TestSupport::MakeSkinData(Manager(), "Data\\Barrel.tvkskin", CFloat2(0.0f, 10.0f))));
        for (const char* pName : {"Explosion", "Destruction"})
            handle->AddAnimation(Base::CString(pName),
                                 Keep(TestSupport::MakeAnimation(Manager(), std::string("Data\\Barrel") + pName + ".tvkanimation",
                                                                 float(_iEndFrames) * Dt)));
        Manager().SetLoaded(handle);
        return handle;
    }

    // A barrel on the tile, set up by one frame; _bActive false leaves it as
    // the builder's preview.
    CExplosiveBarrel* PlaceBarrel(int _iEndFrames, uint8_t _uRow, uint8_t _uColumn, bool _bActive = true)
    {
        auto* pBarrel = Base::DynamicCast<CExplosiveBarrel>(Actors().CreateActor(BarrelTemplate(_iEndFrames)), true);
        if (_bActive)
            pBarrel->Activate();
        Map().AddChild(pBarrel);
        pBarrel->SetPosition(Map().GetTileCenter(_uRow, _uColumn));
        pBarrel->SetMap(&Map());
        if (_bActive)
            pBarrel->ChangeToDefaultState();
        m_Barrels.push_back(pBarrel);
        pBarrel->RegisterToEventExploded(&m_Exploded);
        return pBarrel;
    }

    std::vector<CShockWave*> Waves()
    {
        std::vector<CShockWave*> waves;
        for (Base::CActor* pChild = Map().GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
            if (auto* pWave = Base::DynamicCast<CShockWave>(pChild, false); pWave && pWave->IsActive())
                waves.push_back(pWave);
        return waves;
    }

    // Zaps the barrel for the frames that set it off.
    void ZapUntilExploded(CExplosiveBarrel* _pBarrel)
    {
        for (int i = 0; i < 2; ++i)
        {
            EXPECT_TRUE(_pBarrel->OnZapped());
            Frame(Dt);
        }
    }

    // "B0" for an explosion of the second barrel placed at depth 0.
    struct SExploded : CExplosiveBarrel::ExplodedSubscriber
    {
        explicit SExploded(BarrelTest& _Test) : m_Test(_Test) {}
        void operator()(CExplosiveBarrel* _pBarrel, uint32_t _uDepth) override
        {
            const auto it = std::find(m_Test.m_Barrels.begin(), m_Test.m_Barrels.end(), _pBarrel);
            m_Log.push_back(std::string(1, char('A' + (it - m_Test.m_Barrels.begin()))) + std::to_string(_uDepth));
        }
        BarrelTest& m_Test;
        std::vector<std::string> m_Log;
    };

    std::vector<CExplosiveBarrel*> m_Barrels;
    SExploded m_Exploded{*this};
};

TEST_F(BarrelTest, WavesLeaveTowardEachNeighbouringPathTile)
{
    struct SCase
    {
        uint8_t m_uRow, m_uColumn;
        std::vector<std::pair<float, float>> m_Directions;
    };
    // A crossing, the left edge of the grid, and a barrel off the path whose
    // only path neighbour is below it.
    const std::vector<SCase> cases = {
        {4, 6, {{0.0f, -1.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}, {1.0f, 0.0f}}},
        {4, 0, {{1.0f, 0.0f}}},
        {3, 2, {{0.0f, 1.0f}}},
    };
    for (const SCase& test : cases)
    {
        CExplosiveBarrel* pBarrel = PlaceBarrel(4, test.m_uRow, test.m_uColumn);
        Frame(Dt);
        pBarrel->Explode(0);
        std::vector<std::pair<float, float>> directions;
        for (CShockWave* pWave : Waves())
        {
            directions.emplace_back(pWave->GetDirection().x, pWave->GetDirection().y);
            EXPECT_EQ(pWave->GetSource(), pBarrel);
            EXPECT_EQ(pWave->GetPosition(), Map().GetTileCenter(test.m_uRow, test.m_uColumn));
            EXPECT_EQ(pWave->GetRenderDepth() & 0x18000u, 0x18000u);
        }
        EXPECT_EQ(directions, test.m_Directions) << int(test.m_uRow) << ", " << int(test.m_uColumn);
        // Everything runs out: the waves at the ends of the path, the barrel
        // after its explosion.
        for (int i = 0; i < 16; ++i)
            Frame(Dt);
        EXPECT_TRUE(Waves().empty());
        std::vector<CDeckObject*> objects;
        Map().GetAllDeckObjects(objects);
        EXPECT_TRUE(objects.empty());
        m_Barrels.clear();
    }
}

TEST_F(BarrelTest, ZappedWithoutABreakItExplodesAtDepthZero)
{
    CExplosiveBarrel* pBarrel = PlaceBarrel(4, 4, 2);
    Frame(Dt);
    EXPECT_EQ(pBarrel->GetAnimationName(), "Idle");
    // A one-frame break starts the count again.
    EXPECT_TRUE(pBarrel->OnZapped());
    EXPECT_EQ(pBarrel->GetAnimationName(), "Zapped");
    Frame(Dt);
    Frame(Dt);
    EXPECT_EQ(pBarrel->GetAnimationName(), "Idle");
    EXPECT_TRUE(m_Exploded.m_Log.empty());
    ZapUntilExploded(pBarrel);
    EXPECT_EQ(m_Exploded.m_Log, std::vector<std::string>{"A0"});
    EXPECT_EQ(pBarrel->GetAnimationName(), "Explosion");
    EXPECT_EQ(Waves().size(), 2u);
}

TEST_F(BarrelTest, CreepKnocksItOverWithoutWaves)
{
    CExplosiveBarrel* pBarrel = PlaceBarrel(3, 4, 2);
    Base::CWeakPtr<CExplosiveBarrel> pWeak(pBarrel);
    Frame(Dt);
    CTestCreep* pCreep = PlaceCreep(1.0f, 1.0f, 4, 2);
    Frame(Dt);
    EXPECT_TRUE(pCreep->IsStunned());
    EXPECT_EQ(pBarrel->GetAnimationName(), "Destruction");
    EXPECT_FLOAT_EQ(pBarrel->GetEndAnimationLength(), 3 * Dt);
    // Zapping it now changes nothing, not even the animation.
    for (int i = 0; i < 3 && pWeak.Get(); ++i)
    {
        pBarrel->OnZapped();
        EXPECT_EQ(pBarrel->GetAnimationName(), "Destruction");
        Frame(Dt);
    }
    EXPECT_FALSE(pWeak.Get());
    EXPECT_TRUE(m_Exploded.m_Log.empty());
    EXPECT_TRUE(Waves().empty());
    EXPECT_EQ(pCreep->m_iHits, 0);
}

TEST_F(BarrelTest, WaveHitsEachCreepOnceAndSetsOffTheNextBarrel)
{
    // Row 4: A at column 2, B at column 5; a creep across columns 3 and 4, one
    // off the swept band of row 4 though filed on its tile, and a preview.
    CExplosiveBarrel* pA = PlaceBarrel(3, 4, 2);
    CExplosiveBarrel* pB = PlaceBarrel(3, 4, 5);
    PlaceBarrel(3, 4, 8, false);
    CTestCreep* pStraddling = PlaceCreepAt(1.0f, 1.0f, CFloat2(77.0f * 4 - 10.0f, 77.0f * 4 + 30.0f));
    ASSERT_EQ(Map().GetCreepsOnTile(4, 3).size(), 1u);
    ASSERT_EQ(Map().GetCreepsOnTile(4, 4).size(), 1u);
    const CFloat2 vAbove = Map().GetTileCenter(2, 3);
    CTestCreep* pAside = PlaceCreep(1.0f, 1.0f, 4, 3, &vAbove);
    // A haystack on the path: knocked to its last level, it falls.
    auto hay = Keep(Manager().GetResource<CObstacleTemplate>(Base::CString("Data\\Hay.tvktemplate")));
    hay->SetClassName(Base::CString("Obstacle"));
    hay->SetSkin(Keep(TestSupport::MakeSkinData(Manager(), "Data\\Hay.tvkskin", CFloat2(0.0f, 10.0f))));
    Manager().SetLoaded(hay);
    CObstacle* pHay = CreateActorOnTile(Map(), &Actors(), hay, 4, 4);
    ASSERT_NE(pHay, nullptr);
    ASSERT_EQ(pHay->GetLevel(), 0u);
    Base::CWeakPtr<CObstacle> pWeakHay(pHay);
    std::vector<uint32_t> hayLevels;
    Frame(Dt);
    ZapUntilExploded(pA);
    for (int i = 0; i < 24; ++i)
    {
        Frame(Dt);
        if (pWeakHay.Get() && (hayLevels.empty() || hayLevels.back() != pHay->GetLevel()))
            hayLevels.push_back(pHay->GetLevel());
    }
    // A's wave sets B off; B's waves come back too late: A is gone.
    EXPECT_EQ(m_Exploded.m_Log, (std::vector<std::string>{"A0", "B1"}));
    EXPECT_EQ(pStraddling->m_iHits, 2); // A's wave, then B's coming back
    EXPECT_FLOAT_EQ(pStraddling->m_fDamage, 6.0f);
    EXPECT_EQ(pAside->m_iHits, 0);
    ASSERT_GE(hayLevels.size(), 2u);
    EXPECT_EQ(hayLevels[1], 1u);
    EXPECT_FALSE(pWeakHay.Get());
    EXPECT_TRUE(Waves().empty());
    (void)pB;
}

TEST_F(BarrelTest, ChainComesBackToABarrelStillEnding)
{
    // Long end animations: B's wave finds A still exploding and sets it off
    // again, and so on until the first ending of each has lasted long enough.
    CExplosiveBarrel* pA = PlaceBarrel(9, 4, 2);
    PlaceBarrel(9, 4, 4);
    Frame(Dt);
    ZapUntilExploded(pA);
    for (int i = 0; i < 24; ++i)
        Frame(Dt);
    ASSERT_GE(m_Exploded.m_Log.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(m_Exploded.m_Log.begin(), m_Exploded.m_Log.begin() + 3),
              (std::vector<std::string>{"A0", "B1", "A2"}));
    for (size_t i = 0; i < m_Exploded.m_Log.size(); ++i)
        EXPECT_EQ(m_Exploded.m_Log[i], std::string(1, "AB"[i % 2]) + std::to_string(i));
    std::vector<CDeckObject*> objects;
    Map().GetAllDeckObjects(objects);
    EXPECT_TRUE(objects.empty());
    EXPECT_TRUE(Waves().empty());
}
} // namespace
} // namespace KindTest
