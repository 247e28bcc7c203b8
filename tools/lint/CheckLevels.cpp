// The campaign's checks: every level file with what it must name, its map's
// rules, the extra resources its kinds and tools load during play, enough
// marker joints in the ship's and the barn's scenes, its program; the story
// line, the challenge categories and the unlock between them; and every kind
// of the game in some level.

#include "tools/core/Spelling.h"
#include "tools/kinds/KindNames.h"
#include "tools/lint/Lint.h"

#include "towerdefense/field/MapData.h"
#include "towerdefense/field/Tile.h"
#include "towerdefense/field/TileFlag.h"
#include "towerdefense/formats/ResourcePath.h"

#include "engine/animation/Joint.h"
#include "engine/animation/Skeleton.h"
#include "engine/animation/SkinData.h"
#include "engine/resources/ResourceHandle.h"
#include "engine/resources/TvkDocument.h"
#include "engine/resources/TvkNode.h"

#include "foundation/Conversions.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
using Tools::Lint::SContext;

// Barney's place and where his gears fall (game parameters 18 to 21); the
// field ends above the HUD.
constexpr float BarneyPoints[2][2] = {{975.0f, 118.0f}, {930.0f, 170.0f}};
// CheckMap adds the map's position and height and reports a sum above this y. A map that ends at
// exactly 660 passes.
constexpr float FieldBottom = 660.0f;

// Paths are compared as plain strings with the file list and with each other, so they must share
// one separator: "Data\Levels\A.tvklevel" becomes "Data/Levels/A.tvklevel". The parameter is a
// copy, so the caller's string stays as it was.
std::string ForwardSlashed(std::string _strPath)
{
    std::replace(_strPath.begin(), _strPath.end(), '\\', '/');
    return _strPath;
}

// Takes null so that callers can pass the result of a FindNode straight in. A missing key and a
// key with an empty value therefore look the same to them.
std::string Value(const Engine::CTvkNode* _pNode)
{
    return _pNode ? ForwardSlashed(_pNode->GetValue().c_str()) : std::string();
}

bool EndsWith(const std::string& _strText, const std::string& _strEnd)
{
    // The size test must come first: with a text shorter than the ending, the unsigned subtraction
    // would wrap and compare would throw for a position past the end.
    return _strText.size() >= _strEnd.size() && _strText.compare(_strText.size() - _strEnd.size(), _strEnd.size(), _strEnd) == 0;
}

// Text trees read once.
class CTrees
{
public:
    // Only a reference to the context is kept, so the context must outlive this object.
    explicit CTrees(const SContext& _Context) : m_Context(_Context) {}

    // Returns the root of a file's tree, or null when the file is absent or can't be read. The
    // node belongs to the cached document, so it stays valid as long as this object does, and
    // callers may hold several roots at once.
    const Engine::CTvkNode* Root(const std::string& _strFile)
    {
        auto found = m_Documents.find(_strFile);
        if (found == m_Documents.end())
        {
            auto pDocument = std::make_unique<Engine::CTvkDocument>();
            const bool bRead = m_Context.HasFile(_strFile) && m_Context.ReadTextTree(_strFile, *pDocument);
            // A failed read is stored too, as a null document. Later requests for the same file
            // then find that entry and don't try to read it again.
            found = m_Documents.emplace(_strFile, bRead ? std::move(pDocument) : nullptr).first;
        }
        return found->second ? found->second->GetRoot() : nullptr;
    }
    // The class comes from the template's text and not from a loaded resource. It is empty when
    // the template can't be read or has no ClassName.
    std::string ClassOf(const std::string& _strTemplate)
    {
        const Engine::CTvkNode* pRoot = Root(_strTemplate);
        return pRoot ? Value(pRoot->FindNode("ClassName")) : std::string();
    }

private:
    const SContext& m_Context;
    // The key is the path exactly as asked for, so callers pass it with forward slashes to share
    // one entry. A null value marks a file that gave no tree.
    std::map<std::string, std::unique_ptr<Engine::CTvkDocument>> m_Documents;
};

// The marker joints "DUMMY_0", "DUMMY_1", ... of a scene (a .tvkbarn or
// .tvkship, through its cinematic's skin): the first missing index.
uint32_t CountMarkers(const SContext& _Context, CTrees& _Trees, const std::string& _strScene)
{
    // Three steps lead to the skin: the scene's "Rtc" names the cinematic, the cinematic's
    // "CompositeController" names the skin, and the skin is loaded for its skeleton. A break in
    // the first two steps leaves strSkin empty.
    const Engine::CTvkNode* pScene = _Trees.Root(_strScene);
    const Engine::CTvkNode* pRtc = pScene ? _Trees.Root(Value(pScene->FindNode("Rtc"))) : nullptr;
    const std::string strSkin = pRtc ? Value(pRtc->FindNode("CompositeController")) : std::string();
    Engine::CResourceHandle handle;
    // Without a skin the scene counts as having no markers, so a level that needs at least one is
    // reported by CheckLevel.
    if (strSkin.empty() || !_Context.Load(strSkin, &handle))
        return 0;
    const Engine::CTypedResourceHandle<Engine::CSkinData> skin(handle);
    const Engine::CSkeleton* pSkeleton = skin.IsValid() ? skin->GetSkeleton() : nullptr;
    const Engine::CJoint* pRoot = pSkeleton ? pSkeleton->GetRoot() : nullptr;
    uint32_t uCount = 0;
    // Counting stops at the first gap, since markers after it don't help: with DUMMY_0, DUMMY_1
    // and DUMMY_3 the result is 2.
    while (pRoot && pRoot->FindDescendantByRelativeName(Base::CString("DUMMY_" + std::to_string(uCount))))
        ++uCount;
    return uCount;
}

// What one level holds, gathered by CheckLevel and the map checks it calls. CheckExtraResources
// reads it while the level is being checked; CheckLevelInfos and CheckEveryKindPlays read it once
// all levels are done.
struct SLevelFacts
{
    // Class names taken from the templates' ClassName, not template files, so they can be matched
    // with the m_strClassName of the kinds.
    std::set<std::string> m_Creeps;
    std::set<std::string> m_Elements;
    // Template keys such as "RockTemplate", not class names. A key gets in only when a map tile
    // has the flag and the level names the template.
    std::set<std::string> m_Obstacles;
    bool m_bFrost = false;
    // The tiles flagged as cow spawn on the level's map, which the level info's CowCount must
    // equal.
    uint32_t m_uCowSpawns = 0;
};

// The map's rules; the flagged tiles' templates are checked against the level.
// A creep that walks onto an open portal comes out at the last other portal
// tile in row order, on the path there (its way out first when it is on it),
// and walks on. Followed along each path with every portal open, that must
// not bring it back to a portal it went through: such a creep would go round
// for as long as the portals stay open, and a portal opener caught in the
// round keeps them open, so the level never ends.
template <class TCell>
void CheckPortalRounds(const SContext& _Context, const std::string& _strMap, const TD::CMapData& _Data,
                       const TCell& _Cell)
{
    // Kept as (column, row) and filled row by row, so the last entry is the last portal in row
    // order. The choice of the exit below depends on this order.
    std::vector<std::pair<int, int>> portals;
    for (uint32_t uRow = 0; uRow < _Data.GetHeight(); ++uRow)
        for (uint32_t uColumn = 0; uColumn < _Data.GetWidth(); ++uColumn)
            if (const TD::CTile* pTile = _Data.GetTile(uint8_t(uRow), uint8_t(uColumn));
                pTile && pTile->HasFlag(TD::GetTileFlagPortalDummy()))
                portals.emplace_back(int(uColumn), int(uRow));
    // With a single portal there is no other one to come out at, so no round is possible.
    if (portals.size() < 2)
        return;
    // The pair holds the column first while GetTileRect takes the row first, hence second before
    // first.
    const auto centre = [&](const std::pair<int, int>& _Tile)
    {
        const Maths::CRect rect = _Data.GetTileRect(uint8_t(_Tile.second), uint8_t(_Tile.first));
        return (rect.m_Min + rect.m_Max) * 0.5f;
    };
    // Each path a creep can start on, with the name used for it in the message. The pointers refer
    // to splines of the map data.
    std::vector<std::pair<const Maths::CLinearSpline*, std::string>> starts = {
        {&_Data.GetMainEntranceSpline(), "FromMainEntrance"}, {&_Data.GetToMainEntranceSpline(), "ToMainEntrance"}};
    for (uint32_t i = 0; i < _Data.GetSecondaryEntranceCount(); ++i)
        starts.emplace_back(&_Data.GetSecondaryEntranceSpline(i), "FromSecondaryEntrance " + std::to_string(i));
    for (const auto& [pStart, strName] : starts)
    {
        const Maths::CLinearSpline* pPath = pStart;
        // Starting below zero lets a portal at distance 0, right at the start of the path, count
        // as ahead.
        float fAt = -1.0f;
        // Holds indices into portals and starts empty for each path, because a portal met on two
        // different paths is no round.
        std::set<size_t> passed;
        for (;;)
        {
            // The next portal along the path.
            size_t uNext = portals.size();
            float fNext = 0.0f;
            // Picks the portal with the smallest distance that is still greater than fAt. With fAt
            // at 100 and portals at 60, 100, 180 and 250, it takes the one at 180.
            for (size_t i = 0; i < portals.size(); ++i)
            {
                const float fDistance = pPath->GetDistanceOfPoint(centre(portals[i]));
                if (fDistance > fAt && (uNext == portals.size() || fDistance < fNext))
                {
                    uNext = i;
                    fNext = fDistance;
                }
            }
            // No portal lies ahead, so the creep walks this path to its end and the start is fine.
            if (uNext == portals.size())
                break;
            // This also ends the loop: each turn either adds a new portal to the set or stops
            // here, so there are at most portals.size() + 1 turns.
            if (!passed.insert(uNext).second)
            {
                _Context.Add(_strMap, "sends creeps on " + strName + " round through its portals for as long as "
                                      "they are open (back to " + _Cell(portals[uNext].first, portals[uNext].second) +
                                      ")");
                break;
            }
            // The exit is the last portal, or the last but one when the creep stepped onto the
            // last. With three portals, 0 and 1 lead to 2, and 2 leads to 1.
            const size_t uOut = uNext == portals.size() - 1 ? portals.size() - 2 : portals.size() - 1;
            float fOut = -1.0f;
            // The last argument is true only while the creep is on its way out, so that
            // FindSplineAt can prefer that path where several cross the exit. fOut receives the
            // distance along the path found.
            const Maths::CLinearSpline* pOut =
                _Data.FindSplineAt(centre(portals[uOut]), &fOut, pPath == &_Data.GetToMainEntranceSpline());
            if (!pOut)
                break;
            // The walk goes on from the exit, perhaps on another path. Path and distance must
            // change together, since fAt only has a meaning along pPath.
            pPath = pOut;
            fAt = fOut;
        }
    }
}

// A loaded map and the helpers its checks share.
struct SMapView
{
    // All three members are references, so a view must not outlive the context, the name or the
    // map it was made from.
    const SContext& m_Context;
    const std::string& m_strMap;
    const TD::CMapData& m_Data;

    // Takes the column first, unlike GetTile, and gives null outside the grid, so callers may ask
    // for neighbours of edge tiles.
    const TD::CTile* Tile(int _iColumn, int _iRow) const
    {
        // The range tests come before the casts to uint8_t: a column of -1 would otherwise turn
        // into 255. The tile count covers a map that states a size but holds no tiles.
        if (_iColumn < 0 || _iRow < 0 || uint32_t(_iColumn) >= m_Data.GetWidth() ||
            uint32_t(_iRow) >= m_Data.GetHeight() || m_Data.GetTileCount() == 0)
            return nullptr;
        return m_Data.GetTile(uint8_t(_iRow), uint8_t(_iColumn));
    }
    // A place outside the grid has no flag, so loops over neighbours need no special case at the
    // border.
    bool Has(int _iColumn, int _iRow, const TD::CTileFlag& _Flag) const
    {
        const TD::CTile* pTile = Tile(_iColumn, _iRow);
        return pTile && pTile->HasFlag(_Flag);
    }
    // Static, so that CheckPaths can hand it to CheckPortalRounds as a plain function. The column
    // comes first: column 3, row 5 reads "(3, 5)".
    static std::string Cell(int _iColumn, int _iRow)
    {
        std::string strText(1, '(');
        return strText.append(std::to_string(_iColumn)).append(", ").append(std::to_string(_iRow)).append(")");
    }
    // Signed on purpose: the loops add -1 to columns and rows, which would wrap in unsigned
    // numbers.
    int Columns() const { return int(m_Data.GetWidth()); }
    int Rows() const { return int(m_Data.GetHeight()); }
    // Files the message under the map. What is wrong with the level itself goes through m_Context
    // with the level's name instead.
    void Add(const std::string& _strMessage) const { m_Context.Add(m_strMap, _strMessage); }
};

// A grab point needs pastures around it.
void CheckGrabPoint(const SMapView& _Map, const TD::CTile& _Tile, int _iColumn, int _iRow)
{
    // Counts among the eight neighbours only; the test of dx and dy leaves out the tile itself,
    // which is tested separately below.
    int iPastures = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if ((dx || dy) && _Map.Has(_iColumn + dx, _iRow + dy, TD::GetTileFlagPasture()))
                ++iPastures;
    // Two cases share this message: the grab point is no pasture itself, or none of its neighbours
    // is one. A single neighbouring pasture is enough.
    if (!_Tile.HasFlag(TD::GetTileFlagPasture()) || iPastures == 0)
        _Map.Add("has its grab point " + SMapView::Cell(_iColumn, _iRow) + " without pastures around it");
}

// One tile's rules; counts its main entrance and cow spawn.
void CheckTile(const SMapView& _Map, const std::string& _strLevel, const Engine::CTvkNode& _Level, int _iColumn,
               int _iRow, int& _iMainEntrances, SLevelFacts& _Facts)
{
    // Flag -> template key.
    const std::pair<const TD::CTileFlag*, const char*> Templated[] = {
        {&TD::GetTileFlagHaystack(), "HaystackTemplate"},   {&TD::GetTileFlagRock(), "RockTemplate"},
        {&TD::GetTileFlagMushrooms(), "MushroomsTemplate"}, {&TD::GetTileFlagGrownMushrooms(), "MushroomsTemplate"},
        {&TD::GetTileFlagPortalDummy(), "PortalTemplate"},  {&TD::GetTileFlagTower(), "TowerTemplate"}};
    const TD::CTile* pTile = _Map.Tile(_iColumn, _iRow);
    if (!pTile)
        return;
    const std::string strCell = SMapView::Cell(_iColumn, _iRow);
    if (pTile->HasFlag(TD::GetTileFlagMainEntrance()))
    {
        // Counted even when it lies off the path, so that a misplaced entrance isn't also reported
        // as missing by CheckMap.
        ++_iMainEntrances;
        if (!pTile->IsPath())
            _Map.Add("has its main entrance " + strCell + " off the path");
    }
    if (pTile->HasFlag(TD::GetTileFlagCowSpawn()))
    {
        // Counted whether or not the tile is a pasture, because CowCount is compared with the
        // number of spawns.
        ++_Facts.m_uCowSpawns;
        if (!pTile->HasFlag(TD::GetTileFlagPasture()))
            _Map.Add("has a cow spawn " + strCell + " outside the pasture");
    }
    if (pTile->IsGrabPoint())
        CheckGrabPoint(_Map, *pTile, _iColumn, _iRow);
    for (const auto& [pFlag, pKey] : Templated)
    {
        if (!pTile->HasFlag(*pFlag))
            continue;
        // The fault is the level's, which must name a template for what its map shows, so it is
        // filed there. Both mushroom flags lead to the same key.
        if (!_Level.FindNode(pKey))
            _Map.m_Context.Add(_strLevel, "has no " + std::string(pKey) + " for the map's tile " + strCell);
        else
            _Facts.m_Obstacles.insert(pKey);
    }
    const Maths::CRect rect = _Map.m_Data.GetTileRect(uint8_t(_iRow), uint8_t(_iColumn));
    // A tile with no flags at all may lie under these points; only one in use is reported. The
    // lower edges are included and the upper ones aren't, so a point on the border of two tiles
    // belongs to just one of them.
    for (const auto& point : BarneyPoints)
        if (pTile->GetFlags().GetValue() != 0 && point[0] >= rect.m_Min.x && point[0] < rect.m_Max.x &&
            point[1] >= rect.m_Min.y && point[1] < rect.m_Max.y)
            _Map.Add("uses the tile " + strCell + " of Barney's corner");
}

// Creeps take cows only next to a grab point: a cow on a pasture out of that
// reach is never taken, so the level cannot be lost.
void CheckPastureReach(const SMapView& _Map)
{
    for (int iRow = 0; iRow < _Map.Rows(); ++iRow)
    {
        for (int iColumn = 0; iColumn < _Map.Columns(); ++iColumn)
        {
            if (!_Map.Has(iColumn, iRow, TD::GetTileFlagPasture()))
                continue;
            bool bReached = false;
            // The search covers the tile itself as well as its eight neighbours, so a pasture that
            // is a grab point counts as reached. Both loops stop at the first grab point found.
            for (int dy = -1; dy <= 1 && !bReached; ++dy)
                for (int dx = -1; dx <= 1 && !bReached; ++dx)
                {
                    const TD::CTile* pNear = _Map.Tile(iColumn + dx, iRow + dy);
                    bReached = pNear && pNear->IsGrabPoint();
                }
            if (!bReached)
                _Map.Add("has a pasture " + SMapView::Cell(iColumn, iRow) + " out of the creeps' reach (not next "
                                                                            "to a grab point)");
        }
    }
}

// The paths: inside the grid, the way back the way in reversed.
void CheckPaths(const SMapView& _Map)
{
    const TD::CMapData& data = _Map.m_Data;
    const auto inside = [&](const Maths::CSpline& _Spline, const std::string& _strName)
    {
        // Tests the spline's points only, not the stretches between them.
        for (uint32_t i = 0; i < _Spline.GetKeyCount(); ++i)
            if (!data.IsPointInside(_Spline.GetKey(i)))
                _Map.Add(_strName + " leaves the grid at its point " + std::to_string(i));
    };
    if (data.GetMainEntrance().IsSet())
    {
        const Maths::CLinearSpline& from = data.GetMainEntranceSpline();
        const Maths::CLinearSpline& back = data.GetToMainEntranceSpline();
        inside(from, "FromMainEntrance");
        inside(back, "ToMainEntrance");
        // Fewer than two points make no path, so such a pair is reported as not reversed even if
        // both are equally short.
        bool bReversed = from.GetKeyCount() == back.GetKeyCount() && from.GetKeyCount() >= 2;
        // Compares the first point of one with the last of the other, and so on inward: for a way
        // in of A, B, C the way back must be C, B, A. The points must be exactly equal, with no
        // tolerance.
        for (uint32_t i = 0; bReversed && i < from.GetKeyCount(); ++i)
            bReversed = from.GetKey(i) == back.GetKey(back.GetKeyCount() - 1 - i);
        if (!bReversed)
            _Map.Add("has a ToMainEntrance that is not FromMainEntrance reversed");
    }
    for (uint32_t i = 0; i < data.GetSecondaryEntranceCount(); ++i)
    {
        const Maths::CLinearSpline& path = data.GetSecondaryEntranceSpline(i);
        if (path.GetKeyCount() < 2)
            _Map.Add("has no path from its secondary entrance " + std::to_string(i));
        inside(path, "FromSecondaryEntrance " + std::to_string(i));
    }
    // CheckPortalRounds starts from the main entrance's two splines, so it runs only when that
    // entrance is set, even if the map has secondary ones.
    if (data.GetMainEntrance().IsSet())
        CheckPortalRounds(_Map.m_Context, _Map.m_strMap, data, &SMapView::Cell);
}

// Loads the map with its real loader and runs the map's checks on it. It adds the cow spawns and
// obstacles to the level's facts, and files messages under the map or, for a missing template key,
// under the level.
void CheckMap(const SContext& _Context, const std::string& _strLevel, const std::string& _strMap,
              const Engine::CTvkNode& _Level, SLevelFacts& _Facts)
{
    Engine::CResourceHandle handle;
    if (!_Context.Load(_strMap, &handle))
        return;
    const Engine::CTypedResourceHandle<TD::CMapData> map(handle);
    if (!map.IsValid())
        return;
    // The view refers to the map held by the handles above, which keep it loaded until the
    // function returns.
    const SMapView view{_Context, _strMap, *map};
    const TD::CMapData& data = *map;
    const uint32_t uWidth = data.GetWidth();
    const uint32_t uHeight = data.GetHeight();
    // CheckTile and the neighbour lookups go by width and height, so a map of 15 x 10 must hold
    // 150 tiles.
    if (uint32_t(data.GetTileCount()) != uWidth * uHeight)
        view.Add("holds " + std::to_string(data.GetTileCount()) + " tiles for " + std::to_string(uWidth) + " x " +
                 std::to_string(uHeight));
    if (data.GetPosition().y + data.GetSize().y > FieldBottom)
        view.Add("reaches below y " + std::to_string(int(FieldBottom)) + ", under the HUD");

    int iMainEntrances = 0;
    for (int iRow = 0; iRow < view.Rows(); ++iRow)
        for (int iColumn = 0; iColumn < view.Columns(); ++iColumn)
            CheckTile(view, _strLevel, _Level, iColumn, iRow, iMainEntrances, _Facts);
    // Zero entrances and two or more are both reported, each with its number.
    if (iMainEntrances != 1)
        view.Add("has " + std::to_string(iMainEntrances) + " main entrances, not one");
    CheckPastureReach(view);
    CheckPaths(view);
}

// The files a level's kinds and tools read during play (the game resource
// paths of their rows' Extras) are loaded with it: in its
// "AdditionalResource", or in the extra data of a template it names (told at
// the block, or at the top of the level when it has none). Which kinds it
// holds: "skill:" a tool of its skills, "creep:" a creep class of its waves,
// "element:" a class of its elements, "frost" the ice block on a level with
// ice.
void CheckExtraResources(const SContext& _Context, CTrees& _Trees, const std::string& _strLevel,
                         const Engine::CTvkNode& _Root, const std::vector<std::string>& _Paths,
                         const SLevelFacts& _Facts)
{
    const Engine::CTvkNode* pSkills = _Root.FindNode("Skills");
    // A level without "Skills", or without an entry for this tool, doesn't use the tool.
    const auto skill = [&](const std::string& _strName)
    {
        const Engine::CTvkNode* pNode = pSkills ? pSkills->FindChild(_strName.c_str()) : nullptr;
        return pNode && Base::ConvertToBool(pNode->GetValue());
    };
    // The files loaded along with the level, whichever block names them. It must be complete
    // before the kinds are gone through below.
    std::set<std::string> loaded;
    // A null pack adds nothing, so the results of FindNode can be passed in without a test.
    const auto addPack = [&](const Engine::CTvkNode* _pPack)
    {
        for (const Engine::CTvkNode* pNode = _pPack ? _pPack->GetFirstChild() : nullptr; pNode;
             pNode = pNode->GetNextSibling())
            loaded.insert(Value(pNode));
    };
    addPack(_Root.FindNode("AdditionalResource"));
    if (const Engine::CTvkNode* pCreeps = _Root.FindNode("AlienTemplates"))
        for (const Engine::CTvkNode* pNode = pCreeps->GetFirstChild(); pNode; pNode = pNode->GetNextSibling())
            if (const Engine::CTvkNode* pTemplate = _Trees.Root(Value(pNode)))
                addPack(pTemplate->FindNode("AdditionalResource"));
    // Here the template's path is the node's name, not its value as in "AlienTemplates".
    if (const Engine::CTvkNode* pElements = _Root.FindNode("AvailableElements"))
        for (const Engine::CTvkNode* pNode = pElements->GetFirstChild(); pNode;
             pNode = pNode->GetNextSibling())
            if (const Engine::CTvkNode* pTemplate = _Trees.Root(ForwardSlashed(pNode->GetName().c_str())))
                addPack(pTemplate->FindNode("AdditionalResource"));
    // The place the message points at: the block to extend, or "Map" when the level has no such
    // block.
    const std::string strExtraKey = _Root.FindNode("AdditionalResource") ? "AdditionalResource" : "Map";
    for (const Tools::Kinds::SKindNames& kind : Tools::Kinds::GetKindNames())
    {
        // A kind that fits none of the branches keeps bHeld false and so is never reported.
        std::string strNeed;
        bool bHeld = false;
        if (kind.m_eFamily == Tools::Kinds::EFamily::Tools)
        {
            strNeed = "skill:Use" + kind.m_strKind;
            bHeld = skill("Use" + kind.m_strKind);
        }
        else if (kind.m_strClassName == "Frost")
        {
            // This branch comes before the one for the extension, so the ice block is judged by
            // the level's ice setting and not by its waves or elements.
            strNeed = "frost";
            bHeld = _Facts.m_bFrost;
        }
        else if (kind.m_strExtension == "tvkalientemplate")
        {
            strNeed = "creep:" + kind.m_strClassName;
            bHeld = _Facts.m_Creeps.count(kind.m_strClassName) != 0;
        }
        else if (kind.m_bDeckElement)
        {
            strNeed = "element:" + kind.m_strClassName;
            bHeld = _Facts.m_Elements.count(kind.m_strClassName) != 0;
        }
        for (const TD::ResourcePath::Value ePath : kind.m_ExtraResources)
        {
            // The resource path's id is an index into the list. An id beyond its end, or one
            // without a file, gives an empty path and is passed over here.
            const std::string strPath = ePath < _Paths.size() ? _Paths[ePath] : std::string();
            if (bHeld && !strPath.empty() && !loaded.count(strPath))
                _Context.Add(_strLevel,
                             "loads " + strPath + " during play (" + strNeed +
                                 ") without it in \"AdditionalResource\"",
                             strExtraKey);
        }
    }
}

// Checks one level from its text tree and fills its facts. The order matters: creeps, elements and
// ice are gathered before CheckExtraResources needs them, and the map comes last.
void CheckLevel(const SContext& _Context, CTrees& _Trees, const std::string& _strLevel,
                const std::vector<std::string>& _Paths, SLevelFacts& _Facts)
{
    const Engine::CTvkNode* pRoot = _Trees.Root(_strLevel);
    if (!pRoot)
        return;
    for (const char* pKey : {"Map", "CowTemplate", "BarneyTemplate", "ScriptProjectFileName", "Music"})
        if (Value(pRoot->FindNode(pKey)).empty())
            _Context.Add(_strLevel, std::string("has no \"") + pKey + "\"");
    const Engine::CTvkNode* pSkills = pRoot->FindNode("Skills");
    const auto skill = [&](const char* _pName)
    {
        const Engine::CTvkNode* pNode = pSkills ? pSkills->FindChild(_pName) : nullptr;
        return pNode && Base::ConvertToBool(pNode->GetValue());
    };
    // The template is needed only by levels that switch this tool on, so it isn't among the keys
    // asked of every level above.
    if (skill("UseZapper") && Value(pRoot->FindNode("ZapperTemplate")).empty())
        _Context.Add(_strLevel, "uses the zapper without a \"ZapperTemplate\"");
    // Only the existence of these files is checked. An empty name was already reported above and
    // is skipped, so one gap gives one message.
    for (const char* pKey : {"Music", "ScriptProjectFileName"})
    {
        const std::string strFile = Value(pRoot->FindNode(pKey));
        if (!strFile.empty() && !_Context.HasFile(strFile))
            _Context.Add(_strLevel, std::string("names the missing ") + pKey + " " + strFile);
    }
    const Engine::CTvkNode* pFrost = pRoot->FindNode("FrostEnabled");
    _Facts.m_bFrost = pFrost && Base::ConvertToBool(pFrost->GetValue());

    // What it brings.
    std::set<std::string> previewed;
    // The ids under which "AlienTemplates" lists its creeps, which are the node names. The waves
    // refer to creeps by these ids and not by file.
    std::set<std::string> ids;
    if (const Engine::CTvkNode* pCreeps = pRoot->FindNode("AlienTemplates"))
        for (const Engine::CTvkNode* pNode = pCreeps->GetFirstChild(); pNode; pNode = pNode->GetNextSibling())
        {
            const std::string strTemplate = Value(pNode);
            // Added before the file is looked for, so a missing template is reported once and not
            // again for each wave entry that uses it.
            ids.insert(pNode->GetName().c_str());
            if (!_Context.HasFile(strTemplate))
            {
                // Gathers the creep templates that do exist, so that the message can suggest one
                // with a similar name.
                std::vector<std::string> creeps;
                for (const std::string& strFile : _Context.m_Files)
                    if (EndsWith(strFile, ".tvkalientemplate"))
                        creeps.push_back(strFile);
                _Context.Add(_strLevel,
                             "names the missing creep " + strTemplate + Tools::IsItHint(strTemplate, creeps),
                             strTemplate);
                continue;
            }
            _Facts.m_Creeps.insert(_Trees.ClassOf(strTemplate));
            const Engine::CTvkNode* pTemplate = _Trees.Root(strTemplate);
            const Engine::CTvkNode* pPreview = pTemplate ? pTemplate->FindNode("AppearsInPreview") : nullptr;
            // A creep without "AppearsInPreview" is shown; only an explicit false hides it. The
            // set holds template files, so one listed under two ids needs one marker.
            if (!pPreview || Base::ConvertToBool(pPreview->GetValue()))
                previewed.insert(strTemplate);
        }
    // Each wave's entries name a creep of "AlienTemplates".
    if (const Engine::CTvkNode* pWaves = pRoot->FindNode("Waves"))
        for (const Engine::CTvkNode* pWave = pWaves->GetFirstChild(); pWave; pWave = pWave->GetNextSibling())
            for (const Engine::CTvkNode* pEntry = pWave->GetFirstChild(); pEntry; pEntry = pEntry->GetNextSibling())
            {
                const std::string strId = Value(pEntry->FindChild("TemplateID"));
                if (!ids.count(strId))
                    _Context.Add(_strLevel, "has a wave entry with TemplateID " + strId +
                                                ", which \"AlienTemplates\" does not list",
                                 "TemplateID " + strId);
            }
    // Counts the entries and not the classes: two elements with the same ClassName need two
    // markers in the barn.
    uint32_t uElements = 0;
    if (const Engine::CTvkNode* pElements = pRoot->FindNode("AvailableElements"))
        for (const Engine::CTvkNode* pNode = pElements->GetFirstChild(); pNode; pNode = pNode->GetNextSibling())
        {
            _Facts.m_Elements.insert(_Trees.ClassOf(ForwardSlashed(pNode->GetName().c_str())));
            ++uElements;
        }

    CheckExtraResources(_Context, _Trees, _strLevel, *pRoot, _Paths, _Facts);

    // The scenes' markers.
    const std::string strShip = Value(pRoot->FindNode("Ship"));
    // Having as many markers as creeps is enough: 4 markers do for 4 previewed creeps, and a fifth
    // is reported. A level that names no ship isn't checked.
    if (!strShip.empty() && CountMarkers(_Context, _Trees, strShip) < previewed.size())
        _Context.Add(_strLevel, "previews " + std::to_string(previewed.size()) +
                                    " creep kinds, more than the ship's markers");
    const std::string strBarn = Value(pRoot->FindNode("Barn"));
    if (!strBarn.empty() && CountMarkers(_Context, _Trees, strBarn) < uElements)
        _Context.Add(_strLevel, "offers " + std::to_string(uElements) + " elements, more than the barn's markers");

    const std::string strMap = Value(pRoot->FindNode("Map"));
    if (!strMap.empty())
        CheckMap(_Context, _strLevel, strMap, *pRoot, _Facts);
}

// The level infos of a progression file ("Steps"), in order.
std::vector<std::string> StepsOf(CTrees& _Trees, const std::string& _strProgression)
{
    // Gives an empty list when the file can't be read or has no "Steps". Order and repeated
    // entries are kept as they stand.
    std::vector<std::string> steps;
    const Engine::CTvkNode* pRoot = _Trees.Root(_strProgression);
    const Engine::CTvkNode* pSteps = pRoot ? pRoot->FindNode("Steps") : nullptr;
    for (const Engine::CTvkNode* pNode = pSteps ? pSteps->GetFirstChild() : nullptr; pNode;
         pNode = pNode->GetNextSibling())
        steps.push_back(Value(pNode));
    return steps;
}

// Each level info: its level file, and as many cows as its map's spawns.
void CheckLevelInfos(const SContext& _Context, CTrees& _Trees, std::map<std::string, SLevelFacts>& _Facts)
{
    std::map<std::string, std::string> infoOfLevel;
    for (const std::string& strFile : _Context.m_Files)
    {
        if (!EndsWith(strFile, ".tvklevelinfo"))
            continue;
        const Engine::CTvkNode* pRoot = _Trees.Root(strFile);
        const std::string strLevel = pRoot ? Value(pRoot->FindNode("StepFileName")) : std::string();
        if (!_Context.HasFile(strLevel))
        {
            _Context.Add(strFile, "plays the missing level " + strLevel);
            continue;
        }
        infoOfLevel[strLevel] = strFile;
        const Engine::CTvkNode* pCows = pRoot->FindNode("CowCount");
        // A level info without a CowCount counts as 0 cows, which fits only a map without cow
        // spawns.
        const uint32_t uCows = pCows ? Base::ConvertToUInt(pCows->GetValue()) : 0u;
        // The count test comes first because operator[] would add an empty entry for an unknown
        // level, and CheckEveryKindPlays later takes each entry for a level.
        if (_Facts.count(strLevel) && uCows != _Facts[strLevel].m_uCowSpawns)
            _Context.Add(strFile,
                         "counts " + std::to_string(uCows) + " cows for " +
                             std::to_string(_Facts[strLevel].m_uCowSpawns) + " cow spawns",
                         "CowCount");
    }
}

// The campaign: the story line's levels, the categories' levels, and the
// story's unlock naming a category's level.
void CheckCampaign(const SContext& _Context, CTrees& _Trees)
{
    const std::string strStory = "Data/Levels/StoryLine.tvkprogression";
    const std::string strChallenges = "Data/Levels/Challenges.tvkprogression";
    // Holds level files, not level infos, because "LevelUnlocked" is compared with these names.
    std::set<std::string> categoryLevels;
    // Goes down step by step: the challenges list the categories' files, each of those names a
    // progression in "StepFileName", and that progression lists level infos which name the levels.
    for (const std::string& strStep : StepsOf(_Trees, strChallenges))
    {
        const Engine::CTvkNode* pStep = _Trees.Root(strStep);
        const std::string strCategory = pStep ? Value(pStep->FindNode("StepFileName")) : std::string();
        if (!_Context.HasFile(strCategory))
        {
            _Context.Add(strChallenges, "lists the category " + strStep + " without its levels");
            continue;
        }
        for (const std::string& strInfo : StepsOf(_Trees, strCategory))
        {
            const Engine::CTvkNode* pInfo = _Trees.Root(strInfo);
            if (!pInfo)
                _Context.Add(strCategory, "lists the missing level " + strInfo);
            else
                categoryLevels.insert(Value(pInfo->FindNode("StepFileName")));
        }
    }
    const std::vector<std::string> story = StepsOf(_Trees, strStory);
    // A content set without a story line (a tool's own test set) has none to check.
    if (story.empty() && _Context.HasFile(strStory))
        _Context.Add(strStory, "has no level");
    for (const std::string& strInfo : story)
    {
        const Engine::CTvkNode* pInfo = _Trees.Root(strInfo);
        if (!pInfo)
        {
            _Context.Add(strStory, "lists the missing level " + strInfo);
            continue;
        }
        const std::string strUnlocked = Value(pInfo->FindNode("LevelUnlocked"));
        // A story level need not unlock anything, but what it names must be played by one of the
        // categories.
        if (!strUnlocked.empty() && !categoryLevels.count(strUnlocked))
            _Context.Add(strInfo, "unlocks " + strUnlocked + ", which no challenge category plays");
    }
    // Without challenge levels there is nothing to unlock. Otherwise one story level that unlocks
    // one of them is enough.
    if (!categoryLevels.empty())
    {
        bool bUnlocked = false;
        for (const std::string& strInfo : story)
            if (const Engine::CTvkNode* pInfo = _Trees.Root(strInfo))
                bUnlocked = bUnlocked || categoryLevels.count(Value(pInfo->FindNode("LevelUnlocked")));
        if (!bUnlocked)
            _Context.Add(strStory, "unlocks no level of the challenge categories");
    }
}

// Every kind somewhere (none checked without levels).
void CheckEveryKindPlays(const SContext& _Context, const std::map<std::string, SLevelFacts>& _Facts)
{
    if (_Facts.empty())
        return;
    // The union over all levels: a kind has to turn up in just one of them.
    std::set<std::string> creeps, elements, obstacles;
    bool bFrost = false;
    for (const auto& [strLevel, levelFacts] : _Facts)
    {
        creeps.insert(levelFacts.m_Creeps.begin(), levelFacts.m_Creeps.end());
        elements.insert(levelFacts.m_Elements.begin(), levelFacts.m_Elements.end());
        obstacles.insert(levelFacts.m_Obstacles.begin(), levelFacts.m_Obstacles.end());
        bFrost = bFrost || levelFacts.m_bFrost;
    }
    // The creeps, towers and deck objects of the kinds' list: every campaign
    // shows each somewhere.
    std::set<std::string> creepClasses, elementClasses;
    // The deck element test comes first, so a kind that is one counts as offered by levels and not
    // as brought by waves, whatever its extension.
    for (const Tools::Kinds::SKindNames& kind : Tools::Kinds::GetKindNames())
        if (kind.m_bDeckElement)
            elementClasses.insert(kind.m_strClassName);
        else if (kind.m_strExtension == "tvkalientemplate")
            creepClasses.insert(kind.m_strClassName);
    // No single file is at fault here, so the messages are filed under the levels' folder.
    for (const std::string& strClass : creepClasses)
        if (!creeps.count(strClass))
            _Context.Add("Data/Levels", "no level brings the creep " + strClass);
    for (const std::string& strClass : elementClasses)
        if (!elements.count(strClass))
            _Context.Add("Data/Levels", "no level offers " + strClass);
    // A key counts only when some map really has a tile for it; a level that merely names the
    // template isn't enough.
    for (const char* pKey : {"HaystackTemplate", "RockTemplate", "MushroomsTemplate", "PortalTemplate"})
        if (!obstacles.count(pKey))
            _Context.Add("Data/Levels", std::string("no map has a tile for the ") + pKey);
    if (!bFrost)
        _Context.Add("Data/Levels", "no level is \"FrostEnabled\"");
}
} // namespace

// Runs in two stages: first each level is checked and leaves its facts, then the checks across
// levels compare those facts with the level infos, the campaign and the list of kinds.
QM_LINT_CHECK(Levels, 80)
{
    // Shared by all the checks below, so a template named by many levels is read from disk once.
    CTrees trees(_Context);
    // The position in this list is the resource path's id, so an empty entry is pushed too;
    // leaving it out would shift all the ids after it.
    std::vector<std::string> paths;
    if (const Engine::CTvkNode* pPaths = trees.Root("Data/ResourcePaths.tvkgameresourcepaths"))
        for (const Engine::CTvkNode* pNode = pPaths->GetFirstChild(); pNode; pNode = pNode->GetNextSibling())
            paths.push_back(Value(pNode));

    std::map<std::string, SLevelFacts> facts;
    // Indexing facts creates the level's entry before CheckLevel runs, so even a level that can't
    // be read has one, with empty facts.
    for (const std::string& strFile : _Context.m_Files)
        if (EndsWith(strFile, ".tvklevel"))
            CheckLevel(_Context, trees, strFile, paths, facts[strFile]);
    // Must follow the loop above, since it compares each CowCount with the spawns counted on the
    // maps.
    CheckLevelInfos(_Context, trees, facts);
    CheckCampaign(_Context, trees);
    CheckEveryKindPlays(_Context, facts);
}
