/*
 * Keeps what continuously firing towers share: the last frame time, the charge level with its
 * animation names, and one weakly held effect. Derived kinds decide when the level changes and
 * start the effect themselves.
 */
#include "towerdefense/kinds/towers/ChargedTower.h"

#include "towerdefense/kinds/towers/TowerStates.h"

#include "foundation/Conversions.h"

namespace TD
{
bool CChargedTower::Update(float _fDt)
{
    if (!CTower::Update(_fDt))
        return false;
    // Stored after the base update, so a shot fired inside that update still sees the previous
    // frame's time.
    m_fLastFrameTime = _fDt;
    return true;
}

namespace
{
Base::CString ChargeVariant(const Base::CString& _strName, int32_t _iLevel)
{
    if (_iLevel == 0)
        return _strName;
    return _strName + "Charge" + Base::ConvertToString(uint32_t(_iLevel));
}
} // namespace

Base::CString CChargedTower::GetVariantName(const Base::CString& _strName) const
{
    return ChargeVariant(_strName, m_iLevel);
}

void CChargedTower::ListPlayedAnimations(std::vector<Base::CString>& _Names) const
{
    CTDActorFromDeck::ListPlayedAnimations(_Names);
    std::vector<Base::CString> states;
    ListStateAnimations(states);
    // A state name "Fire" gives "Fire", "FireCharge1" and "FireCharge2".
    for (int32_t iLevel = 0; iLevel <= TopLevel; ++iLevel)
        for (const Base::CString& strName : states)
            _Names.push_back(ChargeVariant(strName, iLevel));
}

bool CChargedTower::ChangeLevel(int32_t _iLevel)
{
    if (_iLevel == m_iLevel)
        return false;
    // Set before the replay, so that GetVariantName already answers for the new level. Outside a
    // tower state only the level changes.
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
