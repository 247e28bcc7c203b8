/*
 * Tracks a tool through its locked, grabbed and used flags. Grab, Use and DropNow set the flags
 * first, then raise the event, then call the virtual hook, so subscribers and hooks see the new
 * state.
 */
#include "towerdefense/actors/PlayerSkill.h"

#include "towerdefense/actors/LevelServices.h"

namespace TD
{
bool CPlayerSkill::Update(float _fDt)
{
    if (m_bLocked)
        return false;
    if (!Base::CActor::Update(_fDt))
        return false;
    if (m_bGrabbed)
        m_fTimeInHand += _fDt;
    else
        m_fTimeInHand = 0.0f;
    return true;
}

CMap* CPlayerSkill::GetLevelMap() const
{
    return m_pLevel ? m_pLevel->GetMap() : nullptr;
}

void CPlayerSkill::Reset()
{
    PopAllStates();
    m_bGrabbed = false;
    m_bLocked = true;
}

void CPlayerSkill::Lock()
{
    if (m_bLocked)
        return;
    m_bLocked = true;
    Deactivate();
}

void CPlayerSkill::Unlock()
{
    if (!m_bLocked)
        return;
    m_bLocked = false;
    Activate();
}

void CPlayerSkill::Grab()
{
    // Only a tool in hand and not set aside is refused; a set-aside one passes and raises Grabbed
    // again.
    if (m_bGrabbed && !m_bUsed)
        return;
    m_bUsed = false;
    m_bGrabbed = true;
    m_EventGrabbed.Raise(this);
    OnGrabbed();
}

void CPlayerSkill::DropNow()
{
    m_bGrabbed = false;
    m_bUsed = false;
    m_EventDropped.Raise(this);
    OnDropped();
}

bool CPlayerSkill::Drop()
{
    if (!m_bGrabbed && !m_bUsed)
        return false;
    DropNow();
    return true;
}

void CPlayerSkill::Use()
{
    if (!m_bGrabbed)
        return;
    // The grabbed flag stays set, so the time in hand keeps growing while the tool is set aside.
    m_bUsed = true;
    m_EventUsed.Raise(this);
    OnUsed();
}

void CPlayerSkill::OnGrabbed()
{
    // Runs after Grabbed was raised, so grabbing a locked tool gives Grabbed and then Dropped.
    if (m_bLocked && (m_bGrabbed || m_bUsed))
        DropNow();
}

void CPlayerSkill::Action()
{
    if (IsActive())
        OnAction();
}
} // namespace TD
