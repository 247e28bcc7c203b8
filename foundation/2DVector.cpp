#include "foundation/2DVector.h"

namespace Maths
{
// Each constant is a function-local object, built on first use. The objects
// are not const: the script layer hands their addresses to scripts as
// writable globals.
const CFloat2& float2_Null()
{
    static CFloat2 s_Value(0.0f, 0.0f);
    return s_Value;
}

const CFloat2& float2_XAxis()
{
    static CFloat2 s_Value(1.0f, 0.0f);
    return s_Value;
}

const CFloat2& float2_YAxis()
{
    static CFloat2 s_Value(0.0f, 1.0f);
    return s_Value;
}

const CFloat2& float2_Up()
{
    static CFloat2 s_Value(0.0f, -1.0f);
    return s_Value;
}

const CFloat2& float2_Down()
{
    static CFloat2 s_Value(0.0f, 1.0f);
    return s_Value;
}

const CFloat2& float2_Left()
{
    static CFloat2 s_Value(-1.0f, 0.0f);
    return s_Value;
}

const CFloat2& float2_Right()
{
    static CFloat2 s_Value(1.0f, 0.0f);
    return s_Value;
}
} // namespace Maths
