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

    void RegisterToEventSelected(RadioSubscriber* _pSubscriber) { m_EventSelected.Subscribe(_pSubscriber); }
    void UnregisterFromEventSelected(RadioSubscriber* _pSubscriber)
    {
        m_EventSelected.Unsubscribe(_pSubscriber);
    }
    void RegisterToEventUnselected(RadioSubscriber* _pSubscriber)
    {
        m_EventUnselected.Subscribe(_pSubscriber);
    }
    void UnregisterFromEventUnselected(RadioSubscriber* _pSubscriber)
    {
        m_EventUnselected.Unsubscribe(_pSubscriber);
    }

private:
    RadioEvent m_EventSelected;
    RadioEvent m_EventUnselected;
};
} // namespace GUI
