#pragma once

// Engine::CLocalizer: turns text identifiers into the text of the current
// language and resource identifiers into the file to load for it, through one
// table (CLocalizedTexts). The language is French until set; the application
// sets the system's default language when it loads the table, and scripts may
// switch to any of the three.
//
// Without a table (or while its handle is not valid) texts answer the current
// language's untranslated text and resources the empty file name; the table
// answers even while it is still queued for loading.
//
// A loaded table that lacks a text identifier in the current language still
// answers the untranslated text, and logs a warning naming the identifier and
// the language, once a language and identifier for the localizer's life, so
// that a misspelt identifier or a missing translation shows in the log (and
// in the tests that read it) and not only on the screen.

#include "engine/resources/Language.h"
#include "engine/resources/LocalizedTexts.h"
#include "engine/resources/ResourceHandle.h"
#include "foundation/Uncopyable.h"

#include <set>
#include <utility>

namespace Engine
{
class CLocalizer : public Base::IUncopyable
{
    ZK_DECLARE_TYPE(CLocalizer, Base::IUncopyable)

    CLocalizer() = default;
    ~CLocalizer() override = default;

    // Stores the language; a value other than the three is refused with a
    // warning and the language does not change.
    void SetLanguage(int _iLanguage);
    int GetLanguage() const { return m_iLanguage; }

    void SetLocalizedTexts(const CTypedResourceHandle<CLocalizedTexts>& _Texts) { m_Texts = _Texts; }
    const CTypedResourceHandle<CLocalizedTexts>& GetLocalizedTexts() const { return m_Texts; }

    const Base::CString& LocalizeText(const Base::CString& _strIdentifier) const;
    const Base::CString& LocalizeText(int _iIndex) const;
    // The handle is valid and the table has finished loading.
    bool AreTextsAvailable() const;
    const Base::CFileName& LocalizeResource(const Base::CString& _strIdentifier) const;
    const Base::CFileName& LocalizeResource(int _iIndex) const;

private:
    const CLocalizedTexts* GetTable() const { return m_Texts.IsValid() ? m_Texts.Get() : nullptr; }

    // Warns of an untranslated text once for the language and identifier.
    void WarnUntranslated(const Base::CString& _strIdentifier) const;

    CTypedResourceHandle<CLocalizedTexts> m_Texts;
    int m_iLanguage = Language::French;
    mutable std::set<std::pair<int, Base::CString>> m_Warned;
};
} // namespace Engine
