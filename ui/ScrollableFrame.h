#pragma once

// GUI::CScrollableFrame: a frame whose content may be larger than itself.
// Two optional scroll bar children, "HScroll" and "VScroll", shift the other
// children (the content) when they scroll: scrolling down by k pixels moves
// the content up by k pixels. Every update the frame measures its content and
// sizes the bars:
// - the content's extent runs from the near corner (minus the bars' values)
//   to the far corner (the largest right and bottom edges of the content
//   children, at least 0), both relative to the frame's own screen position;
// - the overflow is that extent minus the frame's size, at least 0; it is the
//   bar's maximum, and a bar's value above it is cut back (the content shifts
//   back with it);
// - a bar is hidden while the content fits (its far edge within the frame)
//   and its value is 0; a bar scrolled away from 0 stays shown until it is
//   back at 0.
// A wheel turn inside the frame moves the vertical bar (50 pixels a notch,
// turning away from the user scrolls up), or the horizontal bar when there is
// no visible vertical one; otherwise the wheel goes to the children. Content
// that moved asks the GUI manager to take the pointer's position again, so
// that what now lies under a pointer at rest is what it hovers and clicks.
//
// A child named "HScroll" or "VScroll" must be a GUI::CScrollBar (else "Bad
// cast, object type is not this one"); the frame sets its orientation
// (LeftToRight, TopToBottom) and follows its ScrollChanged.

#include "ui/Frame.h"

#include "foundation/Event.h"

namespace GUI
{
class CScrollBar;

class CScrollableFrame : public CFrame
{
    ZK_DECLARE_TYPE(CScrollableFrame, CFrame)

    static constexpr float WheelStep = 50.0f;

    explicit CScrollableFrame(const Base::CCRCString& _Name);
    // Leaves the bars' events; the frame's destructor destroys the children.
    ~CScrollableFrame() override;

    void OnChildAdded(CWindow* _pChild) override;
    void OnChildRemoved(CWindow* _pChild) override;
    // The window's update, then the bars are measured again.
    void Update(float _fDt) override;
    // Destroys the content; the bars stay and go back to 0.
    void DestroyAllComponents() override;
    bool OnMouseWheel(Engine::CMouse& _Mouse, float _fDelta) override;

    CScrollBar* GetHScroll() const { return m_pHScroll; }
    CScrollBar* GetVScroll() const { return m_pVScroll; }
    // Measures the content and shows, hides and bounds the bars.
    void UpdateScrollBars();
    // Scrolls the vertical bar by the least that shows the whole height of
    // the content child (its top when it is taller than the frame); nothing
    // without a vertical bar, for a window that is not a content child, or
    // for one already in view.
    void ScrollIntoView(const CWindow* _pChild);

private:
    void OnScrollChanged(CScrollBar* _pScrollBar);
    // Every child but the two bars.
    bool IsContent(const CWindow* _pChild) const;
    void UpdateBar(CScrollBar* _pBar, float _fFrameSize, float _fFar, float _fLastValue, float _fOverflow);

    Base::CEventMemberSubscriber<CScrollableFrame, void(CScrollBar*)> m_ScrollSubscriber;
    CScrollBar* m_pVScroll = nullptr;
    CScrollBar* m_pHScroll = nullptr;
    float m_fLastVerticalValue = 0.0f;
    float m_fLastHorizontalValue = 0.0f;
};
} // namespace GUI
