/*
 * Keeps a small panel of text and gauge rows at an actor's place on the map. Opening places and
 * sizes the panel, builds the animation row and then lets the derived class add its own rows; each
 * running update refreshes them in the same order. The row helpers create a component, set it up
 * and append it to the form.
 */
#include "towerdefense/level/DebugActorForm.h"

#include "towerdefense/actors/TDActor.h"

#include "ui/ComponentFactory.h"
#include "ui/Gauge.h"
#include "ui/GuiManager.h"
#include "ui/Text.h"

namespace TD
{
void PlaceDebugForm(GUI::CForm& _Form, const CTDActor& _Actor)
{
    // An actor at (200, 150) whose pivot is at (10, 30) puts the form at (190, 120).
    const Maths::CFloat2 vPivot = _Actor.GetPivotPosition();
    const Maths::CFloat2& vPosition = _Actor.GetPosition();
    _Form.SetAbsolutePosition(Maths::CFloat2(vPosition.x - vPivot.x, vPosition.y - vPivot.y));
}

CDebugActorForm::CDebugActorForm(GUI::CGuiModule* _pModule, const Base::CCRCString& _ComponentName,
                                 CTDActor* _pActor, float _fHeight)
    : Game::CGameForm(_pModule, Base::CCRCString("DefaultForm"), _ComponentName), m_pActor(_pActor),
      m_fHeight(_fHeight)
{
    m_pForm->Show();
}

void CDebugActorForm::OnOpen()
{
    PlaceDebugForm(*m_pForm, *m_pActor);
    m_pForm->SetSize(Maths::CSize2f(85.0f, m_fHeight));
    // The animation row covers heights 0 to 15, so the rows of a derived class belong at 15 or
    // further down.
    m_pAnimationText = AddText(0.0f);
    OpenRows();
}

bool CDebugActorForm::Update(float _fDt)
{
    // When the base refuses the update, the text, the placement and the rows stay as they were.
    if (!Game::CGameForm::Update(_fDt))
        return false;
    // The text is made in OnOpen, so an update that comes earlier has nothing to fill.
    if (m_pAnimationText)
        m_pAnimationText->SetText(m_pActor->GetAnimationName());
    PlaceDebugForm(*m_pForm, *m_pActor);
    UpdateRows();
    return true;
}

GUI::CText* CDebugActorForm::AddText(float _fY)
{
    GUI::CComponentFactory& factory = *GUI::GetGuiManager()->GetComponentFactory();
    GUI::CText* pText = factory.CreateComponentAs<GUI::CText>(Base::CCRCString("Text"), Base::CCRCString("Hitpoints"));
    ZK_CHECK(pText, "The GUI has no \"Text\" instruction set");
    pText->SetPosition(Maths::CFloat2(5.0f, _fY));
    pText->SetStyleClassName("Text");
    m_pForm->AddChildOnEnd(pText);
    pText->SetSize(Maths::CSize2f(75.0f, 15.0f));
    return pText;
}

GUI::CGauge* CDebugActorForm::AddGauge(float _fY, float _fMax, float _fValue)
{
    GUI::CComponentFactory& factory = *GUI::GetGuiManager()->GetComponentFactory();
    GUI::CGauge* pGauge =
        factory.CreateComponentAs<GUI::CGauge>(Base::CCRCString("DefaultGauge"), Base::CCRCString("Life"));
    ZK_CHECK(pGauge, "The GUI has no \"DefaultGauge\" instruction set");
    pGauge->SetPosition(Maths::CFloat2(5.0f, _fY));
    pGauge->SetMaxValue(_fMax);
    pGauge->SetMinValue(0.0f);
    pGauge->SetValue(_fValue);
    m_pForm->AddChildOnEnd(pGauge);
    pGauge->SetSize(Maths::CSize2f(75.0f, 5.0f));
    return pGauge;
}
} // namespace TD
