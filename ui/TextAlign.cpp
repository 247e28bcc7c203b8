/*
 * Converts alignment values to and from their names; the two functions agree on the three named
 * values and both fall back to left alignment.
 */
#include "ui/TextAlign.h"

namespace GUI
{
namespace TextAlign
{
Type FromString(const Base::CString& _strText)
{
    if (_strText == "RightAligned")
        return RightAligned;
    if (_strText == "Centered")
        return Centered;
    if (_strText == "Justified")
        return Justified;
    return LeftAligned;
}

Base::CString ToString(uint32_t _uValue)
{
    switch (_uValue)
    {
    case RightAligned:
        return "RightAligned";
    case Centered:
        return "Centered";
    case Justified:
        return "Justified";
    // LeftAligned shares this branch, so unknown values read back as left.
    default:
        return "LeftAligned";
    }
}
} // namespace TextAlign
} // namespace GUI
