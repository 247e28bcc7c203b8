// The check step's look at the scripts' sources (Data/**/*.zkass) before
// anything is built:
// - every string is closed on the line that opens it. The script compiler
//   pairs an unclosed quote with the next one, lines further down, and
//   reports where it gives up; here the quote left open is told at its own
//   line. (A string of three quotes, """...""", may span lines.)
// - every achievement a script unlocks by name (UnlockAchievement("...") or
//   the level's own, g_strWinAchievement = "...") is one the game makes
//   (MakeAchievement("...")): the script drops an unknown name without a
//   word, and the achievement could never be earned.

#include "tools/check/SourceChecks.h"

#include "tools/core/ContentSteps.h"
#include "tools/core/SourcePlace.h"
#include "tools/core/Spelling.h"

#include <algorithm>
#include <cctype>

namespace fs = std::filesystem;

namespace Tools
{
namespace
{
// The 1-based line of the first string left open at its line's end; 0 when
// every string closes.
int OpenStringLine(const std::string& _strText)
{
    int iLine = 1;
    bool bBlockComment = false;
    for (size_t uAt = 0; uAt < _strText.size(); ++uAt)
    {
        const char c = _strText[uAt];
        const char cNext = uAt + 1 < _strText.size() ? _strText[uAt + 1] : '\0';
        if (c == '\n')
            ++iLine;
        else if (bBlockComment)
        {
            if (c == '*' && cNext == '/')
            {
                bBlockComment = false;
                ++uAt;
            }
        }
        else if (c == '/' && cNext == '/')
            uAt = std::min(_strText.find('\n', uAt), _strText.size()) - 1;
        else if (c == '/' && cNext == '*')
        {
            bBlockComment = true;
            ++uAt;
        }
        else if (c == '"' && _strText.compare(uAt, 3, "\"\"\"") == 0)
        {
            const size_t uEnd = _strText.find("\"\"\"", uAt + 3);
            if (uEnd == std::string::npos)
                return iLine;
            iLine += int(std::count(_strText.begin() + long(uAt), _strText.begin() + long(uEnd), '\n'));
            uAt = uEnd + 2;
        }
        else if (c == '"' || c == '\'')
        {
            size_t uEnd = uAt + 1;
            while (uEnd < _strText.size() && _strText[uEnd] != c && _strText[uEnd] != '\n')
                uEnd += _strText[uEnd] == '\\' && uEnd + 1 < _strText.size() && _strText[uEnd + 1] != '\n' ? 2 : 1;
            if (uEnd >= _strText.size() || _strText[uEnd] != c)
                return iLine;
            uAt = uEnd;
        }
    }
    return 0;
}

bool IsScriptNameCharacter(char _c)
{
    return std::isalnum(static_cast<unsigned char>(_c)) || _c == '_';
}

// The text without its comments and with the insides of its strings
// blanked (lines kept): what is left is code.
std::string CodeOf(const std::string& _strText)
{
    std::string strCode = _strText;
    for (size_t uAt = 0; uAt < strCode.size(); ++uAt)
    {
        const char c = strCode[uAt];
        const char cNext = uAt + 1 < strCode.size() ? strCode[uAt + 1] : '\0';
        const auto blank = [&](size_t _uEnd)
        {
            for (size_t i = uAt; i < _uEnd && i < strCode.size(); ++i)
                if (strCode[i] != '\n')
                    strCode[i] = ' ';
        };
        if (c == '/' && cNext == '/')
        {
            const size_t uEnd = std::min(strCode.find('\n', uAt), strCode.size());
            blank(uEnd);
            uAt = uEnd;
        }
        else if (c == '/' && cNext == '*')
        {
            const size_t uEnd = std::min(strCode.find("*/", uAt + 2), strCode.size() - 2) + 2;
            blank(uEnd);
            uAt = uEnd - 1;
        }
        else if (c == '"' || c == '\'')
        {
            size_t uEnd = uAt + 1;
            while (uEnd < strCode.size() && strCode[uEnd] != c && strCode[uEnd] != '\n')
                uEnd += strCode[uEnd] == '\\' && uEnd + 1 < strCode.size() ? 2 : 1;
            ++uAt;
            blank(std::min(uEnd, strCode.size()));
            uAt = uEnd;
        }
    }
    return strCode;
}

std::string TrimmedArgument(const std::string& _strText)
{
    const size_t uFirst = _strText.find_first_not_of(" \t\r\n");
    if (uFirst == std::string::npos)
        return std::string();
    return _strText.substr(uFirst, _strText.find_last_not_of(" \t\r\n") + 1 - uFirst);
}

// Each script of the sources' Data (relative path, text).
std::vector<std::pair<std::string, std::string>> ReadScripts(const SContentBuild& _Build)
{
    std::vector<std::pair<std::string, std::string>> scripts;
    if (!fs::is_directory(_Build.m_Sources / "Data"))
        return scripts;
    for (const fs::path& relative : ListFiles(_Build.m_Sources, _Build.m_Sources / "Data"))
    {
        std::string strText;
        if (relative.extension() == ".zkass" && ReadBytes(_Build.m_Sources / relative, strText))
            scripts.emplace_back(relative.generic_string(), std::move(strText));
    }
    return scripts;
}

// The achievements the scripts make (MakeAchievement("<name>")), and every
// name a script unlocks is one of them.
bool CheckAchievementNames(const std::vector<std::pair<std::string, std::string>>& _Scripts)
{
    std::vector<std::string> made;
    for (const auto& [strFile, strText] : _Scripts)
        for (const SScriptCall& call : FindScriptCalls(strText, "MakeAchievement"))
            if (std::string strName; !call.m_Arguments.empty() && ReadStringLiteral(call.m_Arguments[0], strName))
                made.push_back(strName);
    bool bClean = true;
    const auto check = [&](const std::string& _strFile, int _iLine, const std::string& _strName)
    {
        if (std::find(made.begin(), made.end(), _strName) != made.end())
            return;
        std::string strMade;
        for (const std::string& strOne : made)
            strMade += (strMade.empty() ? "" : ", ") + strOne;
        CSourceScope scope(_strFile, _iLine);
        bClean = Fail("unlocks the achievement " + _strName + ", which the game does not make" +
                      IsItHint(_strName, made) + ": it could never be earned (the achievements, made by "
                      "MakeAchievement in Data/Scripts/Achievements.zkass: " +
                      (strMade.empty() ? std::string("none") : strMade) + ")") &&
                 bClean;
    };
    for (const auto& [strFile, strText] : _Scripts)
    {
        for (const SScriptCall& call : FindScriptCalls(strText, "UnlockAchievement"))
            if (std::string strName; !call.m_Arguments.empty() && ReadStringLiteral(call.m_Arguments[0], strName))
                check(strFile, call.m_iLine, strName);
        // The level's own achievement, which the common script unlocks when
        // the level is won.
        const std::string strCode = CodeOf(strText);
        const std::string Variable = "g_strWinAchievement";
        for (size_t uAt = strCode.find(Variable); uAt != std::string::npos; uAt = strCode.find(Variable, uAt + 1))
        {
            if ((uAt > 0 && IsScriptNameCharacter(strCode[uAt - 1])) ||
                (uAt + Variable.size() < strCode.size() && IsScriptNameCharacter(strCode[uAt + Variable.size()])))
                continue;
            size_t uValue = strCode.find_first_not_of(" \t", uAt + Variable.size());
            if (uValue == std::string::npos || strCode[uValue] != '=' ||
                (uValue + 1 < strCode.size() && strCode[uValue + 1] == '='))
                continue;
            uValue = strText.find_first_not_of(" \t", uValue + 1);
            const size_t uEnd = uValue == std::string::npos ? uValue : strText.find_first_of(";\n", uValue);
            std::string strName;
            if (uEnd != std::string::npos && ReadStringLiteral(strText.substr(uValue, uEnd - uValue), strName) &&
                !strName.empty())
                check(strFile, 1 + int(std::count(strText.begin(), strText.begin() + long(uAt), '\n')), strName);
        }
    }
    return bClean;
}
} // namespace

std::vector<SScriptCall> FindScriptCalls(const std::string& _strText, const std::string& _strFunction)
{
    std::vector<SScriptCall> calls;
    const std::string strCode = CodeOf(_strText);
    for (size_t uAt = strCode.find(_strFunction); uAt != std::string::npos;
         uAt = strCode.find(_strFunction, uAt + 1))
    {
        if ((uAt > 0 && IsScriptNameCharacter(strCode[uAt - 1])) ||
            (uAt + _strFunction.size() < strCode.size() && IsScriptNameCharacter(strCode[uAt + _strFunction.size()])))
            continue;
        size_t uOpen = strCode.find_first_not_of(" \t", uAt + _strFunction.size());
        if (uOpen == std::string::npos || strCode[uOpen] != '(')
            continue;
        SScriptCall call;
        call.m_iLine = 1 + int(std::count(strCode.begin(), strCode.begin() + long(uAt), '\n'));
        int iDepth = 0;
        size_t uStart = uOpen + 1;
        size_t uAtArgument = uStart;
        for (; uAtArgument < strCode.size(); ++uAtArgument)
        {
            const char c = strCode[uAtArgument];
            if (c == '(' || c == '[' || c == '{')
                ++iDepth;
            else if ((c == ')' || c == ']' || c == '}') && iDepth > 0)
                --iDepth;
            else if ((c == ',' || c == ')') && iDepth == 0)
            {
                // The argument as written (its strings whole).
                const std::string strArgument = TrimmedArgument(_strText.substr(uStart, uAtArgument - uStart));
                if (!strArgument.empty() || c == ',')
                    call.m_Arguments.push_back(strArgument);
                uStart = uAtArgument + 1;
                if (c == ')')
                    break;
            }
        }
        if (uAtArgument < strCode.size())
            calls.push_back(std::move(call));
    }
    return calls;
}

bool ReadStringLiteral(const std::string& _strArgument, std::string& _strValue)
{
    const std::string strArgument = TrimmedArgument(_strArgument);
    if (strArgument.size() < 2 || strArgument.front() != '"' || strArgument.back() != '"' ||
        strArgument.find('"', 1) != strArgument.size() - 1 || strArgument.find('\\') != std::string::npos)
        return false;
    _strValue = strArgument.substr(1, strArgument.size() - 2);
    return true;
}

bool CheckScriptSources(const SContentBuild& _Build)
{
    const std::vector<std::pair<std::string, std::string>> scripts = ReadScripts(_Build);
    bool bClean = true;
    for (const auto& [strFile, strText] : scripts)
    {
        if (const int iLine = OpenStringLine(strText); iLine > 0)
        {
            CSourceScope scope(strFile, iLine);
            bClean = Fail("a string of this line is not closed (a quote left out?): the script would not compile");
        }
    }
    // The calls are read from scripts whose strings close.
    return bClean && CheckAchievementNames(scripts);
}
} // namespace Tools
