/*
 * Turns the text of a property line into a typed value. CTypedPropertyCommand::Parse calls the
 * Read of its value kind, and Execute later passes the stored result to a setter. Pairs and
 * colours go through Words, which warns about missing numbers, and Number, which fills them in;
 * the other kinds convert the whole text in one step.
 */
#include "ui/PropertyCommands.h"

#include "foundation/Conversions.h"
#include "foundation/MathsConversions.h"

namespace GUI
{
namespace PropertyValue
{
namespace
{
// The words of the text (single blanks); fewer than _uCount of them logs that
// the missing ones read as 0.
std::vector<Base::CString> Words(const Base::CString& _strText, size_t _uCount, const char* _pKeyword)
{
    std::vector<Base::CString> Pieces;
    _strText.Split(Pieces, " ");
    // Only a shortage is reported: "1 2 3" read as a pair gives (1, 2) without a warning.
    if (Pieces.size() < _uCount)
    {
        LogGui(Base::CString(_pKeyword) + " \"" + _strText + "\" needs " +
                   Base::ConvertToString(uint32_t(_uCount)) + " numbers: the missing ones read as 0",
               Base::LogLevel::Warning);
    }
    return Pieces;
}

float Number(const std::vector<Base::CString>& _Words, size_t _uIndex)
{
    // The range test lets callers ask for a fixed count of numbers whatever Words returned.
    return _uIndex < _Words.size() ? Base::ConvertToFloat(_Words[_uIndex]) : 0.0f;
}
} // namespace

// The keyword is unused here but stays in the signature, because the command template calls Read
// with the same two arguments for each kind.
float SNumber::Read(const Base::CString& _strText, const char* /*_pKeyword*/)
{
    return Base::ConvertToFloat(_strText);
}

uint32_t SUnsigned::Read(const Base::CString& _strText, const char* /*_pKeyword*/)
{
    return Base::ConvertToULong(_strText);
}

bool SFlag::Read(const Base::CString& _strText, const char* /*_pKeyword*/)
{
    return Base::ConvertToBool(_strText);
}

Maths::CFloat2 SPair::Read(const Base::CString& _strText, const char* _pKeyword)
{
    const std::vector<Base::CString> Pieces = Words(_strText, 2, _pKeyword);
    return Maths::CFloat2(Number(Pieces, 0), Number(Pieces, 1));
}

Maths::CColor SColor::Read(const Base::CString& _strText, const char* _pKeyword)
{
    const std::vector<Base::CString> Pieces = Words(_strText, 4, _pKeyword);
    // "1 0.5" gives (1, 0.5, 0, 0): the fourth component also falls to 0.
    return Maths::CColor(Number(Pieces, 0), Number(Pieces, 1), Number(Pieces, 2), Number(Pieces, 3));
}

uint32_t SAlignment::Read(const Base::CString& _strText, const char* /*_pKeyword*/)
{
    return TextAlign::FromString(_strText);
}

uint32_t SOrientation::Read(const Base::CString& _strText, const char* /*_pKeyword*/)
{
    // An unknown name is stored as LeftToRight, value 2, and nothing is logged.
    return Orientation::FromString(_strText);
}

Base::CCRCString SName::Read(const Base::CString& _strText, const char* /*_pKeyword*/)
{
    return Base::CCRCString(_strText);
}

Base::CString SText::Read(const Base::CString& _strText, const char* /*_pKeyword*/)
{
    return _strText;
}

Base::CFileName SFileName::Read(const Base::CString& _strText, const char* /*_pKeyword*/)
{
    return Base::CFileName(_strText);
}
} // namespace PropertyValue
} // namespace GUI
