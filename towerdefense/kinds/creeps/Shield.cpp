/*
 * Runs a bubble whose owner only sets request flags, which the states poll in their updates and
 * turn into state changes. End and destroy requests stay set until a renewal drops them, while a
 * hit is also cleared on entering the flicker. The two closing states either return to idle on a
 * renewal or take the bubble off the map.
 */
#include "towerdefense/kinds/creeps/Shield.h"

#include "towerdefense/field/Map.h"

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
    // The bits are merged, not added: a key of 0x20003 becomes 0x34003, and bits already set stay
    // as they are.
    m_uRenderDepth |= 0x14000u;
}

void CShield::Renew()
{
    m_bRenewed = true;
    // Without dropping these requests, a bubble renewed while closing would reach Idle and be sent
    // straight back.
    m_bEndRequested = false;
    m_bDestroyRequested = false;
    m_bHit = false;
}

void CShield::SetFixedRenderDepth(uint32_t _uDepth)
{
    m_bFixedDepth = true;
    m_uRenderDepth = _uDepth;
}

void CShield::RemoveFromMap()
{
    if (IsMarkedForDeletion())
        return;
    if (CMap* pMap = GetMap())
        pMap->RemoveRenderable(this);
    // This also pops the state whose update made the call, so callers must touch no member
    // afterwards.
    PopAllStates();
    if (Base::CActor* pParent = GetParent())
    {
        pParent->DestroyChild(this);
        return;
    }
    Base::CLogger::GetInstance().Log("A shield without a parent is taken off the map but not destroyed",
                                     Base::LogLevel::Warning);
}

// States.

bool CShieldState::Update(float _fDt)
{
    if (!CTDActorState::Update(_fDt))
        return false;
    m_bRenewed = m_pActor->IsRenewed();
    m_pActor->ClearRenewed();
    return true;
}

void CShieldState::FollowRequests()
{
    const CShield& shield = *GetShield();
    if (shield.IsDestroyRequested())
        ChangeTo<CShieldDestroyState>();
    else if (shield.IsEndRequested())
        ChangeTo<CShieldEndState>();
    else if (shield.IsHit())
        ChangeTo<CShieldUnderFireState>();
}

void CShieldState::RemoveWhenPlayedUnlessRenewed()
{
    // Tested before the animation, so a renewal seen in the very update where it ends still saves
    // the bubble.
    if (WasRenewed())
        ChangeTo<CShieldIdleState>();
    else if (IsAnimationOver())
        GetShield()->RemoveFromMap();
}

bool CShieldSpawnState::Update(float _fDt)
{
    if (!CShieldState::Update(_fDt))
        return false;
    // Requests made during the spawn are not lost: their flags wait for Idle's first update.
    if (IsAnimationOver())
        ChangeTo<CShieldIdleState>();
    return true;
}

bool CShieldIdleState::Update(float _fDt)
{
    if (!CShieldState::Update(_fDt))
        return false;
    FollowRequests();
    return true;
}

void CShieldUnderFireState::OnEnter(Base::CState* _pPrevious)
{
    // Left set, the flag would restart the flicker at each update; cleared here, only a new hit
    // does.
    GetShield()->ClearHit();
    CShieldState::OnEnter(_pPrevious);
}

bool CShieldUnderFireState::Update(float _fDt)
{
    if (!CShieldState::Update(_fDt))
        return false;
    if (IsAnimationOver())
        ChangeTo<CShieldIdleState>();
    else
        FollowRequests();
    return true;
}

bool CShieldDestroyState::Update(float _fDt)
{
    if (!CShieldState::Update(_fDt))
        return false;
    RemoveWhenPlayedUnlessRenewed();
    return true;
}

bool CShieldEndState::Update(float _fDt)
{
    if (!CShieldState::Update(_fDt))
        return false;
    RemoveWhenPlayedUnlessRenewed();
    return true;
}

void CShield::ListPlayedAnimations(std::vector<Base::CString>& _Names) const
{
    AppendStateAnimations<CShieldSpawnState, CShieldIdleState, CShieldUnderFireState, CShieldDestroyState,
                          CShieldEndState>(_Names);
}
} // namespace TD
