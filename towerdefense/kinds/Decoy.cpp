/*
 * Runs a decoy, which a creep can grab from a pasture like a cow, carry and drop again until its
 * uses are spent. The grab, release and abduction calls record what happened in the carrier, the
 * use count and the abducted flag; the carried state reads these each update and picks the next
 * state. While carried, the decoy has no path of its own and takes its carrier's position. Pasture
 * and decoy point at each other, so both ends are undone together.
 */
#include "towerdefense/kinds/Decoy.h"

#include "towerdefense/kinds/Creep.h"
#include "towerdefense/level/Map.h"
#include "towerdefense/level/Pasture.h"

#include "game/Game.h"

#include "foundation/Conversions.h"
#include "foundation/Random.h"

namespace TD
{
namespace
{
// Game parameter 43 truncated toward zero; nothing below 0 (or not a number).
uint32_t DecoyMaxUses()
{
    const float fUses = GetGameParam(43);
    // Written as a negated test so that a value that is not a number also gives 0, as 0.5 does;
    // 3.9 gives 3.
    if (!(fUses >= 1.0f))
        return 0u;
    // As a float the limit rounds up to 4294967296, which no longer fits in uint32_t, so such
    // values are capped instead of converted.
    return fUses >= 4294967295.0f ? 4294967295u : uint32_t(fUses);
}
} // namespace

CDecoy::CDecoy(const DeckObjectTemplateHandle& _Template) : CDeckObject(_Template), m_uMaxUses(DecoyMaxUses()) {}

CDecoy::~CDecoy()
{
    // Undoes each pointer others hold to the decoy: the pasture's occupant, the creep's objective
    // and the map's entry.
    GiveUpPasture();
    if (m_pCarrier)
    {
        CCreep* pCarrier = m_pCarrier;
        // Cleared first, so the decoy already counts as not carried while the creep forgets it.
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
    // The pair is column then row, but GetPastureAt takes the row first.
    CPasture* pPasture = pMap->GetPastureAt(tile.second, tile.first);
    if (!pPasture)
        return;
    // A decoy put on another pasture frees the old one, unless that has a new occupant by now.
    if (m_pPasture && m_pPasture != pPasture && m_pPasture->GetOccupant() == this)
        m_pPasture->SetOccupant(nullptr);
    pPasture->SetOccupant(this);
    m_pPasture = pPasture;
}

Base::CString CDecoy::GetVariantName(const Base::CString& _strName) const
{
    if (m_uUseCount == 0)
        return _strName;
    // An unused decoy keeps the plain name; after two uses "Idle" becomes "IdleUsedLevel2".
    return _strName + "UsedLevel" + Base::ConvertToString(m_uUseCount);
}

void CDecoy::UpdateRenderDepth()
{
    CDeckObject::UpdateRenderDepth();
    // Clears bit 15 and sets bits 14 and 17 of the inherited depth, keeping the rest: 0x8012
    // becomes 0x24012.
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
    // The carrier goes too, so the carried state must test for abduction before it tests for a
    // missing carrier.
    m_pCarrier = nullptr;
    m_bAbducted = true;
}

void CDecoy::OnGrabbed(CCreep* _pCreep)
{
    m_pCarrier = _pCreep;
    ChangeState<CDecoyGrabbedState>(CDecoyStateParams(this));
    if (_pCreep)
        _pCreep->SetThreat(0.0f);
    // Frees the pasture at the grab, not at the drop, so something else can occupy it while the
    // decoy is carried.
    GiveUpPasture();
}

void CDecoy::OnGrabbedAt(CCreep* /*_pCreep*/, int32_t /*_iPosition*/)
{
    // No carrier is recorded: the decoy is destroyed on the spot and never carried off.
    ChangeState<CDecoyDestroyedByBossState>(CDecoyStateParams(this));
    GiveUpPasture();
}

void CDecoy::OnReleased()
{
    // A use is counted at the release, before the carried state compares the count with the
    // maximum.
    ++m_uUseCount;
    m_pCarrier = nullptr;
}

void CDecoy::OnTeleportIn()
{
    SetAnimation(Base::CString("CarriedTeleportIn"));
}

void CDecoy::OnTeleportOut()
{
    SetAnimation(Base::CString("CarriedTeleportOut"));
}

void CDecoy::MoveAlongPath(float /*_fDistance*/)
{
    // The distance is ignored; the creep must have moved already, or the decoy takes its old
    // position.
    FollowCarrier();
}

void CDecoy::SetPathDistance(float /*_fDistance*/)
{
    FollowCarrier();
}

void CDecoy::GiveUpPasture()
{
    // Only its own entry is cleared, so a newer occupant is not evicted. The pointer is dropped
    // either way, which makes a second call harmless.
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
    // Only a decoy that starts out idle begins at a random point of the animation; one coming back
    // from a drop starts normally.
    if (!_pPrevious)
        GetDecoy()->SetAnimationTime(
            Maths::CRandom::GetDefault().GetFloat(Maths::CFloat2(0.0f, GetAnimationLength())));
    GetDecoy()->SetIdle(true);
}

bool CDecoyGrabbedState::Update(float _fDt)
{
    if (!CDecoyState::Update(_fDt))
        return false;
    if (IsAnimationOver())
        ChangeTo<CDecoyCarriedState>();
    return true;
}

bool CDecoyCarriedState::Update(float _fDt)
{
    if (!CDecoyState::Update(_fDt))
        return false;
    CDecoy& decoy = *GetDecoy();
    if (decoy.IsAbducted())
        ChangeTo<CDecoyAbductedState>();
    else if (!decoy.IsCarried())
    {
        // With a maximum of 3, releases one and two drop the decoy and the third destroys it; with
        // 0 or 1 the first release does.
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
    if (CMap* pMap = decoy.GetMap())
        pMap->UnregisterDeckObject(&decoy);
    // Cleared after unregistering, so the destructor finds no map and does not unregister again.
    decoy.SetMap(nullptr);
    decoy.Remove();
    // The decoy has been removed, so false stops the update here.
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
    GetDecoy()->SetLeaving();
}

bool CDecoyDestroyedByBossState::Update(float _fDt)
{
    if (!CDecoyState::Update(_fDt))
        return false;
    return RemoveActorWhenAnimationOver();
}
} // namespace TD
