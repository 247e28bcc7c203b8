/*
 * Moves the selection within a group of sibling buttons: Select clears the other radio buttons
 * first and sets its own state last.
 */
#include "ui/RadioButton.h"

namespace GUI
{
CRadioButton::CRadioButton(const Base::CCRCString& _Name) : CButtonBase(_Name) {}

CRadioButton::~CRadioButton() = default;

void CRadioButton::OnClick()
{
    Select();
}

void CRadioButton::Select()
{
    if (IsSelected())
        return;
    if (CWindow* pParent = GetParent())
    {
        for (CWindow* pChild = pParent->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
        {
            CRadioButton* pOther = Base::DynamicCast<CRadioButton>(pChild, false);
            if (pOther && pOther != this)
                pOther->Unselect();
        }
    }
    // The state changes before the event is raised, so a subscriber that asks IsSelected already
    // gets true.
    AddState(WindowState::Selected);
    m_EventSelected.Raise(this);
}

void CRadioButton::Unselect()
{
    if (!IsSelected())
        return;
    RemoveState(WindowState::Selected);
    m_EventUnselected.Raise(this);
}
} // namespace GUI
