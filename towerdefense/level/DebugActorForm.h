#pragma once

// TD::CDebugActorForm: the base of the debug module's small floating panels
// ("DefaultForm") that follow an actor on the map. The panel is 85 wide; its
// first row shows the actor's current animation name, the rows below it are
// the kind's own (texts and gauges 75 wide, 5 from the left). The debug module
// makes, opens, closes and deletes the panels; the actor must outlive its
// panel.

#include "game/GameForm.h"

namespace GUI
{
class CGauge;
class CText;
} // namespace GUI

namespace TD
{
class CTDActor;

// The form's absolute position on the map: the actor's position minus the
// position of its skin's pivot.
void PlaceDebugForm(GUI::CForm& _Form, const CTDActor& _Actor);

class CDebugActorForm : public Game::CGameForm
{
    ZK_DECLARE_TYPE(CDebugActorForm, Game::CGameForm)

    // The form from the set "DefaultForm", named _ComponentName, shown; once
    // open, the panel is _fHeight high.
    CDebugActorForm(GUI::CGuiModule* _pModule, const Base::CCRCString& _ComponentName, CTDActor* _pActor,
                    float _fHeight);

    // The actor's update; when it runs: the animation name and the placement
    // follow the actor, then the kind's rows (UpdateRows).
    bool Update(float _fDt) override;
    // Places and sizes the panel, builds the animation text, then the kind's
    // rows (OpenRows).
    void OnOpen() override;

    GUI::CText* GetAnimationText() const { return m_pAnimationText; }

protected:
    virtual void OpenRows() = 0;
    virtual void UpdateRows() = 0;

    // A text row at _fY (style class "Text", 75 x 15), added to the panel.
    GUI::CText* AddText(float _fY);
    // A gauge row at _fY from 0 to _fMax showing _fValue (75 x 5), added to
    // the panel.
    GUI::CGauge* AddGauge(float _fY, float _fMax, float _fValue);

private:
    CTDActor* m_pActor;
    float m_fHeight;
    GUI::CText* m_pAnimationText = nullptr;
};
} // namespace TD
