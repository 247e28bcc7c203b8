/*
 * Keeps localized texts and file names per language, and converts such entries from and to node
 * trees. An identifier maps to one index used for all languages, and each language has its own
 * list read at that index; texts and resources have separate maps and lists. ReadLocalizedTexts
 * and WriteLocalizedTexts work on plain entry vectors and touch no table, while AddText and
 * AddResource take entries one at a time. Lookups that find nothing fall back to the untranslated
 * text or the null file name.
 */
#include "engine/resources/LocalizedTexts.h"

#include "engine/resources/TvkNode.h"
#include "foundation/Conversions.h"
#include "foundation/Logger.h"

namespace Engine
{
namespace
{
void RefuseLanguage(int _iLanguage)
{
    Base::CLogger::GetInstance().Log("Localized entry of unknown language " +
                                         Base::ConvertToString(int32_t(_iLanguage)) + " ignored",
                                     Base::LogLevel::Warning);
}

// Steps shared by texts and resources: the identifier's index, fixed by the
// first language that names it; the value replaces the one at the index,
// or is appended at the list's end (after padding when the list is short).
template <class T>
int AddEntry(std::map<Base::CString, int>& _Indices, std::vector<T>& _List,
             const Base::CString& _strIdentifier, const T& _Value, const T& _Padding)
{
    // Example from empty lists: adding "A" and "B" in French gives them indices 0 and 1. Adding
    // "B" in English then finds index 1 while the English list is empty, so padding fills slot 0
    // and the text goes to slot 1. Adding "A" in English later overwrites that padding.
    auto it = _Indices.find(_strIdentifier);
    int iIndex;
    if (it == _Indices.end())
    {
        iIndex = int(_List.size());
        _Indices.emplace(_strIdentifier, iIndex);
    }
    else
    {
        iIndex = it->second;
    }
    if (size_t(iIndex) < _List.size())
    {
        _List[size_t(iIndex)] = _Value;
    }
    else
    {
        // For a new identifier the index equals the list's size, so the resize changes nothing and
        // the value is simply appended.
        _List.resize(size_t(iIndex), _Padding);
        _List.push_back(_Value);
    }
    return iIndex;
}

const Base::CString& ValueOf(const CTvkNode& _Entry, const char* _pKey)
{
    const CTvkNode* pNode = _Entry.FindNode(_pKey);
    return pNode ? pNode->GetValue() : Base::CString::Null();
}
} // namespace

// Returns the entry's index, or -1 for a refused language, in which case neither the map nor a
// list changes. Adding an identifier again in the same language replaces its text.
int CLocalizedTexts::AddText(const CLocalizedTextEntry& _Entry)
{
    if (!Language::IsValid(_Entry.m_iLanguage))
    {
        RefuseLanguage(_Entry.m_iLanguage);
        return -1;
    }
    return AddEntry(m_TextIndices, m_Texts[_Entry.m_iLanguage], _Entry.m_strIdentifier, _Entry.m_strText,
                    GetUntranslatedText(_Entry.m_iLanguage));
}

void CLocalizedTexts::AddResource(const CLocalizedResourceEntry& _Entry)
{
    if (!Language::IsValid(_Entry.m_iLanguage))
    {
        RefuseLanguage(_Entry.m_iLanguage);
        return;
    }
    AddEntry(m_ResourceIndices, m_Resources[_Entry.m_iLanguage], _Entry.m_strIdentifier, _Entry.m_File,
             Base::CFileName::Null());
}

// The returned reference may point into the language's list, so a later AddText in that language
// can invalidate it.
const Base::CString& CLocalizedTexts::GetText(int _iLanguage, const Base::CString& _strIdentifier) const
{
    auto it = m_TextIndices.find(_strIdentifier);
    if (it == m_TextIndices.end())
        return GetUntranslatedText(_iLanguage);
    return GetText(_iLanguage, it->second);
}

const Base::CString& CLocalizedTexts::GetText(int _iLanguage, int _iIndex) const
{
    // The language is checked first because it selects the list. Lists can differ in length: index
    // 1 may exist in French yet lie past the end in English, which then gives its untranslated
    // text.
    if (!Language::IsValid(_iLanguage) || _iIndex < 0 || size_t(_iIndex) >= m_Texts[_iLanguage].size())
        return GetUntranslatedText(_iLanguage);
    return m_Texts[_iLanguage][size_t(_iIndex)];
}

const Base::CFileName& CLocalizedTexts::GetResource(int _iLanguage, const Base::CString& _strIdentifier) const
{
    auto it = m_ResourceIndices.find(_strIdentifier);
    if (it == m_ResourceIndices.end())
        return Base::CFileName::Null();
    return GetResource(_iLanguage, it->second);
}

const Base::CFileName& CLocalizedTexts::GetResource(int _iLanguage, int _iIndex) const
{
    if (!Language::IsValid(_iLanguage) || _iIndex < 0 || size_t(_iIndex) >= m_Resources[_iLanguage].size())
        return Base::CFileName::Null();
    return m_Resources[_iLanguage][size_t(_iIndex)];
}

void CLocalizedTexts::GetTranslations(int _iIndex, std::vector<CLocalizedTextEntry>& _Entries) const
{
    // The map is keyed by identifier, so finding one by index needs a scan. An index that no
    // identifier has leaves this string empty, and one entry per language is still appended.
    Base::CString strIdentifier;
    for (const auto& entry : m_TextIndices)
    {
        if (entry.second == _iIndex)
        {
            strIdentifier = entry.first;
            break;
        }
    }
    for (int iLanguage = 0; iLanguage < Language::Count; ++iLanguage)
        _Entries.emplace_back(iLanguage, strIdentifier, GetText(iLanguage, _iIndex));
}

int CLocalizedTexts::GetTextIndex(const Base::CString& _strIdentifier) const
{
    auto it = m_TextIndices.find(_strIdentifier);
    return it == m_TextIndices.end() ? -1 : it->second;
}

int CLocalizedTexts::GetResourceIndex(const Base::CString& _strIdentifier) const
{
    auto it = m_ResourceIndices.find(_strIdentifier);
    return it == m_ResourceIndices.end() ? -1 : it->second;
}

const std::vector<Base::CString>& CLocalizedTexts::GetTexts(int _iLanguage) const
{
    // The result is a reference, so an invalid language needs an empty list that outlives the
    // call.
    static const std::vector<Base::CString> s_None;
    return Language::IsValid(_iLanguage) ? m_Texts[_iLanguage] : s_None;
}

const std::vector<Base::CFileName>& CLocalizedTexts::GetResources(int _iLanguage) const
{
    static const std::vector<Base::CFileName> s_None;
    return Language::IsValid(_iLanguage) ? m_Resources[_iLanguage] : s_None;
}

// Appends to the vectors in tree order; passing null for one of them skips that kind of entry.
void ReadLocalizedTexts(const CTvkNode& _Node, std::vector<CLocalizedTextEntry>* _pTexts,
                        std::vector<CLocalizedResourceEntry>* _pResources)
{
    static const Base::CCRCString s_TextKey("LocalizedText");
    static const Base::CCRCString s_ResourceKey("LocalizedResource");

    for (const CTvkNode* pBlock = _Node.GetFirstChild(); pBlock; pBlock = pBlock->GetNextSibling())
    {
        // A block is judged by its value alone, its key is not compared. Names match exactly, so
        // "french" gives -1 and the whole block is left out.
        const int iLanguage = StringToLanguage(pBlock->GetValue());
        if (iLanguage < 0)
        {
            Base::CLogger::GetInstance().Log("Localized texts of unknown language \"" + pBlock->GetValue() +
                                                 "\" skipped",
                                             Base::LogLevel::Warning);
            continue;
        }
        for (const CTvkNode* pEntry = pBlock->GetFirstChild(); pEntry; pEntry = pEntry->GetNextSibling())
        {
            if (pEntry->GetKey() == s_TextKey)
            {
                if (_pTexts)
                    _pTexts->emplace_back(iLanguage, ValueOf(*pEntry, "Identifier"),
                                          ValueOf(*pEntry, "Value"));
            }
            else if (pEntry->GetKey() == s_ResourceKey)
            {
                if (_pResources)
                    _pResources->emplace_back(iLanguage, ValueOf(*pEntry, "Identifier"),
                                              Base::CFileName(ValueOf(*pEntry, "Value")));
            }
        }
    }
}

// Each entry needs a valid language, since LanguageToString fails its check on another. Within a
// block, texts come before resources and both keep their given order.
void WriteLocalizedTexts(CTvkNode& _Node, const std::vector<CLocalizedTextEntry>& _Texts,
                         const std::vector<CLocalizedResourceEntry>& _Resources)
{
    std::vector<int> languages;
    // Keeps each language once, in order of first appearance. Texts in languages 1, 0, 1 and a
    // resource in 2 give 1, 0, 2, hence the blocks English, French, Spanish.
    const auto gather = [&languages](int _iLanguage)
    {
        for (int iKnown : languages)
            if (iKnown == _iLanguage)
                return;
        languages.push_back(_iLanguage);
    };
    for (const CLocalizedTextEntry& entry : _Texts)
        gather(entry.m_iLanguage);
    for (const CLocalizedResourceEntry& entry : _Resources)
        gather(entry.m_iLanguage);

    for (int iLanguage : languages)
    {
        CTvkNode* pBlock = _Node.AddChild("Language", LanguageToString(iLanguage));
        for (const CLocalizedTextEntry& entry : _Texts)
        {
            if (entry.m_iLanguage != iLanguage)
                continue;
            CTvkNode* pEntry = pBlock->AddChild("LocalizedText");
            pEntry->AddChild("Identifier", entry.m_strIdentifier);
            pEntry->AddChild("Value", entry.m_strText);
        }
        for (const CLocalizedResourceEntry& entry : _Resources)
        {
            if (entry.m_iLanguage != iLanguage)
                continue;
            CTvkNode* pEntry = pBlock->AddChild("LocalizedResource");
            pEntry->AddChild("Identifier", entry.m_strIdentifier);
            // An empty name is written empty, so that it reads back as empty.
            pEntry->AddChild("Value",
                             entry.m_File.IsValid() ? entry.m_File.GetFullFileName() : Base::CString());
        }
    }
}
} // namespace Engine
