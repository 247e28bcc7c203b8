// The bomb's blast (radius walk, one hit per creep, kills counted, hit marks
// cleared, Exploded) and its life, and the mine's arming, rising and single
// target.

#include "tests/towerdefense/kinds/KindTestSupport.h"

#include "towerdefense/formats/DeckObjectTemplate.h"
#include "towerdefense/kinds/objects/Bomb.h"
#include "towerdefense/kinds/objects/Mine.h"

#include "foundation/WeakPtr.h"

using Maths::CFloat2;

namespace KindTest
{
namespace
{
using namespace TD;

// A test creep whose damage also takes its life, so that it can die.
class CMortalCreep : public CTestCreep
{
    ZK_DECLARE_TYPE(CMortalCreep, CTestCreep)

    using CTestCreep::CTestCreep;
    void TakeDamage(float _fAmount) override
    {
        CTestCreep::TakeDamage(_fAmount);
        SetLife(GetLife() - _fAmount);
    }
};

struct SExploded : CBomb::ExplodedSubscriber
{
    void operator()(CBomb* _pBomb, uint32_t _uKills) override
    {
        m_Bombs.push_back(_pBomb);
        m_Kills.push_back(_uKills);
    }
    std::vector<CBomb*> m_Bombs;
    std::vector<uint32_t> m_Kills;
};

class DeckKindTest : public CKindTest
{
protected:
    // A loaded deck-object template of the factory row with the animations
    // (name -> frames).
    Engine::CTypedResourceHandle<CDeckObjectTemplate> DeckTemplate(const std::string& _strClass,
                                                                   const std::map<std::string, int>& _Frames)
    {
        auto handle = Keep(Manager().GetResource<CDeckObjectTemplate>(Base::CString("Data\\" + _strClass + ".tvkobject")));
        handle->SetClassName(Base::CString(_strClass));
        handle->SetSkin(Keep(TestSupport::MakeSkinData(Manager(), "Data\\" + _strClass + ".tvkskin", CFloat2(0.0f, 10.0f))));
        for (const auto& [strName, iFrames] : _Frames)
            handle->AddAnimation(Base::CString(strName),
                                 Keep(TestSupport::MakeAnimation(Manager(), "Data\\" + _strClass + strName + ".tvkanimation",
                                                                 float(iFrames) * Dt)));
        Manager().SetLoaded(handle);
        return handle;
    }

    // An object of the template as the builder places it on the tile.
    template <class T> T* Place(const Engine::CResourceHandle& _Template, uint8_t _uRow, uint8_t _uColumn)
    {
        T* pObject = Base::DynamicCast<T>(Actors().CreateActor(_Template), true);
        pObject->Activate();
        Map().AddChild(pObject);
        pObject->SetPosition(Map().GetTileCenter(_uRow, _uColumn));
        pObject->SetMap(&Map());
        pObject->ChangeToDefaultState();
        return pObject;
    }

    // A creep of the given life registered at _vAt (its 20 x 20 footprint runs
    // down and right from there), standing there or at _pStand.
    CMortalCreep* PlaceMortal(float _fLife, const CFloat2& _vAt, const CFloat2* _pStand = nullptr)
    {
        if (!m_CreepTemplate.IsValid())
            KillCreep(PlaceCreep(0.0f, 0.0f, 0, 0));
        auto pCreep = std::make_unique<CMortalCreep>(m_CreepTemplate);
        pCreep->Activate();
        pCreep->SetPosition(_pStand ? *_pStand : _vAt);
        pCreep->SetMap(&Map());
        pCreep->SetLife(_fLife);
        Map().RegisterCreep(pCreep.get(), _vAt);
        m_Creeps.push_back(std::move(pCreep));
        return static_cast<CMortalCreep*>(m_Creeps.back().get());
    }
};

using BombTest = DeckKindTest;

TEST_F(BombTest, BlastHitsEachCreepInItsRadiusOnceAndCountsKills)
{
    m_Params[23] = 2 * Dt; // fuse
    m_Params[24] = 1.5f;   // radius in tiles
    m_Params[25] = 4.0f;   // damage
    ApplyParams();
    auto tmpl = DeckTemplate("Bomb", {{"Setup", 1}, {"Ticking", 4}, {"Explosion", 2}});
    CBomb* pBomb = Place<CBomb>(tmpl, 4, 6);
    Base::CWeakPtr<CBomb> pWeak(pBomb);
    SExploded exploded;
    pBomb->RegisterToEventExploded(&exploded);
    EXPECT_EQ(pBomb->GetRange(), 1u);

    const CFloat2 vCentre = Map().GetTileCenter(4, 6);
    CMortalCreep* pSurvivor = PlaceMortal(10.0f, vCentre);
    // The corner of the 3 x 3 block: its centre lies 1.41 tiles away.
    CMortalCreep* pCorner = PlaceMortal(3.0f, Map().GetTileCenter(5, 7));
    // Across columns 5 and 6 of row 3: registered on both tiles.
    CMortalCreep* pStraddling = PlaceMortal(2.0f, CFloat2(77.0f * 6 - 10.0f, 77.0f * 3 + 30.0f));
    ASSERT_EQ(Map().GetCreepsOnTile(3, 5).size(), 1u);
    ASSERT_EQ(Map().GetCreepsOnTile(3, 6).size(), 1u);
    CMortalCreep* pAlreadyDead = PlaceMortal(0.0f, Map().GetTileCenter(4, 5));
    // Two tiles away (outside the box of radius 1.5), and a creep filed on a
    // tile of the blast whose rectangle is elsewhere.
    CMortalCreep* pFar = PlaceMortal(1.0f, Map().GetTileCenter(4, 8));
    const CFloat2 vElsewhere = Map().GetTileCenter(8, 0);
    CMortalCreep* pMisfiled = PlaceMortal(1.0f, Map().GetTileCenter(4, 7), &vElsewhere);

    // The fuse of two frames starts in the frame that ends "Setup".
    Frame(Dt);
    ASSERT_TRUE(pBomb->IsTicking());
    EXPECT_TRUE(exploded.m_Kills.empty());
    Frame(Dt);
    ASSERT_EQ(exploded.m_Kills, std::vector<uint32_t>{2u});
    EXPECT_EQ(exploded.m_Bombs, std::vector<CBomb*>{pBomb});
    EXPECT_FALSE(pBomb->IsTicking());

    const std::vector<std::pair<CMortalCreep*, int>> hits = {{pSurvivor, 1}, {pCorner, 1},     {pStraddling, 1},
                                                              {pAlreadyDead, 1}, {pFar, 0}, {pMisfiled, 0}};
    for (size_t i = 0; i < hits.size(); ++i)
    {
        EXPECT_EQ(hits[i].first->m_iHits, hits[i].second) << "creep " << i;
        EXPECT_EQ(hits[i].first->GetHitMark(), 0) << "creep " << i;
    }
    EXPECT_FLOAT_EQ(pSurvivor->GetLife(), 6.0f);

    // "Explosion" plays out, then the bomb goes.
    Frame(Dt);
    ASSERT_TRUE(pWeak.Get());
    Frame(Dt);
    EXPECT_FALSE(pWeak.Get());
    EXPECT_TRUE(Map().GetDeckObjectsOnTile(4, 6).empty());
    EXPECT_EQ(exploded.m_Kills.size(), 1u);
}

TEST_F(BombTest, NoBlastWithoutRadiusOrMapButTheGeneratedActorComes)
{
    m_Params[24] = 0.0f;
    m_Params[25] = 4.0f;
    ApplyParams();
    auto tmpl = DeckTemplate("Bomb", {{"Explosion", 2}});
    tmpl->SetGeneratedActorTemplate(Template("Data\\Smoke.tvkactortemplate"));
    EXPECT_EQ(Place<CBomb>(tmpl, 4, 6)->GetRange(), 0u);

    CMortalCreep* pCreep = PlaceMortal(10.0f, Map().GetTileCenter(4, 6));
    CBomb* pBomb = Place<CBomb>(tmpl, 4, 6);
    SExploded exploded;
    pBomb->RegisterToEventExploded(&exploded);
    pBomb->Explode();
    EXPECT_EQ(pCreep->m_iHits, 0);
    EXPECT_TRUE(exploded.m_Kills.empty());
    EXPECT_EQ(ActorTest::CTestActor::LiveCount(), 1);

    // Off the map: nothing to damage, nothing raised.
    m_Params[24] = 2.7f;
    ApplyParams();
    auto* pLoose = new CBomb(tmpl);
    pLoose->RegisterToEventExploded(&exploded);
    EXPECT_EQ(pLoose->GetRange(), 2u);
    pLoose->Explode();
    EXPECT_TRUE(exploded.m_Kills.empty());
    delete pLoose;
}

using MineTest = DeckKindTest;

TEST_F(MineTest, ArmsRisesAndHitsTheNearestCreepOnItsTileOnce)
{
    m_Params[26] = 2 * Dt; // arming
    m_Params[27] = 5.0f;   // damage
    ApplyParams();
    auto tmpl = DeckTemplate("Mine", {{"Setup", 1}, {"Activating", 2}, {"Rising", 2}, {"Explosion", 3}});
    CMine* pMine = Place<CMine>(tmpl, 4, 6);
    Base::CWeakPtr<CMine> pWeak(pMine);
    EXPECT_EQ(pMine->GetTile(), CMapData::TileCoordinates(6, 4));
    // Buried: the top two bits of the key read 01.
    EXPECT_EQ(pMine->GetRenderDepth() >> 30, 1u);

    // The nearer creep stands 5 units off the centre, the other 15; one more
    // on the next tile.
    const CFloat2 vCentre = Map().GetTileCenter(4, 6);
    CMortalCreep* pFarther = PlaceMortal(20.0f, vCentre + CFloat2(-15.0f, -15.0f));
    CMortalCreep* pNearer = PlaceMortal(20.0f, vCentre + CFloat2(-5.0f, -5.0f));
    CMortalCreep* pNeighbour = PlaceMortal(20.0f, Map().GetTileCenter(4, 7));

    // Crossed while arming and rising: nobody is hit.
    int iFrames = 0;
    while (!pMine->IsActivated() && iFrames++ < 12)
    {
        EXPECT_EQ(pNearer->m_iHits + pFarther->m_iHits, 0);
        Frame(Dt);
    }
    ASSERT_TRUE(pMine->IsActivated());
    EXPECT_TRUE(pMine->HasRisen());
    EXPECT_EQ(pMine->GetRenderDepth() >> 30, 2u);
    EXPECT_EQ(pNearer->m_iHits, 0);

    // The first update after activation.
    Frame(Dt);
    EXPECT_EQ(pNearer->m_iHits, 1);
    EXPECT_FLOAT_EQ(pNearer->m_fDamage, 5.0f);
    EXPECT_EQ(pFarther->m_iHits, 0);
    EXPECT_EQ(pNeighbour->m_iHits, 0);
    // "Explosion" (its first frame ran with the hit) plays out; no second hit
    // meanwhile.
    Frame(Dt);
    ASSERT_TRUE(pWeak.Get());
    Frame(Dt);
    EXPECT_FALSE(pWeak.Get());
    EXPECT_EQ(pNearer->m_iHits, 1);
    EXPECT_EQ(pFarther->m_iHits, 0);
}

TEST_F(MineTest, TileFollowsTheMineWhateverTheOrderOfPlacement)
{
    m_Params[26] = 1.0f;
    ApplyParams();
    auto tmpl = DeckTemplate("Mine", {});
    auto* pMine = new CMine(tmpl);
    pMine->Activate();
    Map().AddChild(pMine);
    pMine->SetMap(&Map());
    pMine->SetPosition(Map().GetTileCenter(2, 3));
    EXPECT_EQ(pMine->GetTile(), CMapData::TileCoordinates(3, 2));
    // Past the grid: clamped.
    pMine->SetPosition(CFloat2(5000.0f, -40.0f));
    EXPECT_EQ(pMine->GetTile(), CMapData::TileCoordinates(11, 0));
}
} // namespace
} // namespace KindTest
