/*
 * Converts window state bits to and from text, both directions walking one shared table so that
 * they agree on the names.
 */
#include "ui/WindowState.h"

#include <vector>

namespace GUI
{
namespace WindowState
{
namespace
{
struct SName
{
    Type m_eBit;
    const char* m_pName;
};

// Table order is the output order of ToString, which skips any bit without an entry here.
constexpr SName s_Names[] = {{Over, "Over"},       {Disabled, "Disabled"}, {Down, "Down"},
                             {Checked, "Checked"}, {Locked, "Locked"},     {Selected, "Selected"}};
} // namespace

uint32_t FromString(const Base::CString& _strText)
{
    std::vector<Base::CString> Pieces;
    _strText.Split(Pieces, "|");
    uint32_t uBits = 0;
    for (const Base::CString& strPiece : Pieces)
    {
        for (const SName& Name : s_Names)
        {
            // A repeated name changes nothing: "Over|Down|Over" still gives 0x14.
            if (strPiece == Name.m_pName)
                uBits |= Name.m_eBit;
        }
    }
    return uBits;
}

Base::CString ToString(uint32_t _uBits)
{
    Base::CString strText;
    for (const SName& Name : s_Names)
    {
        if (!(_uBits & Name.m_eBit))
            continue;
        // Only later names need a separator: 0x14 builds "Over", then "Over|Down".
        if (!strText.IsEmpty())
            strText += '|';
        strText += Name.m_pName;
    }
    return strText;
}
} // namespace WindowState
} // namespace GUI
