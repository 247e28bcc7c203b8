#pragma once

// Engine::Language: the languages of the localized texts (the script enum
// "Language"): French 0, English 1, Spanish 2. Their text form is the name,
// compared exactly.

#include "foundation/String.h"

namespace Engine
{
namespace Language
{
enum Type
{
    French = 0,
    English = 1,
    Spanish = 2
};

constexpr int Count = 3;

constexpr bool IsValid(int _iLanguage)
{
    return _iLanguage >= French && _iLanguage <= Spanish;
}
} // namespace Language

// "French", "English" or "Spanish"; any other value fails the check "One Enum
// of language type is not handle in string conversion".
const Base::CString& LanguageToString(int _iLanguage);
// The language of the name (exact, case-sensitive), or -1 for another text.
int StringToLanguage(const Base::CString& _strName);
// The language's text for a missing translation: "Texte non traduit",
// "Untranslated text", "Texto no traducido". Another value gives the empty text.
const Base::CString& GetUntranslatedText(int _iLanguage);
} // namespace Engine
