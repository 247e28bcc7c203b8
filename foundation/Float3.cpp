/*
 * Each constant is a function-local static, built on the first call, so static initialisers in
 * other files can use it in any order.
 */
#include "foundation/Float3.h"

namespace Maths
{
const CFloat3& float3_Null()
{
    static CFloat3 s_Value(0.0f, 0.0f, 0.0f);
    return s_Value;
}

const CFloat3& float3_XAxis()
{
    static CFloat3 s_Value(1.0f, 0.0f, 0.0f);
    return s_Value;
}

const CFloat3& float3_YAxis()
{
    static CFloat3 s_Value(0.0f, 1.0f, 0.0f);
    return s_Value;
}

const CFloat3& float3_ZAxis()
{
    static CFloat3 s_Value(0.0f, 0.0f, 1.0f);
    return s_Value;
}
} // namespace Maths
