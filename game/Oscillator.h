#pragma once

// Game::COscillator: a value that, while it runs, moves by speed x dt each
// update and bounces between 0 and a top (the alpha of its colour), reversing
// its speed at each end. It drives the hit flash of the game's actors and the
// blinking of the deck slots. It runs for its duration after each Start: the
// remaining time counts down in Update, and Start sets it back (a stopped
// oscillator has the remaining time -1).

#include "foundation/Color.h"

namespace Game
{
class COscillator
{
public:
    COscillator() = default;

    // current := the colour's alpha; speed and duration kept; stopped.
    void Init(const Maths::CColor& _Color, float _fDuration, float _fSpeed);

    // remaining := duration; the value stays where it is.
    void Start() { m_fRemainingTime = m_fDuration; }
    void Stop() { m_fRemainingTime = -1.0f; }
    bool IsRunning() const { return m_fRemainingTime >= 0.0f; }
    // While running: remaining -= dt, current += dt x speed, bounced at 0 and
    // at the top (the value is set to the bound and the speed changes sign).
    void Update(float _fDt);

    // The colour is kept; current := its alpha.
    void SetColor(const Maths::CColor& _Color);
    // (r, g, b, current value).
    Maths::CColor GetColor() const { return Maths::CColor(m_Color.r, m_Color.g, m_Color.b, m_fValue); }

    float GetValue() const { return m_fValue; }
    float GetSpeed() const { return m_fSpeed; }
    float GetDuration() const { return m_fDuration; }
    float GetRemainingTime() const { return m_fRemainingTime; }

private:
    float m_fValue = 0.0f;
    float m_fSpeed = 0.0f;
    float m_fDuration = 0.0f;
    float m_fRemainingTime = -1.0f;
    Maths::CColor m_Color;
};
} // namespace Game
