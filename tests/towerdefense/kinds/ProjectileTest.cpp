// Tower projectiles: the flight (a fast shot lands, a short life leaves no
// effect), the direct hit and the area damage with its hit marks, homing and
// straight shots, and the shooting kinds that fire them.

#include "tests/towerdefense/kinds/KindTestSupport.h"

#include "towerdefense/formats/TowerProjectileTemplate.h"
#include "towerdefense/kinds/towers/Cannon.h"
#include "towerdefense/kinds/towers/CannonPlus.h"
#include "towerdefense/kinds/towers/Fridge.h"
#include "towerdefense/kinds/towers/Grill.h"
#include "towerdefense/kinds/towers/Mortar.h"
#include "towerdefense/kinds/towers/PoisonThrower.h"
#include "towerdefense/kinds/towers/TowerProjectile.h"

#include "game/Modifier.h"

#include <algorithm>

using Maths::CFloat2;

namespace KindTest
{
namespace
{
using namespace TD;

class ProjectileTest : public CKindTest
{
protected:
    Engine::CTypedResourceHandle<CTowerProjectileTemplate> ShotTemplate(float _fSpeed, float _fLifeTime)
    {
        auto handle = Keep(Manager().GetResource<CTowerProjectileTemplate>(
            Base::CString("Data\\Shot" + std::to_string(++m_iShots) + ".tvkprojectile")));
        handle->SetSpeed(_fSpeed);
        handle->SetMaxLifeTime(_fLifeTime);
        handle->SetSize(CFloat2(2.0f, 2.0f));
        Manager().SetLoaded(handle);
        return handle;
    }

    // A tower template of ImpactPower 10, AreaPower 3 and the damage range.
    Engine::CTypedResourceHandle<CTowerTemplate> Gun(float _fDamageRange)
    {
        CTowerParams params = Params(1, 1.0f, 10);
        params.SetAreaPower(3);
        params.SetDamageRange(_fDamageRange);
        return TowerTemplate("Gun" + std::to_string(int(_fDamageRange)), "CannonTower", params);
    }

    // A shot from _vFrom at the creep, a child of the map.
    CTowerProjectile* Fire(const CFloat2& _vFrom, CTestCreep* _pTarget,
                           const Engine::CTypedResourceHandle<CTowerProjectileTemplate>& _Shot,
                           const Engine::CTypedResourceHandle<CTowerTemplate>& _Gun, bool _bHoming = true)
    {
        CFloat2 vDirection = _pTarget->GetPosition() - _vFrom;
        vDirection.Normalize();
        auto* pShot = new CTowerProjectile(_vFrom, vDirection, _pTarget, _Shot);
        pShot->SetTowerTemplate(_Gun);
        pShot->SetHoming(_bHoming);
        Map().AddChild(pShot);
        return pShot;
    }

    // The shots among the map's children.
    std::vector<CTowerProjectile*> Shots()
    {
        std::vector<CTowerProjectile*> shots;
        for (Base::CActor* pChild = Map().GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
        {
            if (auto* pShot = Base::DynamicCast<CTowerProjectile>(pChild, false))
                shots.push_back(pShot);
        }
        return shots;
    }

    // Frames of 1/15 s until the shot is gone (at most _iFrames).
    int FlyOut(CTowerProjectile* _pShot, int _iFrames = 100)
    {
        int i = 0;
        auto alive = [&]
        {
            const std::vector<CTowerProjectile*> shots = Shots();
            return std::find(shots.begin(), shots.end(), _pShot) != shots.end();
        };
        for (; i < _iFrames && alive(); ++i)
            Frame(1.0f / 15.0f);
        return i;
    }

    Engine::CTypedResourceHandle<Game::CModifierData> Modifier(const std::string& _strName, const char* _pType)
    {
        auto data = Keep(Manager().GetResource<Game::CModifierData>(Base::CString(_strName)));
        data->SetType(_pType);
        data->SetDuration(10.0f);
        data->SetFactor(0.5f);
        return data;
    }

    int m_iShots = 0;
};

// 2,000 units/s at 1/15 s steps 133 units: the target 100 units away is hit
// on the first step, not overshot.
TEST_F(ProjectileTest, FastShotLandsOnItsTarget)
{
    const CFloat2 vFrom = Map().GetTileCenter(4, 3);
    const CFloat2 vAt = vFrom + CFloat2(100.0f, 0.0f);
    CTestCreep* pCreep = PlaceCreepAt(1.0f, 1.0f, vAt);
    EXPECT_EQ(FlyOut(Fire(vFrom, pCreep, ShotTemplate(2000.0f, 0.5f), Gun(0.0f))), 1);
    EXPECT_EQ(pCreep->m_iHits, 1);
    EXPECT_FLOAT_EQ(pCreep->m_fDamage, 13.0f);
}

TEST_F(ProjectileTest, ShortLifeVanishesWithoutEffect)
{
    const CFloat2 vFrom = Map().GetTileCenter(4, 3);
    CTestCreep* pCreep = PlaceCreepAt(1.0f, 1.0f, vFrom + CFloat2(150.0f, 0.0f));
    CTestCreep* pNear = PlaceCreepAt(1.0f, 1.0f, vFrom + CFloat2(30.0f, 0.0f));
    EXPECT_EQ(FlyOut(Fire(vFrom, pCreep, ShotTemplate(300.0f, 0.2f), Gun(200.0f))), 3);
    EXPECT_EQ(pCreep->m_iHits, 0);
    EXPECT_EQ(pNear->m_iHits, 0);
}

// The target takes ImpactPower + AOEPower once; a creep standing on two tiles
// of the splash takes AOEPower once; the marks are clear afterwards. With
// DamageRange 0 only the target is hit.
TEST_F(ProjectileTest, SplashHitsEachCreepOnce)
{
    for (float fRange : {100.0f, 0.0f})
    {
        SCOPED_TRACE(fRange);
        const CFloat2 vFrom = Map().GetTileCenter(4, 1);
        const CFloat2 vTarget = Map().GetTileCenter(4, 4);
        CTestCreep* pTarget = PlaceCreepAt(1.0f, 1.0f, vTarget);
        // From (40, 30) past the target's tile centre: columns 5, rows 4 and 5.
        CTestCreep* pStraddling = PlaceCreepAt(1.0f, 1.0f, vTarget + CFloat2(40.0f, 30.0f));
        ASSERT_EQ(Map().GetCreepsOnTile(4, 5).size(), 1u);
        ASSERT_EQ(Map().GetCreepsOnTile(5, 5).size(), 1u);
        CTestCreep* pFar = PlaceCreepAt(1.0f, 1.0f, Map().GetTileCenter(4, 8));
        FlyOut(Fire(vFrom, pTarget, ShotTemplate(400.0f, 5.0f), Gun(fRange)));
        EXPECT_EQ(pTarget->m_iHits, 1);
        EXPECT_FLOAT_EQ(pTarget->m_fDamage, 13.0f);
        EXPECT_EQ(pStraddling->m_iHits, fRange > 0.0f ? 1 : 0);
        EXPECT_FLOAT_EQ(pStraddling->m_fDamage, fRange > 0.0f ? 3.0f : 0.0f);
        EXPECT_EQ(pFar->m_iHits, 0);
        for (CTestCreep* pCreep : {pTarget, pStraddling, pFar})
        {
            EXPECT_EQ(pCreep->GetHitMark(), 0);
            KillCreep(pCreep);
        }
    }
}

// A homing shot whose target leaves the map lands at the last point with
// area damage only; a shielded creep takes no area damage.
TEST_F(ProjectileTest, TargetGoneInFlightLeavesAreaDamageOnly)
{
    const CFloat2 vFrom = Map().GetTileCenter(4, 1);
    const CFloat2 vTarget = Map().GetTileCenter(4, 5);
    CTestCreep* pTarget = PlaceCreepAt(1.0f, 1.0f, vTarget);
    CTestCreep* pNeighbour = PlaceCreepAt(1.0f, 1.0f, vTarget + CFloat2(30.0f, -40.0f));
    CTestCreep* pShielded = PlaceCreepAt(1.0f, 1.0f, vTarget + CFloat2(-40.0f, 25.0f));
    pShielded->SetShielded(true);
    CTowerProjectile* pShot = Fire(vFrom, pTarget, ShotTemplate(200.0f, 5.0f), Gun(100.0f));
    Frame(1.0f / 15.0f);
    ASSERT_EQ(pTarget->m_iHits, 0);
    pTarget->SetPosition(vTarget + CFloat2(0.0f, 10.0f));
    Frame(1.0f / 15.0f);
    KillCreep(pTarget);
    EXPECT_EQ(pShot->GetTarget(), nullptr);
    FlyOut(pShot);
    EXPECT_EQ(pNeighbour->m_iHits, 1);
    EXPECT_FLOAT_EQ(pNeighbour->m_fDamage, 3.0f);
    EXPECT_EQ(pShielded->m_iHits, 0);
}

// A straight shot lands where the creep stood: a creep that walked away takes
// no direct hit.
TEST_F(ProjectileTest, StraightShotMissesACreepThatMoved)
{
    const CFloat2 vFrom = Map().GetTileCenter(4, 1);
    const CFloat2 vTarget = Map().GetTileCenter(4, 5);
    CTestCreep* pTarget = PlaceCreepAt(1.0f, 1.0f, vTarget);
    CTowerProjectile* pShot = Fire(vFrom, pTarget, ShotTemplate(300.0f, 5.0f), Gun(0.0f), false);
    Frame(1.0f / 15.0f);
    pTarget->SetPosition(vTarget + CFloat2(0.0f, 200.0f));
    FlyOut(pShot);
    EXPECT_EQ(pTarget->m_iHits, 0);
}

// Each factory row builds its class; the mortar homes, the barbecue and the
// poison splasher fire straight.
TEST_F(ProjectileTest, ShootingKindsAndTheirShots)
{
    struct SCase
    {
        const char* m_pRow;
        Base::TypeId m_Type;
        bool m_bHoming;
    };
    const std::vector<SCase> cases = {
        {"CannonTower", CCannon::StaticTypeId(), true},    {"CannonTowerPlus", CCannonPlus::StaticTypeId(), true},
        {"Mortar", CMortar::StaticTypeId(), true},          {"Barbecue", CGrill::StaticTypeId(), false},
        {"PoisonSplasher", CPoisonThrower::StaticTypeId(), false}, {"Fridge", CFridge::StaticTypeId(), true},
    };
    for (const SCase& Case : cases)
    {
        SCOPED_TRACE(Case.m_pRow);
        auto tmpl = TowerTemplate(std::string("Kind") + Case.m_pRow, Case.m_pRow, Params(1, 1.0f));
        tmpl->SetFiredObjectTemplate(ShotTemplate(10.0f, 5.0f));
        CTower* pTower = PlaceTower(tmpl, 4, 4);
        EXPECT_EQ(pTower->GetTypeId(), Case.m_Type);
        CTestCreep* pCreep = PlaceCreep(1.0f, 1.0f, 4, 5);
        for (int i = 0; i < 3; ++i)
            Frame(0.1f);
        const std::vector<CTowerProjectile*> shots = Shots();
        ASSERT_EQ(shots.size(), 1u);
        CTowerProjectile* pShot = shots[0];
        EXPECT_EQ(pShot->IsHoming(), Case.m_bHoming);
        EXPECT_EQ(pShot->GetTarget(), pCreep);
        KillCreep(pCreep);
        Map().DestroyChild(pShot);
        Actors().DestroyActor(pTower);
    }
}

// The fridge scores threat - 0.1 for each of its modifiers the creep already
// carries; with none to place it chooses as a cannon does.
TEST_F(ProjectileTest, FridgeWithoutModifiersChoosesAsACannon)
{
    CTower* pFridge = PlaceTower(TowerTemplate("Fridge", "Fridge", Params(1, 1.0f)), 4, 4);
    CTestCreep* pLow = PlaceCreep(0.8f, 9.0f, 4, 5);
    CTestCreep* pHigh = PlaceCreep(1.0f, 1.0f, 4, 3);
    EXPECT_EQ(pFridge->FindTarget(1), pHigh);
    EXPECT_FLOAT_EQ(pFridge->GetTargetScore(pLow, 0.8f), 0.8f);
}
// A direct hit puts the tower's modifiers on a shielded creep too; a
// projectile puts none on a shielded creep. Modifier data no factory makes is
// skipped.
TEST_F(ProjectileTest, ModifiersOfHitsAndShields)
{
    auto slow = Modifier("Mods\\Slow.tvkmodifier", "SpeedDebuff");
    auto odd = Modifier("Mods\\Odd.tvkmodifier", "Wobble");
    auto gun = Gun(0.0f);
    gun->AddModifierToPlace(odd);
    gun->AddModifierToPlace(slow);

    CTower* pTower = PlaceTower(gun, 4, 4);
    CTestCreep* pShielded = PlaceCreep(1.0f, 1.0f, 4, 5);
    pShielded->SetShielded(true);
    pTower->SetTarget(pShielded);
    pTower->HitTarget();
    EXPECT_EQ(pShielded->m_iHits, 1);
    EXPECT_TRUE(pShielded->HasModifier(Base::CString("Mods\\Slow.tvkmodifier")));
    EXPECT_EQ(pShielded->GetModifiers().size(), 1u);

    CTestCreep* pOther = PlaceCreep(1.0f, 1.0f, 4, 6);
    pOther->SetShielded(true);
    FlyOut(Fire(Map().GetTileCenter(4, 1), pOther, ShotTemplate(400.0f, 5.0f), gun));
    EXPECT_EQ(pOther->m_iHits, 1);
    EXPECT_TRUE(pOther->GetModifiers().empty());
    pOther->SetShielded(false);
    FlyOut(Fire(Map().GetTileCenter(4, 1), pOther, ShotTemplate(400.0f, 5.0f), gun));
    EXPECT_EQ(pOther->GetModifiers().size(), 1u);
}

// The fridge takes 0.1 off a creep's threat for each of its modifiers the
// creep carries: 1.0 with the slow counts 0.9, and 0.95 without it wins.
TEST_F(ProjectileTest, FridgePrefersCreepsWithoutItsModifiers)
{
    auto slow = Modifier("Mods\\Slow.tvkmodifier", "SpeedDebuff");
    auto tmpl = TowerTemplate("Fridge", "Fridge", Params(1, 1.0f));
    tmpl->AddModifierToPlace(slow);
    CTower* pFridge = PlaceTower(tmpl, 4, 4);
    CTestCreep* pSlowed = PlaceCreep(1.0f, 1.0f, 4, 5);
    pSlowed->AddModifier(Game::CreateModifier(slow));
    CTestCreep* pFresh = PlaceCreep(0.95f, 1.0f, 4, 3);
    EXPECT_FLOAT_EQ(pFridge->GetTargetScore(pSlowed, 1.0f), 0.9f);
    EXPECT_EQ(pFridge->FindTarget(1), pFresh);
    CTestCreep* pHigh = PlaceCreep(1.0f, 0.5f, 3, 4);
    EXPECT_EQ(pFridge->FindTarget(1), pHigh);
}
} // namespace
} // namespace KindTest
