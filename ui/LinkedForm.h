#pragma once

// GUI::CLinkedForm: one page of a chain of forms. While it is shown it moves
// on to its next form (shows it and hides itself) either once its delay has
// run out (counted from its last show) or, when it has no delay (-1), at the
// release of its chosen mouse button while it has the focus and none of its
// children took the release. Until a button is chosen (SetNext with a
// button) no release moves it on. Without a next form it just hides itself.

#include "ui/Form.h"

namespace GUI
{
class CLinkedForm : public CForm
{
    ZK_DECLARE_TYPE(CLinkedForm, CForm)

    static constexpr float NoDelay = -1.0f;

    explicit CLinkedForm(const Base::CCRCString& _Name);
    ~CLinkedForm() override;

    // The window's update; while shown the time adds up and, with a delay
    // that has run out, the form moves on.
    void Update(float _fDt) override;
    // Takes the focus and starts counting again.
    void OnShow() override;
    // The chosen button with no delay: moves on, true.
    bool HandleMouseButtonUp(Engine::CMouse& _Mouse, Engine::MouseButton::Type _eButton) override;

    // Sets the next form and the delay (the button stays).
    void SetNext(CLinkedForm* _pNext, float _fDelay);
    // Sets the next form and the button; no delay.
    void SetNext(CLinkedForm* _pNext, Engine::MouseButton::Type _eButton);
    // Shows the next form, if any, and hides this one; whether there was one.
    bool GoToNext();
    bool IsLast() const { return m_pNext == nullptr; }

    CLinkedForm* GetNext() const { return m_pNext; }
    float GetDelay() const { return m_fDelay; }
    float GetElapsed() const { return m_fElapsed; }
    // 0 until a button is chosen.
    uint32_t GetButton() const { return m_uButton; }

private:
    CLinkedForm* m_pNext = nullptr;
    float m_fDelay = NoDelay;
    float m_fElapsed = 0.0f;
    uint32_t m_uButton = 0;
};
} // namespace GUI
