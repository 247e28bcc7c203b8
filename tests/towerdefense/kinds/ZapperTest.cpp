// The zapper's beam on the field (which actor it hits, what hitting does) and
// its heat: the charge, the break and the repair; its sounds and effects.

#include "tests/towerdefense/kinds/KindTestSupport.h"

#include "towerdefense/actors/VunVfx.h"
#include "towerdefense/field/CreepObjective.h"
#include "towerdefense/kinds/player/Zapper.h"
#include "towerdefense/kinds/player/ZapperStates.h"

#include "engine/platform/Mouse.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundTrack.h"

#include <memory>
#include <string>
#include <vector>

using Maths::CFloat2;

namespace KindTest
{
namespace
{
using namespace TD;

// The zapper of a level whose map is the test's.
class CFieldZapper : public CZapper
{
public:
    explicit CFieldZapper(CMap* _pMap) : m_pMap(_pMap) {}

protected:
    CMap* GetCurrentMap() const override { return m_pMap; }

private:
    CMap* m_pMap;
};

// Something creeps carry off (as cows and decoys are), standing on a tile.
class CTestObjective : public CTestCreep, public ICreepObjective
{
    ZK_DECLARE_TYPE2(CTestObjective, CTestCreep, ICreepObjective)

    using CTestCreep::CTestCreep;
    uint32_t GetPriority() const override { return 1; }
    void OnAbducted() override {}
    bool IsAbducted() const override { return false; }
    void OnGrabbed(CCreep*) override {}
    void OnGrabbedAt(CCreep*, int32_t) override {}
    void OnReleased() override {}
    void OnTeleportIn() override {}
    void OnTeleportOut() override {}
    void MoveAlongPath(float) override {}
    void SetPathDistance(float) override {}
};

// A creep whose bubble breaks on the first zap.
class CBubbledCreep : public CTestCreep
{
public:
    using CTestCreep::CTestCreep;
    void OnZapped() override { SetShielded(false); }
};

struct SEvents
{
    std::vector<std::string> m_Log;
    void Listen(CZapper& _Zapper)
    {
        _Zapper.RegisterToEventBroken(&m_Broken);
        _Zapper.RegisterToEventRepaired(&m_Repaired);
        _Zapper.RegisterToEventOverHeatLevelChanged(&m_Level);
    }
    void OnBroken(CZapper*) { m_Log.push_back("broken"); }
    void OnRepaired(CZapper*) { m_Log.push_back("repaired"); }
    void OnLevel(CZapper* _pZapper) { m_Log.push_back("level " + std::to_string(_pZapper->GetOverheatLevel())); }
    Base::CEventMemberSubscriber<SEvents, void(CZapper*)> m_Broken{this, &SEvents::OnBroken};
    Base::CEventMemberSubscriber<SEvents, void(CZapper*)> m_Repaired{this, &SEvents::OnRepaired};
    Base::CEventMemberSubscriber<SEvents, void(CZapper*)> m_Level{this, &SEvents::OnLevel};
};

class ZapperTest : public CKindTest
{
protected:
    void SetUp() override
    {
        CKindTest::SetUp();
        m_Template = Keep(Manager().GetResource<CZapperTemplate>(Base::CString("Data\\Zapper.tvkzappertemplate")));
        m_Template->SetOverheatTime(2.0f);
        m_Template->SetDownTime(1.0f);
        m_Template->SetDPS(8.0f);
        for (const char* pName : {"StartShoot", "Shoot1", "Shoot2", "Shoot3", "Interaction", "Break"})
            m_Template->GetSounds()[Base::CString(pName)] =
                Keep(TestSupport::MakeSound(Manager(), std::string("Data\\Zapper") + pName + ".wav"));
        for (const char* pName : {"Interaction", "NoInteraction"})
            m_Template->GetVfx()[Base::CString(pName)] = Keep(TestSupport::MakeVfxData(
                Manager(), std::string("Data\\Zapper") + pName + ".tvkvfx",
                TestSupport::MakeSkinData(Manager(), std::string("Data\\Zapper") + pName + ".tvkskin",
                                          CFloat2(5.0f, 5.0f)),
                TestSupport::MakeAnimation(Manager(), std::string("Data\\Zapper") + pName + ".tvkanimation", 1.0f),
                true));
        for (const auto& [strName, fLength] : Animations{{"Idle", 1.0f},
                                                          {"Pickup", Dt},
                                                          {"Drop", Dt},
                                                          {"Fire", 1.0f},
                                                          {"OverHeating", 1.0f},
                                                          {"OverHeatingPlus", 1.0f},
                                                          {"Broken", 1.0f}})
            m_Template->SetAnimation(Base::CString(strName),
                                     Keep(TestSupport::MakeAnimation(
                                         Manager(), "Data\\Zapper" + strName + ".tvkanimation", fLength)));
        Manager().SetLoaded(m_Template);

        m_pZapper = std::make_unique<CFieldZapper>(&Map());
        m_pZapper->SetTemplate(m_Template);
        m_pZapper->Unlock();
    }

    void TearDown() override
    {
        if (m_pZapper)
            m_pZapper->Reset();
        m_pZapper.reset();
        for (std::unique_ptr<CTestCreep>& pCreep : m_Extra)
            Map().UnregisterCreep(pCreep.get());
        m_Extra.clear();
        m_Template = Engine::CTypedResourceHandle<CZapperTemplate>();
        CKindTest::TearDown();
    }

    // Frames of the field, then the zapper (the hand updates the tools after
    // the level).
    void Step(int _iFrames = 1, const std::function<void()>& _Each = {})
    {
        for (int i = 0; i < _iFrames; ++i)
        {
            Frame(Dt);
            m_pZapper->Update(Dt);
            if (_Each)
                _Each();
        }
    }

    // The zapper in hand, past its pick-up.
    void TakeInHand()
    {
        m_pZapper->Grab();
        Step(3);
        ASSERT_EQ(m_pZapper->GetCurrentState()->GetTypeId(), CZapperIdleInHandState::StaticTypeId());
    }

    bool Press(const CFloat2& _vAt)
    {
        m_Mouse.SetPosition(_vAt);
        m_Mouse.Press(1);
        return m_pZapper->OnMouseButtonDown(m_Mouse, Engine::MouseButton::LeftButton);
    }
    void Release()
    {
        m_Mouse.Release(1);
        m_pZapper->OnMouseButtonUp(m_Mouse, Engine::MouseButton::LeftButton);
    }

    // A creep of the kind, registered on the tile of _vAt and standing there.
    template <class T> T* Put(const CFloat2& _vAt)
    {
        PlaceCreepAt(0.0f, 0.0f, _vAt); // makes the creep template
        KillCreep(m_Creeps.back().get());
        auto pCreep = std::make_unique<T>(m_CreepTemplate);
        pCreep->Activate();
        pCreep->SetPosition(_vAt);
        pCreep->SetMap(&Map());
        Map().RegisterCreep(pCreep.get(), _vAt);
        m_Extra.push_back(std::move(pCreep));
        return static_cast<T*>(m_Extra.back().get());
    }

    static std::string NameOf(const Engine::CSoundTrackHandle& _Track)
    {
        Engine::CSoundTrack* pTrack = _Track.Get();
        if (!pTrack || pTrack->IsStopping() || pTrack->IsReleased())
            return "";
        return std::string(pTrack->GetSound()->GetName().c_str());
    }
    // The sounds of the tracks the sound player holds, ended or not.
    std::vector<std::string> SoundsPlayed() const
    {
        std::vector<std::string> names;
        for (Base::CActor* pChild = m_pGame->GetSoundPlayer()->GetFirstChild(); pChild;
             pChild = pChild->GetNextSibling())
        {
            if (auto* pTrack = Base::DynamicCast<Engine::CSoundTrack>(pChild, false))
                names.push_back(pTrack->GetSound()->GetName().c_str());
        }
        return names;
    }

    Engine::CTypedResourceHandle<CZapperTemplate> m_Template;
    std::unique_ptr<CFieldZapper> m_pZapper;
    std::vector<std::unique_ptr<CTestCreep>> m_Extra;
    Engine::CMouse m_Mouse;
};

// The aim: inside a test creep's collision rectangle when it stands at _vAt.
CFloat2 Aim(const CFloat2& _vAt)
{
    return _vAt + CFloat2(10.0f, 10.0f);
}

TEST_F(ZapperTest, TheBeamHitsTheTopmostActorButNeverACreepObjective)
{
    TakeInHand();
    const CFloat2 vTile = Map().GetTileCenter(4, 2);
    // The objective stands lower, so it is drawn over the creep.
    CTestCreep* pCreep = Put<CTestCreep>(vTile);
    CTestObjective* pObjective = Put<CTestObjective>(vTile + CFloat2(0.0f, 5.0f));
    ASSERT_GT(pObjective->GetRenderDepth(), pCreep->GetRenderDepth());
    ASSERT_TRUE(pCreep->ContainsPoint(Aim(vTile)));
    ASSERT_TRUE(Press(Aim(vTile)));
    Step(2);
    EXPECT_EQ(pCreep->m_iHits, 2);
    EXPECT_FLOAT_EQ(pCreep->m_fDamage, 2 * Dt * 8.0f);
    EXPECT_EQ(pObjective->m_iHits, 0);
    EXPECT_TRUE(pCreep->GetFlash().IsRunning() || pCreep->GetFlashTime() > 0.0f);
    EXPECT_TRUE(m_pZapper->IsHitting());
    EXPECT_NE(m_pZapper->GetInteractionEffect(), nullptr);
    EXPECT_EQ(m_pZapper->GetNoInteractionEffect(), nullptr);
    EXPECT_EQ(NameOf(m_pZapper->GetInteractionSound()), "Data\\ZapperInteraction.wav");
    Release();

    // Two creeps of one depth: the earlier in the tile's list.
    const CFloat2 vOther = Map().GetTileCenter(4, 6);
    CTestCreep* pFirst = Put<CTestCreep>(vOther);
    CTestCreep* pSecond = Put<CTestCreep>(vOther);
    ASSERT_EQ(pFirst->GetRenderDepth(), pSecond->GetRenderDepth());
    ASSERT_TRUE(Press(Aim(vOther)));
    Step(1);
    Release();
    EXPECT_EQ(pFirst->m_iHits, 1);
    EXPECT_EQ(pSecond->m_iHits, 0);

    // A shielded creep loses its bubble and takes the damage in the same frame.
    const CFloat2 vBubble = Map().GetTileCenter(2, 8);
    CBubbledCreep* pBubbled = Put<CBubbledCreep>(vBubble);
    pBubbled->SetShielded(true);
    ASSERT_TRUE(Press(Aim(vBubble)));
    Step(1);
    EXPECT_FALSE(pBubbled->HasShield());
    EXPECT_EQ(pBubbled->m_iHits, 1);

    // Empty ground: no hit, the miss effect in place of the hit effect.
    m_Mouse.SetPosition(Aim(Map().GetTileCenter(7, 10)));
    EXPECT_TRUE(m_pZapper->OnMouseMove(m_Mouse, CFloat2(0.0f, 0.0f)));
    Step(1);
    EXPECT_FALSE(m_pZapper->IsHitting());
    EXPECT_EQ(m_pZapper->GetInteractionEffect(), nullptr);
    ASSERT_NE(m_pZapper->GetNoInteractionEffect(), nullptr);
    EXPECT_EQ(m_pZapper->GetNoInteractionEffect()->GetLayer(), 5);
    EXPECT_EQ(NameOf(m_pZapper->GetInteractionSound()), "");
    EXPECT_EQ(pBubbled->m_iHits, 1);
}

// OverheatTime 2: six seconds of hits take it through levels 1 and 2 and break
// it; it cools over DownTime (1 s) and is repaired at level 0. A tower it acts on heats
// it as a creep does, and it cools once released; empty ground never heats it.
TEST_F(ZapperTest, WhatItActsOnHeatsItToItsBreakAndEmptyGroundNever)
{
    SEvents events;
    events.Listen(*m_pZapper);
    TakeInHand();
    const CFloat2 vTile = Map().GetTileCenter(4, 2);
    CTestCreep* pCreep = Put<CTestCreep>(vTile);
    ASSERT_TRUE(Press(Aim(vTile)));
    EXPECT_EQ(NameOf(m_pZapper->GetShotSound()), "Data\\ZapperShoot1.wav");

    int iFrames = 0;
    bool bBreakPlayed = false;
    std::string strShotAtLevel2;
    auto broken = [&] { return !events.m_Log.empty() && events.m_Log.back() == "broken"; };
    while (!broken() && iFrames < 80)
    {
        Step(1);
        ++iFrames;
        if (m_pZapper->GetOverheatLevel() == 2 && strShotAtLevel2.empty())
            strShotAtLevel2 = NameOf(m_pZapper->GetShotSound());
    }
    for (const std::string& strSound : SoundsPlayed())
        bBreakPlayed = bBreakPlayed || strSound == "Data\\ZapperBreak.wav";
    // Six seconds of hits (and the frames the beam takes to start heating).
    EXPECT_EQ(events.m_Log, (std::vector<std::string>{"level 1", "level 2", "level 3", "broken"}));
    EXPECT_NEAR(iFrames * Dt, 6.0f, 2 * Dt);
    EXPECT_TRUE(bBreakPlayed);
    EXPECT_EQ(strShotAtLevel2, "Data\\ZapperShoot3.wav");
    EXPECT_GE(pCreep->m_iHits, 48);
    Release();
    // Broken, it cools evenly to nothing over DownTime, then is repaired.
    const float fBroke = m_pZapper->GetHeat();
    Step(4);
    EXPECT_EQ(m_pZapper->GetCurrentState()->GetTypeId(), CZapperBrokenState::StaticTypeId());
    EXPECT_NEAR(m_pZapper->GetHeat(), fBroke * 0.5f, fBroke * 0.13f) << "half way";
    Step(3);
    EXPECT_EQ(m_pZapper->GetCurrentState()->GetTypeId(), CZapperBrokenState::StaticTypeId());
    EXPECT_LT(m_pZapper->GetHeat(), fBroke * 0.25f);
    Step(1);
    EXPECT_EQ(events.m_Log, (std::vector<std::string>{"level 1", "level 2", "level 3", "broken", "level 2", "level 1",
                                                      "level 0", "repaired"}));
    EXPECT_EQ(m_pZapper->GetHeat(), 0.0f);
    Step(2);

    // Empty ground: the beam misses and the heat stays.
    int iHeatChanges = 0;
    struct SHeatChanges : Base::CEventSubscriber<void(CZapper*)>
    {
        int* m_pCount = nullptr;
        void operator()(CZapper*) override { ++*m_pCount; }
    } heatChanges;
    heatChanges.m_pCount = &iHeatChanges;
    m_pZapper->RegisterToEventHeatChanged(&heatChanges);
    ASSERT_TRUE(Press(Aim(Map().GetTileCenter(7, 10))));
    Step(10);
    EXPECT_EQ(m_pZapper->GetHeat(), 0.0f);
    EXPECT_EQ(iHeatChanges, 0);
    Release();

    // A tower: its flash held for parameter 9 (1 s) overclocks it, and the
    // beam heats the zapper all the while; released, it cools in hand.
    CTower* pTower = PlaceTower(TowerTemplate("Cannon", "CannonTower", Params(1, 4 * Dt),
                                              {{"BeginOverclocked", Dt}, {"EndOverclocked", Dt}}),
                                6, 6);
    Step(1);
    ASSERT_TRUE(Press(pTower->GetPosition()));
    Step(10);
    EXPECT_TRUE(pTower->IsOverclocked());
    EXPECT_TRUE(m_pZapper->IsHitting());
    EXPECT_NE(m_pZapper->GetInteractionEffect(), nullptr);
    const float fHeat = m_pZapper->GetHeat();
    EXPECT_NEAR(fHeat, 9 * Dt, Dt / 2) << "a frame's heat for each frame but the first";
    EXPECT_FLOAT_EQ(m_pZapper->GetHeatLevel(), fHeat / 2.0f);
    EXPECT_EQ(iHeatChanges, 9);
    Release();
    m_Template->SetHandCoolDownTime(2.0f);
    Step(4);
    EXPECT_NEAR(m_pZapper->GetHeat(), fHeat - 3 * Dt, Dt / 2)
        << "a level per 2 s in hand, once out of the beam";
    m_pZapper->UnregisterFromEventHeatChanged(&heatChanges);
    for (SEvents* p : {&events})
    {
        m_pZapper->UnregisterFromEventBroken(&p->m_Broken);
        m_pZapper->UnregisterFromEventRepaired(&p->m_Repaired);
        m_pZapper->UnregisterFromEventOverHeatLevelChanged(&p->m_Level);
    }
}

// Broken, it fires nothing: the beam held through the break ends there, a
// press while broken neither hurts nor heats, and once repaired a new press
// fires again.
TEST_F(ZapperTest, ABrokenZapperFiresNoBeamUntilRepaired)
{
    SEvents events;
    events.Listen(*m_pZapper);
    TakeInHand();
    const CFloat2 vTile = Map().GetTileCenter(4, 2);
    CTestCreep* pCreep = Put<CTestCreep>(vTile);
    ASSERT_TRUE(Press(Aim(vTile)));
    int iFrames = 0;
    while (m_pZapper->GetCurrentState()->GetTypeId() != CZapperBrokenState::StaticTypeId() && iFrames < 80)
    {
        Step(1);
        ++iFrames;
    }
    ASSERT_TRUE(m_pZapper->IsBroken());
    const int iHits = pCreep->m_iHits;
    const float fDamage = pCreep->m_fDamage;
    EXPECT_FALSE(m_pZapper->IsZapping()) << "the break ends the beam held";
    EXPECT_EQ(NameOf(m_pZapper->GetShotSound()), "");
    EXPECT_EQ(m_pZapper->GetInteractionEffect(), nullptr);
    Step(2);
    EXPECT_TRUE(Press(Aim(vTile))) << "the press is the zapper's";
    EXPECT_FALSE(m_pZapper->IsZapping());
    Step(3);
    EXPECT_EQ(pCreep->m_iHits, iHits);
    EXPECT_FLOAT_EQ(pCreep->m_fDamage, fDamage);
    EXPECT_EQ(m_pZapper->GetInteractionEffect(), nullptr);
    Release();

    // Repaired after DownTime (1 s): the next press fires.
    Step(4);
    ASSERT_FALSE(m_pZapper->IsBroken());
    EXPECT_EQ(events.m_Log.back(), "repaired");
    Step(3);
    ASSERT_TRUE(Press(Aim(vTile)));
    Step(1);
    EXPECT_EQ(pCreep->m_iHits, iHits + 1);
    Release();
    for (SEvents* p : {&events})
    {
        m_pZapper->UnregisterFromEventBroken(&p->m_Broken);
        m_pZapper->UnregisterFromEventRepaired(&p->m_Repaired);
        m_pZapper->UnregisterFromEventOverHeatLevelChanged(&p->m_Level);
    }
}

TEST_F(ZapperTest, ThePressNeedsTimeInHandAndTheBeamEndsWhenTheButtonIsUp)
{
    const CFloat2 vAim = Aim(Map().GetTileCenter(4, 2));
    // Grabbed, not yet updated in hand: the press does not fire.
    m_pZapper->Grab();
    EXPECT_FALSE(Press(vAim));
    EXPECT_FALSE(m_pZapper->IsZapping());
    Step(3);
    EXPECT_TRUE(Press(vAim));
    EXPECT_TRUE(m_pZapper->IsZapping());
    // The right button never fires.
    EXPECT_FALSE(m_pZapper->OnMouseButtonDown(m_Mouse, Engine::MouseButton::RightButton));

    // The release went to another listener: the next move with the button up
    // ends the beam and its sounds.
    Step(1);
    ASSERT_NE(m_pZapper->GetNoInteractionEffect(), nullptr);
    m_Mouse.Release(1);
    EXPECT_FALSE(m_pZapper->OnMouseMove(m_Mouse, CFloat2(1.0f, 0.0f)));
    EXPECT_FALSE(m_pZapper->IsZapping());
    EXPECT_EQ(NameOf(m_pZapper->GetShotSound()), "");
    EXPECT_EQ(m_pZapper->GetNoInteractionEffect(), nullptr);

    // Dropped while firing: everything stops at once.
    Step(1);
    ASSERT_TRUE(Press(vAim));
    Step(1);
    ASSERT_NE(NameOf(m_pZapper->GetShotSound()), "");
    m_pZapper->Drop();
    EXPECT_FALSE(m_pZapper->IsZapping());
    EXPECT_EQ(NameOf(m_pZapper->GetShotSound()), "");
    EXPECT_EQ(m_pZapper->GetNoInteractionEffect(), nullptr);
    Step(1);
    EXPECT_EQ(m_pZapper->GetCurrentState()->GetTypeId(), CZapperDropState::StaticTypeId());
}

// A tower in ice: the ice is taller than the tower and rises over the tile
// above it. Held anywhere on the ice, even over the tile above, the beam
// takes the tower and breaks its ice; beside the ice it still misses.
TEST_F(ZapperTest, TheBeamHeldOnATowersIceTakesTheTowerWhereverTheIceShows)
{
    const float fTile = Map().GetTileHeight();
    // Template space is the pivot's (0, 10) away from the position.
    auto ice = Template("Data\\Ice.tvkactortemplate");
    ice->SetCollisionData(Keep(TestSupport::MakeCollisionData(
        Manager(), "Data\\Ice.tvk2dcollision", {Maths::CRect(-30.0f, 10.0f - 1.2f * fTile, 30.0f, 22.0f)})));
    m_Paths[9] = "Data\\Ice.tvkactortemplate";
    ApplyPaths();
    auto tower = TowerTemplate("Cannon", "CannonTower", Params(1, 4 * Dt));
    tower->SetCollisionData(Keep(TestSupport::MakeCollisionData(
        Manager(), "Data\\Cannon.tvk2dcollision", {Maths::CRect(-20.0f, -20.0f, 20.0f, 22.0f)})));
    CTower* pTower = PlaceTower(tower, 6, 6);
    TakeInHand();
    Step(1);
    const CFloat2 vOnTheIceAbove = pTower->GetPosition() - CFloat2(0.0f, 0.8f * fTile);
    const CMap::TileCoordinates above = Map().GetTileCoordinates(vOnTheIceAbove, false);
    ASSERT_EQ(above, CMap::TileCoordinates(6, 5)) << "the point lies over the tile above the tower";

    // Without ice the point is beside the tower: a miss.
    ASSERT_TRUE(Press(vOnTheIceAbove));
    Step(3);
    EXPECT_FALSE(m_pZapper->IsHitting());
    EXPECT_EQ(m_pZapper->GetInteractionEffect(), nullptr);
    Release();
    Step(1);

    pTower->Freeze();
    ASSERT_TRUE(pTower->IsFrozen());
    ASSERT_TRUE(Press(vOnTheIceAbove));
    Step(3);
    EXPECT_TRUE(m_pZapper->IsHitting());
    EXPECT_NE(m_pZapper->GetInteractionEffect(), nullptr);
    EXPECT_GT(m_pZapper->GetHeat(), 0.0f) << "the gauge shows the beam at work";
    // Held for parameter 10 (1 s), the ice breaks.
    Step(int(1.0f / Dt) + 2);
    EXPECT_EQ(pTower->GetFrost(), nullptr);
    Release();

    // Beside the ice, over the same tile above: still a miss.
    Step(1);
    pTower->Freeze();
    ASSERT_TRUE(Press(vOnTheIceAbove + CFloat2(40.0f, 0.0f)));
    Step(3);
    EXPECT_FALSE(m_pZapper->IsHitting());
    EXPECT_EQ(m_pZapper->GetInteractionEffect(), nullptr);
    Release();
}
} // namespace
} // namespace KindTest
