/*
 * Answers text and resource lookups in the current language by fetching the table afresh on each
 * call, so a language switch or a newly set table takes effect at the next lookup. Text lookups by
 * identifier can log a missing translation, while lookups by index and of resources stay silent.
 */
#include "engine/resources/Localizer.h"

#include "foundation/Conversions.h"
#include "foundation/Logger.h"

namespace Engine
{
void CLocalizer::SetLanguage(int _iLanguage)
{
    // The lookups below hand m_iLanguage to the table unchecked, so a bad value has to be stopped
    // here.
    if (!Language::IsValid(_iLanguage))
    {
        Base::CLogger::GetInstance().Log("SetLanguage: unknown language " +
                                             Base::ConvertToString(int32_t(_iLanguage)) + " ignored",
                                         Base::LogLevel::Warning);
        return;
    }
    m_iLanguage = _iLanguage;
}

const Base::CString& CLocalizer::LocalizeText(const Base::CString& _strIdentifier) const
{
    const CLocalizedTexts* pTable = GetTable();
    if (!pTable)
        return GetUntranslatedText(m_iLanguage);
    const Base::CString& strText = pTable->GetText(m_iLanguage, _strIdentifier);
    // The test compares texts, so a translation that equals the untranslated text counts as
    // missing too. IsLoaded holds the warning back while entries may still arrive.
    if (strText == GetUntranslatedText(m_iLanguage) && pTable->IsLoaded())
        WarnUntranslated(_strIdentifier);
    return strText;
}

void CLocalizer::WarnUntranslated(const Base::CString& _strIdentifier) const
{
    // The emplace both checks and records the pair: a second French miss of one identifier is
    // silent, but after a switch to English it warns once more.
    if (!Language::IsValid(m_iLanguage) || !m_Warned.emplace(m_iLanguage, _strIdentifier).second)
        return;
    Base::CLogger::GetInstance().Log("The text \"" + _strIdentifier + "\" has no " +
                                         LanguageToString(m_iLanguage) + " translation: \"" +
                                         GetUntranslatedText(m_iLanguage) + "\" shows in its place",
                                     Base::LogLevel::Warning);
}

const Base::CString& CLocalizer::LocalizeText(int _iIndex) const
{
    const CLocalizedTexts* pTable = GetTable();
    return pTable ? pTable->GetText(m_iLanguage, _iIndex) : GetUntranslatedText(m_iLanguage);
}

bool CLocalizer::AreTextsAvailable() const
{
    const CLocalizedTexts* pTable = GetTable();
    return pTable && pTable->IsLoaded();
}

const Base::CFileName& CLocalizer::LocalizeResource(const Base::CString& _strIdentifier) const
{
    const CLocalizedTexts* pTable = GetTable();
    return pTable ? pTable->GetResource(m_iLanguage, _strIdentifier) : Base::CFileName::Null();
}

const Base::CFileName& CLocalizer::LocalizeResource(int _iIndex) const
{
    const CLocalizedTexts* pTable = GetTable();
    return pTable ? pTable->GetResource(m_iLanguage, _iIndex) : Base::CFileName::Null();
}
} // namespace Engine
