#pragma once

// GUI::CSlider: a gauge that the player sets with the mouse. A left press on
// the track moves the value to that point; a left press on the child named
// "Cursor" starts a drag that sets the value while the mouse moves, inside the
// slider or not (past an end of the track the value is that end's), and once
// more at the release wherever it happens; a move that finds the left button
// up (its release was lost with the focus) ends the drag without a value. The
// wheel moves the value by the step. The cursor is kept centred on the point
// that stands for the value.
//
// Along the slider's axis the track starts after the min absolute offset and
// ends before the max absolute offset (pixels); in the reversed orientations
// (BottomToTop, RightToLeft) the maximum stands at the start of the track.
//
// With a step, SetValue rounds to a multiple of the step counted from 0 (half
// away from zero), then the gauge clamps it. Every SetValue places the cursor,
// the value changed or not. A new slider has step 0: it is
// smooth and the wheel does not move it. A disabled slider takes no mouse
// input.

#include "ui/Gauge.h"

#include "engine/platform/HandlesMouseEvents.h"

namespace GUI
{
class CSlider : public CGauge, public Engine::IHandlesMouseEvents
{
    ZK_DECLARE_TYPE2(CSlider, CGauge, Engine::IHandlesMouseEvents)

    explicit CSlider(const Base::CCRCString& _Name);
    ~CSlider() override;

    void OnChildAdded(CWindow* _pChild) override;
    void OnChildRemoved(CWindow* _pChild) override;
    void SetValue(float _fValue) override;
    // Places the cursor.
    void OnRefreshed() override;

    void SetMinAbsoluteOffset(float _fOffset) { m_fMinAbsoluteOffset = _fOffset; }
    float GetMinAbsoluteOffset() const { return m_fMinAbsoluteOffset; }
    void SetMaxAbsoluteOffset(float _fOffset) { m_fMaxAbsoluteOffset = _fOffset; }
    float GetMaxAbsoluteOffset() const { return m_fMaxAbsoluteOffset; }

    bool IsEnabled() const { return !HasState(WindowState::Disabled); }
    void Enable();
    // Also ends a drag.
    void Disable();
    bool IsSmooth() const { return m_fStep == 0.0f; }
    bool IsDragging() const { return m_bDragging; }
    CWindow* GetCursor() const { return m_pCursor; }

    // The value that a mouse position (GUI pixels) stands for.
    float GetValueFromPosition(const Maths::CFloat2& _Position) const;
    // The point that stands for a value, from the slider's top-left corner;
    // (0, 0) when the limits are equal.
    Maths::CFloat2 GetCursorPoint(float _fValue) const;

    bool OnMouseButtonDown(Engine::CMouse& _Mouse, Engine::MouseButton::Type _eButton) override;
    bool OnMouseButtonUp(Engine::CMouse& _Mouse, Engine::MouseButton::Type _eButton) override;
    bool OnMouseMove(Engine::CMouse& _Mouse, Maths::C2DVector<float>& _Movement) override;
    bool OnMouseWheel(Engine::CMouse& _Mouse, float _fDelta) override;

private:
    bool IsVertical() const;

    float m_fMinAbsoluteOffset = 0.0f;
    float m_fMaxAbsoluteOffset = 0.0f;
    CWindow* m_pCursor = nullptr;
    bool m_bDragging = false;
};
} // namespace GUI
