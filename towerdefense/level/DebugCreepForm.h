#pragma once

// TD::CDebugCreepForm: the debug panel (DebugActorForm.h) that follows a creep
// and shows, below its animation name, "HP: " and its life (truncated toward
// zero, never below 0), and a gauge of its life against the starting life of
// its template.

#include "towerdefense/level/DebugActorForm.h"

#include "foundation/String.h"

#include <cstdint>

namespace TD
{
class CCreep;

// The life shown after "HP: ": truncated toward zero, 0 for a life at or
// below 0 (or not a number), capped at the largest unsigned 32-bit value.
uint32_t GetDebugHitPoints(float _fLife);

class CDebugCreepForm : public CDebugActorForm
{
    ZK_DECLARE_TYPE(CDebugCreepForm, CDebugActorForm)

    CDebugCreepForm(GUI::CGuiModule* _pModule, const Base::CCRCString& _ComponentName, CCreep* _pCreep);

    CCreep* GetCreep() const { return m_pCreep; }
    GUI::CText* GetLifeText() const { return m_pLifeText; }
    GUI::CGauge* GetLifeGauge() const { return m_pLifeGauge; }

protected:
    // The life text and the life gauge.
    void OpenRows() override;
    void UpdateRows() override;

private:
    CCreep* m_pCreep;
    GUI::CText* m_pLifeText = nullptr;
    GUI::CGauge* m_pLifeGauge = nullptr;
};
} // namespace TD
