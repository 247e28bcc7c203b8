/*
 * Tracks a cow's place as a distance along the map's entrance path and keeps its position, facing,
 * map registration and pasture in step with it. Creeps drive it through the objective calls, which
 * switch its states; the states in turn call the movement, pasture and portal methods here. The
 * carrier pointer decides the direction of travel: distance grows while carried and shrinks to 0
 * when free. Position changes invalidate the cached walking direction and file the cow on its new
 * tile. A pasture link runs both ways, so both ends are updated when a cow claims or gives one up.
 */
#include "towerdefense/kinds/farm/Cow.h"

#include "towerdefense/actors/LevelServices.h"
#include "towerdefense/actors/PlayerSkill.h"
#include "towerdefense/field/Map.h"
#include "towerdefense/field/Pasture.h"
#include "towerdefense/kinds/farm/CowStates.h"
#include "towerdefense/kinds/creeps/Creep.h"
#include "towerdefense/kinds/creeps/CreepStates.h"
#include "towerdefense/kinds/farm/Portal.h"

#include "game/Modifier.h"
#include "game/ModifierData.h"

#include "foundation/Conversions.h"

#include <algorithm>
#include <cmath>

namespace TD
{
namespace
{
// The squared distance within which a cow enters a portal.
constexpr float CowPortalReachSquared = 16.0f;

const Maths::CLinearSpline* CowUsablePath(const Maths::CLinearSpline* _pPath)
{
    // An empty spline is turned into null, so the other methods need only a null test before they
    // use the path.
    return _pPath && _pPath->GetKeyCount() > 0 ? _pPath : nullptr;
}
} // namespace

CCow::CCow(const CowTemplateHandle& _Template) : CTDActor(TemplateHandle(_Template))
{
    if (_Template.IsValid())
        m_fBaseSpeed = _Template->GetParams().m_fSpeed;
    m_fSpeed = m_fBaseSpeed;
}

CCow::~CCow()
{
    if (m_pCarrier)
    {
        // The link is cut before the carrier is told, so the cow no longer names a carrier while
        // ForgetObjective runs.
        CCreep* pCarrier = m_pCarrier;
        m_pCarrier = nullptr;
        pCarrier->ForgetObjective(this);
    }
    // The pasture is freed only if this cow is still its occupant; another cow's claim must
    // survive.
    if (m_pPasture && m_pPasture->GetOccupant() == this)
        m_pPasture->SetOccupant(nullptr);
    m_pPasture = nullptr;
    if (CMap* pMap = GetMap())
        pMap->UnregisterCow(this);
}

bool CCow::Update(float _fDt)
{
    if (!CTDActor::Update(_fDt))
        return false;
    // The value -1 means that no portal has been used yet and never advances. EndTeleport sets 0,
    // and from then on it counts seconds.
    if (m_fPortalCooldown >= 0.0f)
        m_fPortalCooldown += _fDt;
    if (m_pPasture && m_pPasture->GetOccupant() != this)
        m_pPasture = nullptr;
    return true;
}

void CCow::Accept(CPlayerSkill* _pTool)
{
    if (_pTool)
        _pTool->VisitCow(this);
}

void CCow::ChangeToDefaultState()
{
    ChangeState<CCowIdleState>(CCowStateParams(this));
}

void CCow::OnAddedToMap()
{
    CMap* pMap = GetMap();
    m_bWalkDirectionValid = false;
    if (!pMap)
    {
        m_pPath = nullptr;
        return;
    }
    // The path is borrowed from the map, not owned. It is set before registration, when the cached
    // direction has already been dropped.
    m_pPath = CowUsablePath(&pMap->GetToMainEntranceSpline());
    // A cow already standing where it is put has not moved: filed all the same.
    pMap->RegisterCow(this, GetPosition());
}

void CCow::OnPositionChanged(const Maths::CFloat2& /*_vOld*/, const Maths::CFloat2& _vNew)
{
    m_bWalkDirectionValid = false;
    CMap* pMap = GetMap();
    if (!pMap)
        return;
    // Leaves the cow flipped exactly when its direction is negative; a direction of 0 counts as
    // positive. The cache had to be invalidated first, or the old segment's direction would be
    // used.
    if (IsFlipped() == (GetWalkDirection() >= 0.0f))
        Flip();
    pMap->RegisterCow(this, _vNew);
}

namespace
{
Base::CString CowCarryVariant(const Base::CString& _strName, int32_t _iPosition)
{
    // Positions count from 0 but names from 1: position 0 turns "Carry" into "CarryPos1".
    return _strName + "Pos" + Base::ConvertToString(int32_t(_iPosition + 1));
}
} // namespace

Base::CString CCow::GetVariantName(const Base::CString& _strName) const
{
    if (!m_bCarryPositionInUse)
        return _strName;
    return CowCarryVariant(_strName, m_iCarryPosition);
}

void CCow::ListPlayedAnimations(std::vector<Base::CString>& _Names) const
{
    AppendStateAnimations<CCowIdleState, CCowComeBackState, CCowStartRunState, CCowRunState, CCowTakeOffState,
                          CCowFlyState, CCowLandState>(_Names);
    std::vector<Base::CString> carried;
    AppendStateAnimations<CCowGrabbedState, CCowCarriedState, CCowAbductedState, CCowDroppedState>(carried);
    _Names.insert(_Names.end(), carried.begin(), carried.end());
    for (const char* pName :
         {CCowTeleportInState::FreeAnimation, CCowTeleportInState::CarriedAnimation,
          CCowTeleportOutState::FreeAnimation, CCowTeleportOutState::CarriedAnimation,
          CCreepRocketJumpState::ObjectiveFlightAnimation, CCreepRocketJumpState::ObjectiveLandedAnimation})
        _Names.emplace_back(pName);
    // At least one position is listed, even without a map or with no cow registered on it yet.
    const int32_t iPositions = GetMap() ? int32_t(GetMap()->GetCowCount()) : 1;
    for (int32_t iPosition = 0; iPosition < std::max(iPositions, 1); ++iPosition)
        for (const Base::CString& strName : carried)
            _Names.push_back(CowCarryVariant(strName, iPosition));
}

float CCow::GetWalkDirection() const
{
    if (m_bWalkDirectionValid || !m_pPath)
        return m_fWalkDirection;
    float fDirection = 0.0f;
    const uint32_t uSegment = m_pPath->FindSegment(m_fPathDistance);
    // Vertical segments have no x direction, so the search goes on in the direction of travel
    // until a segment gives one. A carried cow looks towards higher distances, a free one towards
    // 0 with the sign reversed. The 0.01 samples just past each key. If every segment tried is
    // vertical, the result is 0.
    if (m_pCarrier)
    {
        for (uint32_t i = uSegment; i < m_pPath->GetKeyCount() && fDirection == 0.0f; ++i)
            fDirection = m_pPath->GetDirectionAt(m_pPath->GetDistanceOf(i) + 0.01f).x;
    }
    else
    {
        for (uint32_t i = uSegment + 1; i-- > 0 && fDirection == 0.0f;)
            fDirection = -m_pPath->GetDirectionAt(m_pPath->GetDistanceOf(i) + 0.01f).x;
    }
    m_fWalkDirection = fDirection;
    m_bWalkDirectionValid = true;
    return fDirection;
}

void CCow::FaceDirection(const Maths::CFloat2& _vDirection)
{
    m_fWalkDirection = _vDirection.x;
    m_bWalkDirectionValid = true;
    if (IsFlipped() == (_vDirection.x >= 0.0f))
        Flip();
}

void CCow::UpdateRenderDepth()
{
    CTDActor::UpdateRenderDepth();
    // The x part is held within [0, 1024] so that it stays out of the row bits.
    const float fX = std::trunc(GetPosition().x);
    // Facing left uses x itself and facing right uses 1024 - x, so the order along x reverses with
    // the facing. At x = 300 the parts are 300 and 724; facing left, (300 | 0x4000) << 3 gives
    // 0x20960.
    const uint32_t uX = fX <= 0.0f ? 0u : (fX >= 1024.0f ? 1024u : uint32_t(fX));
    const uint32_t uKey = GetWalkDirection() < 0.0f ? uX : 1024u - uX;
    m_uRenderDepth |= (uKey | 0x4000u) << 3;
}

// The objective.

bool CCow::IsGrabbable() const
{
    // An abducted cow is on its way off the map (it goes when its animation
    // ends): a creep passing by must not take it, nor keep it once it is gone.
    return !m_bFlying && !m_pCarrier && !m_bTeleporting && !m_bAbducted;
}

void CCow::OnAbducted()
{
    // With the carrier gone, only the abducted flag keeps IsGrabbable false. Nothing clears that
    // flag again; the carried state reads it to start the abduction.
    m_pCarrier = nullptr;
    m_bAbducted = true;
}

void CCow::OnGrabbed(CCreep* _pCreep)
{
    // The carrier is set before the state changes, and the cached direction is dropped because a
    // carried cow travels the other way.
    m_pCarrier = _pCreep;
    m_bWalkDirectionValid = false;
    ChangeState<CCowGrabbedState>(CCowStateParams(this));
    if (_pCreep)
        _pCreep->SetThreat(_pCreep->GetThreat() + 1.0f);
    // Giving up the pasture lets another cow claim it; this one must look for a free one when it
    // returns.
    if (m_pPasture)
    {
        m_pPasture->SetOccupant(nullptr);
        m_pPasture = nullptr;
    }
}

void CCow::OnGrabbedAt(CCreep* _pCreep, int32_t _iPosition)
{
    // The position is stored before OnGrabbed, because the grabbed state's animation name depends
    // on it.
    m_bCarryPositionInUse = true;
    m_iCarryPosition = _iPosition;
    OnGrabbed(_pCreep);
}

void CCow::OnReleased()
{
    m_pCarrier = nullptr;
    m_bWalkDirectionValid = false;
    // The dropped animation is chosen while the carry position still holds.
    ChangeState<CCowDroppedState>(CCowStateParams(this));
    m_iCarryPosition = 0;
    m_bCarryPositionInUse = false;
}

void CCow::OnTeleportIn()
{
    PushState<CCowTeleportInState>(CCowStateParams(this));
    m_EventTeleported.Raise(this);
}

void CCow::MoveAlongPath(float _fDistance)
{
    if (m_bTeleporting || !m_pPath)
        return;
    // From distance 30, a step of 5 leads to 35 when carried and 25 when free. The clamp makes an
    // overshoot land on exactly 0, which IsAtPathStart relies on.
    const float fDistance = m_pCarrier ? m_fPathDistance + _fDistance : m_fPathDistance - _fDistance;
    m_fPathDistance = std::clamp(fDistance, 0.0f, m_pPath->GetLength());
    SetPosition(m_pPath->GetPointAt(m_fPathDistance));
}

void CCow::SetPathDistance(float _fDistance)
{
    // Stored before SetPosition, since the position callback works out the facing from this
    // distance. Unlike MoveAlongPath, this works during a teleport and does not clamp.
    m_fPathDistance = _fDistance;
    if (m_pPath)
        SetPosition(m_pPath->GetPointAt(m_fPathDistance));
}

// Walking back, portals and leaving.

bool CCow::IsAtPathStart() const
{
    return !m_pCarrier && m_fPathDistance == 0.0f;
}

bool CCow::HasPastureToReach()
{
    // Asking has a side effect: a free pasture is claimed at once, so that two cows do not head
    // for the same one.
    if (!m_pPasture)
    {
        if (CMap* pMap = GetMap())
        {
            if (CPasture* pPasture = pMap->FindFreePasture())
            {
                pPasture->SetOccupant(this);
                m_pPasture = pPasture;
            }
        }
    }
    if (!m_pPasture)
        return false;
    const Maths::CFloat2& vPasture = m_pPasture->GetPosition();
    return std::fabs(vPasture.x - GetPosition().x) >= 1e-6f ||
           std::fabs(vPasture.y - GetPosition().y) >= 1e-6f;
}

bool CCow::IsAtOpenPortal() const
{
    if (m_pCarrier || m_bFlying)
        return false;
    // A cow that has just come out stands on a portal, and without this one-second wait it would
    // go straight back in.
    if (m_fPortalCooldown != -1.0f && m_fPortalCooldown < 1.0f)
        return false;
    CMap* pMap = GetMap();
    if (!pMap || !pMap->GetTileAt(GetPosition()))
        return false;
    const CMap::TileCoordinates tile = pMap->GetTileCoordinates(GetPosition(), false);
    const CPortal* pPortal = GetPortalOnTile(*pMap, tile.second, tile.first);
    // Squared lengths are compared: offsets of 3 and 2 give 13 and pass, while 3 and 3 give 18 and
    // fail.
    return pPortal && pPortal->IsOpen() &&
           (pPortal->GetPosition() - GetPosition()).GetNorm2() <= CowPortalReachSquared;
}

void CCow::EndTeleport()
{
    // Subscribers are called while the cow still counts as teleporting; the flag and cooldown
    // change afterwards.
    m_EventTeleported.Raise(this);
    m_fPortalCooldown = 0.0f;
    m_bTeleporting = false;
}

void CCow::RemoveFromLevel()
{
    m_pCarrier = nullptr;
    PopAllStates();
    CMap* pMap = GetMap();
    // The level is reached through the map, so it is fetched before the map is cleared. RemoveCow
    // comes last because the level destroys the cow.
    ILevelServices* pLevel = pMap ? pMap->GetLevel() : nullptr;
    if (pMap)
        pMap->UnregisterCow(this);
    SetMap(nullptr);
    if (pLevel)
        pLevel->RemoveCow(this);
}

void AddModifierToCowsInRadius(const CMap& _Map, const Maths::CFloat2& _vPosition, float _fRadius,
                               const Engine::CTypedResourceHandle<Game::CModifierData>& _Data)
{
    _Map.ForEachTileInRadius(_vPosition, _fRadius,
                        [&](uint8_t _uColumn, uint8_t _uRow)
                        {
                            // Walked on a copy: the tile lists are not ours to hold.
                            const std::vector<CCow*> cows = _Map.GetCowsOnTile(_uRow, _uColumn);
                            for (CCow* pCow : cows)
                            {
                                if (!pCow->IsGrabbable() || !_Data.IsValid() || !_Data->IsLoaded())
                                    continue;
                                if (Game::CModifier* pModifier = Game::CreateModifier(_Data))
                                    pCow->AddModifier(pModifier);
                            }
                        });
}
} // namespace TD
