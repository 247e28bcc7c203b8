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
// - "StartingCogsCount" is a whole number the game's 32-bit counts hold,
//   "DeckSize" one of the slots the deck bar shows (1 to 6), flags are true
//   or false, a time is a number of seconds from 0 to 1e6, an entrance -1
//   (the main entrance) or the number of one of the secondary entrances of
//   the level's map (Maps/<level>.txt), a "TemplateID" one of
//   "AlienTemplates";
// - the deck: "AvailableElements" names each element once, and a level
//   without a barn offers no more elements than its deck has slots (the
//   deck would start empty: it takes the elements only when it holds them
//   all);
// - a wave's creeps come at most two minutes apart, the first at most two
//   minutes after the wave starts (a slip, "at 23000" for "at 23", would
//   keep the level waiting for hours);
// - a level info's keys are the level info's, and its "CowCount" a whole
//   number;
// - a progression (the story line, a challenge category) steps through each
//   level once, and no level is a step of two progressions;
// - each script project (*.pvkproj) has a name of its own (the game keeps
//   one program per name: a copied project that keeps its name runs the
//   other level's script);
// - every map source (Maps/<level>.txt) reads and follows the map rules
//   (MapSource.h), its fault named at its line before anything is built;
// - a level's deck offers deck elements only: each of "AvailableElements" is
//   the template of a tower or a deck object (a creep's would stop the game
//   as the level loads);
// - a creep kind whose skill acts on tiles (the soldier's jumps, the
//   teleporter's portals: the kinds' Tiles, KindNames.h) comes only in a
//   level whose map has a tile of each: told at the first line that brings
//   it;
// - the level's hints, as its scripts give them (ShowSlotHint(id, slot,
//   seconds) and ShowHintWithPicture(id, picture, seconds), their values
//   written out): a slot the player has (one per element the level offers,
//   in its order; another stops the game with an error as the hint shows)
//   and seconds not below 0, told at the script's line.

#include "tools/check/SourceChecks.h"

#include "tools/core/ContentSteps.h"
#include "tools/core/SourcePlace.h"
#include "tools/core/SourceTree.h"
#include "tools/core/Spelling.h"
#include "tools/kinds/KindNames.h"
#include "tools/maps/MapSource.h"
#include "tools/stamp/WaveSource.h"

#include "towerdefense/field/TileFlag.h"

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
// The slots the HUD's deck bar shows (Data/Scripts/Level/Hud.zkass: from
// DeckSlotLeft to ToolSlotLeft, a SlotStep each).
constexpr double MaxDeckSlots = 6.0;
// The longest a wave's creep comes after the one before it (or after the
// wave's start), in seconds.
constexpr double MaxWaveGap = 120.0;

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

// The times of a group's creeps ("Send 4 Grunt at 10 every 3": 10, 13, 16
// and 19 s) as far as the line reads (the stamp step tells a line that does
// not), its kind in _strKind; the first past MaxSeconds ends them.
std::vector<double> SendTimes(const SSourceNode& _Send, std::string& _strKind)
{
    std::istringstream words(_Send.m_strValue);
    std::vector<std::string> line;
    for (std::string strWord; words >> strWord;)
        line.push_back(strWord);
    double fCount = 1.0, fAt = 0.0, fEvery = 0.0;
    size_t uKind = 0;
    if (!line.empty() && ReadNumber(line[0], fCount))
        uKind = 1;
    _strKind = uKind < line.size() ? line[uKind] : std::string();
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
    std::vector<double> times;
    if (!std::isfinite(fCount) || !std::isfinite(fAt) || !std::isfinite(fEvery) || fCount < 1.0 || fAt < 0.0 ||
        fEvery < 0.0)
        return times;
    for (double i = 0.0; i < fCount && times.size() < 100000; i += 1.0)
    {
        const double fTime = fAt + fEvery * i;
        times.push_back(fTime);
        if (fTime > MaxSeconds)
            break;
    }
    return times;
}

// "6 h 23 min", "12 min", "50 s".
std::string WaitText(double _fSeconds)
{
    const int64_t iSeconds = int64_t(std::min(_fSeconds, MaxSeconds));
    if (iSeconds >= 3600)
        return std::to_string(iSeconds / 3600) + " h " + std::to_string(iSeconds % 3600 / 60) + " min";
    if (iSeconds >= 60)
        return std::to_string(iSeconds / 60) + " min";
    return std::to_string(iSeconds) + " s";
}

std::string SecondsText(double _fSeconds)
{
    char szText[32];
    std::snprintf(szText, sizeof(szText), "%g", _fSeconds);
    return szText;
}

// A creep of the wave: when it comes, the line that sends it and its kind.
struct SWaveCreep
{
    double m_fTime = 0.0;
    const SSourceNode* m_pLine = nullptr;
    std::string m_strKind;
};

// The wave's creeps come at most MaxWaveGap seconds apart, the first at most
// that long after the wave starts: a line that sends one later is told once.
void CheckWaveGaps(CFileCheck& _Check, std::vector<SWaveCreep> _Creeps)
{
    std::stable_sort(_Creeps.begin(), _Creeps.end(),
                     [](const SWaveCreep& _A, const SWaveCreep& _B) { return _A.m_fTime < _B.m_fTime; });
    std::set<const SSourceNode*> told;
    double fBefore = 0.0;
    for (const SWaveCreep& creep : _Creeps)
    {
        const double fGap = creep.m_fTime - fBefore;
        if (fGap > MaxWaveGap && told.insert(creep.m_pLine).second)
            _Check.Fail(*creep.m_pLine,
                        "sends " + (creep.m_strKind.empty() ? std::string("a creep") : creep.m_strKind) + " at " +
                            SecondsText(creep.m_fTime) + " s, " + WaitText(fGap) + " after " +
                            (fBefore > 0.0 ? "the wave's creep before it (at " + SecondsText(fBefore) + " s)"
                                           : std::string("the wave starts")) +
                            ": the level would wait that long for it; a wave's creeps come at most " +
                            SecondsText(MaxWaveGap) + " s apart (is the time a slip?)");
        fBefore = creep.m_fTime;
    }
}

void CheckWaves(CFileCheck& _Check, const SSourceNode& _Waves, size_t _uTemplates, int _iSecondaries)
{
    for (const auto& pWave : _Waves.m_Children)
    {
        if (!_Check.Known(*pWave, {"Wave"}, "\"Waves\"") || !_Check.Shape(*pWave, true))
            continue;
        if (!pWave->Find("Entry") && !pWave->Find("Send"))
            _Check.Fail(*pWave, "the wave sends no creep: give it a Send line (Send 3 Grunt at 2 every 2)");
        std::vector<SWaveCreep> creeps;
        for (const auto& pEntry : pWave->m_Children)
        {
            // A group of creeps (WaveSource.h) reads as the stamp step expands it.
            if (pEntry->m_strName == "Send")
            {
                std::string strKind;
                if (_Check.Shape(*pEntry, false))
                    for (const double fTime : SendTimes(*pEntry, strKind))
                        creeps.push_back({fTime, pEntry.get(), strKind});
                continue;
            }
            if (!_Check.Known(*pEntry, {"Entry", "Send"}, "a wave") || !_Check.Shape(*pEntry, true))
                continue;
            _Check.Once(*pEntry, "the entry");
            for (const auto& pKey : pEntry->m_Children)
            {
                if (!_Check.Known(*pKey, EntryKeys, "a wave's entry") || !_Check.Shape(*pKey, false))
                    continue;
                double fTime = 0.0;
                if (pKey->m_strName == "Time" && _Check.Number(*pKey, 0.0, MaxSeconds, false, "the entry's Time") &&
                    ReadNumber(pKey->m_strValue, fTime))
                    creeps.push_back({fTime, pKey.get(), std::string()});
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
        CheckWaveGaps(_Check, creeps);
    }
}

// A level without a barn offers no more elements than its deck has slots:
// the deck takes the elements only when it holds them all, else it starts
// empty and waits for a barn's choice that never comes. (A faulty DeckSize
// or a repeated element is told by itself.)
void CheckDeck(CFileCheck& _Check, const SSourceNode& _Root)
{
    const SSourceNode* pElements = _Root.Find("AvailableElements");
    const SSourceNode* pSize = _Root.Find("DeckSize");
    if (!_Check.IsClean() || !pElements || _Root.Find("Barn"))
        return;
    // The game's default deck when the level sets none.
    double fSize = 4.0;
    if (pSize)
        ReadNumber(pSize->m_strValue, fSize);
    const size_t uOffered = pElements->m_Children.size();
    if (double(uOffered) > fSize)
        _Check.Fail(pSize ? *pSize : *pElements,
                    "the level offers " + std::to_string(uOffered) + " elements for a deck of " +
                        SecondsText(fSize) + " slots and has no barn to choose them in: its deck would start empty "
                        "(DeckSize " + std::to_string(uOffered) + ", or fewer elements)");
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

std::string LowerPath(std::string _strText)
{
    std::transform(_strText.begin(), _strText.end(), _strText.begin(),
                   [](unsigned char _c) { return char(std::tolower(_c)); });
    return _strText;
}

std::string SlashedPath(std::string _strPath)
{
    std::replace(_strPath.begin(), _strPath.end(), '\\', '/');
    return _strPath;
}

// The kind whose template the path is ("Data/Actors/Creeps/Grunt.tvkalientemplate";
// any letter case, as the game finds it), or null.
const Kinds::SKindNames* KindOfTemplate(const std::string& _strPath)
{
    const std::string strPath = LowerPath(SlashedPath(_strPath));
    for (const Kinds::SKindNames& kind : Kinds::GetKindNames())
        if (!Kinds::TemplateFile(kind).empty() && LowerPath(Kinds::TemplateFile(kind)) == strPath)
            return &kind;
    return nullptr;
}

// Each element of the deck is a tower's or a deck object's template.
void CheckDeckElements(CFileCheck& _Check, const SSourceNode& _Root)
{
    const SSourceNode* pElements = _Root.Find("AvailableElements");
    if (!pElements)
        return;
    std::vector<std::string> elements;
    for (const Kinds::SKindNames& kind : Kinds::GetKindNames())
        if (kind.m_bDeckElement)
            elements.push_back(Kinds::TemplateFile(kind));
    for (const auto& pElement : pElements->m_Children)
    {
        const Kinds::SKindNames* pKind = KindOfTemplate(pElement->m_strName);
        if (pKind && pKind->m_bDeckElement)
            continue;
        const char* pWhat = !pKind                                      ? ""
                            : pKind->m_eFamily == Kinds::EFamily::Creeps ? "a creep"
                            : pKind->m_eFamily == Kinds::EFamily::Field  ? "an actor of the field"
                                                                         : "a tool";
        if (pKind)
            _Check.Fail(*pElement, pElement->m_strName + " is the template of " + pKind->m_strKind + ", " + pWhat +
                                       ", not of a deck element: a deck offers towers and deck objects "
                                       "(Data/Actors/Towers/<Tower>.tvktowertemplate, Data/Actors/Objects/...)");
        else
            _Check.Fail(*pElement, pElement->m_strName + " is no deck element's template" +
                                       IsItHint(SlashedPath(pElement->m_strName), elements));
    }
}

// The map source of the level (Maps/<level>.txt), read; false when it cannot
// be (the map's own check tells why).
bool ReadLevelMap(const SContentBuild& _Build, const std::string& _strLevelFile, Maps::SMapSource& _Map)
{
    const std::string strName = fs::path(_strLevelFile).stem().string();
    std::string strText, strError;
    return ReadBytes(_Build.m_Sources / "Maps" / (strName + ".txt"), strText) &&
           Maps::ParseMapSource(strText, strName, _Map, strError);
}

// A creep kind whose skill acts on tiles comes only where the map has them:
// told once a kind, at the first line that brings it (a "Send" line, or its
// row of "AlienTemplates").
void CheckKindsTiles(const SContentBuild& _Build, CFileCheck& _Check, const std::string& _strFile,
                     const SSourceNode& _Root)
{
    std::vector<std::pair<std::string, const SSourceNode*>> brought;
    if (const SSourceNode* pTemplates = _Root.Find("AlienTemplates"))
        for (const auto& pRow : pTemplates->m_Children)
            if (const Kinds::SKindNames* pKind = KindOfTemplate(pRow->m_strValue))
                brought.emplace_back(pKind->m_strKind, pRow.get());
    if (const SSourceNode* pWaves = _Root.Find("Waves"))
        for (const auto& pWave : pWaves->m_Children)
            for (const auto& pLine : pWave->m_Children)
                if (std::string strKind; pLine->m_strName == "Send" && !SendTimes(*pLine, strKind).empty())
                    brought.emplace_back(strKind, pLine.get());
    std::stable_sort(brought.begin(), brought.end(),
                     [](const auto& _A, const auto& _B) { return _A.second->m_iLine < _B.second->m_iLine; });
    Maps::SMapSource map;
    bool bMapRead = false;
    bool bMapTried = false;
    std::set<std::string> told;
    for (const auto& [strKind, pLine] : brought)
    {
        const Kinds::SKindNames* pKind = Kinds::FindKindNames(strKind);
        if (!pKind || pKind->m_Tiles.empty() || !told.insert(strKind).second)
            continue;
        if (!bMapTried)
        {
            bMapRead = ReadLevelMap(_Build, _strFile, map);
            bMapTried = true;
        }
        if (!bMapRead)
            return;
        std::string strMissing;
        for (const std::string& strFlag : pKind->m_Tiles)
        {
            const uint32_t uFlag = TD::TileFlagsFromString(Base::CString(strFlag.c_str())).GetValue();
            bool bFound = false;
            for (int iRow = 0; iRow < map.m_iRows && !bFound; ++iRow)
                for (int iColumn = 0; iColumn < map.m_iColumns && !bFound; ++iColumn)
                    bFound = uFlag != 0 && map.Has(iColumn, iRow, uFlag);
            if (!bFound)
                strMissing += (strMissing.empty() ? "no " : " nor ") + strFlag + " tile";
        }
        if (strMissing.empty())
            continue;
        std::string strTiles;
        for (const std::string& strFlag : pKind->m_Tiles)
            strTiles += (strTiles.empty() ? "" : " and ") + strFlag;
        _Check.Fail(*pLine, "brings " + strKind + ", whose skill acts on the map's " + strTiles +
                                " tiles, and Maps/" + fs::path(_strFile).stem().string() + ".txt has " + strMissing +
                                ": its skill would never show (give the map such tiles on its roads, or bring "
                                "another creep)");
    }
}

// The number of a hint's argument ("7", "-8", "12.5"); false when it is
// not one written out.
bool ArgumentNumber(const std::string& _strArgument, double& _fValue)
{
    std::string strText = _strArgument;
    if (!strText.empty() && strText.back() == 'f')
        strText.pop_back();
    return ReadNumber(strText, _fValue) && std::isfinite(_fValue);
}

// The level's hints, in the scripts of its project: the slot of a slot hint
// is one the player has, and no hint's seconds are below 0. A call told once
// (a script may serve several levels).
void CheckHints(const SContentBuild& _Build, const std::string& _strFile, const SSourceNode& _Root,
                std::set<std::pair<std::string, int>>& _Told, bool& _bClean)
{
    const SSourceNode* pProject = _Root.Find("ScriptProjectFileName");
    if (!pProject)
        return;
    CSourceTree project;
    std::string strProject, strError;
    int iErrorLine = 0;
    // A project that is missing or does not read is told by the lint.
    if (!ReadBytes(_Build.m_Sources / SlashedPath(pProject->m_strValue), strProject) ||
        !project.Read(strProject, strError, iErrorLine))
        return;
    const SSourceNode* pFiles = project.GetRoot().Find("Files");
    if (!pFiles)
        return;
    const SSourceNode* pElements = _Root.Find("AvailableElements");
    const size_t uSlots = pElements ? pElements->m_Children.size() : 0;
    for (const auto& pScript : pFiles->m_Children)
    {
        const std::string strScript = SlashedPath(pScript->m_strValue);
        std::string strText;
        if (!ReadBytes(_Build.m_Sources / strScript, strText))
            continue;
        for (const char* pFunction : {"ShowSlotHint", "ShowHintWithPicture"})
            for (const SScriptCall& call : FindScriptCalls(strText, pFunction))
            {
                if (call.m_Arguments.size() != 3 || _Told.count({strScript, call.m_iLine}))
                    continue;
                CSourceScope scope(strScript, call.m_iLine);
                double fSlot = 0.0, fSeconds = 0.0;
                const bool bSlotHint = std::string(pFunction) == "ShowSlotHint";
                if (bSlotHint && ArgumentNumber(call.m_Arguments[1], fSlot) &&
                    (fSlot < 0.0 || fSlot >= double(uSlots) || fSlot != std::floor(fSlot)))
                {
                    _Told.insert({strScript, call.m_iLine});
                    _bClean = Fail("ShowSlotHint points at the slot " + call.m_Arguments[1] + ", and " + _strFile +
                                   " offers " + std::to_string(uSlots) + " elements (" +
                                   (uSlots == 0 ? std::string("no slot")
                                                : "slots 0 to " + std::to_string(uSlots - 1)) +
                                   ", in the order of its \"AvailableElements\"): the game would stop with an error "
                                   "as the hint shows");
                    continue;
                }
                if (ArgumentNumber(call.m_Arguments[2], fSeconds) && fSeconds < 0.0)
                {
                    _Told.insert({strScript, call.m_iLine});
                    _bClean = Fail(std::string(pFunction) + " shows its hint for " + call.m_Arguments[2] +
                                   " seconds: a hint's time is 0 seconds or more");
                }
            }
    }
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
        if (strKey == "StartingCogsCount")
            check.Number(*pKey, 0.0, MaxCount, true, strKey);
        else if (strKey == "DeckSize")
            check.Number(*pKey, 1.0, MaxDeckSlots, true, "DeckSize (the slots of the deck bar)");
        else if (strKey == "AvailableElements")
            check.Once(*pKey, "\"AvailableElements\"");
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
    CheckDeck(check, _Root);
    CheckDeckElements(check, _Root);
    CheckKindsTiles(_Build, check, _strFile, _Root);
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
// "Data/Levels/L05/L05.tvklevelinfo:3".
std::string PlaceText(const SSourcePlace& _Place)
{
    return _Place.m_strFile + ":" + std::to_string(_Place.m_iLine);
}

// Each step of the progression ("Steps" { "Step <level info>" ... }) is a
// level no progression steps through already (a level twice in the story
// would show twice in the level list and be played twice).
bool CheckProgression(const std::string& _strFile, const SSourceNode& _Root,
                      std::map<std::string, SSourcePlace>& _Steps)
{
    CFileCheck check(_strFile);
    const SSourceNode* pSteps = _Root.Find("Steps");
    if (!pSteps)
        return true;
    for (const auto& pStep : pSteps->m_Children)
    {
        if (pStep->m_strName != "Step")
            continue;
        const auto [it, bNew] = _Steps.emplace(pStep->m_strValue, SSourcePlace{_strFile, pStep->m_iLine});
        if (!bNew)
            check.Fail(*pStep, "steps through " + pStep->m_strValue + " a second time (first at " +
                                   PlaceText(it->second) + "): each level is one step of one progression");
    }
    return check.IsClean();
}

// Each project's name is its own: the game compiles one program per name,
// and a level whose project has another's name runs the other's script.
bool CheckProjectName(const std::string& _strFile, const SSourceNode& _Root,
                      std::map<std::string, SSourcePlace>& _Projects)
{
    CFileCheck check(_strFile);
    const SSourceNode* pName = _Root.Find("Name");
    if (!pName)
        return true;
    const auto [it, bNew] = _Projects.emplace(pName->m_strValue, SSourcePlace{_strFile, pName->m_iLine});
    if (!bNew)
        check.Fail(*pName, "the project's Name " + pName->m_strValue + " is the name of " + it->second.m_strFile +
                               " too: each project has a name of its own");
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
    // Where each level info is a step, and each project's name given; the
    // hints told.
    std::map<std::string, SSourcePlace> steps, projects;
    std::set<std::pair<std::string, int>> hints;
    bool bHints = true;
    const bool bClean = CheckDataSources(
        _Build, {".tvklevel", ".tvklevelinfo", ".tvkprogression", ".pvkproj"},
        [&](const std::string& _strFile, const std::string& _strExtension, const CSourceTree& _Tree)
        {
            if (_strExtension == ".tvklevelinfo")
                return CheckLevelInfo(_Build, _strFile, _Tree.GetRoot());
            if (_strExtension == ".tvkprogression")
                return CheckProgression(_strFile, _Tree.GetRoot(), steps);
            if (_strExtension == ".pvkproj")
                return CheckProjectName(_strFile, _Tree.GetRoot(), projects);
            // The groups of creeps read first: a line that does not read is
            // told once, as the stamp step would.
            std::string strExpanded;
            if (!ReadBytes(_Build.m_Sources / _strFile, strExpanded) ||
                !ExpandWaves(_Build.m_Sources, _strFile, strExpanded))
                return false;
            CheckHints(_Build, _strFile, _Tree.GetRoot(), hints, bHints);
            return CheckLevel(_Build, _strFile, _Tree.GetRoot());
        });
    return bClean && bHints;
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
