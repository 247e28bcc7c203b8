/*
 * Adds searching, splitting, replacing and joining to CString, with 32-bit positions and
 * NoPosition for "not found". GetFirstIndexOf, ReplaceAll and Split search through FindFirst, and
 * GetLastIndexOf through FindLast; both leave short patterns to std::string and give long ones to
 * FindByPrefixTable. Text is handled as plain bytes throughout. ReplaceAll changes its own string,
 * while the other methods leave theirs as it is.
 */
#include "foundation/String.h"

#include "foundation/Logger.h"

#include <cstddef>
#include <utility>

namespace Base
{
namespace
{
uint32_t ToPosition(std::string::size_type _uPosition)
{
    return _uPosition == std::string::npos ? CString::NoPosition : uint32_t(_uPosition);
}

// Patterns up to this length are searched byte by byte (at most this many
// comparisons per byte of the text); longer ones by the prefix table below, so
// that no search takes time growing with the product of the two lengths.
constexpr size_t ShortPattern = 32;

// The first match of the pattern in the text, both read through accessors
// (forwards or backwards), from the text's position _uFrom: its position or
// npos. Knuth-Morris-Pratt: at most 2 (text + pattern) comparisons.
template <class TextAt, class PatternAt>
size_t FindByPrefixTable(size_t _uTextLength, TextAt _Text, size_t _uFrom, size_t _uPatternLength,
                         PatternAt _Pattern)
{
    // aBorder[i]: the length of the longest proper border of the pattern's
    // first i + 1 bytes.
    std::vector<uint32_t> aBorder(_uPatternLength, 0);
    // For the pattern "abac" the table becomes 0, 0, 1, 0: after "aba" the last "a" could already
    // be the start of another match.
    for (size_t i = 1, uLength = 0; i < _uPatternLength; ++i)
    {
        // Falls back to the next shorter border until one can be extended by this byte or none is
        // left.
        while (uLength > 0 && _Pattern(i) != _Pattern(uLength))
            uLength = aBorder[uLength - 1];
        if (_Pattern(i) == _Pattern(uLength))
            ++uLength;
        aBorder[i] = uint32_t(uLength);
    }
    // The text index never steps back; only uMatched falls. Searching "ababac" for "abac", the
    // mismatch at index 3 drops uMatched from 3 to 1, the match goes on from there and ends at
    // index 5, so the result is 5 + 1 - 4 = 2.
    for (size_t i = _uFrom, uMatched = 0; i < _uTextLength; ++i)
    {
        while (uMatched > 0 && _Text(i) != _Pattern(uMatched))
            uMatched = aBorder[uMatched - 1];
        if (_Text(i) == _Pattern(uMatched))
            ++uMatched;
        if (uMatched == _uPatternLength)
            return i + 1 - _uPatternLength;
    }
    return std::string::npos;
}

size_t FindFirst(const std::string& _strText, const std::string& _strPattern, size_t _uFrom)
{
    // A start at or past the end is left to std::string::find, which accepts it. The table search
    // thus gets only patterns longer than ShortPattern, never an empty one.
    if (_strPattern.size() <= ShortPattern || _uFrom >= _strText.size())
        return _strText.find(_strPattern, _uFrom);
    const char* pText = _strText.data();
    const char* pPattern = _strPattern.data();
    return FindByPrefixTable(
        _strText.size(), [pText](size_t i) { return pText[i]; }, _uFrom, _strPattern.size(),
        [pPattern](size_t i) { return pPattern[i]; });
}

size_t FindLast(const std::string& _strText, const std::string& _strPattern)
{
    if (_strPattern.size() <= ShortPattern)
        return _strText.rfind(_strPattern);
    // The first match in the reversed text of the reversed pattern.
    const size_t uTextLength = _strText.size();
    const size_t uPatternLength = _strPattern.size();
    const char* pTextEnd = _strText.data() + uTextLength - 1;
    const char* pPatternEnd = _strPattern.data() + uPatternLength - 1;
    const size_t uReversed = FindByPrefixTable(
        uTextLength, [pTextEnd](size_t i) { return *(pTextEnd - i); }, 0, uPatternLength,
        [pPatternEnd](size_t i) { return *(pPatternEnd - i); });
    // Turns the position around again: a 40-byte pattern found at 10 in the reversed 100-byte text
    // covers the original bytes 50 to 89, and 100 - 10 - 40 gives 50.
    return uReversed == std::string::npos ? uReversed : uTextLength - uReversed - uPatternLength;
}
} // namespace

// A start equal to the length is allowed and gives an empty string; one beyond it is logged, since
// substr would throw. A count reaching past the end is cut to what is there.
CString CString::GetSubString(uint32_t _uStart, uint32_t _uCount) const
{
    if (_uStart > size())
    {
        CLogger::GetInstance().Log("GetSubString: start " + std::to_string(_uStart) +
                                       " is beyond the length " + std::to_string(size()) + " of \"" + *this +
                                       "\"",
                                   LogLevel::Warning);
        return CString();
    }
    return CString(substr(_uStart, _uCount == NoPosition ? npos : _uCount));
}

uint32_t CString::GetFirstIndexOf(const CString& _strText, uint32_t _uStart) const
{
    return ToPosition(FindFirst(*this, _strText, _uStart));
}

// _uStart is a lower limit for the match, not the place where the search begins: in "a.b.c" the
// last "." is at 3, so a start of 2 returns 3 and a start of 4 returns NoPosition.
uint32_t CString::GetLastIndexOf(const CString& _strText, uint32_t _uStart) const
{
    if (empty() || _uStart >= size())
        return NoPosition;
    std::string::size_type uFound = FindLast(*this, _strText);
    if (uFound == npos || uFound < _uStart)
        return NoPosition;
    return uint32_t(uFound);
}

bool CString::ContainsAny(const CString& _strCharacters, uint32_t _uStart) const
{
    // One mark per byte value, so the text is passed over once however many characters are wanted.
    // The casts to unsigned char keep bytes above 127 from becoming negative indexes where char is
    // signed.
    bool aWanted[256] = {};
    for (char c : _strCharacters)
        aWanted[static_cast<unsigned char>(c)] = true;
    for (size_type i = _uStart; i < size(); ++i)
        if (aWanted[static_cast<unsigned char>((*this)[i])])
            return true;
    return false;
}

CString CString::ToUpper() const
{
    CString strResult(*this);
    for (char& c : strResult)
    {
        // The "C" locale's toupper, on unsigned bytes: only a to z change.
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    return strResult;
}

// Returns whether anything was replaced. The search goes on behind each match in the old text, so
// inserted text is not searched again: "a" to "aa" turns "aba" into "aabaa" and stops.
bool CString::ReplaceAll(const CString& _strText, const CString& _strReplacement)
{
    if (empty() || _strText.empty())
        return false;
    size_type uFound = FindFirst(*this, _strText, 0);
    if (uFound == npos)
        return false;
    // Built anew: replacing in place would move the rest at every occurrence.
    std::string strResult;
    size_type uCopied = 0;
    for (; uFound != npos; uFound = FindFirst(*this, _strText, uCopied))
    {
        strResult.append(*this, uCopied, uFound - uCopied);
        strResult.append(_strReplacement);
        uCopied = uFound + _strText.size();
    }
    strResult.append(*this, uCopied, npos);
    // The string changes only here, after the last use of the arguments, so either of them may be
    // this very string.
    assign(std::move(strResult));
    return true;
}

// Adds to _Pieces without clearing it. Separators side by side or at an end give empty pieces:
// "a,,b" gives "a", "" and "b", and "a," gives "a" and "". An empty string adds nothing.
void CString::Split(std::vector<CString>& _Pieces, const CString& _strSeparator) const
{
    if (empty())
        return;
    if (_strSeparator.empty())
    {
        _Pieces.push_back(*this);
        return;
    }
    size_type uStart = 0;
    for (size_type uFound = FindFirst(*this, _strSeparator, 0); uFound != npos;
         uFound = FindFirst(*this, _strSeparator, uStart))
    {
        _Pieces.emplace_back(substr(uStart, uFound - uStart));
        uStart = uFound + _strSeparator.size();
    }
    _Pieces.emplace_back(substr(uStart));
}

const CString& CString::Null()
{
    // Built at the first call and kept until the program ends, so the reference may be held.
    static const CString s_Null;
    return s_Null;
}

CString operator+(const CString& _strLeft, const CString& _strRight)
{
    CString strResult(_strLeft);
    strResult.append(_strRight);
    return strResult;
}

CString operator+(const CString& _strLeft, const std::string& _strRight)
{
    CString strResult(_strLeft);
    strResult.append(_strRight);
    return strResult;
}

CString operator+(const std::string& _strLeft, const CString& _strRight)
{
    CString strResult(_strLeft);
    strResult.append(_strRight);
    return strResult;
}

// Inside the function _strRight is a named object, so its bytes are copied, not moved.
CString operator+(const CString& _strLeft, std::string&& _strRight)
{
    CString strResult(_strLeft);
    strResult.append(_strRight);
    return strResult;
}

// Takes over the left string's storage, which saves a copy in chains of additions.
CString operator+(std::string&& _strLeft, const CString& _strRight)
{
    CString strResult(std::move(_strLeft));
    strResult.append(_strRight);
    return strResult;
}

CString operator+(const CString& _strLeft, const char* _pRight)
{
    CString strResult(_strLeft);
    // A null pointer adds nothing; std::string's append must not be given one.
    if (_pRight)
        strResult.append(_pRight);
    return strResult;
}

CString operator+(const char* _pLeft, const CString& _strRight)
{
    CString strResult(_pLeft);
    strResult.append(_strRight);
    return strResult;
}

CString operator+(const CString& _strLeft, char _cRight)
{
    CString strResult(_strLeft);
    strResult.push_back(_cRight);
    return strResult;
}

CString operator+(char _cLeft, const CString& _strRight)
{
    CString strResult(1, _cLeft);
    strResult.append(_strRight);
    return strResult;
}
} // namespace Base
