/*
 * Clamps a value, turns it into a ratio and shows that ratio as a percentage text and a resized
 * image. The setters end in Refresh, directly or through a virtual change hook that a subclass can
 * override. Sizes are computed from the stored full placement rather than the image's present
 * size, so repeated refreshes do not shrink the image further and further.
 */
#include "ui/Gauge.h"

#include "ui/Image.h"
#include "ui/Text.h"

#include "foundation/Conversions.h"

namespace GUI
{
CGauge::CGauge(const Base::CCRCString& _Name) : CComponent(_Name) {}

CGauge::~CGauge() = default;

void CGauge::StorePlacement(const CImage& _Image)
{
    m_fImageWidth = _Image.GetWidth();
    m_fImageHeight = _Image.GetHeight();
    m_fImageX = _Image.GetPosX();
    m_fImageY = _Image.GetPosY();
}

void CGauge::OnImageAdded(CImage* _pImage)
{
    StorePlacement(*_pImage);
}

void CGauge::SetValue(float _fValue)
{
    float fValue = _fValue;
    if (fValue > m_fMaxValue)
        fValue = m_fMaxValue;
    else if (fValue < m_fMinValue)
        fValue = m_fMinValue;
    // Until the first refresh even an unchanged value goes through, so that setting the default
    // value still draws the gauge.
    if (fValue == m_fValue && !m_bFirstRefresh)
        return;
    m_fValue = fValue;
    OnValueChanged();
    m_EventValueChanged.Raise(this);
}

void CGauge::OnValueChanged()
{
    Refresh();
}

void CGauge::OnMinValueChanged()
{
    Refresh();
}

void CGauge::OnMaxValueChanged()
{
    Refresh();
}

void CGauge::OnStepChanged()
{
    Refresh();
}

void CGauge::SetMinValue(float _fValue)
{
    m_fMinValue = _fValue;
    OnMinValueChanged();
}

void CGauge::SetMaxValue(float _fValue)
{
    if (_fValue == m_fMaxValue)
        return;
    m_fMaxValue = _fValue;
    OnMaxValueChanged();
}

void CGauge::SetStep(float _fStep)
{
    m_fStep = _fStep;
    OnStepChanged();
}

void CGauge::Increment()
{
    SetValue(m_fValue + m_fStep);
}

void CGauge::SetOrientation(uint32_t _uOrientation)
{
    m_uOrientation = _uOrientation;
    Refresh();
}

float CGauge::GetRatio() const
{
    const float fRange = m_fMaxValue - m_fMinValue;
    // With limits 10 and 30, a value of 15 gives 5 / 20 = 0.25.
    return fRange != 0.0f ? (m_fValue - m_fMinValue) / fRange : 0.0f;
}

void CGauge::Refresh()
{
    const float fRatio = GetRatio();
    if (CText* pText = GetTextComponent())
        pText->SetText(Base::ConvertToString(fRatio * 100.0f) + " %");
    if (CImage* pImage = GetImageComponent())
    {
        // Must run before the switch below resizes the image, or the shrunken size would be stored
        // as the full one.
        if (m_bFirstRefresh)
        {
            StorePlacement(*pImage);
            m_bFirstRefresh = false;
        }
        switch (m_uOrientation)
        {
        case Orientation::TopToBottom:
            pImage->SetHeight(m_fImageHeight * fRatio);
            break;
        case Orientation::BottomToTop:
            pImage->SetHeight(m_fImageHeight * fRatio);
            // Moves the top down by what the height lost, so the bottom edge stays put: y 0.2,
            // height 0.5 and ratio 0.4 give height 0.2 and y 0.5, with the bottom still at 0.7.
            pImage->SetPosY(m_fImageY + m_fImageHeight - m_fImageHeight * fRatio);
            break;
        case Orientation::LeftToRight:
            pImage->SetWidth(m_fImageWidth * fRatio);
            break;
        case Orientation::RightToLeft:
            pImage->SetWidth(m_fImageWidth * fRatio);
            pImage->SetPosX(m_fImageWidth - m_fImageWidth * fRatio + m_fImageX);
            break;
        default:
            break;
        }
    }
    OnRefreshed();
}
} // namespace GUI
