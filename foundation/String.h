#pragma once

// Base::CString: the engine's one string type, the standard string of bytes
// with a few helpers. Text is bytes; no encoding is assumed and nothing folds
// case unless it says so.

#include <cstdint>
#include <string> // with std::hash, which the specialisation below extends
#include <string_view>
#include <vector>

namespace Base
{
class CString : public std::string
{
public:
    // "No position": what the searches return when there is no occurrence
    // (0xFFFFFFFF as a 32-bit value, also on a 64-bit build).
    static constexpr uint32_t NoPosition = 0xFFFFFFFFu;

    CString() = default;
    CString(const char* _pText) : std::string(_pText ? _pText : "") {}
    CString(const char* _pText, size_t _uLength) : std::string(_pText, _uLength) {}
    CString(size_t _uCount, char _cChar) : std::string(_uCount, _cChar) {}
    CString(const std::string& _strText) : std::string(_strText) {}
    CString(std::string&& _strText) : std::string(std::move(_strText)) {}
    explicit CString(std::string_view _Text) : std::string(_Text) {}
    CString(const CString&) = default;
    CString(CString&&) = default;

    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) = default;
    CString& operator=(const char* _pText)
    {
        assign(_pText ? _pText : "");
        return *this;
    }
    CString& operator=(const std::string& _strText)
    {
        assign(_strText);
        return *this;
    }
    CString& operator=(char _cChar)
    {
        assign(1, _cChar);
        return *this;
    }

    CString& operator+=(const std::string& _strText)
    {
        append(_strText);
        return *this;
    }
    CString& operator+=(const char* _pText)
    {
        if (_pText)
            append(_pText);
        return *this;
    }
    CString& operator+=(char _cChar)
    {
        push_back(_cChar);
        return *this;
    }

    uint32_t GetLength() const { return uint32_t(size()); }
    bool IsEmpty() const { return empty(); }
    void Clear() { clear(); }

    // The bytes from _uStart on, at most _uCount of them (to the end when the
    // count runs past it). A start beyond the length is a caller error: it logs
    // a warning and gives the empty string.
    CString GetSubString(uint32_t _uStart, uint32_t _uCount = NoPosition) const;
    // Position of the first occurrence of _strText at or after _uStart, or NoPosition.
    uint32_t GetFirstIndexOf(const CString& _strText, uint32_t _uStart = 0) const;
    // Position of the last occurrence of _strText that begins at or after
    // _uStart; NoPosition when there is none, when this string is empty or when
    // _uStart >= length.
    uint32_t GetLastIndexOf(const CString& _strText, uint32_t _uStart = 0) const;
    // True when any byte of _strCharacters occurs at or after _uStart.
    bool ContainsAny(const CString& _strCharacters, uint32_t _uStart = 0) const;
    // A copy with a to z upper-cased; every other byte (also from 0x80 up) is kept.
    CString ToUpper() const;
    // Replaces every occurrence of _strText by _strReplacement, searching on
    // after each inserted replacement. True when the text occurred at least once.
    bool ReplaceAll(const CString& _strText, const CString& _strReplacement);
    // Appends to _Pieces (not cleared) every piece between the start or a
    // separator and the next separator, then always the piece after the last
    // separator. Does nothing for the empty string; an empty separator gives the
    // whole string as one piece.
    void Split(std::vector<CString>& _Pieces, const CString& _strSeparator) const;

    // A shared empty string, for accessors that must return a reference.
    static const CString& Null();
};

// Concatenations return the engine string.
CString operator+(const CString& _strLeft, const CString& _strRight);
CString operator+(const CString& _strLeft, const std::string& _strRight);
CString operator+(const std::string& _strLeft, const CString& _strRight);
CString operator+(const CString& _strLeft, std::string&& _strRight);
CString operator+(std::string&& _strLeft, const CString& _strRight);
CString operator+(const CString& _strLeft, const char* _pRight);
CString operator+(const char* _pLeft, const CString& _strRight);
CString operator+(const CString& _strLeft, char _cRight);
CString operator+(char _cLeft, const CString& _strRight);
} // namespace Base

template <> struct std::hash<Base::CString>
{
    size_t operator()(const Base::CString& _strText) const noexcept
    {
        return std::hash<std::string>()(_strText);
    }
};
