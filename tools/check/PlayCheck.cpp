// The scripted players' play files (tests/sim/plays/<player>/<level>.play,
// read by tests/sim/ScriptedPlayer.h) against the sources they play, so that
// a map or a kind edited under a play fails the build at the play's line and
// not, minutes later, as a campaign test that retries a build the tile
// refuses:
//
// - the level has a map (Maps/<level>.txt);
// - every key is one the play reader knows;
// - every element built or chosen is a deck element of the kinds' tables, and
//   every kind zapped a kind; an Auto policy is one the players have;
// - a play for any level (Any.play) has no map: it names no tile;
// - every tile is inside the grid; a tile built on has flags the element
//   can be built on (its row's CanBeBuiltOn and CannotBeBuiltOn, as the game
//   asks when the player clicks); a tile scrapped holds what the play built
//   there before, or a tower of the map.

#include "tools/check/SourceChecks.h"

#include "tools/core/ContentSteps.h"
#include "tools/core/PartRecord.h"
#include "tools/core/SourcePlace.h"
#include "tools/core/SourceTree.h"
#include "tools/core/Spelling.h"
#include "tools/kinds/KindNames.h"
#include "tools/kinds/KindTables.h"
#include "tools/maps/MapSource.h"

#include "towerdefense/field/TileFlag.h"

#include <map>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace Tools
{
namespace
{
// The stem of a play every level without a play of its own falls back on.
const std::string AnyLevel = "Any";
const std::vector<std::string> PlayKeys = {"Gears", "Barn", "Zap", "Mend", "Auto", "Spend", "Actions"};
const std::vector<std::string> Policies = {"cheapest", "greedy", "thoughtless"};
const std::vector<std::string> ActionKinds = {"Build", "Zap", "Ring", "Scrap", "Key"};
const std::vector<std::string> ActionKeys = {"At",      "Down",    "Wave", "Cogs",
                                             "Element", "Seconds", "Code", "Tile"};

class CPlayCheck
{
public:
    CPlayCheck(const std::string& _strFile, const Maps::SMapSource& _Map) : m_strFile(_strFile), m_Map(_Map)
    {
        for (const Kinds::SKindNames& kind : Kinds::GetKindNames())
        {
            m_Kinds.push_back(kind.m_strKind);
            if (kind.m_bDeckElement)
                m_Elements.push_back(kind.m_strKind);
        }
    }

    bool Run(const SSourceNode& _Root)
    {
        for (const auto& pKey : _Root.m_Children)
        {
            if (!Known(*pKey, PlayKeys, "a play"))
                continue;
            if (pKey->m_strName == "Barn" || pKey->m_strName == "Mend" || pKey->m_strName == "Spend")
                Names(*pKey, m_Elements, "is no deck element");
            else if (pKey->m_strName == "Auto")
                Names(*pKey, Policies, "is no policy of the scripted players");
            else if (pKey->m_strName == "Zap")
                Names(*pKey, m_Kinds, "is no kind of the game");
            else if (pKey->m_strName == "Actions")
                for (const auto& pAction : pKey->m_Children)
                    Action(*pAction);
        }
        return m_bClean;
    }

private:
    void Fail(const SSourceNode& _Node, const std::string& _strMessage)
    {
        CSourceScope scope(m_strFile, _Node.m_iLine);
        Tools::Fail(_strMessage);
        m_bClean = false;
    }
    bool Known(const SSourceNode& _Node, const std::vector<std::string>& _Keys, const std::string& _strWhere)
    {
        for (const std::string& strKey : _Keys)
            if (strKey == _Node.m_strName)
                return true;
        Fail(_Node, _Node.m_strName + " is no key of " + _strWhere + IsItHint(_Node.m_strName, _Keys));
        return false;
    }
    void Names(const SSourceNode& _Node, const std::vector<std::string>& _Names, const std::string& _strWhy)
    {
        std::stringstream names(_Node.m_strValue);
        for (std::string strName; std::getline(names, strName, ',');)
            if (std::find(_Names.begin(), _Names.end(), strName) == _Names.end())
                Fail(_Node, strName + " " + _strWhy + IsItHint(strName, _Names));
    }

    void Action(const SSourceNode& _Action)
    {
        if (!Known(_Action, ActionKinds, "the actions"))
            return;
        for (const auto& pKey : _Action.m_Children)
            Known(*pKey, ActionKeys, "an action");
        const SSourceNode* pTile = _Action.Find("Tile");
        const SSourceNode* pElement = _Action.Find("Element");
        if (pElement &&
            std::find(m_Elements.begin(), m_Elements.end(), pElement->m_strValue) == m_Elements.end())
        {
            Fail(*pElement, pElement->m_strValue + " is no deck element" +
                                IsItHint(pElement->m_strValue, m_Elements));
            return;
        }
        if (!pTile)
            return;
        if (m_Map.m_strName == AnyLevel)
        {
            Fail(*pTile, "names a tile in a play for any level, which has no map");
            return;
        }
        int iColumn = -1, iRow = -1;
        std::istringstream cell(pTile->m_strValue);
        if (!(cell >> iColumn >> iRow) || !m_Map.IsInside(iColumn, iRow))
        {
            Fail(*pTile, "the tile \"" + pTile->m_strValue + "\" is not a tile of the map " +
                             m_Map.m_strName + " (columns 0 to " + std::to_string(m_Map.m_iColumns - 1) +
                             ", rows 0 to " + std::to_string(m_Map.m_iRows - 1) + ")");
            return;
        }
        const uint32_t uFlags = m_Map.FlagsAt(iColumn, iRow);
        const std::string strTile =
            "the tile " + std::to_string(iColumn) + " " + std::to_string(iRow) + " (" + Flags(uFlags) + ")";
        if (_Action.m_strName == "Build" && pElement)
        {
            const Kinds::SKindRow* pRow = Kinds::GetKindTables().Find(pElement->m_strValue);
            if (!pRow)
                return;
            const uint32_t uCan = TD::TileFlagsFromString(pRow->Value("CanBeBuiltOn").c_str()).GetValue();
            const uint32_t uCannot =
                TD::TileFlagsFromString(pRow->Value("CannotBeBuiltOn").c_str()).GetValue();
            if ((uFlags & uCan) == 0 || (uFlags & uCannot) != 0)
                Fail(*pTile, "builds " + pElement->m_strValue + " on " + strTile + " of the map " +
                                 m_Map.m_strName + ", which takes it no longer (it is built on " +
                                 pRow->Value("CanBeBuiltOn") + ")");
            else
                m_Built.insert({iColumn, iRow});
        }
        else if (_Action.m_strName == "Scrap" && !m_Built.count({iColumn, iRow}) &&
                 (uFlags & TD::GetTileFlagTower().GetValue()) == 0)
            Fail(*pTile, "scraps " + strTile + " of the map " + m_Map.m_strName +
                             ", where the play built nothing before");
    }

    static std::string Flags(uint32_t _uFlags)
    {
        return _uFlags == 0 ? std::string("None")
                            : std::string(TD::TileFlagsToString(TD::CTileFlag(_uFlags)).c_str());
    }

    std::string m_strFile;
    const Maps::SMapSource& m_Map;
    std::vector<std::string> m_Kinds;
    std::vector<std::string> m_Elements;
    std::set<std::pair<int, int>> m_Built;
    bool m_bClean = true;
};
} // namespace

bool CheckPlays(const SContentBuild& _Build)
{
    if (_Build.m_Plays.empty())
        return true;
    if (!fs::is_directory(_Build.m_Plays))
    {
        CSourceScope scope(fs::absolute(_Build.m_Plays).generic_string());
        return Fail("is no folder of play files");
    }
    bool bClean = true;
    std::map<std::string, Maps::SMapSource> maps;
    // The play files lie outside the sources: the part names what it reads
    // (a file added to a folder reruns it too).
    NoteInput(_Build.m_Plays);
    for (const fs::path& relative : ListFiles(_Build.m_Plays, _Build.m_Plays))
    {
        NoteInput((_Build.m_Plays / relative).parent_path());
        if (relative.extension() != ".play")
            continue;
        const fs::path file = fs::absolute(_Build.m_Plays / relative).lexically_normal();
        NoteInput(file);
        const std::string strFile = file.generic_string();
        const std::string strLevel = relative.stem().string();
        std::string strText, strError;
        int iLine = 0;
        CSourceTree tree;
        if (!ReadBytes(file, strText) || !tree.Read(strText, strError, iLine))
        {
            CSourceScope scope(strFile, iLine);
            bClean = Fail(strError.empty() ? std::string("cannot be read") : strError);
            continue;
        }
        if (strLevel == AnyLevel)
            maps[strLevel].m_strName = AnyLevel;
        if (!maps.count(strLevel))
        {
            std::string strMap;
            Maps::SMapSource source;
            source.m_strName = strLevel;
            // A map that does not read is the maps step's to tell.
            if (!ReadBytes(_Build.m_Sources / "Maps" / (strLevel + ".txt"), strMap))
            {
                CSourceScope scope(strFile);
                bClean = Fail("plays the level " + strLevel + ", which has no map " +
                              SourceText(SSourcePlace{"Maps/" + strLevel + ".txt", 0}));
                continue;
            }
            if (!Maps::ParseMapSource(strMap, strLevel, source, strError))
                continue;
            maps[strLevel] = source;
        }
        bClean = CPlayCheck(strFile, maps[strLevel]).Run(tree.GetRoot()) && bClean;
    }
    return bClean;
}
} // namespace Tools
