#include "foundation/Color.h"

namespace Maths
{
// Function-local objects built on first use; not const, since the script layer
// exposes them as writable globals.
const CColor& colorWhite()
{
    static CColor s_Value(1.0f, 1.0f, 1.0f, 1.0f);
    return s_Value;
}

const CColor& colorBlack()
{
    static CColor s_Value(0.0f, 0.0f, 0.0f, 1.0f);
    return s_Value;
}

const CColor& colorRed()
{
    static CColor s_Value(1.0f, 0.0f, 0.0f, 1.0f);
    return s_Value;
}

const CColor& colorGreen()
{
    static CColor s_Value(0.0f, 1.0f, 0.0f, 1.0f);
    return s_Value;
}

const CColor& colorBlue()
{
    static CColor s_Value(0.0f, 0.0f, 1.0f, 1.0f);
    return s_Value;
}
} // namespace Maths
