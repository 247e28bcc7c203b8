#pragma once

// GUI::CRadioButton: a button that selects itself when clicked and unselects
// the other radio buttons of its parent window (the radio buttons sharing a
// parent form one group; other windows among them are skipped). The window
// state bit Selected shows the choice through the style. Each sibling that
// loses the bit raises Unselected before this button raises Selected; a
// click on the selected button raises nothing.

#include "ui/ButtonBase.h"

#include "foundation/Event.h"

namespace GUI
{
class CRadioButton : public CButtonBase
{
    ZK_DECLARE_TYPE(CRadioButton, CButtonBase)

    using RadioEvent = Base::CEvent<void(CRadioButton*)>;
    using RadioSubscriber = Base::CEventSubscriber<void(CRadioButton*)>;

    explicit CRadioButton(const Base::CCRCString& _Name);
    ~CRadioButton() override;

    // Select.
    void OnClick() override;

    void Select();
    // Clears Selected and raises Unselected when it was set.
    void Unselect();
    bool IsSelected() const { return HasState(WindowState::Selected); }

    ZK_EVENT_ACCESSORS(Selected, RadioSubscriber)
    ZK_EVENT_ACCESSORS(Unselected, RadioSubscriber)

private:
    RadioEvent m_EventSelected;
    RadioEvent m_EventUnselected;
};
} // namespace GUI
