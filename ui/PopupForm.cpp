/*
 * Shows queued messages one at a time on a form found or created by name. ShowPopup only appends
 * to the form's queue; Update later puts the front entry on screen, counts its time down and
 * removes it. The sign of m_fRemaining is the state: zero or more means an entry is showing,
 * negative means the next one may be taken. A showing entry stays at the front of the queue until
 * its time is over.
 */
#include "ui/PopupForm.h"

#include "ui/ComponentFactory.h"
#include "ui/GuiLog.h"
#include "ui/GuiManager.h"
#include "ui/GuiModule.h"
#include "ui/Image.h"
#include "ui/Text.h"

#include "foundation/Assert.h"

namespace GUI
{
CPopupForm::CPopupForm(const Base::CCRCString& _Name) : CForm(_Name) {}

CPopupForm::~CPopupForm() = default;

void CPopupForm::OnChildAdded(CWindow* _pChild)
{
    CForm::OnChildAdded(_pChild);
    if (_pChild->GetName() == Base::CCRCString("Image"))
        m_pImage = Base::DynamicCast<CImage>(_pChild, true);
    else if (_pChild->GetName() == Base::CCRCString("Text"))
        m_pText = Base::DynamicCast<CText>(_pChild, true);
}

void CPopupForm::OnChildRemoved(CWindow* _pChild)
{
    CForm::OnChildRemoved(_pChild);
    // The null test keeps a null child from matching a pointer that was never bound.
    if (_pChild && _pChild == m_pImage)
        m_pImage = nullptr;
    else if (_pChild && _pChild == m_pText)
        m_pText = nullptr;
}

void CPopupForm::Update(float _fDt)
{
    CForm::Update(_fDt);
    if (m_fRemaining >= 0.0f)
    {
        if (m_bHeld)
            return;
        // A time of 1.0 with steps of 0.4 leaves 0.6, 0.2, then -0.2, so the third update ends the
        // entry.
        m_fRemaining -= _fDt;
        if (m_fRemaining <= 0.0f)
        {
            if (!m_Queue.empty())
                m_Queue.pop_front();
            // The reset is needed because the time can land exactly on 0, which still counts as
            // showing; the next update would then pop an entry that was never shown.
            m_fRemaining = -1.0f;
            Hide();
        }
        return;
    }
    if (m_Queue.empty())
        return;
    const SPopupInfo& info = m_Queue.front();
    // The current step is not subtracted, so even an entry with time 0 stays until the next
    // update.
    m_fRemaining = info.m_fTimeShown;
    ZK_CHECK_AS(m_pText || info.m_strText.IsEmpty(), "m_pText || info.m_strText.IsEmpty()",
                "Popup Text is not defined Please define It in the ZKCCI with 'Text' as name.");
    if (!info.m_strText.IsEmpty())
        m_pText->SetText(info.m_strText);
    ZK_CHECK_AS(m_pImage || !info.m_ImageMaterial.IsValid(),
                "m_pImage || info.m_ImageMaterial.IsValidHandle()",
                "Popup Image is not defined Please define It in the ZKCCI with 'Image' as name.");
    if (info.m_ImageMaterial.IsValid())
        m_pImage->SetImage(info.m_ImageMaterial);
    Show();
}

void ShowPopup(const Base::CString& _strType, const Base::CString& _strFormName,
               const Base::CString& _strText, const Engine::CTypedResourceHandle<Engine::CMaterial>& _Image,
               float _fTimeShown)
{
    CGuiManager* pManager = GetGuiManager();
    CGuiModule* pModule = pManager ? pManager->GetSystemModule() : nullptr;
    // pModule is null whenever pManager is, so the first test keeps the second from dereferencing
    // a null manager.
    if (!pModule || !pManager->GetComponentFactory())
    {
        LogGui("ShowPopup: the GUI is not started: no pop-up is shown", Base::LogLevel::Error);
        return;
    }
    // The type matters only when a form has to be created; later calls with the same name reuse
    // that form whatever type they pass.
    CPopupForm* pForm =
        Base::DynamicCast<CPopupForm>(pModule->GetForm(Base::CCRCString(_strFormName)), false);
    if (!pForm)
    {
        pForm = pManager->GetComponentFactory()->CreateComponentAs<CPopupForm>(
            Base::CCRCString(_strType), Base::CCRCString(_strFormName));
        if (!pForm)
        {
            LogGui("ShowPopup: the instruction set \"" + _strType +
                       "\" is not registered: no pop-up is shown",
                   Base::LogLevel::Error);
            return;
        }
        pModule->AddForm(pForm);
    }
    pForm->m_Queue.push_back(CPopupForm::SPopupInfo{_strText, _Image, _fTimeShown});
}
} // namespace GUI
