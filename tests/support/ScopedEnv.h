#pragma once

// TestSupport::CScopedEnv: sets or unsets an environment variable for as
// long as it lives, then puts back what was there (the value, or no
// variable), so a test leaves the environment as it found it.
// TestSupport::CScopedLanguage: the language a game started meanwhile takes
// (LANG, with LC_ALL and LC_MESSAGES unset, which would come first).

#include <cstdlib>
#include <optional>
#include <string>

namespace TestSupport
{
class CScopedEnv
{
public:
    // No value (std::nullopt) unsets the variable.
    CScopedEnv(const char* _pName, std::optional<std::string> _Value) : m_strName(_pName)
    {
        if (const char* pPrevious = std::getenv(_pName))
            m_Previous = pPrevious;
        if (_Value)
            setenv(_pName, _Value->c_str(), 1);
        else
            unsetenv(_pName);
    }
    ~CScopedEnv()
    {
        if (m_Previous)
            setenv(m_strName.c_str(), m_Previous->c_str(), 1);
        else
            unsetenv(m_strName.c_str());
    }
    CScopedEnv(const CScopedEnv&) = delete;
    CScopedEnv& operator=(const CScopedEnv&) = delete;

private:
    std::string m_strName;
    std::optional<std::string> m_Previous;
};

class CScopedLanguage
{
public:
    explicit CScopedLanguage(const char* _pLocale)
        : m_All("LC_ALL", std::nullopt), m_Messages("LC_MESSAGES", std::nullopt), m_Language("LANG", _pLocale)
    {
    }

private:
    CScopedEnv m_All;
    CScopedEnv m_Messages;
    CScopedEnv m_Language;
};
} // namespace TestSupport
