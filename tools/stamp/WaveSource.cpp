/*
 * Turns a level text's Send lines into Entry blocks in two passes over its lines. ReadLevelTop
 * first collects the map, the listed templates and the places of their block and of the waves; a
 * text without Send lines is then left as it is. The second pass copies the other lines, and for a
 * Send line ReadGroup parses the group and AppendEntries writes its entries, while templates not
 * yet listed join the list. InsertRows comes last, since the new rows are known only when the Send
 * lines have been read. The caller's text is replaced only after all of this succeeded.
 */
#include "tools/stamp/WaveSource.h"

#include "tools/core/ContentSteps.h"
#include "tools/core/SourcePlace.h"
#include "tools/core/Spelling.h"
#include "tools/kinds/KindNames.h"
#include "tools/maps/MapSource.h"

#include "towerdefense/field/TileFlag.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace Tools
{
namespace
{
// More creeps than this in one line is a slip of the keyboard.
constexpr unsigned MaxSendCount = 1000;
const char* const Form = "Send [count] <creep> at <seconds> [every <seconds>] [from main | from side <n>]";

struct SLine
{
    std::string m_strIndent;
    // The first word and the rest after one blank (a text tree's name and value).
    std::string m_strName;
    std::string m_strValue;
    bool IsOpen() const { return m_strName == "{"; }
    bool IsClose() const { return m_strName == "}"; }
};

// Cuts at blanks and tabs. A tab followed by "Send 4 Grunt at 10" gives the tab as indent, "Send"
// as name and "4 Grunt at 10" as value; a blank line leaves all three empty.
SLine Split(std::string _strLine)
{
    // std::getline leaves the CR of a CR LF line end. Kept, it would cling to the last word, and a
    // closing brace would no longer compare equal to "}".
    if (!_strLine.empty() && _strLine.back() == '\r')
        _strLine.pop_back();
    SLine line;
    const size_t uFirst = _strLine.find_first_not_of(" \t");
    if (uFirst == std::string::npos)
        return line;
    line.m_strIndent = _strLine.substr(0, uFirst);
    const size_t uEnd = _strLine.find_first_of(" \t", uFirst);
    line.m_strName = _strLine.substr(uFirst, uEnd == std::string::npos ? std::string::npos : uEnd - uFirst);
    if (uEnd != std::string::npos)
    {
        const size_t uValue = _strLine.find_first_not_of(" \t", uEnd);
        const size_t uLast = _strLine.find_last_not_of(" \t");
        if (uValue != std::string::npos)
            line.m_strValue = _strLine.substr(uValue, uLast - uValue + 1);
    }
    return line;
}

std::string LowerWord(std::string _strWord)
{
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold.
    std::transform(_strWord.begin(), _strWord.end(), _strWord.begin(),
                   [](unsigned char _c) { return char(std::tolower(_c)); });
    return _strWord;
}

// The word must be a number to its last character: "3s" stops at the s and is refused, as are an
// empty word, "inf" and "nan".
std::optional<double> Number(const std::string& _strWord)
{
    double fValue = 0.0;
    const char* pEnd = _strWord.data() + _strWord.size();
    const auto result = std::from_chars(_strWord.data(), pEnd, fValue);
    if (result.ec != std::errc() || result.ptr != pEnd || !std::isfinite(fValue))
        return std::nullopt;
    return fValue;
}

// Seconds as the game's level format writes them: at most six decimals, no
// trailing zeros.
std::string Seconds(double _fSeconds)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), _fSeconds, std::chars_format::fixed, 6);
    std::string strText(buffer, result.ptr);
    // The point ends the stripping and so keeps the 0 of 10: "10.000000" becomes "10." and then
    // "10", while "2.500000" becomes "2.5".
    while (strText.back() == '0')
        strText.pop_back();
    if (strText.back() == '.')
        strText.pop_back();
    // ReadGroup lets -0 through, since it is not less than 0, so a sign left on a zero is dropped
    // here.
    return strText == "-0" ? "0" : strText;
}

// The kinds a Send line may name: of the creep family, only those with the alien template
// extension. The list is built on the first call and kept for the later ones.
const std::vector<std::string>& CreepNames()
{
    static const std::vector<std::string> s_Names = []
    {
        std::vector<std::string> names;
        for (const Kinds::SKindNames& kind : Kinds::GetKindNames())
            if (kind.m_eFamily == Kinds::EFamily::Creeps && kind.m_strExtension == "tvkalientemplate")
                names.push_back(kind.m_strKind);
        return names;
    }();
    return s_Names;
}

// One line's group of creeps.
struct SGroup
{
    unsigned m_uCount = 1;
    std::string m_strKind;
    double m_fAt = 0.0;
    // Must be above 0 when the group has more than one creep; ReadGroup checks this.
    double m_fEvery = 0.0;
    // 0 the main entrance, n the n-th side road.
    unsigned m_uSide = 0;
};

// The secondary entrances of the level's map, or -1 when its source is not
// there to tell (the map is then not one of the sources' grids).
int CountSideRoads(const fs::path& _Sources, const std::string& _strMap)
{
    // Only the stem of the map's file name counts, so a map "Some/Folder/L01.ext" is looked up as
    // "Maps/L01.txt".
    const std::string strMapName = fs::path(_strMap).stem().string();
    const std::string strFile = "Maps/" + strMapName + ".txt";
    std::string strText;
    if (strMapName.empty() || !ReadBytes(_Sources / strFile, strText))
        return -1;
    Maps::SMapSource source;
    std::string strError;
    if (!Maps::ParseMapSource(strText, strFile, source, strError))
        return -1;
    // One flagged tile is one side road: a grid with two such tiles allows side 1 and side 2.
    const uint32_t uSecondary = TD::GetTileFlagSecondaryEntrance().GetValue();
    int iCount = 0;
    for (const uint32_t uFlags : source.m_Flags)
        if ((uFlags & uSecondary) != 0)
            ++iCount;
    return iCount;
}

// Reads a Send line's value; false after the message.
bool ReadGroup(const std::string& _strValue, int _iSideRoads, const std::string& _strMap, SGroup& _Group)
{
    std::vector<std::string> words;
    {
        std::istringstream stream(_strValue);
        std::string strWord;
        while (stream >> strWord)
            words.push_back(strWord);
    }
    // i is the next unread word. An optional count and the kind come first; "at", "every" and
    // "from" may then follow in any order, each at most once.
    size_t i = 0;
    // A first word that starts with a digit has to be a count, so "4x" fails here and is not
    // looked up as a creep. A count too large for an unsigned fails the same way through
    // result.ec.
    if (i < words.size() && std::isdigit(static_cast<unsigned char>(words[i][0])))
    {
        unsigned uCount = 0;
        const char* pEnd = words[i].data() + words[i].size();
        const auto result = std::from_chars(words[i].data(), pEnd, uCount);
        if (result.ec != std::errc() || result.ptr != pEnd)
            return Fail("\"" + words[i] + "\" is no count of creeps: " + Form);
        if (uCount == 0)
            return Fail("sends no creep (a count of 0)");
        if (uCount > MaxSendCount)
            return Fail("sends " + words[i] + " creeps in one line, more than " + std::to_string(MaxSendCount));
        _Group.m_uCount = uCount;
        ++i;
    }
    if (i >= words.size())
        return Fail("names no creep: " + std::string(Form));
    _Group.m_strKind = words[i++];
    const std::vector<std::string>& creeps = CreepNames();
    if (std::find(creeps.begin(), creeps.end(), _Group.m_strKind) == creeps.end())
        return Fail(_Group.m_strKind + " is no creep kind" + IsItHint(_Group.m_strKind, creeps));

    bool bAt = false;
    bool bEvery = false;
    bool bFrom = false;
    while (i < words.size())
    {
        const std::string strKeyword = LowerWord(words[i++]);
        // The flag of the keyword, or null for an unknown word. It catches a second use, and bAt
        // and bEvery are asked again after the loop.
        bool* pSaid = strKeyword == "at" ? &bAt : strKeyword == "every" ? &bEvery : strKeyword == "from" ? &bFrom : nullptr;
        if (!pSaid)
            return Fail("\"" + words[i - 1] + "\" is not understood: " + Form);
        if (*pSaid)
            return Fail("says \"" + strKeyword + "\" twice");
        *pSaid = true;
        // Both branches below read words[i], so a keyword that ends the line has to stop here.
        if (i >= words.size())
            return Fail("\"" + strKeyword + "\" says nothing after it: " + Form);
        if (strKeyword == "from")
        {
            const std::string strWhere = LowerWord(words[i++]);
            if (strWhere == "main")
                continue;
            if (strWhere != "side")
                return Fail("\"from " + words[i - 1] + "\": an entrance is \"from main\" or \"from side <n>\"");
            unsigned uSide = 0;
            // With no word left strSide stays empty and is refused below. The unsigned from_chars
            // takes no minus sign, so "-1" is refused too.
            const std::string strSide = i < words.size() ? words[i++] : std::string();
            const auto result = std::from_chars(strSide.data(), strSide.data() + strSide.size(), uSide);
            if (strSide.empty() || result.ec != std::errc() || result.ptr != strSide.data() + strSide.size() ||
                uSide == 0)
                return Fail("\"from side " + strSide + "\": a side road is numbered from 1 (from side 1)");
            // A count of -1 means the map could not be read; any number from 1 up is then
            // accepted.
            if (_iSideRoads >= 0 && uSide > unsigned(_iSideRoads))
                return Fail("\"from side " + strSide + "\": the map " + _strMap + " has " +
                            std::to_string(_iSideRoads) + (_iSideRoads == 1 ? " side road" : " side roads"));
            _Group.m_uSide = uSide;
            continue;
        }
        const std::optional<double> fValue = Number(words[i]);
        if (!fValue || *fValue < 0.0)
            return Fail("\"" + strKeyword + " " + words[i] + "\": seconds are a number, 0 or more");
        ++i;
        (strKeyword == "at" ? _Group.m_fAt : _Group.m_fEvery) = *fValue;
    }
    if (!bAt)
        return Fail("says not when the first " + _Group.m_strKind +
                    " comes: at <seconds from the wave's start>");
    // A lone creep needs no "every", and one given for it changes nothing, as only the entry for n
    // = 0 is written.
    if (_Group.m_uCount > 1 && (!bEvery || _Group.m_fEvery <= 0.0))
        return Fail("sends " + std::to_string(_Group.m_uCount) + " " + _Group.m_strKind +
                    " at once: say every how many seconds the next comes (every 2)");
    // Two finite numbers can still overflow together: 3 creeps at 0 every 1e308 would put the last
    // one at 2e308, beyond a double.
    if (!std::isfinite(_Group.m_fAt + _Group.m_fEvery * double(_Group.m_uCount - 1)))
        return Fail("sends its last creep at no time a number can hold");
    return true;
}
// What a level says at its top: its map, its creeps' rows and where its
// waves begin (indices of its lines, -1 when none).
struct SLevelTop
{
    std::string m_strMap;
    // The values of the block's rows in source order. The position here serves as the row's
    // number; the number written in the source is not read, so the rows are expected to run 0, 1,
    // 2 without gaps.
    std::vector<std::string> m_Templates;
    // The line of the block's closing brace, in front of which new rows go.
    int m_iTemplatesClose = -1;
    int m_iWaves = -1;
    bool m_bSends = false;
};

// path holds the names of the open blocks. A block's name stands on the line before its brace, so
// an opening brace pushes the last name read. Size 1 is thus directly inside the root, and size 2
// inside the root's block named by path[1].
SLevelTop ReadLevelTop(const std::vector<std::string>& _Lines)
{
    SLevelTop top;
    std::vector<std::string> path;
    std::string strLast;
    for (size_t i = 0; i < _Lines.size(); ++i)
    {
        const SLine line = Split(_Lines[i]);
        if (line.m_strName.empty())
            continue;
        if (line.IsOpen())
            path.push_back(strLast);
        else if (line.IsClose())
        {
            // Tested before the pop, while path still ends with the block being closed.
            if (path.size() == 2 && path[1] == "AlienTemplates")
                top.m_iTemplatesClose = int(i);
            if (!path.empty())
                path.pop_back();
        }
        else
        {
            strLast = line.m_strName;
            if (path.size() == 1 && line.m_strName == "Map")
                top.m_strMap = line.m_strValue;
            // The first "Waves" is kept, so a later one does not move the place for a new block.
            if (path.size() == 1 && line.m_strName == "Waves" && top.m_iWaves < 0)
                top.m_iWaves = int(i);
            if (path.size() == 2 && path[1] == "AlienTemplates")
                top.m_Templates.push_back(line.m_strValue);
            // Set at any depth, so that a misplaced Send line still reaches the second pass and is
            // reported there.
            top.m_bSends = top.m_bSends || line.m_strName == "Send";
        }
    }
    return top;
}

// The entries of a Send line's group, in its place.
void AppendEntries(const SGroup& _Group, size_t _uRow, const std::string& _strIndent, std::vector<std::string>& _Out)
{
    // The entries count side roads from 0 and use -1 for the main entrance: side 1 is written as
    // 0, side 2 as 1.
    const std::string strEntrance = _Group.m_uSide == 0 ? "-1" : std::to_string(_Group.m_uSide - 1);
    for (unsigned n = 0; n < _Group.m_uCount; ++n)
    {
        _Out.push_back(_strIndent + "Entry");
        _Out.push_back(_strIndent + "{");
        // Worked out from the first time for each creep, so rounding does not add up along the
        // group: at 1.5 every 0.25 gives 1.5, 1.75, 2 and so on.
        _Out.push_back(_strIndent + "\tTime " + Seconds(_Group.m_fAt + _Group.m_fEvery * double(n)));
        _Out.push_back(_strIndent + "\tEntranceID " + strEntrance);
        _Out.push_back(_strIndent + "\tTemplateID " + std::to_string(_uRow));
        _Out.push_back(_strIndent + "}");
    }
}

// The rows the Send lines added (past the level's own _uListed), at the end
// of its rows' block, or in a new block before its waves.
void InsertRows(const std::vector<std::string>& _Templates, size_t _uListed, const std::string& _strIndent,
                bool _bBlock, size_t _uAt, std::vector<std::string>& _Out)
{
    if (_Templates.size() <= _uListed)
        return;
    std::vector<std::string> rows;
    // The numbering goes on from the listed rows: with 2 listed (0 and 1), the first new row is 2.
    for (size_t r = _uListed; r < _Templates.size(); ++r)
        rows.push_back(_strIndent + "\t" + std::to_string(r) + " " + _Templates[r]);
    if (!_bBlock)
    {
        // A level without a block gets the name and brace in front of the rows and the closing
        // brace behind them, so both cases share the one insert below.
        rows.insert(rows.begin(), {_strIndent + "AlienTemplates", _strIndent + "{"});
        rows.push_back(_strIndent + "}");
    }
    _Out.insert(_Out.begin() + std::ptrdiff_t(_uAt), rows.begin(), rows.end());
}
} // namespace

bool ExpandWaves(const fs::path& _Sources, const std::string& _strName, std::string& _strText)
{
    std::vector<std::string> lines;
    {
        std::istringstream stream(_strText);
        std::string strLine;
        while (std::getline(stream, strLine))
            lines.push_back(strLine);
    }
    SLevelTop top = ReadLevelTop(lines);
    if (!top.m_bSends)
        return true;
    const int iSideRoads = CountSideRoads(_Sources, top.m_strMap);
    // Taken before the loop adds to the list: templates from this index on are the new ones.
    const size_t uListed = top.m_Templates.size();

    std::vector<std::string> out;
    std::vector<std::string> path;
    std::string strLast;
    // Where the rows' block ends and the waves begin among the lines out.
    size_t uTemplatesClose = 0;
    size_t uWaves = 0;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        const SLine line = Split(lines[i]);
        // Expanded entries shift the lines, so both places are noted again as indices into out.
        // Noting them before the line is copied makes new rows land in front of it.
        if (int(i) == top.m_iTemplatesClose)
            uTemplatesClose = out.size();
        if (int(i) == top.m_iWaves)
            uWaves = out.size();
        if (line.IsOpen())
            path.push_back(strLast);
        else if (line.IsClose() && !path.empty())
            path.pop_back();
        else if (!line.m_strName.empty())
            strLast = line.m_strName;
        if (line.m_strName != "Send")
        {
            out.push_back(lines[i]);
            continue;
        }

        // Declared ahead of the checks, since it has to be in force when Fail is called; lines are
        // counted from 1.
        const CSourceScope scope(_strName, int(i) + 1);
        // The root, "Waves" and the wave make three open blocks. The wave's own name is not
        // checked.
        if (path.size() != 3 || path[1] != "Waves")
            return Fail("a Send line belongs in a wave: Waves { Wave { Send ... } }");
        SGroup group;
        if (!ReadGroup(line.m_strValue, iSideRoads, top.m_strMap, group))
            return false;
        // The dereference relies on ReadGroup having accepted only a listed creep kind.
        const std::string strTemplate = Kinds::TemplateFile(*Kinds::FindKindNames(group.m_strKind));
        std::vector<std::string>& templates = top.m_Templates;
        const auto row = std::find(templates.begin(), templates.end(), strTemplate);
        // Computed before the push_back, which may invalidate the iterator. For a new template it
        // equals the old size, the index the template is about to get.
        const size_t uRow = size_t(row - templates.begin());
        if (row == templates.end())
            templates.push_back(strTemplate);
        AppendEntries(group, uRow, line.m_strIndent, out);
    }

    // "Waves" stands at the same depth as the template block, so its indent fits the rows of an
    // existing block and a new block alike.
    const std::string strIndent = top.m_iWaves >= 0 ? Split(lines[size_t(top.m_iWaves)]).m_strIndent : "\t";
    InsertRows(top.m_Templates, uListed, strIndent, top.m_iTemplatesClose >= 0,
               top.m_iTemplatesClose >= 0 ? uTemplatesClose : uWaves, out);

    // std::getline removed the line feeds, so each line gets one back, the last one too. Copied
    // lines still carry their CR if they had one.
    _strText.clear();
    for (const std::string& strLine : out)
        _strText.append(strLine).append("\n");
    return true;
}
} // namespace Tools
