#pragma once

// GUI::CPopupForm: a notice that shows queued messages one after the other,
// each a text and an image for its own time, and hides itself when the queue
// is empty. It binds its direct children "Image" (a GUI::CImage) and "Text"
// (a GUI::CText) as they are added; a child of one of these names but of
// another class fails the check "Bad cast, object type is not this one".
//
// A pop-up is a notice: showing it leaves the input focus where it is, so
// a press and its release on another form, or a key, are not taken from
// that form when an entry comes on screen between them.
//
// Update: while an entry is on screen its time runs down; when it is over the
// entry leaves the queue and the form hides for one update. Otherwise the
// front entry, if any, goes on screen: its text (an empty one keeps the text
// shown before) and its material (an invalid one keeps the image), then the
// form shows. An entry with a text on a form without "Text", or with a
// material on a form without "Image", fails a check naming the child.
//
// Held (Hold(true)), the entry on screen keeps the time it has left until
// the form is let go (Hold(false)): a notice about something that has
// stopped (a paused level) waits with it. The front entry still comes on
// screen while the form is held, and waits there.
//
// ShowPopup queues an entry on the pop-up form of that name in the GUI
// manager's system module, building one from the instruction set named by
// the type when the first form of that name is not a pop-up form. A set that
// is not registered logs an Error and queues nothing.

#include "ui/Form.h"

#include "engine/render/Material.h"
#include "engine/resources/ResourceHandle.h"

#include <deque>

namespace GUI
{
class CImage;
class CText;

class CPopupForm : public CForm
{
    ZK_DECLARE_TYPE(CPopupForm, CForm)

    struct SPopupInfo
    {
        Base::CString m_strText;
        Engine::CTypedResourceHandle<Engine::CMaterial> m_ImageMaterial;
        float m_fTimeShown = 0.0f;
    };

    explicit CPopupForm(const Base::CCRCString& _Name);
    ~CPopupForm() override;

    void OnChildAdded(CWindow* _pChild) override;
    void OnChildRemoved(CWindow* _pChild) override;
    void Update(float _fDt) override;
    // Shows without taking the focus (see the file comment).
    void OnShow() override {}

    CImage* GetImageWindow() const { return m_pImage; }
    CText* GetTextWindow() const { return m_pText; }
    const std::deque<SPopupInfo>& GetQueue() const { return m_Queue; }
    // The time the entry on screen still stays; negative when none is shown.
    float GetRemaining() const { return m_fRemaining; }
    // Stops (true) or restarts (false) the time of the entry on screen.
    void Hold(bool _bHeld) { m_bHeld = _bHeld; }
    bool IsHeld() const { return m_bHeld; }

private:
    friend void ShowPopup(const Base::CString&, const Base::CString&, const Base::CString&,
                          const Engine::CTypedResourceHandle<Engine::CMaterial>&, float);

    std::deque<SPopupInfo> m_Queue;
    CImage* m_pImage = nullptr;
    CText* m_pText = nullptr;
    float m_fRemaining = -1.0f;
    bool m_bHeld = false;
};

// Queues a message on the pop-up form of that name (see the file comment).
void ShowPopup(const Base::CString& _strType, const Base::CString& _strFormName,
               const Base::CString& _strText, const Engine::CTypedResourceHandle<Engine::CMaterial>& _Image,
               float _fTimeShown);
} // namespace GUI
