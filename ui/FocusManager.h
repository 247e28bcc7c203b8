#pragma once

// GUI::CFocusManager: keeps the forms of every module that have had the
// keyboard focus as a stack (the last entry on top) and makes sure at most one
// of them holds it. Every module subscribes it to the FocusChanged event of
// each of its forms.
//
// - A form that takes the focus takes it from the focused form (which
//   releases it) and goes to the top.
// - When the focused form loses the focus, the form below it on the stack
//   takes it back (FocusNext). That form may be hidden: a form hidden while
//   another held the focus stays on the stack.
// - A form that loses the focus while hidden leaves the stack; so does a form
//   leaving its module (RemoveForm), after handing the focus on.
//
// The stack holds the forms without owning them.

#include "foundation/Uncopyable.h"

#include <vector>

namespace GUI
{
class CForm;

class CFocusManager : public Base::IUncopyable
{
    ZK_DECLARE_TYPE(CFocusManager, Base::IUncopyable)

    CFocusManager() = default;
    ~CFocusManager() override = default;

    // The handler of every form's FocusChanged event.
    void OnFocusChanged(CForm* _pForm);
    // The focus goes to the form below the top of the stack (none when the
    // stack holds fewer than two forms).
    void FocusNext();
    // The form leaves the stack, handing the focus on first when it holds it.
    void RemoveForm(CForm* _pForm);

    CForm* GetFocusedForm() const { return m_pFocusedForm; }
    const std::vector<CForm*>& GetStack() const { return m_Stack; }

private:
    void MoveToTop(CForm* _pForm);
    void Erase(CForm* _pForm);

    std::vector<CForm*> m_Stack;
    CForm* m_pFocusedForm = nullptr;
};
} // namespace GUI
