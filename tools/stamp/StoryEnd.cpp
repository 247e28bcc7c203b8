/*
 * Finds the level info that ends the story and the challenge level its win opens, by following
 * keyed lines from one source text to the next, and writes that unlock into the info's text.
 * ReadStoryEnd gathers both names; AddStoryEndUnlock then edits a text only when its name matches.
 * A source that cannot be read gives no values, so a broken chain ends in an empty unlock and no
 * edit.
 */
#include "tools/stamp/StoryEnd.h"

#include "tools/core/ContentSteps.h"

#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace Tools
{
namespace
{
// The values of the source's lines whose first word is the key, in order.
std::vector<std::string> Values(const fs::path& _Sources, const std::string& _strFile, const std::string& _strKey)
{
    std::vector<std::string> values;
    std::string strText;
    // An empty name comes from a chain that already broke; joined to the root it would name no
    // file of its own.
    if (_strFile.empty() || !ReadBytes(_Sources / _strFile, strText))
        return values;
    std::istringstream stream(strText);
    std::string strLine;
    while (std::getline(stream, strLine))
    {
        std::istringstream words(strLine);
        std::string strName;
        std::string strValue;
        if (words >> strName >> strValue && strName == _strKey)
            values.push_back(strValue);
    }
    return values;
}

std::string First(const std::vector<std::string>& _Values)
{
    return _Values.empty() ? std::string() : _Values.front();
}
} // namespace

SStoryEnd ReadStoryEnd(const fs::path& _Sources)
{
    SStoryEnd end;
    const std::vector<std::string> story = Values(_Sources, "Data/Levels/StoryLine.tvkprogression", "Step");
    if (story.empty())
        return end;
    end.m_strLastInfo = story.back();
    for (const std::string& strInfo : story)
        if (!Values(_Sources, strInfo, "LevelUnlocked").empty())
            return end;
    const std::string strCategory =
        First(Values(_Sources, First(Values(_Sources, "Data/Levels/Challenges.tvkprogression", "Step")), "StepFileName"));
    end.m_strUnlocked = First(Values(_Sources, First(Values(_Sources, strCategory, "Step")), "StepFileName"));
    return end;
}

void AddStoryEndUnlock(const SStoryEnd& _End, const std::string& _strName, std::string& _strText)
{
    if (_End.m_strUnlocked.empty() || _strName != _End.m_strLastInfo)
        return;
    const size_t uClose = _strText.rfind('}');
    if (uClose == std::string::npos)
        return;
    // The new line goes in where the last brace's line starts. With no line break before the
    // brace, npos + 1 wraps to 0, the start of the text.
    _strText.insert(_strText.rfind('\n', uClose) + 1, "\tLevelUnlocked " + _End.m_strUnlocked + "\n");
}
} // namespace Tools
