/*
 * Advances a skill's timer and gates its use: Update only reports readiness, Trigger does the
 * using, and the activation hooks run after the flag has really changed.
 */
#include "game/Skill.h"

namespace Game
{
bool CSkill::Update(float _fDt)
{
    m_fElapsedTime += _fDt;
    return m_bActive && m_fElapsedTime >= m_fCooldown;
}

void CSkill::Trigger()
{
    if (!m_bActive || !(m_fElapsedTime >= m_fCooldown))
        return;
    m_fElapsedTime = 0.0f;
    m_EventTriggered.Raise(this);
    Use();
}

void CSkill::Activate()
{
    if (m_bActive)
        return;
    m_bActive = true;
    OnActivate();
}

void CSkill::Deactivate()
{
    if (!m_bActive)
        return;
    m_bActive = false;
    OnDeactivate();
}
} // namespace Game
