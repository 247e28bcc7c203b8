/*
 * Runs two countdowns one after the other, the fuse and then the explosion's animation, with
 * m_bTicking choosing between them. OnSetupEnded starts the first, and Explode deals the damage
 * and starts the second. The fuse time is fixed when the bomb is made, while radius and damage are
 * read at the moment of the blast.
 */
#include "towerdefense/kinds/objects/Bomb.h"

#include "towerdefense/field/Map.h"
#include "towerdefense/kinds/creeps/Creep.h"

#include "game/Game.h"

namespace TD
{
namespace
{
// The animations it plays by name.
const char* const BombTickingAnimation = "Ticking";
const char* const BombExplosionAnimation = "Explosion";
} // namespace

namespace
{
constexpr uint32_t BombFuseTimeParam = 23;
constexpr uint32_t BombRadiusParam = 24;
constexpr uint32_t BombDamageParam = 25;
} // namespace

CBomb::CBomb(const DeckObjectTemplateHandle& _Template)
    : CDeckObject(_Template), m_fFuseTime(GetGameParam(BombFuseTimeParam))
{
}

bool CBomb::Update(float _fDt)
{
    if (!CDeckObject::Update(_fDt))
        return false;
    if (GetCurrentState())
        return true;
    if (m_bTicking)
    {
        m_fFuseTime -= _fDt;
        // Explode clears m_bTicking, so the animation's time first shrinks in the next update. An
        // "Explosion" of length 0 therefore still lasts until then.
        if (m_fFuseTime <= 0.0f && m_fExplosionTime == -1.0f)
            Explode();
    }
    else if (m_fExplosionTime >= 0.0f)
    {
        m_fExplosionTime -= _fDt;
        if (m_fExplosionTime <= 0.0f)
        {
            Remove();
            return false;
        }
    }
    return true;
}

uint32_t CBomb::GetRange() const
{
    const float fRadius = GetGameParam(BombRadiusParam);
    // A radius of 2.75 previews as 2, though the blast uses the full 2.75. The test also keeps a
    // negative value from the conversion to unsigned, which would be undefined.
    return fRadius > 0.0f ? uint32_t(fRadius) : 0u;
}

void CBomb::OnSetupEnded()
{
    CDeckObject::OnSetupEnded();
    SetAnimation(Base::CString(BombTickingAnimation));
    m_bTicking = true;
}

void CBomb::Explode()
{
    // The bomb is already in its exploding condition before any creep is damaged, so Exploded
    // subscribers find IsTicking false and the animation's length as the explosion time.
    m_fExplosionTime = SetAnimation(Base::CString(BombExplosionAnimation));
    m_bTicking = false;
    const float fRadius = GetGameParam(BombRadiusParam);
    const float fDamage = GetGameParam(BombDamageParam);
    if (CMap* pMap = GetMap(); pMap && fRadius > 0.0f)
    {
        const uint32_t uKills = DamageCreepsInRadius(*pMap, GetPosition(), fRadius, fDamage);
        ClearHitMarksInRadius(*pMap, GetPosition(), fRadius);
        RaiseExploded(uKills);
    }
    SpawnGeneratedActor();
}

void CBomb::ListPlayedAnimations(std::vector<Base::CString>& _Names) const
{
    CDeckObject::ListPlayedAnimations(_Names);
    for (const char* pName : {BombTickingAnimation, BombExplosionAnimation})
        _Names.emplace_back(pName);
}
} // namespace TD
