/*
 * Keeps one address, checked when it is set, and on a click passes it to the application's system.
 */
#include "ui/URLButton.h"

#include "ui/GuiLog.h"

#include "engine/app/Application.h"
#include "engine/platform/System.h"

namespace GUI
{
namespace
{
constexpr const char* Scheme = "http://";
}

CURLButton::CURLButton(const Base::CCRCString& _Name) : CButton(_Name) {}

CURLButton::~CURLButton() = default;

void CURLButton::SetURL(const Base::CString& _strURL)
{
    // The prefix is case-sensitive, and shorter texts fail it, so an empty text cannot clear the
    // address.
    if (_strURL.compare(0, 7, Scheme) != 0)
    {
        LogGui("Invalid URL \"" + _strURL +
                   "\": only http:// addresses are opened; the button keeps its address",
               Base::LogLevel::Warning);
        return;
    }
    m_strURL = _strURL;
}

void CURLButton::OnClick()
{
    // Calls CButtonBase directly, passing over CButton's own handler.
    CButtonBase::OnClick();
    if (m_strURL.empty())
        return;
    Engine::CApplication* pApplication = Engine::CApplication::GetInstance();
    if (Engine::CSystem* pSystem = pApplication ? pApplication->GetSystem() : nullptr)
        pSystem->OpenURL(m_strURL);
}
} // namespace GUI
