#pragma once

// GUI::CScrollBar: a scroll position between 0 and a maximum, in pixels of
// content. Up to three children, bound by name as they are added, do the
// work: a button "IncreaseScroll" and a button "DecreaseScroll" move the value
// by the scroll step, and a slider "ScrollArea" shows it and lets the player
// drag it. Whoever uses the bar sets its maximum and listens to ScrollChanged.
//
// When the slider rounds a value the bar gives it (its own step), the bar
// takes the rounded value back from inside its own SetValue, and ScrollChanged
// is raised twice, both times with the rounded value.
//
// Mouse input is offered to every child with a mouse face, first to last,
// hidden ones included; the bar has no mouse behaviour of its own.

#include "ui/Orientation.h"
#include "ui/Window.h"

#include "engine/platform/HandlesMouseEvents.h"
#include "foundation/Event.h"

namespace GUI
{
class CButton;
class CGauge;
class CSlider;

class CScrollBar : public CWindow, public Engine::IHandlesMouseEvents
{
    ZK_DECLARE_TYPE2(CScrollBar, CWindow, Engine::IHandlesMouseEvents)

    using ScrollChangedEvent = Base::CEvent<void(CScrollBar*)>;

    explicit CScrollBar(const Base::CCRCString& _Name);
    ~CScrollBar() override;

    // Binds "IncreaseScroll" and "DecreaseScroll" (buttons) and "ScrollArea"
    // (a slider, given minimum 0, the bar's value and maximum); a child of one
    // of these names but of another class fails "Bad cast, object type is not
    // this one".
    void OnChildAdded(CWindow* _pChild) override;
    void OnChildRemoved(CWindow* _pChild) override;

    // Clamps to [0, maximum]; an unchanged value does nothing; otherwise stores
    // it, sets it on the scroll area and raises ScrollChanged.
    void SetValue(float _fValue);
    float GetValue() const { return m_fValue; }
    // Stored and passed to the scroll area; the value is not clamped again.
    void SetMaxValue(float _fValue);
    float GetMaxValue() const { return m_fMaxValue; }
    // A negative step is ignored.
    void SetScrollStep(float _fStep);
    float GetScrollStep() const { return m_fScrollStep; }
    // Kept, and passed to the scroll area when one is bound.
    void SetOrientation(uint32_t _uOrientation);
    uint32_t GetOrientation() const { return m_uOrientation; }

    ScrollChangedEvent& GetScrollChangedEvent() { return m_EventScrollChanged; }
    CButton* GetIncreaseButton() const { return m_pIncreaseButton; }
    CButton* GetDecreaseButton() const { return m_pDecreaseButton; }
    CSlider* GetScrollArea() const { return m_pScrollArea; }

    bool OnMouseButtonDown(Engine::CMouse& _Mouse, Engine::MouseButton::Type _eButton) override;
    bool OnMouseButtonUp(Engine::CMouse& _Mouse, Engine::MouseButton::Type _eButton) override;
    bool OnMouseMove(Engine::CMouse& _Mouse, Maths::C2DVector<float>& _Movement) override;
    bool OnMouseWheel(Engine::CMouse& _Mouse, float _fDelta) override;

private:
    void OnIncrease(CButton* _pButton);
    void OnDecrease(CButton* _pButton);
    void OnScrollAreaChanged(CGauge* _pGauge);
    template <class F> bool OfferToChildren(F&& _Offer);

    Base::CEventMemberSubscriber<CScrollBar, void(CButton*)> m_IncreaseSubscriber;
    Base::CEventMemberSubscriber<CScrollBar, void(CButton*)> m_DecreaseSubscriber;
    Base::CEventMemberSubscriber<CScrollBar, void(CGauge*)> m_ScrollAreaSubscriber;
    ScrollChangedEvent m_EventScrollChanged;
    CButton* m_pIncreaseButton = nullptr;
    CButton* m_pDecreaseButton = nullptr;
    CSlider* m_pScrollArea = nullptr;
    uint32_t m_uOrientation = Orientation::LeftToRight;
    float m_fScrollStep = 1.0f;
    float m_fValue = 0.0f;
    float m_fMaxValue = 1.0f;
};
} // namespace GUI
