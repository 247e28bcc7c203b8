/*
 * Scrolls content by moving the child windows themselves, and sizes two optional bars to match.
 * UpdateScrollBars measures the content on each update and when a content child is added or
 * removed, then UpdateBar hides, shows or bounds each bar. A changed bar value arrives in
 * OnScrollChanged, which shifts the content by the difference from the last value it applied.
 * Wheel turns, ScrollIntoView and DestroyAllComponents therefore only set a bar's value and leave
 * the moving to that event. The stored last values must match the shift already applied to the
 * content.
 */
#include "ui/ScrollableFrame.h"

#include "ui/ComponentFactory.h"
#include "ui/GuiManager.h"
#include "ui/Orientation.h"
#include "ui/ScrollBar.h"

#include "engine/app/Application.h"
#include "engine/platform/Mouse.h"

#include <algorithm>
#include <vector>

namespace GUI
{
namespace
{
const Base::CCRCString& HScrollName()
{
    static const Base::CCRCString s_Name("HScroll");
    return s_Name;
}

const Base::CCRCString& VScrollName()
{
    static const Base::CCRCString s_Name("VScroll");
    return s_Name;
}
} // namespace

CScrollableFrame::CScrollableFrame(const Base::CCRCString& _Name)
    : CFrame(_Name), m_ScrollSubscriber(this, &CScrollableFrame::OnScrollChanged)
{
}

CScrollableFrame::~CScrollableFrame()
{
    // The subscriber is a member of this class and is gone by the time the base destructor
    // destroys the children, so the bars must drop it here.
    if (m_pHScroll)
        m_pHScroll->GetScrollChangedEvent().Unsubscribe(&m_ScrollSubscriber);
    if (m_pVScroll)
        m_pVScroll->GetScrollChangedEvent().Unsubscribe(&m_ScrollSubscriber);
    m_pHScroll = nullptr;
    m_pVScroll = nullptr;
}

void CScrollableFrame::OnChildAdded(CWindow* _pChild)
{
    if (!_pChild)
        return;
    if (_pChild->GetName() == HScrollName())
    {
        m_pHScroll = Base::DynamicCast<CScrollBar>(_pChild, true);
        m_pHScroll->SetOrientation(Orientation::LeftToRight);
        m_pHScroll->GetScrollChangedEvent().Subscribe(&m_ScrollSubscriber);
    }
    else if (_pChild->GetName() == VScrollName())
    {
        m_pVScroll = Base::DynamicCast<CScrollBar>(_pChild, true);
        m_pVScroll->SetOrientation(Orientation::TopToBottom);
        m_pVScroll->GetScrollChangedEvent().Subscribe(&m_ScrollSubscriber);
    }
    else
    {
        UpdateScrollBars();
    }
}

void CScrollableFrame::OnChildRemoved(CWindow* _pChild)
{
    if (!_pChild)
        return;
    if (_pChild == m_pHScroll)
    {
        m_pHScroll->GetScrollChangedEvent().Unsubscribe(&m_ScrollSubscriber);
        m_pHScroll = nullptr;
    }
    else if (_pChild == m_pVScroll)
    {
        m_pVScroll->GetScrollChangedEvent().Unsubscribe(&m_ScrollSubscriber);
        m_pVScroll = nullptr;
    }
    else
    {
        UpdateScrollBars();
    }
}

bool CScrollableFrame::IsContent(const CWindow* _pChild) const
{
    // A bar that is not bound is null here and equals no child, so without bars every child counts
    // as content.
    return _pChild != m_pHScroll && _pChild != m_pVScroll;
}

void CScrollableFrame::Update(float _fDt)
{
    CFrame::Update(_fDt);
    UpdateScrollBars();
}

void CScrollableFrame::OnScrollChanged(CScrollBar* _pScrollBar)
{
    const bool bVertical = _pScrollBar == m_pVScroll;
    // One subscriber serves both bars, so the sender decides the axis; a sender that is neither
    // bar is ignored.
    if (!bVertical && _pScrollBar != m_pHScroll)
        return;
    float& fLastValue = bVertical ? m_fLastVerticalValue : m_fLastHorizontalValue;
    // Old minus new, so the content moves against the value: going from 0 to 30 gives -30 and
    // moves it up by 30. When a bar raises its event twice for one change, the second pass gives 0
    // and stops below.
    const float fDelta = fLastValue - _pScrollBar->GetValue();
    fLastValue = _pScrollBar->GetValue();
    if (fDelta == 0.0f)
        return;
    for (CWindow* pChild = GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
    {
        if (!IsContent(pChild))
            continue;
        if (bVertical)
            pChild->SetAbsoluteY(pChild->GetAbsoluteY() + fDelta);
        else
            pChild->SetAbsoluteX(pChild->GetAbsoluteX() + fDelta);
    }
    // Other rows lie under the pointer now, though it did not move.
    Engine::CApplication* pApplication = Engine::CApplication::GetInstance();
    if (CGuiManager* pManager =
            pApplication ? Base::DynamicCast<CGuiManager>(pApplication->GetGuiManager(), false) : nullptr)
        pManager->RefreshPointer();
}

void CScrollableFrame::UpdateScrollBars()
{
    // Edges are taken relative to the frame's screen position, so a frame away
    // from the screen's origin measures its content as one at the origin does.
    const Maths::CFloat2 Origin = GetScreenPosition();
    // Worked example on y: the frame is 200 high, the bar stands at 50 and the content is 300
    // high. Its bottom edge now lies at 250, so Far is 250 and Near is -50. The overflow is 250 +
    // 50 - 200 = 100, the same as before scrolling, because Near adds back what the shift took
    // away.
    Maths::CFloat2 Far(0.0f, 0.0f);
    Maths::CFloat2 Near(m_pHScroll ? -m_pHScroll->GetValue() : 0.0f,
                        m_pVScroll ? -m_pVScroll->GetValue() : 0.0f);
    for (const CWindow* pChild = GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
    {
        if (!IsContent(pChild))
            continue;
        const Maths::CRect Rect = pChild->GetRect();
        const float fRight = Rect.m_Max.x - Origin.x;
        const float fBottom = Rect.m_Max.y - Origin.y;
        if (fRight > Far.x)
            Far.x = fRight;
        else if (fRight < Near.x)
            Near.x = fRight;
        if (fBottom > Far.y)
            Far.y = fBottom;
        else if (fBottom < Near.y)
            Near.y = fBottom;
    }
    const float fOverflowX = std::max(Far.x - Near.x - GetAbsoluteWidth(), 0.0f);
    const float fOverflowY = std::max(Far.y - Near.y - GetAbsoluteHeight(), 0.0f);
    if (m_pHScroll)
        UpdateBar(m_pHScroll, GetAbsoluteWidth(), Far.x, m_fLastHorizontalValue, fOverflowX);
    if (m_pVScroll)
        UpdateBar(m_pVScroll, GetAbsoluteHeight(), Far.y, m_fLastVerticalValue, fOverflowY);
}

void CScrollableFrame::ScrollIntoView(const CWindow* _pChild)
{
    if (!_pChild || !m_pVScroll || _pChild->GetParent() != this || !IsContent(_pChild))
        return;
    // SetValue clamps to the bar's maximum, so that must be current first. This may also shift the
    // content, so the rectangles are read only afterwards.
    UpdateScrollBars();
    const Maths::CRect Frame = GetRect();
    const Maths::CRect Child = _pChild->GetRect();
    float fShift = 0.0f;
    if (Child.m_Max.y > Frame.m_Max.y)
        fShift = Child.m_Max.y - Frame.m_Max.y;
    // The top edge is tested last and wins. With a frame from 100 to 300, a child from 280 to 340
    // gives a shift of 40. A child from 150 to 400 first gives 100, which would put its top at 50,
    // so the shift becomes 50 and the top lands on 100.
    if (Child.m_Min.y - fShift < Frame.m_Min.y)
        fShift = Child.m_Min.y - Frame.m_Min.y;
    if (fShift != 0.0f)
        m_pVScroll->SetValue(m_pVScroll->GetValue() + fShift);
}

void CScrollableFrame::UpdateBar(CScrollBar* _pBar, float _fFrameSize, float _fFar, float _fLastValue,
                                 float _fOverflow)
{
    // Both tests are needed: content scrolled by 50 in a frame of 200 may end at 150 and seem to
    // fit while its start is out of sight. Its overflow is 150 + 50 - 200 = 0, so the bar is set
    // to 0 below, the content moves back, and a later pass hides the bar.
    if (_fFrameSize >= _fFar && _fLastValue == 0.0f)
    {
        _pBar->Hide();
        return;
    }
    _pBar->Show();
    // SetMaxValue does not clamp the value, so the cut is made here; it raises ScrollChanged,
    // which moves the content back.
    if (_pBar->GetValue() > _fOverflow)
        _pBar->SetValue(_fOverflow);
    _pBar->SetMaxValue(_fOverflow);
}

void CScrollableFrame::DestroyAllComponents()
{
    // Collected first, because a destroyed child leaves the sibling list and the walk could not go
    // on from it.
    std::vector<CWindow*> Content;
    for (CWindow* pChild = GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
    {
        if (IsContent(pChild))
            Content.push_back(pChild);
    }
    for (CWindow* pChild : Content)
        CComponentFactory::DestroyComponent(pChild);
    if (m_pHScroll)
        m_pHScroll->SetValue(0.0f);
    if (m_pVScroll)
        m_pVScroll->SetValue(0.0f);
}

bool CScrollableFrame::OnMouseWheel(Engine::CMouse& _Mouse, float _fDelta)
{
    if (IsInside(_Mouse.GetPosition()))
    {
        if (m_pVScroll && m_pVScroll->IsVisible())
        {
            // SetValue clamps at both ends; the turn counts as handled even when the bar cannot
            // move further.
            m_pVScroll->SetValue(m_pVScroll->GetValue() - _fDelta * WheelStep);
            return true;
        }
        if (m_pHScroll && m_pHScroll->IsVisible())
        {
            m_pHScroll->SetValue(m_pHScroll->GetValue() + _fDelta * WheelStep);
            return true;
        }
    }
    return CFrame::OnMouseWheel(_Mouse, _fDelta);
}
} // namespace GUI
