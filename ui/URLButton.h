#pragma once

// GUI::CURLButton: a button that opens a web address in the user's browser
// when clicked (through the application's system). Only "http://" addresses
// are kept: SetURL refuses any other, "https://" included, with a Warning and
// keeps the address it had. A click with no address does nothing; a click on
// a URL button never raises the button's Click event.

#include "ui/Button.h"

namespace GUI
{
class CURLButton : public CButton
{
    ZK_DECLARE_TYPE(CURLButton, CButton)

    explicit CURLButton(const Base::CCRCString& _Name);
    ~CURLButton() override;

    // Hands the address to the system to open (as data, never through a
    // shell); nothing when there is none.
    void OnClick() override;

    void SetURL(const Base::CString& _strURL);
    const Base::CString& GetURL() const { return m_strURL; }

private:
    Base::CString m_strURL;
};
} // namespace GUI
