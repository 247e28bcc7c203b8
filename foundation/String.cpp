#include "foundation/String.h"

#include "foundation/Logger.h"

namespace Base
{
namespace
{
uint32_t ToPosition(std::string::size_type _uPosition)
{
    return _uPosition == std::string::npos ? CString::NoPosition : uint32_t(_uPosition);
}
} // namespace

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
    return ToPosition(find(_strText, _uStart));
}

uint32_t CString::GetLastIndexOf(const CString& _strText, uint32_t _uStart) const
{
    if (empty() || _uStart >= size())
        return NoPosition;
    std::string::size_type uFound = rfind(_strText);
    if (uFound == npos || uFound < _uStart)
        return NoPosition;
    return uint32_t(uFound);
}

bool CString::ContainsAny(const CString& _strCharacters, uint32_t _uStart) const
{
    return find_first_of(_strCharacters, _uStart) != npos;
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

bool CString::ReplaceAll(const CString& _strText, const CString& _strReplacement)
{
    if (empty() || _strText.empty())
        return false;
    bool bFound = false;
    size_type uPosition = find(_strText);
    while (uPosition != npos)
    {
        bFound = true;
        replace(uPosition, _strText.size(), _strReplacement);
        uPosition = find(_strText, uPosition + _strReplacement.size());
    }
    return bFound;
}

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
    for (size_type uFound = find(_strSeparator); uFound != npos; uFound = find(_strSeparator, uStart))
    {
        _Pieces.emplace_back(substr(uStart, uFound - uStart));
        uStart = uFound + _strSeparator.size();
    }
    _Pieces.emplace_back(substr(uStart));
}

const CString& CString::Null()
{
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

CString operator+(const CString& _strLeft, std::string&& _strRight)
{
    CString strResult(_strLeft);
    strResult.append(_strRight);
    return strResult;
}

CString operator+(std::string&& _strLeft, const CString& _strRight)
{
    CString strResult(std::move(_strLeft));
    strResult.append(_strRight);
    return strResult;
}

CString operator+(const CString& _strLeft, const char* _pRight)
{
    CString strResult(_strLeft);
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
