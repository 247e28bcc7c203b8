/*
 * Runs a shield from its spawn through idling and hits to its end or destruction, and takes it off
 * the map. Requests and hits are flags on the shield that the states poll in Update, so they take
 * effect on a later update and not at the call. Renewing clears these flags and can bring a shield
 * back while its end or destruction still plays. Once either animation has run out, RemoveFromMap
 * hands the shield to its parent for destruction.
 */
#include "towerdefense/kinds/Shield.h"

#include "towerdefense/level/Map.h"

#include "foundation/Assert.h"
#include "foundation/Logger.h"

namespace TD
{
void CShield::ChangeToDefaultState()
{
    ChangeState<CShieldSpawnState>(CShieldStateParams(this));
}

void CShield::OnAddedToMap()
{
    if (CMap* pMap = GetMap())
        pMap->AddRenderable(this);
}

void CShield::UpdateRenderDepth()
{
    if (m_bFixedDepth)
        return;
    CTDActor::UpdateRenderDepth();
    // The bits are set, not added, so repeating it changes nothing: 0x123 becomes 0x14123 and
    // stays so.
    m_uRenderDepth |= 0x14000u;
}

void CShield::Renew()
{
    // The next state update takes this flag. Only the destroy and end states act on it, by going
    // back to idle; in the others a renewal just cancels what was pending.
    m_bRenewed = true;
    m_bEndRequested = false;
    m_bDestroyRequested = false;
    m_bHit = false;
}

void CShield::SetFixedRenderDepth(uint32_t _uDepth)
{
    // From here on UpdateRenderDepth leaves the depth alone.
    m_bFixedDepth = true;
    m_uRenderDepth = _uDepth;
}

void CShield::RemoveFromMap()
{
    // A second call, once deletion is under way, does nothing.
    if (IsMarkedForDeletion())
        return;
    if (CMap* pMap = GetMap())
        pMap->RemoveRenderable(this);
    PopAllStates();
    if (Base::CActor* pParent = GetParent())
    {
        // This comes last, after the map and the states have let go, because the shield may not be
        // used once its parent destroys it.
        pParent->DestroyChild(this);
        return;
    }
    Base::CLogger::GetInstance().Log("A shield without a parent is taken off the map but not destroyed",
                                     Base::LogLevel::Warning);
}

// States.

bool CShieldState::Init(const Base::CStateParams* _pParams)
{
    if (!CTDActorState::Init(_pParams))
        return false;
    const CShieldStateParams* pParams = Base::DynamicCast<CShieldStateParams>(_pParams, true);
    if (!pParams)
        return false;
    m_ShieldParams = CShieldStateParams(pParams->m_pShield);
    m_pShield = pParams->m_pShield;
    return true;
}

void CShieldState::OnEnter(Base::CState* _pPrevious)
{
    CTDActorState::OnEnter(_pPrevious);
    m_fLength = m_pShield->SetAnimation(GetAnimation());
}

bool CShieldState::Update(float _fDt)
{
    if (!CTDActorState::Update(_fDt))
        return false;
    // The flag is moved from the shield into the state, so one renewal counts for one update only.
    m_bRenewed = m_pShield->IsRenewed();
    m_pShield->ClearRenewed();
    return true;
}

bool CShieldSpawnState::Update(float _fDt)
{
    if (!CShieldState::Update(_fDt))
        return false;
    if (GetElapsedTime() >= m_fLength)
        GetShield()->ChangeState<CShieldIdleState>(GetShieldParams());
    return true;
}

bool CShieldIdleState::Update(float _fDt)
{
    if (!CShieldState::Update(_fDt))
        return false;
    CShield& shield = *GetShield();
    // Destruction goes before a plain end, and both before a hit. Requests made during the spawn
    // wait on the shield until this check.
    if (shield.IsDestroyRequested())
        shield.ChangeState<CShieldDestroyState>(GetShieldParams());
    else if (shield.IsEndRequested())
        shield.ChangeState<CShieldEndState>(GetShieldParams());
    else if (shield.IsHit())
        shield.ChangeState<CShieldUnderFireState>(GetShieldParams());
    return true;
}

void CShieldUnderFireState::OnEnter(Base::CState* _pPrevious)
{
    // Cleared on entry, so that only a hit landing after this point restarts the animation.
    GetShield()->ClearHit();
    CShieldState::OnEnter(_pPrevious);
}

bool CShieldUnderFireState::Update(float _fDt)
{
    if (!CShieldState::Update(_fDt))
        return false;
    CShield& shield = *GetShield();
    // When the time is up idle comes first; a request or hit still pending stays on the shield and
    // is handled there.
    if (GetElapsedTime() >= m_fLength)
        shield.ChangeState<CShieldIdleState>(GetShieldParams());
    else if (shield.IsDestroyRequested())
        shield.ChangeState<CShieldDestroyState>(GetShieldParams());
    else if (shield.IsEndRequested())
        shield.ChangeState<CShieldEndState>(GetShieldParams());
    else if (shield.IsHit())
        shield.ChangeState<CShieldUnderFireState>(GetShieldParams());
    return true;
}

bool CShieldDestroyState::Update(float _fDt)
{
    if (!CShieldState::Update(_fDt))
        return false;
    if (WasRenewed())
        GetShield()->ChangeState<CShieldIdleState>(GetShieldParams());
    else if (GetElapsedTime() >= m_fLength)
        GetShield()->RemoveFromMap();
    return true;
}

bool CShieldEndState::Update(float _fDt)
{
    if (!CShieldState::Update(_fDt))
        return false;
    if (WasRenewed())
        GetShield()->ChangeState<CShieldIdleState>(GetShieldParams());
    else if (GetElapsedTime() >= m_fLength)
        GetShield()->RemoveFromMap();
    return true;
}
} // namespace TD
