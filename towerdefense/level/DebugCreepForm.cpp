/*
 * Fills a creep's debug panel with a life text and a life gauge, both read anew from the creep on
 * each running update.
 */
#include "towerdefense/level/DebugCreepForm.h"

#include "towerdefense/kinds/creeps/Creep.h"

#include "ui/Gauge.h"
#include "ui/Text.h"

#include "foundation/Conversions.h"

#include <cmath>

namespace TD
{
uint32_t GetDebugHitPoints(float _fLife)
{
    // Negated so that a NaN, which fails every ordered comparison, also gives 0.
    if (!(_fLife > 0.0f))
        return 0;
    // As a float this limit is 4294967296, so a life that gets past it fits the unsigned
    // conversion below.
    if (_fLife >= 4294967295.0f)
        return UINT32_MAX;
    return uint32_t(std::trunc(_fLife));
}

CDebugCreepForm::CDebugCreepForm(GUI::CGuiModule* _pModule, const Base::CCRCString& _ComponentName,
                                 CCreep* _pCreep)
    : CDebugActorForm(_pModule, _ComponentName, _pCreep, 40.0f), m_pCreep(_pCreep)
{
}

void CDebugCreepForm::OpenRows()
{
    m_pLifeText = AddText(15.0f);
    m_pLifeText->SetText(Base::ConvertToString(m_pCreep->GetLife()));
    m_pLifeGauge = AddGauge(30.0f, m_pCreep->GetBaseLife(), m_pCreep->GetLife());
}

void CDebugCreepForm::UpdateRows()
{
    if (m_pLifeText)
        m_pLifeText->SetText(Base::CString("HP: ") + Base::ConvertToString(GetDebugHitPoints(m_pCreep->GetLife())));
    if (m_pLifeGauge)
        m_pLifeGauge->SetValue(m_pCreep->GetLife());
}
} // namespace TD
