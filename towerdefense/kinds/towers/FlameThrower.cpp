/*
 * Burns the current target shot by shot and turns firing time into a heat level that selects
 * damage, flame and animation. Update counts the time and picks the level, SetLevel swaps flame
 * and sound, and Shoot deals the damage and then drops the target. Flame, level and sound are kept
 * in step by stopping the old ones before new ones start.
 */
#include "towerdefense/kinds/towers/FlameThrower.h"

#include "towerdefense/formats/ResourcePath.h"
#include "towerdefense/kinds/creeps/Creep.h"
#include "towerdefense/kinds/towers/TowerStates.h"

#include "game/Game.h"

namespace TD
{
namespace
{
// Game parameters of the flame thrower.
constexpr uint32_t FlameLevel1TimeParam = 31;
constexpr uint32_t FlameLevel2TimeParam = 32;
constexpr uint32_t FlameCoolingTimeParam = 33;
constexpr uint32_t FlameLevel1FactorParam = 34;
constexpr uint32_t FlameLevel2FactorParam = 35;
// Game resource path of the level-0 flame effect (levels 1 and 2 follow).
// Render layer of the flame effect.
constexpr int32_t FlameEffectLayer = 4;
} // namespace

CFlameThrower::~CFlameThrower()
{
    StopFlame();
}

bool CFlameThrower::Update(float _fDt)
{
    if (!CChargedTower::Update(_fDt))
        return false;
    const Base::CState* pTop = GetCurrentState();
    const Base::TypeId top = pTop ? pTop->GetTypeId() : nullptr;
    // The types are compared exactly. In other states neither clock moves, so the heat is kept.
    if (top == CTowerFireState::StaticTypeId() || top == CTowerFireOverclockedState::StaticTypeId())
    {
        m_fCoolingTime = 0.0f;
        // With parameters 31 and 32 at 3 and 4, level 1 starts at 3 seconds and level 2 at 7;
        // overclocked, at 1.5 and 3.5. A pause shorter than the cooling time does not reset this
        // clock, so firing resumes from the heat reached.
        m_fFiringTime += IsOverclocked() ? 2.0f * _fDt : _fDt;
        const float fLevel1 = GetGameParam(FlameLevel1TimeParam);
        if (m_fFiringTime < fLevel1)
            SetLevel(0);
        else if (m_fFiringTime < fLevel1 + GetGameParam(FlameLevel2TimeParam))
            SetLevel(1);
        else
            SetLevel(2);
    }
    else if (top == CTowerIdleState::StaticTypeId() || top == CTowerIdleOverclockedState::StaticTypeId())
    {
        // Overclocked, a cooling parameter of 2 takes 4 seconds.
        m_fCoolingTime += IsOverclocked() ? 0.5f * _fDt : _fDt;
        if (GetGameParam(FlameCoolingTimeParam) <= m_fCoolingTime)
        {
            SetLevel(0);
            // Without this the next shot would jump straight back to the old level.
            m_fFiringTime = 0.0f;
        }
    }
    if (!HasTarget())
        StopFlame();
    else if (m_pVfx.Get())
        AimFlame();
    return true;
}

void CFlameThrower::Destroy()
{
    CTower::Destroy();
    StopFlame();
    StopSound(Base::CString("Shoot"));
}

void CFlameThrower::Shoot()
{
    if (CCreep* pTarget = GetTarget())
    {
        float fFactor = 1.0f;
        if (m_iLevel == 1)
            fFactor = GetGameParam(FlameLevel1FactorParam);
        else if (m_iLevel == 2)
            fFactor = GetGameParam(FlameLevel2FactorParam);
        // Power is per second: 20 at a frame time of 0.05 and a factor of 2 deals 2 damage.
        pTarget->TakeDamage(float(GetParams().GetImpactPower()) * m_fLastFrameTime * fFactor);
        // The burn may have taken the creep off the map.
        PlaceModifiers(GetTarget());
        // Read again because the damage or the modifiers may have cleared the target.
        if (GetTarget())
        {
            StartFlame();
            AimFlame();
        }
    }
    SetTarget(nullptr);
}

void CFlameThrower::OnDismantlingStarted()
{
    StopFlame();
    StopSound(Base::CString("Shoot"));
}

void CFlameThrower::OnWentDown()
{
    StopFlame();
    StopSound(Base::CString("Shoot"));
    m_fCoolingTime = 0.0f;
    // Written directly rather than through SetLevel, which would replay the animation and could
    // light the flame again.
    m_iLevel = 0;
    m_fFiringTime = 0.0f;
}

void CFlameThrower::OnFrozen()
{
    StopSound(Base::CString("Shoot"));
    StopFlame();
    m_iLevel = 0;
    m_fFiringTime = 0.0f;
}

void CFlameThrower::SetLevel(int32_t _iLevel)
{
    if (!ChangeLevel(_iLevel))
        return;
    // StartFlame does nothing while an effect exists, so the old level's flame has to go first.
    StopFlame();
    StopSound(Base::CString("Shoot"));
    if (HasTarget())
    {
        StartFlame();
        AimFlame();
        PlaySound(Base::CString("Shoot"));
    }
}

void CFlameThrower::StartFlame()
{
    if (m_pVfx.Get())
        return;
    // The three flame paths follow one another, so the level serves as the offset.
    m_pVfx = PlayEffect(ResourcePath::FlameVfx0 + uint32_t(m_iLevel), FlameEffectLayer, true);
}

void CFlameThrower::AimFlame()
{
    CVunVfx* pFlame = m_pVfx.Get();
    if (pFlame && GetTarget())
        AimEffect(*pFlame, GetTarget()->GetPosition());
}
} // namespace TD
