/*
 * Converts between language numbers and names, and supplies the text that stands in for a missing
 * translation. Both name conversions read one table indexed by language number, so a name produced
 * by one is recognised by the other.
 */
#include "engine/resources/Language.h"

#include "foundation/Assert.h"

namespace Engine
{
namespace
{
const Base::CString* GetNames()
{
    // Entries follow the order of Language::Type, since the number is the index.
    static const Base::CString s_Names[Language::Count] = {"French", "English", "Spanish"};
    return s_Names;
}
} // namespace

const Base::CString& LanguageToString(int _iLanguage)
{
    if (!Language::IsValid(_iLanguage))
        Base::FailCheck("0", "One Enum of language type is not handle in string conversion");
    return GetNames()[_iLanguage];
}

int StringToLanguage(const Base::CString& _strName)
{
    for (int iLanguage = 0; iLanguage < Language::Count; ++iLanguage)
        if (GetNames()[iLanguage] == _strName)
            return iLanguage;
    return -1;
}

const Base::CString& GetUntranslatedText(int _iLanguage)
{
    static const Base::CString s_Texts[Language::Count] = {"Texte non traduit", "Untranslated text",
                                                           "Texto no traducido"};
    return Language::IsValid(_iLanguage) ? s_Texts[_iLanguage] : Base::CString::Null();
}
} // namespace Engine
