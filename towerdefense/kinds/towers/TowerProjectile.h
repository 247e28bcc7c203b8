#pragma once

// TD::CTowerProjectile: what a tower whose template names a projectile
// template fires. A plain actor (no states, no skin): a rectangle drawn with
// the template's material, flying in a straight line at the template's speed
// toward a point that follows the target (homing, the default) or stays
// where the target stood. It is a child of the firing tower's parent, drawn
// through the target's map (key 0x1001C000 from its first update on).
//
// Each update the flight moves speed x dt toward the point; a step that
// reaches the point (or comes within 1 unit of it) arrives there, and the
// rectangle with it. On arrival,
// or as soon as the target's shape contains the rectangle's centre, it hits:
//  - the target, when its rectangle still meets the projectile's, takes
//    ImpactPower + AOEPower and, unless shielded, the tower's modifiers;
//  - with DamageRange > 0, every other unshielded creep whose shape meets the
//    circle of DamageRange around the rectangle's centre takes AOEPower and the
//    modifiers, once (hit marks over the tiles within DamageRange / 77 tiles,
//    cleared again afterwards);
//  - the impact sound (by name, from the tower template) and the impact
//    effect (layer 5) play at the centre.
// A projectile whose life time runs out first vanishes without effect. One
// whose target leaves the map flies on to the last point and explodes there.
// Its parent destroys it in both cases; Update then answers false.
//
// The rectangle's minimum corner is the flight position, so the drawn centre
// lands half the size away from the point.

#include "towerdefense/field/RenderableByMap.h"

#include "engine/resources/ResourceHandle.h"

#include "foundation/2DVector.h"
#include "foundation/Actor.h"
#include "foundation/Event.h"
#include "foundation/Rect.h"
#include "foundation/String.h"

namespace TD
{
class CCreep;
class CMap;
class CTowerProjectileTemplate;
class CTowerTemplate;

// The straight flight of a projectile.
class CProjectileTrajectory
{
public:
    CProjectileTrajectory(const Maths::CFloat2& _vPosition, const Maths::CFloat2& _vDirection,
                          const Maths::CFloat2& _vTarget, float _fSpeed, float _fLifeTime);

    // Moves speed x dt toward the target (onto it when the step reaches it),
    // uses dt of the life time; false (finished) once arrived or out of time.
    bool Step(float _fDt);
    // Within 1 unit of the target.
    bool HasArrived() const;
    bool IsExpired() const { return m_fLifeTime <= 0.0f; }
    bool IsFinished() const { return m_bFinished; }
    void SetFinished() { m_bFinished = true; }
    void SetTarget(const Maths::CFloat2& _vTarget) { m_vTarget = _vTarget; }
    void SetSpeed(float _fSpeed) { m_fSpeed = _fSpeed; }
    const Maths::CFloat2& GetPosition() const { return m_vPosition; }
    const Maths::CFloat2& GetDirection() const { return m_vDirection; }
    const Maths::CFloat2& GetTarget() const { return m_vTarget; }
    float GetLifeTime() const { return m_fLifeTime; }

private:
    Maths::CFloat2 m_vPosition;
    Maths::CFloat2 m_vDirection;
    Maths::CFloat2 m_vTarget;
    float m_fSpeed = 0.0f;
    float m_fLifeTime = 0.0f;
    bool m_bFinished = false;
};

class CTowerProjectile : public Base::CActor, public IRenderableByMap
{
    ZK_DECLARE_TYPE2(CTowerProjectile, Base::CActor, IRenderableByMap)

    using ProjectileTemplateHandle = Engine::CTypedResourceHandle<CTowerProjectileTemplate>;
    using TowerTemplateHandle = Engine::CTypedResourceHandle<CTowerTemplate>;

    // Active, on the target's map (its renderables and AlienDestroyed event).
    CTowerProjectile(const Maths::CFloat2& _vStart, const Maths::CFloat2& _vDirection, CCreep* _pTarget,
                     const ProjectileTemplateHandle& _Template);
    ~CTowerProjectile() override;

    // See the file comment.
    bool Update(float _fDt) override;
    // The rectangle with the template's material in white (nothing without one).
    void Render(Engine::CRenderer& _Renderer) override;
    uint32_t GetRenderDepth() const override { return uint32_t(m_iRenderKey); }

    void SetHoming(bool _bHoming) { m_bHoming = _bHoming; }
    bool IsHoming() const { return m_bHoming; }
    void SetTowerTemplate(const TowerTemplateHandle& _Template);
    void SetImpactSoundName(const Base::CString& _strName) { m_strImpactSoundName = _strName; }
    const Base::CString& GetImpactSoundName() const { return m_strImpactSoundName; }

    CCreep* GetTarget() const { return m_pTarget; }
    CMap* GetMap() const { return m_pMap; }
    const Maths::CRect& GetRect() const { return m_Rect; }
    const CProjectileTrajectory& GetTrajectory() const { return m_Trajectory; }

private:
    void OnAlienDestroyed(CCreep* _pCreep);
    void Hit();
    // The damage and modifiers of a hit on the creep.
    void Strike(CCreep* _pCreep, float _fDamage) const;
    void ApplySplash(uint8_t _uColumn, uint8_t _uRow, const Maths::CFloat2& _vCenter, float _fRadius,
                     float _fDamage);
    void ClearSplashMarks(uint8_t _uColumn, uint8_t _uRow);
    void PlayImpactSound() const;
    // The parent destroys the projectile (nothing of it may be used afterwards).
    void Vanish();

    Base::CEventMemberSubscriber<CTowerProjectile, void(CCreep*)> m_AlienDestroyedSubscriber;
    ProjectileTemplateHandle m_hProjectileTemplate;
    TowerTemplateHandle m_hTowerTemplate;
    CMap* m_pMap = nullptr;
    CProjectileTrajectory m_Trajectory;
    CCreep* m_pTarget = nullptr;
    Maths::CRect m_Rect;
    int32_t m_iRenderKey = 0;
    Base::CString m_strImpactSoundName;
    bool m_bHoming = true;
};
} // namespace TD
