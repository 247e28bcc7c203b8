/*
 * Converts orientations to and from text through one shared name table.
 */
#include "ui/Orientation.h"

namespace GUI
{
namespace Orientation
{
namespace
{
// Indexed by enum value, so the order must follow Type: "BottomToTop" at index 1 is value 1.
constexpr const char* s_Names[] = {"TopToBottom", "BottomToTop", "LeftToRight", "RightToLeft"};
}

Type FromString(const Base::CString& _strText)
{
    for (uint32_t i = 0; i < 4; ++i)
    {
        if (_strText == s_Names[i])
            return Type(i);
    }
    return LeftToRight;
}

Base::CString ToString(uint32_t _uValue)
{
    return _uValue < 4 ? Base::CString(s_Names[_uValue]) : Base::CString();
}
} // namespace Orientation
} // namespace GUI
