#include "towerdefense/level/DebugCreepForm.h"

#include "towerdefense/kinds/Creep.h"

#include "ui/ComponentFactory.h"
#include "ui/Gauge.h"
#include "ui/GuiManager.h"
#include "ui/Text.h"

#include "foundation/Conversions.h"

#include <cmath>

namespace TD
{
namespace
{
const Base::CCRCString& DefaultForm()
{
    static const Base::CCRCString s_Name("DefaultForm");
    return s_Name;
}
} // namespace

uint32_t GetDebugHitPoints(float _fLife)
{
    if (!(_fLife > 0.0f))
        return 0;
    if (_fLife >= 4294967295.0f)
        return UINT32_MAX;
    return uint32_t(std::trunc(_fLife));
}

void PlaceDebugForm(GUI::CForm& _Form, const CTDActor& _Actor)
{
    const Maths::CFloat2 vPivot = _Actor.GetPivotPosition();
    const Maths::CFloat2& vPosition = _Actor.GetPosition();
    _Form.SetAbsolutePosition(Maths::CFloat2(vPosition.x - vPivot.x, vPosition.y - vPivot.y));
}

CDebugCreepForm::CDebugCreepForm(GUI::CGuiModule* _pModule, const Base::CCRCString& _ComponentName,
                                 CCreep* _pCreep)
    : Game::CGameForm(_pModule, DefaultForm(), _ComponentName), m_pCreep(_pCreep)
{
    m_pForm->Show();
}

void CDebugCreepForm::OnOpen()
{
    GUI::CComponentFactory& factory = *GUI::GetGuiManager()->GetComponentFactory();
    const Base::CCRCString textSet("Text");
    const Base::CCRCString textName("Hitpoints");

    PlaceDebugForm(*m_pForm, *m_pCreep);
    m_pForm->SetSize(Maths::CSize2f(85.0f, 40.0f));

    m_pAnimationText = factory.CreateComponentAs<GUI::CText>(textSet, textName);
    ZK_CHECK(m_pAnimationText, "The GUI has no \"Text\" instruction set");
    m_pAnimationText->SetPosition(Maths::CFloat2(5.0f, 0.0f));
    m_pAnimationText->SetStyleClassName("Text");
    m_pForm->AddChildOnEnd(m_pAnimationText);
    m_pAnimationText->SetSize(Maths::CSize2f(75.0f, 15.0f));

    m_pLifeText = factory.CreateComponentAs<GUI::CText>(textSet, textName);
    ZK_CHECK(m_pLifeText, "The GUI has no \"Text\" instruction set");
    m_pLifeText->SetPosition(Maths::CFloat2(5.0f, 15.0f));
    m_pLifeText->SetText(Base::ConvertToString(m_pCreep->GetLife()));
    m_pLifeText->SetStyleClassName("Text");
    m_pForm->AddChildOnEnd(m_pLifeText);
    m_pLifeText->SetSize(Maths::CSize2f(75.0f, 15.0f));

    m_pLifeGauge = factory.CreateComponentAs<GUI::CGauge>(Base::CCRCString("DefaultGauge"), Base::CCRCString("Life"));
    ZK_CHECK(m_pLifeGauge, "The GUI has no \"DefaultGauge\" instruction set");
    m_pLifeGauge->SetPosition(Maths::CFloat2(5.0f, 30.0f));
    m_pLifeGauge->SetMaxValue(m_pCreep->GetBaseLife());
    m_pLifeGauge->SetMinValue(0.0f);
    m_pLifeGauge->SetValue(m_pCreep->GetLife());
    m_pForm->AddChildOnEnd(m_pLifeGauge);
    m_pLifeGauge->SetSize(Maths::CSize2f(75.0f, 5.0f));
}

bool CDebugCreepForm::Update(float _fDt)
{
    if (!Game::CGameForm::Update(_fDt))
        return false;
    if (m_pAnimationText)
        m_pAnimationText->SetText(m_pCreep->GetAnimationName());
    PlaceDebugForm(*m_pForm, *m_pCreep);
    if (m_pLifeText)
        m_pLifeText->SetText(Base::CString("HP: ") + Base::ConvertToString(GetDebugHitPoints(m_pCreep->GetLife())));
    if (m_pLifeGauge)
        m_pLifeGauge->SetValue(m_pCreep->GetLife());
    return true;
}
} // namespace TD
