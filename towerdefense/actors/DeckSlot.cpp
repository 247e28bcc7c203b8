/*
 * Makes a GUI button act on the press and gives it a countdown and a blink. The gauge and the
 * flash image are picked up by name when they are attached and forgotten when they leave, so each
 * use tests for null first. SetReuseTime only stores the length; Reuse copies it into the
 * remaining time, which Update then runs down.
 */
#include "towerdefense/actors/DeckSlot.h"

#include "ui/Gauge.h"
#include "ui/Image.h"

#include "game/Game.h"

#include "foundation/Assert.h"

namespace TD
{
CDeckSlot::CDeckSlot(const Base::CCRCString& _Name) : GUI::CButton(_Name)
{
    m_Flash.Init(Maths::CColor(1.0f, 1.0f, 1.0f, 1.0f), 0.1f, 5.0f);
}

CDeckSlot::~CDeckSlot()
{
    m_EventReuseTimeOver.UnsubscribeAll();
}

bool CDeckSlot::OnMouseButtonDown(Engine::CMouse& /*_Mouse*/, Engine::MouseButton::Type _eButton)
{
    if (_eButton != Engine::MouseButton::LeftButton || IsLocked() || !IsEnabled() || !IsOver())
        return false;
    // Called on the base by name, because this class overrides OnClick with an empty body and a
    // plain call would do nothing.
    GUI::CButton::OnClick();
    return true;
}

void CDeckSlot::OnChildAdded(GUI::CWindow* _pChild)
{
    GUI::CButton::OnChildAdded(_pChild);
    if (!_pChild)
        return;
    if (_pChild->GetName() == Base::CCRCString("ReuseGauge"))
    {
        m_pGauge = Base::DynamicCast<GUI::CGauge>(_pChild, true);
        if (m_pGauge)
        {
            m_pGauge->SetMinValue(0.0f);
            // The reuse time may have been set before the gauge arrived; SetReuseTime handles the
            // opposite order.
            m_pGauge->SetMaxValue(m_fReuseTime);
        }
    }
    else if (_pChild->GetName() == Base::CCRCString("ReuseFlash"))
    {
        m_pFlashImage = Base::DynamicCast<GUI::CImage>(_pChild, true);
        if (m_pFlashImage)
            m_pFlashImage->Hide();
    }
}

void CDeckSlot::OnChildRemoved(GUI::CWindow* _pChild)
{
    // A child that leaves is not reached any more.
    if (_pChild == m_pGauge)
        m_pGauge = nullptr;
    if (_pChild == m_pFlashImage)
        m_pFlashImage = nullptr;
    GUI::CButton::OnChildRemoved(_pChild);
}

void CDeckSlot::Update(float _fDt)
{
    GUI::CButton::Update(_fDt);
    Game::CGame* pGame = Game::CGame::GetInstance();
    // The base button has already been updated, so a pause holds only the blink and the countdown.
    if (pGame && pGame->IsPaused())
        return;
    if (m_pFlashImage)
    {
        m_Flash.Update(_fDt);
        m_pFlashImage->SetColor(m_Flash.GetColor());
        if (m_Flash.IsRunning())
            m_pFlashImage->Show();
        else
            m_pFlashImage->Hide();
    }
    // With 0.05 left and a step of 0.1 the time becomes -0.05, is set to 0 and the event is
    // raised; the next frame skips this block, so it is not raised again.
    if (m_fRemaining > 0.0f)
    {
        m_fRemaining -= _fDt;
        // Landing exactly on 0 ends the countdown too.
        if (m_fRemaining <= 0.0f)
        {
            // Zeroed before the event, so a subscriber that calls Reuse keeps the new countdown it
            // has started.
            m_fRemaining = 0.0f;
            m_EventReuseTimeOver.Raise(this);
        }
        if (m_pGauge)
            m_pGauge->SetValue(m_fRemaining);
    }
}

void CDeckSlot::SetReuseTime(float _fTime)
{
    m_fReuseTime = _fTime;
    if (m_pGauge)
        m_pGauge->SetMaxValue(_fTime);
}

void CDeckSlot::Reuse()
{
    m_fRemaining = m_fReuseTime;
    if (m_pGauge)
        m_pGauge->SetValue(m_fRemaining);
}

void CDeckSlot::Flash()
{
    if (!m_pFlashImage)
        return;
    // The tint is read from the image only once, since Update later overwrites the image's colour
    // with the oscillator's.
    if (!m_bFlashColorTaken)
    {
        m_Flash.SetColor(m_pFlashImage->GetColor());
        m_bFlashColorTaken = true;
    }
    m_pFlashImage->SetColor(m_Flash.GetColor());
    m_pFlashImage->Show();
    m_Flash.Start();
}
} // namespace TD
