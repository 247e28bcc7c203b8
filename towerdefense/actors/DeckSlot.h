#pragma once

// TD::CDeckSlot: the HUD button of one deck slot. Like the tool slot it acts
// on the press of the left button (Click at once) when enabled, unlocked and
// under the mouse, and a release completes nothing.
//
// Its reuse countdown: the scripts give the element's reuse time
// (SetReuseTime, which is also the maximum of the "ReuseGauge" child) and
// start it (Reuse); the remaining time runs down in game time (not while the
// game is paused), shows on the gauge, and reaching 0 raises ReuseTimeOver
// once. Flash blinks the "ReuseFlash" child image in its own tint for 0.1 s
// (nothing without that child).

#include "ui/Button.h"

#include "game/Oscillator.h"

#include "foundation/Event.h"

namespace GUI
{
class CGauge;
class CImage;
}

namespace TD
{
class CDeckSlot : public GUI::CButton
{
    ZK_DECLARE_TYPE(CDeckSlot, GUI::CButton)

    using ReuseTimeOverSignature = void(CDeckSlot*);
    using ReuseTimeOverSubscriber = Base::CEventSubscriber<ReuseTimeOverSignature>;

    explicit CDeckSlot(const Base::CCRCString& _Name);
    ~CDeckSlot() override;

    bool OnMouseButtonDown(Engine::CMouse& _Mouse, Engine::MouseButton::Type _eButton) override;
    bool OnMouseButtonUp(Engine::CMouse& /*_Mouse*/, Engine::MouseButton::Type /*_eButton*/) override
    {
        return false;
    }
    void OnClick() override {}
    // "ReuseGauge" (a gauge: minimum 0, maximum the reuse time) and
    // "ReuseFlash" (an image, hidden) are kept; other children are the
    // component's.
    void OnChildAdded(GUI::CWindow* _pChild) override;
    void OnChildRemoved(GUI::CWindow* _pChild) override;
    void Update(float _fDt) override;

    void SetReuseTime(float _fTime);
    float GetReuseTime() const { return m_fReuseTime; }
    void Reuse();
    float GetRemainingTime() const { return m_fRemaining; }
    void Flash();
    GUI::CGauge* GetGauge() const { return m_pGauge; }
    GUI::CImage* GetFlashImage() const { return m_pFlashImage; }

    ZK_EVENT_ACCESSORS(ReuseTimeOver, ReuseTimeOverSubscriber)

private:
    Base::CEvent<ReuseTimeOverSignature> m_EventReuseTimeOver;
    GUI::CGauge* m_pGauge = nullptr;
    GUI::CImage* m_pFlashImage = nullptr;
    float m_fReuseTime = 0.0f;
    float m_fRemaining = 0.0f;
    Game::COscillator m_Flash;
    bool m_bFlashColorTaken = false;
};
} // namespace TD
