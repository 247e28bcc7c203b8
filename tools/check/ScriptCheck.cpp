// The check step's look at the scripts' sources (Data/**/*.zkass) before
// anything is built: every string is closed on the line that opens it. The
// script compiler pairs an unclosed quote with the next one, lines further
// down, and reports where it gives up; here the quote left open is told at
// its own line. (A string of three quotes, """...""", may span lines.)

#include "tools/check/SourceChecks.h"

#include "tools/core/ContentSteps.h"
#include "tools/core/SourcePlace.h"

#include <algorithm>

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
} // namespace

bool CheckScriptSources(const SContentBuild& _Build)
{
    if (!fs::is_directory(_Build.m_Sources / "Data"))
        return true;
    bool bClean = true;
    for (const fs::path& relative : ListFiles(_Build.m_Sources, _Build.m_Sources / "Data"))
    {
        std::string strText;
        if (relative.extension() != ".zkass" || !ReadBytes(_Build.m_Sources / relative, strText))
            continue;
        if (const int iLine = OpenStringLine(strText); iLine > 0)
        {
            CSourceScope scope(relative.generic_string(), iLine);
            bClean = Fail("a string of this line is not closed (a quote left out?): the script would not compile");
        }
    }
    return bClean;
}
} // namespace Tools
