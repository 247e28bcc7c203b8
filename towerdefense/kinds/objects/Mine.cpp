/*
 * Drives a one-shot trap from Update, using an arming countdown, two flags and one animation timer
 * that serves both rising and exploding. The flags tell the two uses apart: before activation the
 * timer measures the rise, afterwards a negative value means waiting and any other value means
 * exploding. While waiting, SeekTarget looks for a creep on the stored tile and calls Explode,
 * which restarts the timer; its end removes the mine.
 */
#include "towerdefense/kinds/objects/Mine.h"

#include "towerdefense/field/Map.h"
#include "towerdefense/kinds/creeps/Creep.h"
#include "towerdefense/kinds/objects/TileUnder.h"

#include "game/Game.h"

namespace TD
{
namespace
{
// The animations it plays by name.
const char* const MineActivatingAnimation = "Activating";
const char* const MineRisingAnimation = "Rising";
const char* const MineActivatedAnimation = "Activated";
const char* const MineExplosionAnimation = "Explosion";
} // namespace

namespace
{
constexpr uint32_t MineArmingTimeParam = 26;
constexpr uint32_t MineDamageParam = 27;
} // namespace

CMine::CMine(const DeckObjectTemplateHandle& _Template)
    : CDeckObject(_Template), m_fArmingTime(GetGameParam(MineArmingTimeParam))
{
}

bool CMine::Update(float _fDt)
{
    if (!CDeckObject::Update(_fDt))
        return false;
    if (GetCurrentState())
        return true;
    // It goes on falling below zero after arming, which is harmless to the test below: with 2.0
    // seconds and steps of 0.5, the fourth update reaches 0 and starts the rise.
    m_fArmingTime -= _fDt;
    if (m_bActivated && m_fAnimationTime < 0.0f)
        SeekTarget();
    if (m_fArmingTime > 0.0f)
        return true;
    if (m_fAnimationTime >= 0.0f && m_bActivated)
    {
        m_fAnimationTime -= _fDt;
        if (m_fAnimationTime <= 0.0f)
        {
            Remove();
            return false;
        }
    }
    else if (!m_bRisen)
    {
        // The flag is set first because UpdateRenderDepth reads it to leave the buried layer.
        m_bRisen = true;
        UpdateRenderDepth();
        m_fAnimationTime = SetAnimation(Base::CString(MineRisingAnimation));
    }
    else if (!m_bActivated)
    {
        m_fAnimationTime -= _fDt;
        if (m_fAnimationTime <= 0.0f)
        {
            // Back to -1 so that the next update sees a waiting mine; a leftover 0 would be taken
            // for an explosion that has ended.
            m_fAnimationTime = -1.0f;
            m_bActivated = true;
            UpdateRenderDepth();
            SetAnimation(Base::CString(MineActivatedAnimation));
        }
    }
    return true;
}

void CMine::OnAddedToMap()
{
    CDeckObject::OnAddedToMap();
    UpdateTile();
}

void CMine::OnPositionChanged(const Maths::CFloat2& _vOld, const Maths::CFloat2& _vNew)
{
    CDeckObject::OnPositionChanged(_vOld, _vNew);
    UpdateTile();
}

void CMine::UpdateTile()
{
    // TileUnder also holds the result inside the grid: on a map 10 columns wide, a clamped column
    // of 10 becomes 9.
    if (CMap* pMap = GetMap())
        m_Tile = TileUnder(*pMap, GetPosition());
}

void CMine::UpdateRenderDepth()
{
    CDeckObject::UpdateRenderDepth();
    if (!m_bRisen)
        m_uRenderDepth = (m_uRenderDepth & ~0x80000000u) | 0x40000000u;
}

void CMine::OnSetupEnded()
{
    CDeckObject::OnSetupEnded();
    SetAnimation(Base::CString(MineActivatingAnimation));
}

void CMine::SeekTarget()
{
    CMap* pMap = GetMap();
    if (!pMap || !pMap->IsInside(m_Tile))
        return;
    CCreep* pNearest = NearestCreepOnTile(*pMap, m_Tile, GetPosition());
    if (!pNearest)
        return;
    m_pTarget = pNearest;
    Explode();
}

void CMine::Explode()
{
    // The damage falls as the explosion starts, not when its animation ends.
    m_fAnimationTime = SetAnimation(Base::CString(MineExplosionAnimation));
    if (CCreep* pTarget = m_pTarget.Get())
        pTarget->TakeDamage(GetGameParam(MineDamageParam));
}

void CMine::ListPlayedAnimations(std::vector<Base::CString>& _Names) const
{
    CDeckObject::ListPlayedAnimations(_Names);
    for (const char* pName :
         {MineActivatingAnimation, MineRisingAnimation, MineActivatedAnimation, MineExplosionAnimation})
        _Names.emplace_back(pName);
}
} // namespace TD
