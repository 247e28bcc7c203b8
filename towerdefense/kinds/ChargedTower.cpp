/*
 * Keeps a tower's charge level in step with the animation its state plays, and holds the running
 * effect.
 */
#include "towerdefense/kinds/ChargedTower.h"

#include "towerdefense/kinds/TowerStates.h"

#include "foundation/Conversions.h"

namespace TD
{
bool CChargedTower::Update(float _fDt)
{
    if (!CTower::Update(_fDt))
        return false;
    m_fLastFrameTime = _fDt;
    return true;
}

Base::CString CChargedTower::GetVariantName(const Base::CString& _strName) const
{
    // At level 0 "Fire" stays "Fire"; at level 2 it becomes "FireCharge2".
    if (m_iLevel == 0)
        return _strName;
    return _strName + "Charge" + Base::ConvertToString(uint32_t(m_iLevel));
}

bool CChargedTower::ChangeLevel(int32_t _iLevel)
{
    if (_iLevel == m_iLevel)
        return false;
    // Stored before the replay, so that a variant name asked for meanwhile has the new level.
    m_iLevel = _iLevel;
    if (CTowerState* pState = Base::DynamicCast<CTowerState>(GetCurrentState(), false))
        pState->PlayStateAnimation();
    return true;
}

void CChargedTower::StopEffect()
{
    if (CVunVfx* pEffect = m_pVfx.Get())
        pEffect->Stop();
    m_pVfx.Reset();
}
} // namespace TD
