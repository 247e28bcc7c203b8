/*
 * Holds what does not depend on the windowing library: deleting the console and renderer, turning
 * POSIX paths into directory names, choosing a language from locale text, and filtering addresses.
 * Failed path conversions yield an empty name, which callers test for.
 */
#include "engine/platform/System.h"

#include "engine/platform/SysConsole.h"
#include "engine/render/Renderer.h"
#include "foundation/Logger.h"

#include <cstdlib>

namespace Engine
{
CSystem::~CSystem()
{
    delete m_pConsole;
    m_pConsole = nullptr;
}

// Clears the caller's pointer too, so a repeated call is harmless.
void CSystem::DestroyRenderer(CRenderer*& _pRenderer)
{
    delete _pRenderer;
    _pRenderer = nullptr;
}

// "/srv/data" becomes "\srv\data\".
Base::CDirName CSystem::MakeDirName(const char* _pPath)
{
    if (!_pPath || !*_pPath)
        return Base::CDirName();
    Base::CString strText(_pPath);
    strText.ReplaceAll("/", "\\");
    if (strText.back() != '\\')
        strText += '\\';
    if (!Base::CDirName::IsValidText(strText))
        return Base::CDirName();
    return Base::CDirName(strText);
}

// Unset and unusable both return an empty name, but only the latter warns.
Base::CDirName CSystem::GetUserFolderOverride()
{
    const char* pFolder = std::getenv("QUILLMOOR_USER_DIR");
    if (!pFolder || !*pFolder)
        return Base::CDirName();
    Base::CDirName folder = MakeDirName(pFolder);
    if (folder.IsEmpty())
        Base::CLogger::GetInstance().Log(Base::CString("QUILLMOOR_USER_DIR is not a usable folder name: ") +
                                             pFolder,
                                         Base::LogLevel::Warning);
    return folder;
}

Language::Type CSystem::LanguageFromLocale(const char* _pLocale)
{
    if (!_pLocale)
        return Language::English;
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    // An empty or one-letter text fails here at its terminator, so index 2 is never read past the
    // end.
    if (lower(_pLocale[0]) != 'f' || lower(_pLocale[1]) != 'r')
        return Language::English;
    // "fr_CA" and "FR" are French; "fra" is not.
    switch (_pLocale[2])
    {
    case '\0':
    case '_':
    case '-':
    case '.':
    case '@':
        return Language::French;
    default:
        return Language::English;
    }
}

Language::Type CSystem::LanguageFromEnvironment()
{
    for (const char* pName : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* pValue = std::getenv(pName);
        // The first non-empty variable decides, even if it means English: LC_ALL=C hides
        // LANG=fr_FR.
        if (pValue && *pValue)
            return LanguageFromLocale(pValue);
    }
    return Language::English;
}

bool CSystem::IsOpenableURL(const Base::CString& _strURL)
{
    // Case-sensitive; a shorter text compares unequal.
    return _strURL.compare(0, 7, "http://") == 0;
}
} // namespace Engine
