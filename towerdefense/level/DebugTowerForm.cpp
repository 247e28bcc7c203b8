#include "towerdefense/level/DebugTowerForm.h"

#include "towerdefense/kinds/Tower.h"
#include "towerdefense/level/DebugCreepForm.h"

#include "ui/ComponentFactory.h"
#include "ui/Gauge.h"
#include "ui/GuiManager.h"
#include "ui/Text.h"

namespace TD
{
namespace
{
float TimeToShoot(const CTower& _Tower)
{
    return _Tower.GetParams().GetShootingDelay() - _Tower.GetChargeTime();
}
} // namespace

CDebugTowerForm::CDebugTowerForm(GUI::CGuiModule* _pModule, const Base::CCRCString& _ComponentName,
                                 CTower* _pTower)
    : Game::CGameForm(_pModule, Base::CCRCString("DefaultForm"), _ComponentName), m_pTower(_pTower)
{
    m_pForm->Show();
}

void CDebugTowerForm::OnOpen()
{
    GUI::CComponentFactory& factory = *GUI::GetGuiManager()->GetComponentFactory();

    PlaceDebugForm(*m_pForm, *m_pTower);
    m_pForm->SetSize(Maths::CSize2f(85.0f, 25.0f));

    m_pAnimationText = factory.CreateComponentAs<GUI::CText>(Base::CCRCString("Text"), Base::CCRCString("Hitpoints"));
    ZK_CHECK(m_pAnimationText, "The GUI has no \"Text\" instruction set");
    m_pAnimationText->SetPosition(Maths::CFloat2(5.0f, 0.0f));
    m_pAnimationText->SetStyleClassName("Text");
    m_pForm->AddChildOnEnd(m_pAnimationText);
    m_pAnimationText->SetSize(Maths::CSize2f(75.0f, 15.0f));

    m_pTimerGauge = factory.CreateComponentAs<GUI::CGauge>(Base::CCRCString("DefaultGauge"), Base::CCRCString("Life"));
    ZK_CHECK(m_pTimerGauge, "The GUI has no \"DefaultGauge\" instruction set");
    m_pTimerGauge->SetPosition(Maths::CFloat2(5.0f, 15.0f));
    m_pTimerGauge->SetMaxValue(m_pTower->GetParams().GetShootingDelay());
    m_pTimerGauge->SetMinValue(0.0f);
    m_pTimerGauge->SetValue(TimeToShoot(*m_pTower));
    m_pForm->AddChildOnEnd(m_pTimerGauge);
    m_pTimerGauge->SetSize(Maths::CSize2f(75.0f, 5.0f));
}

bool CDebugTowerForm::Update(float _fDt)
{
    if (!Game::CGameForm::Update(_fDt))
        return false;
    if (m_pAnimationText)
        m_pAnimationText->SetText(m_pTower->GetAnimationName());
    PlaceDebugForm(*m_pForm, *m_pTower);
    if (m_pTimerGauge)
        m_pTimerGauge->SetValue(TimeToShoot(*m_pTower));
    return true;
}
} // namespace TD
