/*
 * Turns clicks and direct calls into one state bit and an event; OnClick and SetChecked both work
 * through Check and Uncheck.
 */
#include "ui/CheckBox.h"

namespace GUI
{
CCheckBox::CCheckBox(const Base::CCRCString& _Name) : CButtonBase(_Name) {}

CCheckBox::~CCheckBox() = default;

void CCheckBox::OnClick()
{
    if (IsChecked())
        Uncheck();
    else
        Check();
}

void CCheckBox::Check()
{
    if (IsChecked())
        return;
    // The bit changes before the event, so subscribers calling IsChecked see the new value.
    AddState(WindowState::Checked);
    m_EventCheckedChanged.Raise(this);
}

void CCheckBox::Uncheck()
{
    if (!IsChecked())
        return;
    RemoveState(WindowState::Checked);
    m_EventCheckedChanged.Raise(this);
}

void CCheckBox::SetChecked(bool _bChecked)
{
    if (_bChecked)
        Check();
    else
        Uncheck();
}
} // namespace GUI
