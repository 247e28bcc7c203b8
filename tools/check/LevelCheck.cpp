// The levels' sources (Data/Levels/.../*.tvklevel) and the level infos
// (*.tvklevelinfo), held against the keys the game reads, so that a
// misspelt key, which the game would pass over, or a value it would read as
// something else, fails at its line:
//
// - every key is one the game reads at its place: the level's keys, the
//   blocks "Skills" (its four flags), "AlienTemplates" (children named 0 to
//   n-1), "AvailableElements", "AdditionalResource" and "Waves" (blocks
//   "Wave" of blocks "Entry" holding "Time", "EntranceID" and "TemplateID",
//   each once, and of groups of creeps, "Send" lines, read as the stamp step
//   expands them, WaveSource.h);
// - "DeckSize" and "StartingCogsCount" are whole numbers the game's 32-bit
//   counts hold, flags are true or false, a time is a number of seconds from
//   0 to 1e6, an entrance -1 (the main entrance) or the number of one of the
//   secondary entrances of the level's map (Maps/<level>.txt), a
//   "TemplateID" one of "AlienTemplates";
// - a level info's keys are the level info's, and its "CowCount" a whole
//   number;
// - every map source (Maps/<level>.txt) reads and follows the map rules
//   (MapSource.h), its fault named at its line before anything is built.

#include "tools/check/SourceChecks.h"

#include "tools/core/ContentSteps.h"
#include "tools/core/SourcePlace.h"
#include "tools/core/SourceTree.h"
#include "tools/core/Spelling.h"
#include "tools/maps/MapSource.h"
#include "tools/stamp/WaveSource.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace Tools
{
namespace
{
constexpr double MaxSeconds = 1.0e6;
constexpr double MaxCount = 2147483647.0;

const std::vector<std::string> LevelKeys = {"Barn",
                                            "BarnIdentifier",
                                            "Ship",
                                            "ShipIdentifier",
                                            "CowTemplate",
                                            "HaystackTemplate",
                                            "RockTemplate",
                                            "PortalTemplate",
                                            "MushroomsTemplate",
                                            "FrostEnabled",
                                            "TowerTemplate",
                                            "BarneyTemplate",
                                            "ZapperTemplate",
                                            "Map",
                                            "DeckSize",
                                            "StartingCogsCount",
                                            "Music",
                                            "MixFile",
                                            "WeatherEffect",
                                            "AvailableElements",
                                            "ScriptProjectFileName",
                                            "AlienTemplates",
                                            "Waves",
                                            "Skills",
                                            "AdditionalResource"};
// The level's keys that hold a block.
const std::set<std::string> LevelBlocks = {"AvailableElements", "AlienTemplates", "Waves", "Skills",
                                           "AdditionalResource"};
const std::vector<std::string> SkillKeys = {"BuildTower", "UseCowBell", "UseScrapper", "UseZapper"};
const std::vector<std::string> EntryKeys = {"Time", "EntranceID", "TemplateID"};
const std::vector<std::string> LevelInfoKeys = {
    "NameIdentifier",   "DescriptionIdentifier", "StepFileName", "Preview",  "AdditionnalTexts", "MenuRtc",
    "WinRtcIdentifier", "LoseRtcIdentifier",     "CowCount",     "Category", "LevelUnlocked"};

bool ReadNumber(const std::string& _strText, double& _fValue)
{
    if (_strText.empty())
        return false;
    const auto [pEnd, error] = std::from_chars(_strText.data(), _strText.data() + _strText.size(), _fValue);
    return error == std::errc() && pEnd == _strText.data() + _strText.size();
}

// Reports at the node's line; false. (The ranges are whole numbers.)
class CFileCheck
{
public:
    explicit CFileCheck(const std::string& _strFile) : m_strFile(_strFile) {}

    bool Fail(const SSourceNode& _Node, const std::string& _strMessage)
    {
        CSourceScope scope(m_strFile, _Node.m_iLine);
        Tools::Fail(_strMessage);
        m_bClean = false;
        return false;
    }
    // The node's name is one of the keys (else reported with the closest).
    bool Known(const SSourceNode& _Node, const std::vector<std::string>& _Keys, const std::string& _strWhere)
    {
        for (const std::string& strKey : _Keys)
            if (_Node.m_strName == strKey)
                return true;
        return Fail(_Node, _Node.m_strName + " is no key of " + _strWhere + IsItHint(_Node.m_strName, _Keys));
    }
    // Each key of the block once.
    void Once(const SSourceNode& _Block, const std::string& _strWhere)
    {
        std::map<std::string, int> seen;
        for (const auto& pChild : _Block.m_Children)
            if (const auto [it, bNew] = seen.emplace(pChild->m_strName, pChild->m_iLine); !bNew)
                Fail(*pChild, _strWhere + " sets " + pChild->m_strName + " a second time (first at line " +
                                  std::to_string(it->second) + ")");
    }
    bool Number(const SSourceNode& _Node, double _fMin, double _fMax, bool _bWhole,
                const std::string& _strWhat)
    {
        double fValue = 0.0;
        const bool bRead = ReadNumber(_Node.m_strValue, fValue) && std::isfinite(fValue);
        if (bRead && fValue >= _fMin && fValue <= _fMax && (!_bWhole || fValue == std::floor(fValue)))
            return true;
        char szRange[96];
        std::snprintf(szRange, sizeof(szRange), "%s from %.0f to %.0f",
                      _bWhole ? "a whole number" : "a number", _fMin, _fMax);
        return Fail(_Node, _strWhat + " \"" + _Node.m_strValue + "\" is not " + szRange);
    }
    bool Flag(const SSourceNode& _Node)
    {
        if (_Node.m_strValue == "true" || _Node.m_strValue == "false")
            return true;
        return Fail(_Node, _Node.m_strName + " \"" + _Node.m_strValue + "\" is neither true nor false");
    }
    // A key that holds a value, not a block (or the reverse).
    bool Shape(const SSourceNode& _Node, bool _bBlock)
    {
        if (_Node.HasBlock() == _bBlock)
            return true;
        return Fail(_Node, _Node.m_strName + (_bBlock ? " holds no block" : " holds a block, not a value"));
    }
    bool IsClean() const { return m_bClean; }

private:
    std::string m_strFile;
    bool m_bClean = true;
};

// A group's last creep comes within the seconds the game reads ("Send 4
// Grunt at 10 every 3": at 19 s). The rest of the line the stamp step reads.
void CheckSendEnd(CFileCheck& _Check, const SSourceNode& _Send)
{
    std::istringstream words(_Send.m_strValue);
    std::vector<std::string> line;
    for (std::string strWord; words >> strWord;)
        line.push_back(strWord);
    double fCount = 1.0, fAt = 0.0, fEvery = 0.0;
    if (!line.empty())
        ReadNumber(line[0], fCount);
    for (size_t i = 0; i + 1 < line.size(); ++i)
    {
        std::string strWord = line[i];
        std::transform(strWord.begin(), strWord.end(), strWord.begin(),
                       [](unsigned char _c) { return char(std::tolower(_c)); });
        if (strWord == "at")
            ReadNumber(line[i + 1], fAt);
        else if (strWord == "every")
            ReadNumber(line[i + 1], fEvery);
    }
    const double fLast = fAt + fEvery * std::max(fCount - 1.0, 0.0);
    if (std::isfinite(fLast) && fLast > MaxSeconds)
        _Check.Fail(_Send, "sends its last creep at " + std::to_string(int64_t(std::min(fLast, 1.0e18))) +
                               " seconds, past the 1000000 the game reads");
}

void CheckWaves(CFileCheck& _Check, const SSourceNode& _Waves, size_t _uTemplates, int _iSecondaries)
{
    for (const auto& pWave : _Waves.m_Children)
    {
        if (!_Check.Known(*pWave, {"Wave"}, "\"Waves\"") || !_Check.Shape(*pWave, true))
            continue;
        if (!pWave->Find("Entry") && !pWave->Find("Send"))
            _Check.Fail(*pWave, "the wave sends no creep: give it a Send line (Send 3 Grunt at 2 every 2)");
        for (const auto& pEntry : pWave->m_Children)
        {
            // A group of creeps (WaveSource.h) reads as the stamp step expands it.
            if (pEntry->m_strName == "Send")
            {
                if (_Check.Shape(*pEntry, false))
                    CheckSendEnd(_Check, *pEntry);
                continue;
            }
            if (!_Check.Known(*pEntry, {"Entry", "Send"}, "a wave") || !_Check.Shape(*pEntry, true))
                continue;
            _Check.Once(*pEntry, "the entry");
            for (const auto& pKey : pEntry->m_Children)
            {
                if (!_Check.Known(*pKey, EntryKeys, "a wave's entry") || !_Check.Shape(*pKey, false))
                    continue;
                if (pKey->m_strName == "Time")
                    _Check.Number(*pKey, 0.0, MaxSeconds, false, "the entry's Time");
                else if (pKey->m_strName == "EntranceID" && pKey->m_strValue != "-1" && _iSecondaries == 0)
                    _Check.Fail(*pKey, "the entry's EntranceID \"" + pKey->m_strValue +
                                           "\" is not -1, the main entrance, and the map has no other");
                else if (pKey->m_strName == "EntranceID" && pKey->m_strValue != "-1")
                    _Check.Number(*pKey, 0.0, double(std::max(_iSecondaries, 1) - 1), true,
                                  "the entry's EntranceID (-1: the main entrance; 0 up: the map's secondary "
                                  "entrances)");
                else if (pKey->m_strName == "TemplateID" && _uTemplates == 0)
                    _Check.Fail(*pKey,
                                "the entry's TemplateID names a creep, and \"AlienTemplates\" lists none");
                else if (pKey->m_strName == "TemplateID")
                    _Check.Number(*pKey, 0.0, double(_uTemplates - 1), true,
                                  "the entry's TemplateID (one of \"AlienTemplates\")");
            }
            for (const std::string& strKey : EntryKeys)
                if (!pEntry->Find(strKey))
                    _Check.Fail(*pEntry, "the entry has no " + strKey);
        }
    }
}

// The secondary entrances of the level's map source (Maps/<level>.txt);
// many when it cannot be read (the maps step names its faults).
int SecondaryEntrances(const SContentBuild& _Build, const std::string& _strLevelFile)
{
    const std::string strName = fs::path(_strLevelFile).stem().string();
    std::string strText;
    Maps::SMapSource source;
    std::string strError;
    if (!ReadBytes(_Build.m_Sources / "Maps" / (strName + ".txt"), strText) ||
        !Maps::ParseMapSource(strText, strName, source, strError))
        return 256;
    return int(source.m_SecondaryPaths.size());
}

bool CheckLevel(const SContentBuild& _Build, const std::string& _strFile, const SSourceNode& _Root)
{
    CFileCheck check(_strFile);
    check.Once(_Root, "the level");
    size_t uTemplates = 0;
    if (const SSourceNode* pTemplates = _Root.Find("AlienTemplates"))
    {
        uTemplates = pTemplates->m_Children.size();
        std::set<std::string> names;
        for (size_t i = 0; i < uTemplates; ++i)
            names.insert(std::to_string(i));
        for (const auto& pChild : pTemplates->m_Children)
            if (!names.erase(pChild->m_strName))
                check.Fail(*pChild, "\"AlienTemplates\" names its " + std::to_string(uTemplates) +
                                        " creeps 0 to " + std::to_string(uTemplates - 1) + ", not \"" +
                                        pChild->m_strName + "\"");
    }
    for (const auto& pKey : _Root.m_Children)
    {
        if (!check.Known(*pKey, LevelKeys, "a level") ||
            !check.Shape(*pKey, LevelBlocks.count(pKey->m_strName) != 0))
            continue;
        const std::string& strKey = pKey->m_strName;
        if (strKey == "DeckSize" || strKey == "StartingCogsCount")
            check.Number(*pKey, 0.0, MaxCount, true, strKey);
        else if (strKey == "FrostEnabled")
            check.Flag(*pKey);
        else if (strKey == "Skills")
        {
            check.Once(*pKey, "\"Skills\"");
            for (const auto& pSkill : pKey->m_Children)
                if (check.Known(*pSkill, SkillKeys, "\"Skills\"") && check.Shape(*pSkill, false))
                    check.Flag(*pSkill);
        }
        else if (strKey == "Waves")
            CheckWaves(check, *pKey, uTemplates, SecondaryEntrances(_Build, _strFile));
        else if (strKey == "AdditionalResource")
            for (const auto& pResource : pKey->m_Children)
                check.Known(*pResource, {"Resource"}, "\"AdditionalResource\"");
    }
    return check.IsClean();
}

// The categories a level info may name: the story's, or one of the
// challenge categories (Data/Levels/<Category>.tvkprogressionstep).
std::vector<std::string> Categories(const SContentBuild& _Build)
{
    std::vector<std::string> categories = {"Story"};
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(_Build.m_Sources / "Data" / "Levels", error))
        if (entry.path().extension() == ".tvkprogressionstep")
            categories.push_back(entry.path().stem().string());
    return categories;
}

bool CheckLevelInfo(const SContentBuild& _Build, const std::string& _strFile, const SSourceNode& _Root)
{
    CFileCheck check(_strFile);
    check.Once(_Root, "the level info");
    for (const auto& pKey : _Root.m_Children)
    {
        if (!check.Known(*pKey, LevelInfoKeys, "a level info") ||
            !check.Shape(*pKey, pKey->m_strName == "AdditionnalTexts"))
            continue;
        if (pKey->m_strName == "CowCount")
            check.Number(*pKey, 0.0, MaxCount, true, "CowCount");
        else if (pKey->m_strName == "Category")
        {
            const std::vector<std::string> categories = Categories(_Build);
            if (std::find(categories.begin(), categories.end(), pKey->m_strValue) == categories.end())
                check.Fail(*pKey, "\"" + pKey->m_strValue + "\" is no category" +
                                      IsItHint(pKey->m_strValue, categories));
        }
    }
    return check.IsClean();
}
} // namespace

bool ReadSourceTree(const SContentBuild& _Build, const std::string& _strFile, CSourceTree& _Tree)
{
    std::string strText;
    if (!ReadBytes(_Build.m_Sources / _strFile, strText))
    {
        CSourceScope scope(_strFile);
        return Fail("cannot be read");
    }
    std::string strError;
    int iLine = 0;
    if (_Tree.Read(strText, strError, iLine))
        return true;
    CSourceScope scope(_strFile, iLine);
    return Fail(strError);
}

bool CheckDataSources(const SContentBuild& _Build, std::initializer_list<std::string_view> _Extensions,
                      const std::function<bool(const std::string& _strFile, const std::string& _strExtension,
                                               const CSourceTree& _Tree)>& _Check)
{
    if (!fs::is_directory(_Build.m_Sources / "Data"))
        return true;
    bool bClean = true;
    for (const fs::path& relative : ListFiles(_Build.m_Sources, _Build.m_Sources / "Data"))
    {
        const std::string strExtension = relative.extension().string();
        if (std::find(_Extensions.begin(), _Extensions.end(), strExtension) == _Extensions.end())
            continue;
        const std::string strFile = relative.generic_string();
        CSourceTree tree;
        if (!ReadSourceTree(_Build, strFile, tree))
        {
            bClean = false;
            continue;
        }
        bClean = _Check(strFile, strExtension, tree) && bClean;
    }
    return bClean;
}

bool CheckLevelSources(const SContentBuild& _Build)
{
    return CheckDataSources(
        _Build, {".tvklevel", ".tvklevelinfo"},
        [&_Build](const std::string& _strFile, const std::string& _strExtension, const CSourceTree& _Tree)
        {
            if (_strExtension == ".tvklevelinfo")
                return CheckLevelInfo(_Build, _strFile, _Tree.GetRoot());
            // The groups of creeps read first: a line that does not read is
            // told once, as the stamp step would.
            std::string strExpanded;
            if (!ReadBytes(_Build.m_Sources / _strFile, strExpanded) ||
                !ExpandWaves(_Build.m_Sources, _strFile, strExpanded))
                return false;
            return CheckLevel(_Build, _strFile, _Tree.GetRoot());
        });
}

bool CheckMapSources(const SContentBuild& _Build)
{
    const fs::path folder = _Build.m_Sources / "Maps";
    if (!fs::is_directory(folder))
        return true;
    bool bClean = true;
    for (const fs::path& relative : ListFiles(folder, folder))
    {
        if (relative.extension() != ".txt" || relative.filename() == "Palettes.txt")
            continue;
        const std::string strFile = "Maps/" + relative.generic_string();
        std::string strText, strError;
        Maps::SMapSource source;
        source.m_strName = relative.stem().string();
        if (!ReadBytes(folder / relative, strText))
        {
            CSourceScope scope(strFile);
            bClean = Fail("cannot be read");
        }
        // The message names the file and line itself.
        else if (!Maps::ParseMapSource(strText, SourceText(SSourcePlace{strFile, 0}), source, strError))
            bClean = Fail(strError);
    }
    return bClean;
}
} // namespace Tools
