/*
 * Turns mouse input into a gauge value, and that value back into a place for the cursor child.
 * Presses on the track, drags and releases go through GetValueFromPosition to SetValue, which
 * snaps to the step, hands the result to the gauge and has OnRefreshed centre the cursor on
 * GetCursorPoint. The wheel goes straight to SetValue. The dragging flag ties the mouse handlers
 * together: a press decides it, and moves and releases act only while it is set.
 */
#include "ui/Slider.h"

#include "engine/platform/Mouse.h"
#include "foundation/MathsFunctions.h"

namespace GUI
{
namespace
{
const Base::CCRCString& CursorName()
{
    static const Base::CCRCString s_Name("Cursor");
    return s_Name;
}
} // namespace

CSlider::CSlider(const Base::CCRCString& _Name) : CGauge(_Name)
{
    m_fStep = 0.0f;
}

CSlider::~CSlider() = default;

void CSlider::OnChildAdded(CWindow* _pChild)
{
    CGauge::OnChildAdded(_pChild);
    if (_pChild->GetName() == CursorName())
    {
        m_pCursor = _pChild;
        Refresh();
    }
}

void CSlider::OnChildRemoved(CWindow* _pChild)
{
    // Forgetting the pointer here keeps OnRefreshed and the mouse handlers from using a child that
    // has left.
    if (_pChild == m_pCursor)
        m_pCursor = nullptr;
    CGauge::OnChildRemoved(_pChild);
}

void CSlider::SetValue(float _fValue)
{
    float fValue = _fValue;
    // Step 0 must skip this, since it would divide by zero. With a step of 0.25, 0.6 gives
    // Round(2.4) = 2 and so 0.5.
    if (m_fStep != 0.0f)
        fValue = Maths::Round(fValue / m_fStep) * m_fStep;
    CGauge::SetValue(fValue);
    // A value the slider already holds leaves the gauge as it is, but the
    // cursor may have been placed before it or the slider had its size (the
    // instruction files size them after adding them): place it again.
    OnRefreshed();
}

bool CSlider::IsVertical() const
{
    return m_uOrientation == Orientation::TopToBottom || m_uOrientation == Orientation::BottomToTop;
}

float CSlider::GetValueFromPosition(const Maths::CFloat2& _Position) const
{
    const Maths::CFloat2 Screen = GetScreenPosition();
    const bool bVertical = IsVertical();
    const float fExtent = bVertical ? GetAbsoluteHeight() : GetAbsoluteWidth();
    // Distance from the start of the track, not of the window. With a width of 120, both offsets
    // 10 and limits 0 to 1, a mouse 35 pixels from the left edge gives fB = 25 and fC = 100: the
    // value is 0.25, or 0.75 when reversed.
    const float fB = (bVertical ? _Position.y - Screen.y : _Position.x - Screen.x) - m_fMinAbsoluteOffset;
    const float fC = fExtent - m_fMinAbsoluteOffset - m_fMaxAbsoluteOffset;
    const bool bReversed =
        m_uOrientation == Orientation::BottomToTop || m_uOrientation == Orientation::RightToLeft;
    if (fB <= 0.0f)
        return bReversed ? m_fMaxValue : m_fMinValue;
    // Together with the test above this also covers a track of zero or negative length: a positive
    // fB is then at least fC, so the division below never sees such an fC.
    if (fB >= fC)
        return bReversed ? m_fMinValue : m_fMaxValue;
    const float fRange = m_fMaxValue - m_fMinValue;
    return bReversed ? m_fMaxValue - fRange * fB / fC : m_fMinValue + fRange * fB / fC;
}

Maths::CFloat2 CSlider::GetCursorPoint(float _fValue) const
{
    const float fA = m_fMaxValue - m_fMinValue;
    // Equal limits leave no range to divide by.
    if (fA == 0.0f)
        return Maths::CFloat2(0.0f, 0.0f);
    const float fExtent = IsVertical() ? GetAbsoluteHeight() : GetAbsoluteWidth();
    const float fRange = fExtent - m_fMinAbsoluteOffset - m_fMaxAbsoluteOffset;
    switch (m_uOrientation)
    {
    case Orientation::TopToBottom:
        return Maths::CFloat2(GetAbsoluteWidth() / 2.0f,
                              (_fValue - m_fMinValue) / fA * fRange + m_fMinAbsoluteOffset);
    case Orientation::BottomToTop:
        return Maths::CFloat2(GetAbsoluteWidth() / 2.0f,
                              (m_fMaxValue - _fValue) / fA * fRange + m_fMaxAbsoluteOffset);
    case Orientation::RightToLeft:
        return Maths::CFloat2((m_fMaxValue - _fValue) / fA * fRange + m_fMaxAbsoluteOffset,
                              GetAbsoluteHeight() / 2.0f);
    // An unknown orientation is placed as LeftToRight, which agrees with GetValueFromPosition:
    // there it is neither vertical nor reversed.
    case Orientation::LeftToRight:
    default:
        return Maths::CFloat2((_fValue - m_fMinValue) / fA * fRange + m_fMinAbsoluteOffset,
                              GetAbsoluteHeight() / 2.0f);
    }
}

void CSlider::OnRefreshed()
{
    if (!m_pCursor)
        return;
    const Maths::CSize2f& Size = m_pCursor->GetAbsoluteSize();
    const Maths::CFloat2 Point = GetCursorPoint(m_fValue);
    // The point is where the cursor's centre belongs, so half its size is taken off: a cursor 20
    // wide for a point at x = 35 goes to x = 25.
    m_pCursor->SetAbsolutePosition(Maths::CFloat2(Point.x - Size.width / 2.0f, Point.y - Size.height / 2.0f));
}

void CSlider::Enable()
{
    if (!IsEnabled())
        RemoveState(WindowState::Disabled);
}

void CSlider::Disable()
{
    if (IsEnabled())
    {
        AddState(WindowState::Disabled);
        // The mouse handlers return early while the slider is disabled, so a release in that time
        // could not clear the flag.
        m_bDragging = false;
    }
}

bool CSlider::OnMouseButtonDown(Engine::CMouse& _Mouse, Engine::MouseButton::Type _eButton)
{
    if (!IsEnabled() || _eButton != Engine::MouseButton::LeftButton || !IsInside(_Mouse.GetPosition()))
        return false;
    // A press on the cursor leaves the value alone until the mouse moves or the button is
    // released. A press elsewhere on the slider sets the value once and starts no drag; without a
    // cursor every press inside is of that kind.
    m_bDragging = m_pCursor && m_pCursor->IsInside(_Mouse.GetPosition());
    if (!m_bDragging)
        SetValue(GetValueFromPosition(_Mouse.GetPosition()));
    return true;
}

bool CSlider::OnMouseButtonUp(Engine::CMouse& _Mouse, Engine::MouseButton::Type _eButton)
{
    if (!IsEnabled() || _eButton != Engine::MouseButton::LeftButton || !m_bDragging)
        return false;
    // Cleared before the cursor is tested, so that a drag whose cursor was removed meanwhile still
    // ends.
    m_bDragging = false;
    if (!m_pCursor)
        return false;
    SetValue(GetValueFromPosition(_Mouse.GetPosition()));
    return true;
}

bool CSlider::OnMouseMove(Engine::CMouse& _Mouse, Maths::C2DVector<float>& /*_Movement*/)
{
    if (!IsEnabled() || !m_bDragging)
        return false;
    // The drag follows the mouse anywhere until the release (past an end of
    // the track the value is that end's); a release that never came (the
    // window lost the focus) ends it without a value.
    if (!_Mouse.IsLeftButtonDown())
    {
        m_bDragging = false;
        return false;
    }
    SetValue(GetValueFromPosition(_Mouse.GetPosition()));
    return true;
}

bool CSlider::OnMouseWheel(Engine::CMouse& _Mouse, float _fDelta)
{
    // During a drag the mouse position alone decides the value, so the wheel is ignored.
    if (!IsEnabled() || m_bDragging || !IsInside(_Mouse.GetPosition()))
        return false;
    SetValue(m_fValue + m_fStep * _fDelta);
    return true;
}
} // namespace GUI
