#pragma once

// Base::CHierarchicalName: a name of levels joined by "/" (root/arm/hand), for
// joints and skin parts. The empty name has no level.

#include "foundation/String.h"

#include <string_view>
#include <vector>

namespace Base
{
class CHierarchicalName
{
public:
    CHierarchicalName() = default;
    // AppendPath of the text (backslashes become "/").
    CHierarchicalName(const CString& _strText);
    CHierarchicalName(const char* _pText) : CHierarchicalName(CString(_pText)) {}
    CHierarchicalName(const CHierarchicalName&) = default;
    CHierarchicalName& operator=(const CHierarchicalName&) = default;

    // Adds "/" when the name is not empty, then the level text.
    void Append(const CString& _strLevel);
    // Append, then every backslash of the whole name becomes "/".
    void AppendPath(const CString& _strPath);
    // The parent alone when the name is empty, else parent "/" name.
    void PrependLevel(const CString& _strParent);
    // PrependLevel, then every backslash becomes "/".
    void Prepend(const CString& _strParent);

    // 0 for the empty name, else 1 + the number of "/".
    uint32_t GetLevelCount() const;
    // The level _uIndex (from 0); empty when there are fewer levels.
    CString GetLevel(uint32_t _uIndex) const;
    // The same without a copy; valid while the name is neither changed nor gone.
    std::string_view GetLevelView(uint32_t _uIndex) const;
    // Appends the levels to the list (nothing for the empty name or a null list).
    void GetLevels(std::vector<CString>* _pLevels) const;

    // False for the empty text and a text that begins with a separator; true for
    // one character; otherwise false when it ends with a separator or holds two
    // separators in a row.
    static bool IsValid(const CString& _strText);

    const CString& GetString() const { return m_strText; }
    bool IsEmpty() const { return m_strText.IsEmpty(); }

    bool operator==(const CHierarchicalName& _Other) const { return m_strText == _Other.m_strText; }
    bool operator!=(const CHierarchicalName& _Other) const { return m_strText != _Other.m_strText; }
    bool operator<(const CHierarchicalName& _Other) const { return m_strText < _Other.m_strText; }

private:
    CString m_strText;
};

CHierarchicalName MakeHierarchicalName(const CString& _strText);
} // namespace Base
