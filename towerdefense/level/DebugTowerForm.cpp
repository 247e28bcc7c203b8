/*
 * Fills a tower's debug panel with one gauge of the time left until its shooting delay is charged.
 */
#include "towerdefense/level/DebugTowerForm.h"

#include "towerdefense/kinds/towers/Tower.h"

#include "ui/Gauge.h"

namespace TD
{
namespace
{
float TimeToShoot(const CTower& _Tower)
{
    // A delay of 2.0 with a charge of 0.5 leaves 1.5; the gauge is full at charge 0 and falls as
    // the charge grows.
    return _Tower.GetParams().GetShootingDelay() - _Tower.GetChargeTime();
}
} // namespace

CDebugTowerForm::CDebugTowerForm(GUI::CGuiModule* _pModule, const Base::CCRCString& _ComponentName,
                                 CTower* _pTower)
    : CDebugActorForm(_pModule, _ComponentName, _pTower, 25.0f), m_pTower(_pTower)
{
}

void CDebugTowerForm::OpenRows()
{
    m_pTimerGauge = AddGauge(15.0f, m_pTower->GetParams().GetShootingDelay(), TimeToShoot(*m_pTower));
}

void CDebugTowerForm::UpdateRows()
{
    if (m_pTimerGauge)
        m_pTimerGauge->SetValue(TimeToShoot(*m_pTower));
}
} // namespace TD
