/*
 * Moves a colour's alpha up and down over time, until the remaining time falls below 0.
 */
#include "game/Oscillator.h"

namespace Game
{
void COscillator::Init(const Maths::CColor& _Color, float _fDuration, float _fSpeed)
{
    m_Color = _Color;
    m_fValue = _Color.a;
    m_fDuration = _fDuration;
    m_fSpeed = _fSpeed;
    m_fRemainingTime = -1.0f;
}

void COscillator::Update(float _fDt)
{
    if (!IsRunning())
        return;
    m_fRemainingTime -= _fDt;
    m_fValue += _fDt * m_fSpeed;
    if (m_fValue > m_Color.a)
    {
        // The overshoot is dropped, not reflected: with a top of 0.5, 0.45 plus 0.1 is set to 0.5.
        m_fValue = m_Color.a;
        m_fSpeed = -m_fSpeed;
    }
    else if (m_fValue < 0.0f)
    {
        m_fValue = 0.0f;
        m_fSpeed = -m_fSpeed;
    }
}

void COscillator::SetColor(const Maths::CColor& _Color)
{
    m_Color = _Color;
    m_fValue = _Color.a;
}
} // namespace Game
