/*
 * Passes each completed click on to subscribers, after the base's handling.
 */
#include "ui/Button.h"

namespace GUI
{
CButton::CButton(const Base::CCRCString& _Name) : CButtonBase(_Name) {}

CButton::~CButton() = default;

void CButton::OnClick()
{
    CButtonBase::OnClick();
    m_EventClick.Raise(this);
}
} // namespace GUI
