#pragma once

// Maths::CRandom: the game's random numbers, from the engine's own 15-bit
// generator (values 0..32767), never the C library's rand.
//
// There is one generator state for the whole process: every CRandom draws from
// it, and constructing any CRandom reseeds it. The default generator is seeded
// with 270582 the first time it is asked for, so every run draws the same
// sequence. The generator is a linear congruence modulo 2^32:
// state = state x 214013 + 2531011, value = (state >> 16) & 0x7FFF.

#include "foundation/2DVector.h"

#include <cstdint>

namespace Maths
{
class CRandom
{
public:
    static constexpr int Max = 32767;
    static constexpr int DefaultSeed = 270582;

    // Stores the seed and reseeds the shared generator state.
    explicit CRandom(int _iSeed);

    // The default generator, built (and the state seeded) on first use.
    static CRandom& GetDefault();

    // min + (max - min) x (draw / 32767), with the range's minimum in x and
    // maximum in y; both ends can come out.
    float GetFloat(const CFloat2& _vRange) const;
    // min + draw % (max - min + 1), both ends included. An empty or reversed
    // range (max < min) gives min. Every call takes exactly one draw.
    int GetInt(int _iMin, int _iMax) const;
    // True when _fProbability >= draw / 32767: always for 1, only for a draw of
    // 0 when the probability is 0.
    bool Chance(float _fProbability) const;

    int GetSeed() const { return m_iSeed; }
    int GetMax() const { return m_iMax; }

private:
    // The next value of the shared generator, 0..32767.
    static int Draw();

    int m_iSeed;
    int m_iMax;
    float m_fMax;
};
} // namespace Maths
