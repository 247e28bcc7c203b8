/*
 * Builds a GUI form through the GUI manager's component factory and keeps it listed in a module
 * for as long as the actor lives. Construction and destruction mirror each other, while opening
 * and closing only move the actor in and out of the module's children, so the form itself survives
 * a close.
 */
#include "game/GameForm.h"

#include "ui/ComponentFactory.h"
#include "ui/GuiManager.h"

#include "foundation/Assert.h"

namespace Game
{
namespace
{
GUI::CComponentFactory& Factory()
{
    GUI::CGuiManager* pGui = GUI::GetGuiManager();
    ZK_CHECK(pGui && pGui->GetComponentFactory(), "A game form needs the GUI manager");
    return *pGui->GetComponentFactory();
}
} // namespace

CGameForm::CGameForm(GUI::CGuiModule* _pModule, const Base::CCRCString& _InstructionSetName,
                     const Base::CCRCString& _ComponentName)
    : m_pModule(_pModule)
{
    m_pForm = Factory().CreateComponentAs<GUI::CForm>(_InstructionSetName, _ComponentName);
    if (!m_pForm)
        Base::FailCheck("!_bAssertIfNULL || (_bAssertIfNULL && p)", "Bad cast, object type is not this one");
    m_pModule->AddForm(m_pForm);
    Activate();
}

CGameForm::~CGameForm()
{
    Deactivate();
    if (m_pForm)
    {
        // The module drops its pointer first, since the form is gone after the next call.
        m_pModule->RemoveForm(m_pForm);
        GUI::CComponentFactory::DestroyComponent(m_pForm);
        m_pForm = nullptr;
    }
}

bool CGameForm::Open()
{
    m_pModule->AddChild(this);
    OnOpen();
    Activate();
    return true;
}

void CGameForm::Close()
{
    OnClose();
    m_pModule->RemoveChild(this);
}
} // namespace Game
