#pragma once

// GUI::CCheckBox: a button whose click toggles the window state bit Checked
// (so the style's Checked state classes show it) and raises CheckedChanged.
// Check and Uncheck raise it only when the state changes.

#include "ui/ButtonBase.h"

#include "foundation/Event.h"

namespace GUI
{
class CCheckBox : public CButtonBase
{
    ZK_DECLARE_TYPE(CCheckBox, CButtonBase)

    using CheckBoxEvent = Base::CEvent<void(CCheckBox*)>;
    using CheckBoxSubscriber = Base::CEventSubscriber<void(CCheckBox*)>;

    explicit CCheckBox(const Base::CCRCString& _Name);
    ~CCheckBox() override;

    // Uncheck when checked, else Check.
    void OnClick() override;

    bool IsChecked() const { return HasState(WindowState::Checked); }
    void Check();
    void Uncheck();
    void SetChecked(bool _bChecked);

    ZK_EVENT_ACCESSORS(CheckedChanged, CheckBoxSubscriber)

private:
    CheckBoxEvent m_EventCheckedChanged;
};
} // namespace GUI
