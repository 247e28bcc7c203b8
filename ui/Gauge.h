#pragma once

// GUI::CGauge: shows a value between a minimum and a maximum. It writes the
// ratio (value - minimum) / (maximum - minimum), 0 when the limits are equal,
// as a percentage into its text child ("%f %": 0.5 gives "50.000000 %") and
// shrinks its image child along its orientation from the image's own
// placement (taken at the first refresh) towards the edge the orientation
// starts from.
//
// SetValue clamps to [minimum, maximum]; an unchanged value does nothing, except
// while the first refresh has not happened (a gauge without an image child
// never has it: every SetValue refreshes and raises ValueChanged). Changing a
// limit, the step or the orientation refreshes but does not clamp the value
// again.

#include "ui/Component.h"
#include "ui/Orientation.h"

#include "foundation/Event.h"

namespace GUI
{
class CGauge : public CComponent
{
    ZK_DECLARE_TYPE(CGauge, CComponent)

    using ValueChangedEvent = Base::CEvent<void(CGauge*)>;
    using ValueChangedSubscriber = Base::CEventSubscriber<void(CGauge*)>;

    explicit CGauge(const Base::CCRCString& _Name);
    ~CGauge() override;

    // Takes the image child's relative size and position as its placement.
    void OnImageAdded(CImage* _pImage) override;

    // Clamps, stores, refreshes and raises ValueChanged (see the file comment).
    virtual void SetValue(float _fValue);
    // These four refresh.
    virtual void OnValueChanged();
    virtual void OnMinValueChanged();
    virtual void OnMaxValueChanged();
    virtual void OnStepChanged();
    // Called at the end of every Refresh; empty here.
    virtual void OnRefreshed() {}

    float GetValue() const { return m_fValue; }
    void SetMinValue(float _fValue);
    float GetMinValue() const { return m_fMinValue; }
    // Nothing when unchanged.
    void SetMaxValue(float _fValue);
    float GetMaxValue() const { return m_fMaxValue; }
    void SetStep(float _fStep);
    float GetStep() const { return m_fStep; }
    // SetValue (value + step).
    void Increment();
    void SetOrientation(uint32_t _uOrientation);
    uint32_t GetOrientation() const { return m_uOrientation; }
    // (value - minimum) / (maximum - minimum), or 0 when they are equal.
    float GetRatio() const;

    ZK_EVENT_ACCESSORS(ValueChanged, ValueChangedSubscriber)

    // The text and the image from the value, then OnRefreshed.
    void Refresh();

protected:
    ValueChangedEvent m_EventValueChanged;
    float m_fValue = 0.0f;
    float m_fMaxValue = 1.0f;
    float m_fMinValue = 0.0f;
    float m_fStep = 0.1f;
    uint32_t m_uOrientation = Orientation::LeftToRight;
    // The image child's relative width, height, x and y.
    float m_fImageWidth = 0.0f;
    float m_fImageHeight = 0.0f;
    float m_fImageX = 0.0f;
    float m_fImageY = 0.0f;
    bool m_bFirstRefresh = true;

private:
    void StorePlacement(const CImage& _Image);
};
} // namespace GUI
