/*
 * Runs a decoy through a cycle of idle, grabbed, carried and dropped until its uses run out or it
 * is taken away. The creep's calls (OnGrabbed, OnReleased, OnAbducted) mostly set the carrier, the
 * use count and the abducted flag; the carried state reads these at its next Update and picks the
 * state that follows. The pasture link is given up as soon as the decoy is grabbed, and at the
 * latest in the destructor. Each state that ends the decoy raises the leaving flag on entry, which
 * closes IsGrabbable.
 */
#include "towerdefense/kinds/objects/Decoy.h"

#include "towerdefense/field/Map.h"
#include "towerdefense/field/Pasture.h"
#include "towerdefense/kinds/creeps/Creep.h"
#include "towerdefense/kinds/creeps/CreepStates.h"

#include "game/Game.h"

#include "foundation/Conversions.h"
#include "foundation/Random.h"

#include <algorithm>

namespace TD
{
namespace
{
// Game parameter 43 truncated toward zero; nothing below 0 (or not a number).
uint32_t DecoyMaxUses()
{
    const float fUses = GetGameParam(43);
    // Written as a negated test so that a NaN, which fails every comparison, also gives 0. A value
    // of 0.9 gives 0 and 3.7 gives 3.
    if (!(fUses >= 1.0f))
        return 0u;
    // As a float the limit rounds up to 4294967296, one more than uint32_t can hold. Converting a
    // value that large is undefined in C++, so it is caught before the cast; the next float below,
    // 4294967040, converts exactly.
    return fUses >= 4294967295.0f ? 4294967295u : uint32_t(fUses);
}

// The animations it plays by name.
const char* const DecoyCarriedTeleportInAnimation = "CarriedTeleportIn";
const char* const DecoyCarriedTeleportOutAnimation = "CarriedTeleportOut";

Base::CString DecoyUsedVariant(const Base::CString& _strName, uint32_t _uUses)
{
    // "Idle" stays "Idle" at count 0 and becomes "IdleUsedLevel2" at count 2.
    if (_uUses == 0)
        return _strName;
    return _strName + "UsedLevel" + Base::ConvertToString(_uUses);
}
} // namespace

CDecoy::CDecoy(const DeckObjectTemplateHandle& _Template) : CDeckObject(_Template), m_uMaxUses(DecoyMaxUses()) {}

CDecoy::~CDecoy()
{
    GiveUpPasture();
    if (m_pCarrier)
    {
        CCreep* pCarrier = m_pCarrier;
        // Cleared before the call, so that anything reaching back into the decoy from
        // ForgetObjective finds no carrier.
        m_pCarrier = nullptr;
        pCarrier->ForgetObjective(this);
    }
    if (CMap* pMap = GetMap())
        pMap->UnregisterDeckObject(this);
}

void CDecoy::OnActivate()
{
    CDeckObject::OnActivate();
    CMap* pMap = GetMap();
    if (!pMap)
        return;
    const CMap::TileCoordinates tile = pMap->GetTileCoordinates(GetPosition(), true);
    // The pair holds column then row, while the map's lookup takes row then column, hence the
    // swap.
    CPasture* pPasture = pMap->GetPastureAt(tile.second, tile.first);
    if (!pPasture)
        return;
    // On a later activation over another pasture the former one is freed, but only if this decoy
    // is still its occupant.
    if (m_pPasture && m_pPasture != pPasture && m_pPasture->GetOccupant() == this)
        m_pPasture->SetOccupant(nullptr);
    pPasture->SetOccupant(this);
    m_pPasture = pPasture;
}

Base::CString CDecoy::GetVariantName(const Base::CString& _strName) const
{
    return DecoyUsedVariant(_strName, m_uUseCount);
}

void CDecoy::ListPlayedAnimations(std::vector<Base::CString>& _Names) const
{
    // Skips CDeckObject's version on purpose: that one would add the destruction and vacuum names
    // plain, whereas here they go through the used variants with the others. "Setup" is listed
    // plain because it plays before any use.
    CTDActorFromDeck::ListPlayedAnimations(_Names);
    AppendStateAnimations<CDeckObjectSetupState>(_Names);
    std::vector<Base::CString> used;
    AppendStateAnimations<CDecoyIdleState, CDecoyGrabbedState, CDecoyCarriedState, CDecoyAbductedState,
                          CDecoyDroppedState, CDecoyDestroyedByBossState>(used);
    for (const char* pName :
         {DecoyCarriedTeleportInAnimation, DecoyCarriedTeleportOutAnimation,
          CCreepRocketJumpState::ObjectiveFlightAnimation, CCreepRocketJumpState::ObjectiveLandedAnimation})
        used.emplace_back(pName);
    ListLifeAnimations(used);
    // With 3 uses this gives "Idle", "IdleUsedLevel1" and "IdleUsedLevel2"; level 3 exists only
    // for "Destroyed", added below.
    for (uint32_t uUse = 0; uUse < m_uMaxUses; ++uUse)
        for (const Base::CString& strName : used)
            _Names.push_back(DecoyUsedVariant(strName, uUse));
    // Let go with no use left (a decoy of no use breaks at its first).
    std::vector<Base::CString> last;
    AppendStateAnimations<CDecoyDestroyedState>(last);
    // With 0 uses the first release still raises the count to 1 before the end is chosen, so the
    // name needed is "DestroyedUsedLevel1".
    for (const Base::CString& strName : last)
        _Names.push_back(DecoyUsedVariant(strName, std::max(m_uMaxUses, 1u)));
}

void CDecoy::UpdateRenderDepth()
{
    CDeckObject::UpdateRenderDepth();
    // The base has just set bit 15, so it has to be cleared after that call: a key of 0x8012 ends
    // as 0x24012.
    m_uRenderDepth = (m_uRenderDepth & ~0x8000u) | 0x24000u;
}

void CDecoy::OnSetupEnded()
{
    ChangeState<CDecoyIdleState>(CDecoyStateParams(this));
}

// The objective.

bool CDecoy::IsGrabbable() const
{
    return !m_pCarrier && IsActive() && !m_bLeaving && !IsBeingDestroyed() && !IsBeingVacuumed();
}

void CDecoy::OnAbducted()
{
    m_pCarrier = nullptr;
    // The carrier is cleared here just as in OnReleased, so this flag is what tells an abduction
    // from a release. The use count stays as it is.
    m_bAbducted = true;
}

void CDecoy::OnGrabbed(CCreep* _pCreep)
{
    // Set before the state change, so IsGrabbable refuses other creeps from here on.
    m_pCarrier = _pCreep;
    ChangeState<CDecoyGrabbedState>(CDecoyStateParams(this));
    if (_pCreep)
        _pCreep->SetThreat(0.0f);
    GiveUpPasture();
}

void CDecoy::OnGrabbedAt(CCreep* /*_pCreep*/, int32_t /*_iPosition*/)
{
    ChangeState<CDecoyDestroyedByBossState>(CDecoyStateParams(this));
    GiveUpPasture();
}

void CDecoy::OnReleased()
{
    // Counted before the carried state compares it with the maximum. With 2 uses, the first
    // release gives 1 < 2 and the decoy drops; the second gives 2 < 2, which fails, and it is
    // destroyed. The animation that follows already uses the new level's name.
    ++m_uUseCount;
    m_pCarrier = nullptr;
}

void CDecoy::OnTeleportIn()
{
    SetAnimation(Base::CString(DecoyCarriedTeleportInAnimation));
}

void CDecoy::OnTeleportOut()
{
    SetAnimation(Base::CString(DecoyCarriedTeleportOutAnimation));
}

void CDecoy::MoveAlongPath(float /*_fDistance*/)
{
    // The distance is ignored: a carried decoy has no path progress of its own and sits where its
    // creep is.
    FollowCarrier();
}

void CDecoy::SetPathDistance(float /*_fDistance*/)
{
    FollowCarrier();
}

void CDecoy::GiveUpPasture()
{
    // The occupant is compared first so that another one is not evicted. The pointer is dropped in
    // either case, which makes a repeated call do nothing.
    if (m_pPasture && m_pPasture->GetOccupant() == this)
        m_pPasture->SetOccupant(nullptr);
    m_pPasture = nullptr;
}

void CDecoy::FollowCarrier()
{
    if (m_pCarrier)
        SetPosition(m_pCarrier->GetPosition());
}

// States.

void CDecoyState::OnEnter(Base::CState* _pPrevious)
{
    m_pActor->SetIdle(false);
    CTDActorKindState::OnEnter(_pPrevious);
}

void CDecoyIdleState::OnEnter(Base::CState* _pPrevious)
{
    CDecoyState::OnEnter(_pPrevious);
    // With no state before it, the animation starts at a random point of its length, so decoys
    // that begin this way do not move in step.
    if (!_pPrevious)
        GetDecoy()->SetAnimationTime(
            Maths::CRandom::GetDefault().GetFloat(Maths::CFloat2(0.0f, GetAnimationLength())));
    // Must follow the base call, which clears the flag.
    GetDecoy()->SetIdle(true);
}

bool CDecoyGrabbedState::Update(float _fDt)
{
    if (!CDecoyState::Update(_fDt))
        return false;
    // A release or abduction during "Grabbed" is not acted on here; the animation plays out and
    // the carried state then finds the changed carrier or flag.
    if (IsAnimationOver())
        ChangeTo<CDecoyCarriedState>();
    return true;
}

bool CDecoyCarriedState::Update(float _fDt)
{
    if (!CDecoyState::Update(_fDt))
        return false;
    CDecoy& decoy = *GetDecoy();
    // Tested before IsCarried, because an abducted decoy has no carrier either and would otherwise
    // be dropped or destroyed as if released.
    if (decoy.IsAbducted())
        ChangeTo<CDecoyAbductedState>();
    else if (!decoy.IsCarried())
    {
        if (decoy.GetUseCount() < decoy.GetMaxUses())
            ChangeTo<CDecoyDroppedState>();
        else
            ChangeTo<CDecoyDestroyedState>();
    }
    return true;
}

void CDecoyAbductedState::OnEnter(Base::CState* _pPrevious)
{
    CDecoyState::OnEnter(_pPrevious);
    GetDecoy()->SetLeaving();
}

bool CDecoyAbductedState::Update(float _fDt)
{
    if (!CDecoyState::Update(_fDt))
        return false;
    if (!IsAnimationOver())
        return true;
    CDecoy& decoy = *GetDecoy();
    // The decoy unregisters while it can still reach the map. With the map then set to null, the
    // destructors find none and do not unregister again.
    if (CMap* pMap = decoy.GetMap())
        pMap->UnregisterDeckObject(&decoy);
    decoy.SetMap(nullptr);
    decoy.Remove();
    return false;
}

bool CDecoyDroppedState::Update(float _fDt)
{
    if (!CDecoyState::Update(_fDt))
        return false;
    if (IsAnimationOver())
        ChangeTo<CDecoyIdleState>();
    return true;
}

void CDecoyDestroyedState::OnEnter(Base::CState* _pPrevious)
{
    CDecoyState::OnEnter(_pPrevious);
    // The carrier is already gone at this point, so without the flag a creep could grab the decoy
    // while "Destroyed" plays.
    GetDecoy()->SetLeaving();
}

bool CDecoyDestroyedState::Update(float _fDt)
{
    if (!CDecoyState::Update(_fDt))
        return false;
    return RemoveActorWhenAnimationOver();
}

void CDecoyDestroyedByBossState::OnEnter(Base::CState* _pPrevious)
{
    CDecoyState::OnEnter(_pPrevious);
    // The boss never becomes the carrier, so this flag alone keeps the decoy from being grabbed
    // again while its last animation plays.
    GetDecoy()->SetLeaving();
}

bool CDecoyDestroyedByBossState::Update(float _fDt)
{
    if (!CDecoyState::Update(_fDt))
        return false;
    return RemoveActorWhenAnimationOver();
}
} // namespace TD
