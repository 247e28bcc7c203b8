#pragma once

// Engine::CLocalizedTexts: the table of localized texts and resources, one
// resource (extension "tvklocalizedtexts") that the game's data files extend
// as they load.
//
// Each language has its own list of texts and its own list of resource file
// names. An identifier has one index shared by every language: the first
// language that names it fixes the index (the length of that language's list
// at that moment). Later entries of the identifier replace the text at the
// index, or append it when the list ends there. A language whose list does
// not reach an index lacks that entry and answers its untranslated text
// ("Untranslated text", ...). Text and resource indices are separate.
//
// An entry whose index lies beyond its language's list end (languages naming
// shared identifiers in different orders) pads the list with the language's
// untranslated text and is kept; lookups of the padding answer exactly what
// they answered before. An entry of another language than the three is
// refused with a warning.
//
// The localized-text section of the text tree: language blocks (any name,
// "Language" when written; the value "French", "English" or "Spanish") holding
// "LocalizedText" and "LocalizedResource" entries, each with an "Identifier"
// and a "Value" found by a depth-first search of the entry. Blocks of another
// language are skipped; entries of other names are ignored; a missing
// identifier or value reads as empty.

#include "engine/resources/Language.h"
#include "engine/resources/Resource.h"
#include "engine/resources/ResourceHandle.h"
#include "foundation/FileName.h"
#include "foundation/String.h"

#include <map>
#include <vector>

namespace Engine
{
class CResourcePack;
class CTvkNode;

class CLocalizedTextEntry
{
public:
    CLocalizedTextEntry() = default;
    CLocalizedTextEntry(int _iLanguage, const Base::CString& _strIdentifier, const Base::CString& _strText)
        : m_iLanguage(_iLanguage), m_strIdentifier(_strIdentifier), m_strText(_strText)
    {
    }
    bool operator==(const CLocalizedTextEntry& _Other) const = default;

    int m_iLanguage = Language::French;
    Base::CString m_strIdentifier;
    Base::CString m_strText;
};

class CLocalizedResourceEntry
{
public:
    CLocalizedResourceEntry() = default;
    CLocalizedResourceEntry(int _iLanguage, const Base::CString& _strIdentifier, const Base::CFileName& _File)
        : m_iLanguage(_iLanguage), m_strIdentifier(_strIdentifier), m_File(_File)
    {
    }
    bool operator==(const CLocalizedResourceEntry& _Other) const = default;

    int m_iLanguage = Language::French;
    Base::CString m_strIdentifier;
    Base::CFileName m_File;
};

class CLocalizedTexts : public IResource
{
    ZK_DECLARE_TYPE(CLocalizedTexts, IResource)

    CLocalizedTexts() = default;
    ~CLocalizedTexts() override = default;
    static CLocalizedTexts* CreateResource() { return new CLocalizedTexts(); }

    // The identifier's text index (see the file comment); -1 when the entry's
    // language is not one of the three.
    int AddText(const CLocalizedTextEntry& _Entry);
    // The same over the resource lists; nothing for another language.
    void AddResource(const CLocalizedResourceEntry& _Entry);

    // The language's text of the identifier, or its untranslated text when the
    // identifier is unknown or the language lacks it.
    const Base::CString& GetText(int _iLanguage, const Base::CString& _strIdentifier) const;
    // The language's text at the index, or its untranslated text past its list.
    const Base::CString& GetText(int _iLanguage, int _iIndex) const;
    // The language's file of the identifier, or the empty file name when the
    // identifier is unknown or the language lacks it.
    const Base::CFileName& GetResource(int _iLanguage, const Base::CString& _strIdentifier) const;
    const Base::CFileName& GetResource(int _iLanguage, int _iIndex) const;

    // Appends one entry per language (French, English, Spanish): the language,
    // the first identifier in ascending order whose index is _iIndex (empty
    // when none) and the language's text at the index (its untranslated text
    // past its list).
    void GetTranslations(int _iIndex, std::vector<CLocalizedTextEntry>& _Entries) const;

    // The index recorded for the identifier, or -1.
    int GetTextIndex(const Base::CString& _strIdentifier) const;
    int GetResourceIndex(const Base::CString& _strIdentifier) const;
    const std::vector<Base::CString>& GetTexts(int _iLanguage) const;
    const std::vector<Base::CFileName>& GetResources(int _iLanguage) const;

private:
    std::vector<Base::CString> m_Texts[Language::Count];
    std::vector<Base::CFileName> m_Resources[Language::Count];
    std::map<Base::CString, int> m_TextIndices;
    std::map<Base::CString, int> m_ResourceIndices;
};

// Collects the entries of a localized-text section whose language blocks are
// the children of _Node, in document order; a null list skips its kind.
void ReadLocalizedTexts(const CTvkNode& _Node, std::vector<CLocalizedTextEntry>* _pTexts,
                        std::vector<CLocalizedResourceEntry>* _pResources);
// Writes the entries as language blocks under _Node: one "Language" block per
// language in order of first appearance (texts first, then resources), its
// "LocalizedText" entries, then its "LocalizedResource" entries, in list order.
void WriteLocalizedTexts(CTvkNode& _Node, const std::vector<CLocalizedTextEntry>& _Texts,
                         const std::vector<CLocalizedResourceEntry>& _Resources);
} // namespace Engine
