/*
 * Takes an object through arming, waiting and deploying with two countdowns and a flag. Update
 * runs the arming time down while SeekCow searches the stored tile; once armed, SeekCow passes its
 * find to Deploy, which starts the second countdown, and Update removes the object when that ends.
 * A negative deploy timer means no cow has been taken, which both Update and UpdateRenderDepth
 * rely on. The map and position callbacks keep the tile current.
 */
#include "towerdefense/kinds/objects/Helicowpter.h"

#include "towerdefense/field/Map.h"
#include "towerdefense/kinds/farm/Cow.h"

#include "game/Game.h"

namespace TD
{
namespace
{
// The animations it plays by name.
const char* const HelicowpterActivatingAnimation = "Activating";
const char* const HelicowpterActivatedAnimation = "Activated";
const char* const HelicowpterDeployAnimation = "Deploy";
} // namespace

namespace
{
// A cow is lifted within 4 units.
constexpr float HelicowpterReachSquared = 16.0f;
} // namespace

CHelicowpter::CHelicowpter(const DeckObjectTemplateHandle& _Template)
    : CDeckObject(_Template), m_fArmingTimer(GetGameParam(54))
{
}

bool CHelicowpter::Update(float _fDt)
{
    if (!CDeckObject::Update(_fDt) || GetCurrentState())
        return false;
    m_fArmingTimer -= _fDt;
    // The search comes before the arming test, so a cow present on the update that ends arming is
    // taken at once and "Activated" is skipped. Deploying leaves the timer at zero or more, which
    // stops further searches.
    if (m_fDeployTimer < 0.0f)
        SeekCow();
    if (m_fArmingTimer > 0.0f)
        return true;
    if (m_fDeployTimer >= 0.0f)
    {
        m_fDeployTimer -= _fDt;
        if (m_fDeployTimer <= 0.0f)
        {
            Remove();
            return false;
        }
    }
    else if (!m_bActivated)
    {
        m_bActivated = true;
        UpdateRenderDepth();
        SetAnimation(Base::CString(HelicowpterActivatedAnimation));
    }
    return true;
}

void CHelicowpter::OnAddedToMap()
{
    CDeckObject::OnAddedToMap();
    if (CMap* pMap = GetMap())
        m_Tile = pMap->GetTileCoordinates(GetPosition(), true);
}

void CHelicowpter::OnPositionChanged(const Maths::CFloat2& _vOld, const Maths::CFloat2& _vNew)
{
    CDeckObject::OnPositionChanged(_vOld, _vNew);
    if (CMap* pMap = GetMap())
        m_Tile = pMap->GetTileCoordinates(_vNew, true);
}

void CHelicowpter::UpdateRenderDepth()
{
    CDeckObject::UpdateRenderDepth();
    // Must follow the base call, which would otherwise overwrite the key. For example 0x80000005
    // becomes 0x40000005: the lower 30 bits survive.
    if (m_fDeployTimer <= 0.0f)
        m_uRenderDepth = (m_uRenderDepth & ~0x80000000u) | 0x40000000u;
}

void CHelicowpter::OnSetupEnded()
{
    CDeckObject::OnSetupEnded();
    SetAnimation(Base::CString(HelicowpterActivatingAnimation));
}

void CHelicowpter::SeekCow()
{
    CMap* pMap = GetMap();
    if (!pMap || !pMap->IsInside(m_Tile))
        return;
    CCow* pNearest = nullptr;
    // Squared distances avoid a root: an offset of (3, 2) gives 13 and is in reach, (4, 1) gives
    // 17 and is not.
    float fBest = HelicowpterReachSquared;
    for (CCow* pCow : pMap->GetCowsOnTile(m_Tile.second, m_Tile.first))
    {
        if (!pCow->IsGrabbable())
            continue;
        const Maths::CFloat2 vOffset = pCow->GetPosition() - GetPosition();
        const float fDistance = vOffset.x * vOffset.x + vOffset.y * vOffset.y;
        if (fDistance <= fBest)
        {
            fBest = fDistance;
            pNearest = pCow;
        }
    }
    m_pTarget = pNearest;
    if (!pNearest)
        return;
    if (m_fArmingTimer <= 0.0f)
        Deploy();
    else
        m_pTarget.Reset();
}

void CHelicowpter::Deploy()
{
    CCow* pCow = m_pTarget.Get();
    if (!pCow)
        return;
    m_fDeployTimer = SetAnimation(Base::CString(HelicowpterDeployAnimation));
    pCow->SetFlying();
}

void CHelicowpter::ListPlayedAnimations(std::vector<Base::CString>& _Names) const
{
    CDeckObject::ListPlayedAnimations(_Names);
    for (const char* pName :
         {HelicowpterActivatingAnimation, HelicowpterActivatedAnimation, HelicowpterDeployAnimation})
        _Names.emplace_back(pName);
}
} // namespace TD
