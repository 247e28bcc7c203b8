#pragma once

// TD::CDebugCreepForm: a small floating panel ("DefaultForm") that follows a
// creep on the map and shows its current animation name, "HP: " and its life
// (truncated toward zero, never below 0), and a gauge of its life against the
// starting life of its template. The debug module makes, opens, closes and
// deletes it; the creep must outlive it.

#include "game/GameForm.h"

#include "foundation/String.h"

#include <cstdint>

namespace GUI
{
class CGauge;
class CText;
} // namespace GUI

namespace TD
{
class CCreep;
class CTDActor;

// The life shown after "HP: ": truncated toward zero, 0 for a life at or
// below 0 (or not a number), capped at the largest unsigned 32-bit value.
uint32_t GetDebugHitPoints(float _fLife);
// The form's absolute position on the map: the actor's position minus the
// position of its skin's pivot.
void PlaceDebugForm(GUI::CForm& _Form, const CTDActor& _Actor);

class CDebugCreepForm : public Game::CGameForm
{
    ZK_DECLARE_TYPE(CDebugCreepForm, Game::CGameForm)

    // The form from the set "DefaultForm", named _ComponentName, shown.
    CDebugCreepForm(GUI::CGuiModule* _pModule, const Base::CCRCString& _ComponentName, CCreep* _pCreep);

    // The actor's update; when it runs: animation name, placement, life text
    // and gauge value follow the creep.
    bool Update(float _fDt) override;
    // Places and sizes the panel and builds its two texts and its gauge.
    void OnOpen() override;
    void OnClose() override {}

    CCreep* GetCreep() const { return m_pCreep; }
    GUI::CText* GetLifeText() const { return m_pLifeText; }
    GUI::CText* GetAnimationText() const { return m_pAnimationText; }
    GUI::CGauge* GetLifeGauge() const { return m_pLifeGauge; }

private:
    CCreep* m_pCreep;
    GUI::CText* m_pLifeText = nullptr;
    GUI::CText* m_pAnimationText = nullptr;
    GUI::CGauge* m_pLifeGauge = nullptr;
};
} // namespace TD
