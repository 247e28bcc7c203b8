/*
 * Steps one process-wide state for the float, integer and chance draws alike, so the order of
 * calls decides what each one gets.
 */
#include "foundation/Random.h"

namespace Maths
{
namespace
{
// The one generator state of the process (seeded as 1 until a CRandom is made).
uint32_t g_uRandomState = 1;
} // namespace

CRandom::CRandom(int _iSeed) : m_iSeed(_iSeed), m_iMax(Max), m_fMax(float(Max))
{
    g_uRandomState = uint32_t(_iSeed);
}

CRandom& CRandom::GetDefault()
{
    static CRandom s_Default(DefaultSeed);
    return s_Default;
}

int CRandom::Draw()
{
    // From state 1 the next state is 2745024, whose bits 16 to 30 give 41.
    g_uRandomState = g_uRandomState * 214013u + 2531011u;
    return int((g_uRandomState >> 16) & 0x7FFFu);
}

float CRandom::GetFloat(const CFloat2& _vRange) const
{
    const float fUnit = float(Draw()) / m_fMax;
    return _vRange.x + (_vRange.y - _vRange.x) * fUnit;
}

int CRandom::GetInt(int _iMin, int _iMax) const
{
    const int64_t iDraw = Draw();
    if (_iMax < _iMin)
        return _iMin;
    // Counted in 64 bits, because the full int range holds 2^32 values.
    const int64_t iCount = int64_t(_iMax) - int64_t(_iMin) + 1;
    return int(int64_t(_iMin) + iDraw % iCount);
}

bool CRandom::Chance(float _fProbability) const
{
    return _fProbability >= float(Draw()) / m_fMax;
}
} // namespace Maths
