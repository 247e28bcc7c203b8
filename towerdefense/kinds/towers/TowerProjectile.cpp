/*
 * Flies a fired shot to its target and applies what the hit does. Update first lets the trajectory
 * follow the living target, then moves it one step, and ends in Hit on arrival or contact, or in
 * Vanish when the life time runs out. Hit strikes the target, spreads the splash over the tiles
 * around the centre, plays sound and effect, and finishes with Vanish. The hit mark stored on the
 * creeps links these steps: it keeps a creep from being struck twice by one explosion and must be
 * back at 0 afterwards. The map's AlienDestroyed event clears the target pointer, so the pointer
 * is tested again after each damage.
 */
#include "towerdefense/kinds/towers/TowerProjectile.h"

#include "towerdefense/actors/VunVfx.h"
#include "towerdefense/field/Map.h"
#include "towerdefense/formats/TowerProjectileTemplate.h"
#include "towerdefense/formats/TowerTemplate.h"
#include "towerdefense/kinds/creeps/Creep.h"

#include "game/Modifier.h"

#include "engine/app/Application.h"
#include "engine/render/Renderer.h"
#include "engine/sound/SoundPlayer.h"

#include "foundation/Color.h"

namespace TD
{
namespace
{
// Render key of a projectile in flight: over the field's actors.
constexpr int32_t ProjectileRenderKey = 0x1001C000;
// World units of a tile, for the splash radius in tiles.
constexpr float ProjectileUnitsPerTile = 77.0f;
// Render layer of the impact effect.
constexpr int32_t ProjectileImpactLayer = 5;
} // namespace

CProjectileTrajectory::CProjectileTrajectory(const Maths::CFloat2& _vPosition, const Maths::CFloat2& _vDirection,
                                             const Maths::CFloat2& _vTarget, float _fSpeed, float _fLifeTime)
    : m_vPosition(_vPosition), m_vDirection(_vDirection), m_vTarget(_vTarget), m_fSpeed(_fSpeed),
      m_fLifeTime(_fLifeTime)
{
}

// The direction is worked out anew from the current point, so a target moved by SetTarget bends
// the flight, and the direction given to the constructor lasts only until the first step. At speed
// 300 and dt 0.05 the step is 15 units: with 40 left the shot moves 15, with 10 left it lands on
// the point.
bool CProjectileTrajectory::Step(float _fDt)
{
    const Maths::CFloat2 vToTarget = m_vTarget - m_vPosition;
    const float fRemaining = vToTarget.GetNorm();
    m_vDirection = vToTarget;
    m_vDirection.Normalize();
    const float fStep = m_fSpeed * _fDt;
    // A step that reaches the point stops on it instead of passing it.
    if (fStep >= fRemaining)
        m_vPosition = m_vTarget;
    else
        m_vPosition += m_vDirection * fStep;
    m_fLifeTime -= _fDt;
    // Arrival and expiry can fall in the same step. Both finish the flight, so the caller asks
    // HasArrived to tell a hit from a shot that ran out of time.
    if (m_fLifeTime <= 0.0f || HasArrived())
    {
        m_bFinished = true;
        return false;
    }
    return true;
}

bool CProjectileTrajectory::HasArrived() const
{
    // Compares the squared distance, which needs no root: an offset of (0.6, 0.7) gives 0.85 and
    // counts as arrived, an offset of exactly 1 does not.
    return (m_vPosition - m_vTarget).GetNorm2() < 1.0f;
}

// Without a target the end point is the start itself and there is no map, so the first step
// arrives at once. Without a template, speed and life time are 0 and the rectangle is 1 x 1.
CTowerProjectile::CTowerProjectile(const Maths::CFloat2& _vStart, const Maths::CFloat2& _vDirection, CCreep* _pTarget,
                                   const ProjectileTemplateHandle& _Template)
    : m_AlienDestroyedSubscriber(this, &CTowerProjectile::OnAlienDestroyed), m_hProjectileTemplate(_Template),
      m_Trajectory(_vStart, _vDirection, _pTarget ? _pTarget->GetPosition() : _vStart,
                   _Template.IsValid() ? _Template->GetSpeed() : 0.0f,
                   _Template.IsValid() ? _Template->GetMaxLifeTime() : 0.0f),
      m_pTarget(_pTarget)
{
    m_pMap = _pTarget ? _pTarget->GetMap() : nullptr;
    if (m_pMap)
    {
        m_pMap->RegisterToEventAlienDestroyed(&m_AlienDestroyedSubscriber);
        m_pMap->AddRenderable(this);
    }
    const Maths::CFloat2 vSize = _Template.IsValid() ? _Template->GetSize() : Maths::CFloat2(1.0f, 1.0f);
    m_Rect = Maths::CRect(_vStart, _vStart + vSize);
    Activate();
}

// Undoes both registrations of the constructor. The map is held as a plain pointer, so it has to
// outlive the projectile.
CTowerProjectile::~CTowerProjectile()
{
    if (m_pMap)
    {
        m_pMap->RemoveRenderable(this);
        m_pMap->UnregisterFromEventAlienDestroyed(&m_AlienDestroyedSubscriber);
    }
}

void CTowerProjectile::SetTowerTemplate(const TowerTemplateHandle& _Template)
{
    m_hTowerTemplate = _Template;
}

bool CTowerProjectile::Update(float _fDt)
{
    if (!Base::CActor::Update(_fDt))
        return false;
    if (m_pTarget)
    {
        if (m_bHoming)
            m_Trajectory.SetTarget(m_pTarget->GetPosition());
    }
    else
    {
        // With no target left, the trajectory keeps the last point it was given and the shot flies
        // on to it.
        m_bHoming = false;
    }
    if (!m_Trajectory.Step(_fDt))
    {
        if (m_Trajectory.HasArrived())
        {
            // The impact is where the shot arrived, not where the last frame
            // left it (a fast shot may arrive from far away in one step).
            m_Rect = Maths::CRect(m_Trajectory.GetPosition(), m_Trajectory.GetPosition() + m_Rect.GetSize());
            Hit();
        }
        else
            Vanish();
        // Hit and Vanish both end with the parent destroying this object, so the update has to
        // leave here without touching a member.
        return false;
    }
    const Maths::CFloat2 vSize = m_Rect.GetSize();
    // The rectangle still stands where the previous update left it, as it is moved only further
    // down. A contact found here therefore explodes at that place, not at the trajectory's new
    // position.
    if (m_pTarget && m_pTarget->ContainsPoint(m_Rect.m_Min + vSize * 0.5f))
    {
        Hit();
        return false;
    }
    m_Rect = Maths::CRect(m_Trajectory.GetPosition(), m_Trajectory.GetPosition() + vSize);
    m_iRenderKey = ProjectileRenderKey;
    return true;
}

void CTowerProjectile::Render(Engine::CRenderer& _Renderer)
{
    if (!m_hProjectileTemplate.IsValid() || !m_hProjectileTemplate->GetMaterial().IsValid())
        return;
    _Renderer.DrawQuad(m_Rect, m_hProjectileTemplate->GetMaterial(), Maths::colorWhite());
}

void CTowerProjectile::OnAlienDestroyed(CCreep* _pCreep)
{
    // Other creeps leaving the map do not matter; for the target, this keeps Update and Hit from
    // using a stale pointer.
    if (m_pTarget == _pCreep)
        m_pTarget = nullptr;
}

// The shield is read after the damage, so it is the state the damage leaves that decides about the
// modifiers. Each creep gets modifier objects of its own, and a template entry that yields none is
// passed over.
void CTowerProjectile::Strike(CCreep* _pCreep, float _fDamage) const
{
    _pCreep->TakeDamage(_fDamage);
    if (_pCreep->HasShield() || !m_hTowerTemplate.IsValid())
        return;
    for (const CTDActorFromDeckTemplate::ModifierHandle& data : m_hTowerTemplate->GetModifiersToPlace())
    {
        if (Game::CModifier* pModifier = Game::CreateModifier(data))
            _pCreep->AddModifier(pModifier);
    }
}

void CTowerProjectile::Hit()
{
    // Without a tower template the default params apply.
    const CTowerParams params = m_hTowerTemplate.IsValid() ? m_hTowerTemplate->GetParams() : CTowerParams();
    const Maths::CFloat2 vCenter = m_Rect.m_Min + m_Rect.GetSize() * 0.5f;
    if (m_pTarget && m_pTarget->IntersectsRect(m_Rect))
    {
        // The target takes both powers in one blow: with ImpactPower 10 and AOEPower 5 it loses 15
        // before its own defences, while a creep beside it is struck for 5. The mark set below
        // keeps the splash from adding another 5. A target that no longer meets the rectangle
        // stays unmarked and can still be reached by the splash like the others.
        Strike(m_pTarget, float(params.GetImpactPower() + params.GetAreaPower()));
        // The creep taken off the map by the hit has cleared the target.
        if (m_pTarget)
            m_pTarget->SetHitMark(1);
    }
    const float fRadius = params.GetDamageRange();
    if (fRadius > 0.0f && m_pMap)
    {
        const float fDamage = float(params.GetAreaPower());
        // The tile walk takes its radius in tiles: a DamageRange of 154 units becomes 2. The walk
        // only picks candidate tiles; the exact circle test is made for each creep.
        const float fTiles = fRadius / ProjectileUnitsPerTile;
        m_pMap->ForEachTileInRadius(vCenter, fTiles, [&](uint8_t _uColumn, uint8_t _uRow)
                                    { ApplySplash(_uColumn, _uRow, vCenter, fRadius, fDamage); });
        // The marks are cleared in a second walk, once the first is complete. Clearing them tile
        // by tile would let a creep listed on two tiles be struck twice.
        m_pMap->ForEachTileInRadius(vCenter, fTiles,
                                    [&](uint8_t _uColumn, uint8_t _uRow) { ClearSplashMarks(_uColumn, _uRow); });
    }
    // The target may stand on a tile outside the walk, or there may have been no splash at all, so
    // its mark is cleared separately.
    if (m_pTarget)
        m_pTarget->SetHitMark(0);
    PlayImpactSound();
    if (m_hProjectileTemplate.IsValid() && m_hProjectileTemplate->GetImpactEffect().IsValid())
    {
        // The effects manager deletes the effect when it has played.
        auto* pEffect = new CVunVfx(m_pMap, m_hProjectileTemplate->GetImpactEffect(), ProjectileImpactLayer);
        pEffect->SetPosition(vCenter);
        pEffect->Play();
    }
    Vanish();
}

void CTowerProjectile::ApplySplash(uint8_t _uColumn, uint8_t _uRow, const Maths::CFloat2& _vCenter, float _fRadius,
                                   float _fDamage)
{
    // A copy: a creep that dies of the damage may leave the tile's list.
    const std::vector<CCreep*> creeps = m_pMap->GetCreepsOnTile(_uRow, _uColumn);
    for (CCreep* pCreep : creeps)
    {
        // A marked creep was already struck by this explosion, directly or through another tile. A
        // shield keeps off the whole splash, damage included, unlike a direct hit, where it stops
        // only the modifiers.
        if (pCreep->GetHitMark() != 0 || !pCreep->IntersectsCircle(_vCenter, _fRadius) || pCreep->HasShield())
            continue;
        pCreep->SetHitMark(1);
        Strike(pCreep, _fDamage);
    }
}

// A mark left behind would make the next explosion skip that creep.
void CTowerProjectile::ClearSplashMarks(uint8_t _uColumn, uint8_t _uRow)
{
    for (CCreep* pCreep : m_pMap->GetCreepsOnTile(_uRow, _uColumn))
        pCreep->SetHitMark(0);
}

void CTowerProjectile::PlayImpactSound() const
{
    if (!m_hTowerTemplate.IsValid())
        return;
    const CTDActorTemplate::SoundHandle& sound = m_hTowerTemplate->GetSound(m_strImpactSoundName, nullptr);
    if (!sound.IsValid())
        return;
    Engine::CApplication* pApplication = Engine::CApplication::GetInstance();
    if (Engine::CSoundPlayer* pPlayer = pApplication ? pApplication->GetSoundPlayer() : nullptr)
        pPlayer->Play(sound, false, 0.0f);
}

// Has to be the last call on every path that uses it. Without a parent nothing is destroyed.
void CTowerProjectile::Vanish()
{
    if (Base::CActor* pParent = GetParent())
        pParent->DestroyChild(this);
}
} // namespace TD
