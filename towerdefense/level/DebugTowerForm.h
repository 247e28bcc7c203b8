#pragma once

// TD::CDebugTowerForm: the debug panel (DebugActorForm.h) that follows a tower
// and shows, below its animation name, a gauge of its shot timer (shooting
// delay minus charge time, out of the shooting delay).

#include "towerdefense/level/DebugActorForm.h"

namespace TD
{
class CTower;

class CDebugTowerForm : public CDebugActorForm
{
    ZK_DECLARE_TYPE(CDebugTowerForm, CDebugActorForm)

    CDebugTowerForm(GUI::CGuiModule* _pModule, const Base::CCRCString& _ComponentName, CTower* _pTower);

    CTower* GetTower() const { return m_pTower; }
    GUI::CGauge* GetTimerGauge() const { return m_pTimerGauge; }

protected:
    // The timer gauge.
    void OpenRows() override;
    void UpdateRows() override;

private:
    CTower* m_pTower;
    GUI::CGauge* m_pTimerGauge = nullptr;
};
} // namespace TD
