/*
 * Keeps one scroll value in step between two buttons, a slider and outside listeners. OnChildAdded
 * subscribes the bar to the events of the children it recognises by name. A click, a drag or a
 * caller's request then ends in SetValue, which stores the value, hands it to the slider and
 * raises ScrollChanged. The slider's own event leads back into SetValue, where the test for an
 * unchanged value ends the loop. Subscriptions are given back in OnChildRemoved or the destructor.
 */
#include "ui/ScrollBar.h"

#include "ui/Button.h"
#include "ui/Slider.h"

namespace GUI
{
namespace
{
// The name is built on the first call, so it does not depend on the order in which globals of
// different source files are initialised.
const Base::CCRCString& IncreaseName()
{
    static const Base::CCRCString s_Name("IncreaseScroll");
    return s_Name;
}

const Base::CCRCString& DecreaseName()
{
    static const Base::CCRCString s_Name("DecreaseScroll");
    return s_Name;
}

const Base::CCRCString& ScrollAreaName()
{
    static const Base::CCRCString s_Name("ScrollArea");
    return s_Name;
}
} // namespace

CScrollBar::CScrollBar(const Base::CCRCString& _Name)
    : CWindow(_Name), m_IncreaseSubscriber(this, &CScrollBar::OnIncrease),
      m_DecreaseSubscriber(this, &CScrollBar::OnDecrease),
      m_ScrollAreaSubscriber(this, &CScrollBar::OnScrollAreaChanged)
{
}

CScrollBar::~CScrollBar()
{
    // Children that outlive the bar keep no subscription to it. A child that
    // was deleted first has left the child list (the node base unlinks it).
    for (CWindow* pChild = GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
    {
        // The stored pointers are only compared until one matches a child still in the list; that
        // match is what allows the call through the pointer.
        if (pChild == m_pIncreaseButton)
            m_pIncreaseButton->UnregisterFromEventClick(&m_IncreaseSubscriber);
        else if (pChild == m_pDecreaseButton)
            m_pDecreaseButton->UnregisterFromEventClick(&m_DecreaseSubscriber);
        else if (pChild == m_pScrollArea)
            m_pScrollArea->UnregisterFromEventValueChanged(&m_ScrollAreaSubscriber);
    }
}

void CScrollBar::OnChildAdded(CWindow* _pChild)
{
    const Base::CCRCString& Name = _pChild->GetName();
    if (Name == IncreaseName())
    {
        m_pIncreaseButton = Base::DynamicCast<CButton>(_pChild, true);
        m_pIncreaseButton->RegisterToEventClick(&m_IncreaseSubscriber);
    }
    else if (Name == DecreaseName())
    {
        m_pDecreaseButton = Base::DynamicCast<CButton>(_pChild, true);
        m_pDecreaseButton->RegisterToEventClick(&m_DecreaseSubscriber);
    }
    else if (Name == ScrollAreaName())
    {
        m_pScrollArea = Base::DynamicCast<CSlider>(_pChild, true);
        m_pScrollArea->SetMinValue(0.0f);
        m_pScrollArea->SetValue(m_fValue);
        m_pScrollArea->SetMaxValue(m_fMaxValue);
        // Subscribed last, so the slider's changes during the setup above do not come back to the
        // bar as scroll events.
        m_pScrollArea->RegisterToEventValueChanged(&m_ScrollAreaSubscriber);
    }
}

void CScrollBar::OnChildRemoved(CWindow* _pChild)
{
    if (_pChild == m_pIncreaseButton)
    {
        // Unsubscribing needs the pointer, so it comes before the reset. From then on the bar no
        // longer hears this child.
        m_pIncreaseButton->UnregisterFromEventClick(&m_IncreaseSubscriber);
        m_pIncreaseButton = nullptr;
    }
    else if (_pChild == m_pDecreaseButton)
    {
        m_pDecreaseButton->UnregisterFromEventClick(&m_DecreaseSubscriber);
        m_pDecreaseButton = nullptr;
    }
    else if (_pChild == m_pScrollArea)
    {
        m_pScrollArea->UnregisterFromEventValueChanged(&m_ScrollAreaSubscriber);
        m_pScrollArea = nullptr;
    }
}

void CScrollBar::SetValue(float _fValue)
{
    float fValue = _fValue;
    if (fValue > m_fMaxValue)
        fValue = m_fMaxValue;
    else if (fValue < 0.0f)
        fValue = 0.0f;
    if (fValue == m_fValue)
        return;
    // Stored before the slider is told: the slider's event re-enters SetValue through
    // OnScrollAreaChanged, finds the same value and returns. Stored afterwards, the nested call
    // would still see the old value and start another round.
    m_fValue = fValue;
    if (m_pScrollArea)
        m_pScrollArea->SetValue(fValue);
    m_EventScrollChanged.Raise(this);
}

void CScrollBar::SetMaxValue(float _fValue)
{
    m_fMaxValue = _fValue;
    if (m_pScrollArea)
        m_pScrollArea->SetMaxValue(_fValue);
}

void CScrollBar::SetScrollStep(float _fStep)
{
    if (_fStep >= 0.0f)
        m_fScrollStep = _fStep;
}

void CScrollBar::SetOrientation(uint32_t _uOrientation)
{
    if (m_pScrollArea)
        m_pScrollArea->SetOrientation(_uOrientation);
    m_uOrientation = _uOrientation;
}

// One click moves by one step and stops at the maximum: value 95, step 10 and maximum 100 give
// 105, cut to 100. At the maximum already, SetValue sees no change and raises nothing.
void CScrollBar::OnIncrease(CButton* /*_pButton*/)
{
    const float fSum = m_fValue + m_fScrollStep;
    SetValue(fSum > m_fMaxValue ? m_fMaxValue : fSum);
}

void CScrollBar::OnDecrease(CButton* /*_pButton*/)
{
    const float fDifference = m_fValue - m_fScrollStep;
    // The lower end is left to SetValue: value 4 minus step 10 gives -6, which it raises to 0.
    SetValue(fDifference > m_fMaxValue ? m_fMaxValue : fDifference);
}

void CScrollBar::OnScrollAreaChanged(CGauge* /*_pGauge*/)
{
    if (m_pScrollArea)
        SetValue(m_pScrollArea->GetValue());
}

// Shared walk behind the four mouse handlers. It stops at the first child whose handler answers
// true, so later siblings do not get that input; false means that no child took it.
template <class F> bool CScrollBar::OfferToChildren(F&& _Offer)
{
    for (CWindow* pChild = GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
    {
        // Casts sideways from the window to the mouse interface; a child that does not implement
        // it gives null and is skipped.
        if (auto* pHandler = dynamic_cast<Engine::IHandlesMouseEvents*>(pChild))
        {
            if (_Offer(*pHandler))
                return true;
        }
    }
    return false;
}

bool CScrollBar::OnMouseButtonDown(Engine::CMouse& _Mouse, Engine::MouseButton::Type _eButton)
{
    return OfferToChildren([&](Engine::IHandlesMouseEvents& _Handler)
                           { return _Handler.OnMouseButtonDown(_Mouse, _eButton); });
}

bool CScrollBar::OnMouseButtonUp(Engine::CMouse& _Mouse, Engine::MouseButton::Type _eButton)
{
    return OfferToChildren([&](Engine::IHandlesMouseEvents& _Handler)
                           { return _Handler.OnMouseButtonUp(_Mouse, _eButton); });
}

bool CScrollBar::OnMouseMove(Engine::CMouse& _Mouse, Maths::C2DVector<float>& _Movement)
{
    return OfferToChildren([&](Engine::IHandlesMouseEvents& _Handler)
                           { return _Handler.OnMouseMove(_Mouse, _Movement); });
}

bool CScrollBar::OnMouseWheel(Engine::CMouse& _Mouse, float _fDelta)
{
    return OfferToChildren([&](Engine::IHandlesMouseEvents& _Handler)
                           { return _Handler.OnMouseWheel(_Mouse, _fDelta); });
}
} // namespace GUI
