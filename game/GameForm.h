#pragma once

// Game::CGameForm: an actor of the game's actor tree tied to a GUI form. The
// form is built from a creation instruction set when the game form is made,
// listed (hidden until shown) in the GUI module, and destroyed with the game
// form. Open puts the actor under the module, so the actor's logic runs in the
// module's update; Close takes it out again.
//
// The GUI manager must exist while game forms are made and destroyed. A set
// that builds no form (not registered) fails the check "Bad cast, object type
// is not this one", as does a set whose root window is not a form.

#include "ui/Form.h"
#include "ui/GuiModule.h"

#include "foundation/Actor.h"
#include "foundation/CRCString.h"

namespace Game
{
class CGameForm : public Base::CActor
{
    ZK_DECLARE_TYPE(CGameForm, Base::CActor)

    // Builds the form named _ComponentName from the set _InstructionSetName,
    // adds it to the module's forms and activates this actor.
    CGameForm(GUI::CGuiModule* _pModule, const Base::CCRCString& _InstructionSetName,
              const Base::CCRCString& _ComponentName);
    // Deactivates, removes the form from the module and destroys it through
    // the component factory.
    ~CGameForm() override;
    CGameForm(const CGameForm&) = delete;
    CGameForm& operator=(const CGameForm&) = delete;

    // Adds this actor as a child of the module, OnOpen, activates; true.
    virtual bool Open();
    // OnClose, then removes this actor from the module's children.
    virtual void Close();
    virtual void OnOpen() {}
    virtual void OnClose() {}

    GUI::CGuiModule* GetModule() const { return m_pModule; }
    GUI::CForm* GetForm() const { return m_pForm; }

protected:
    GUI::CGuiModule* m_pModule;
    GUI::CForm* m_pForm = nullptr;
};
} // namespace Game
