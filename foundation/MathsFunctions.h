#pragma once

// Maths scalar functions (the ones scripts call: Floor, Ceil, Trunc, Round,
// Sqrt, Cos, Sin, ACos, IsPowerOf2) and small helpers: linear interpolation,
// the fast inverse square root and removal from a list of pointers.

#include "foundation/Assert.h"

#include <cstdint>
#include <vector>

namespace Maths
{
// The largest whole number not above x (Floor(2.5) = 2, Floor(-2.5) = -3).
float Floor(float _fValue);
// The smallest whole number not below x (Ceil(2.5) = 3, Ceil(-2.5) = -2).
float Ceil(float _fValue);
// x with its fraction dropped toward zero.
float Trunc(float _fValue);
// The nearest whole number; halves round away from zero (2.5 gives 3, -2.5 gives -3).
float Round(float _fValue);
// The standard functions, computed in double and returned as float.
float Sqrt(float _fValue);
float Cos(float _fAngle);
float Sin(float _fAngle);
// The arc cosine of x clamped to [-1, 1] (ACos(1) = 0, ACos(-1) = pi).
float ACos(float _fValue);
// True when x > 0 and x has exactly one bit set.
bool IsPowerOf2(int _iValue);

// The approximation of 1 / sqrt(x) from the float's bits, refined once.
float FastInvSqrt(float _fValue);

// Writes start + ((target - start) / duration) x elapsed to *_pOut and returns
// true when the duration is above 0 and start differs from target (no clamping
// past the duration); otherwise writes the target and returns false. A null
// output gives false and writes nothing.
template <class T>
bool InterpolateLinear(const T* _pStart, const T* _pTarget, float _fElapsed, float _fDuration, T* _pOut)
{
    if (!_pOut)
        return false;
    if (_fDuration > 0.0f && *_pStart != *_pTarget)
    {
        *_pOut = *_pStart + ((*_pTarget - *_pStart) / _fDuration) * _fElapsed;
        return true;
    }
    *_pOut = *_pTarget;
    return false;
}

// Removes the element at _uIndex (which must be inside the list), moving the
// later ones down.
template <class T> void VectorRemoveAt(std::vector<T*>& _Vector, uint32_t _uIndex)
{
    ZK_CHECK(_uIndex < _Vector.size(), "Index out of the list");
    _Vector.erase(_Vector.begin() + _uIndex);
}

// Removes the first element equal to _pValue; nothing when it is absent.
template <class T> void VectorRemove(std::vector<T*>& _Vector, const T* _pValue)
{
    for (uint32_t u = 0; u < _Vector.size(); ++u)
    {
        if (_Vector[u] == _pValue)
        {
            VectorRemoveAt(_Vector, u);
            return;
        }
    }
}
} // namespace Maths
