#pragma once

// TD::CDebugTowerForm: a small floating panel ("DefaultForm") that follows a
// tower on the map and shows its current animation name and a gauge of its
// shot timer (shooting delay minus charge time, out of the shooting delay).
// The debug module makes, opens, closes and deletes it; the tower must
// outlive it.

#include "game/GameForm.h"

namespace GUI
{
class CGauge;
class CText;
} // namespace GUI

namespace TD
{
class CTower;

class CDebugTowerForm : public Game::CGameForm
{
    ZK_DECLARE_TYPE(CDebugTowerForm, Game::CGameForm)

    // The form from the set "DefaultForm", named _ComponentName, shown.
    CDebugTowerForm(GUI::CGuiModule* _pModule, const Base::CCRCString& _ComponentName, CTower* _pTower);

    // The actor's update; when it runs: animation name, placement and timer
    // gauge follow the tower.
    bool Update(float _fDt) override;
    // Places and sizes the panel and builds its text and its gauge.
    void OnOpen() override;
    void OnClose() override {}

    CTower* GetTower() const { return m_pTower; }
    GUI::CText* GetAnimationText() const { return m_pAnimationText; }
    GUI::CGauge* GetTimerGauge() const { return m_pTimerGauge; }

private:
    CTower* m_pTower;
    GUI::CText* m_pAnimationText = nullptr;
    GUI::CGauge* m_pTimerGauge = nullptr;
};
} // namespace TD
