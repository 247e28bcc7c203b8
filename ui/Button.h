#pragma once

// GUI::CButton: the push button, a button base that raises Click with itself
// on every completed click.

#include "ui/ButtonBase.h"

#include "foundation/Event.h"

namespace GUI
{
class CButton : public CButtonBase
{
    ZK_DECLARE_TYPE(CButton, CButtonBase)

    using ClickEvent = Base::CEvent<void(CButton*)>;
    using ClickSubscriber = Base::CEventSubscriber<void(CButton*)>;

    explicit CButton(const Base::CCRCString& _Name);
    ~CButton() override;

    // The button base's OnClick, then Click.
    void OnClick() override;

    ZK_EVENT_ACCESSORS(Click, ClickSubscriber)

private:
    ClickEvent m_EventClick;
};
} // namespace GUI
