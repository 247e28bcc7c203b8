/*
 * Converts between the text tree of a map and a CMapData. Loading parses the whole stream into a
 * document, checks the required keys, then fills the map in a fixed order: geometry, then paths,
 * then tiles. The tiles come last because an entrance is registered from its tile together with a
 * path that must already be read. Saving builds the complete tree from the map before the writer
 * is used. A secondary path and its tile are tied together only by the entrance id, which depends
 * on the grid width.
 */
#include "towerdefense/formats/TvkMapLoader.h"

#include "towerdefense/field/MapData.h"
#include "towerdefense/formats/TextFormatHelpers.h"

#include "engine/render/Material.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/TvkDocument.h"

#include "foundation/Conversions.h"
#include "foundation/MathsConversions.h"
#include "foundation/StreamReader.h"
#include "foundation/StreamWriter.h"

#include <map>
#include <vector>

namespace TD
{
namespace
{
// The names ReadMap searches for. WriteMap spells the same names as plain text, so a renamed key
// has to change in both places or saved maps no longer load.
struct SMapKeys
{
    Base::CCRCString m_BackgroundSize{"BackgroundSize"};
    Base::CCRCString m_Position{"Position"};
    Base::CCRCString m_LogicSize{"LogicSize"};
    Base::CCRCString m_Size{"Size"};
    Base::CCRCString m_Background{"Background"};
    Base::CCRCString m_Fence{"Fence"};
    Base::CCRCString m_Material{"Material"};
    Base::CCRCString m_Splines{"Splines"};
    Base::CCRCString m_FromMainEntrance{"FromMainEntrance"};
    Base::CCRCString m_ToMainEntrance{"ToMainEntrance"};
    Base::CCRCString m_FromSecondaryEntrances{"FromSecondaryEntrances"};
    Base::CCRCString m_Waypoints{"Waypoints"};
    Base::CCRCString m_Tiles{"Tiles"};
};

const SMapKeys& MapKeys()
{
    // Built on the first call and kept for the whole run, so no other static object can meet the
    // keys before they exist.
    static const SMapKeys s_Keys;
    return s_Keys;
}

const Engine::CTvkNode& Require(const Engine::CTvkNode* _pNode, const char* _pKey,
                                const Base::CString& _strFile)
{
    // The key's text travels beside the node because a null node cannot tell which key was
    // missing.
    return RequireKey(_pNode, _pKey, _strFile);
}

// A 2-D vector; the key must be present.
Maths::CFloat2 ReadVector(const Engine::CTvkNode& _Parent, const Base::CCRCString& _Key, const char* _pKey,
                          const Base::CString& _strFile)
{
    // The text is separate from the search key so that it can carry a path: "Fence/Position" in
    // the message, while the search is for "Position" below the fence node.
    return Require(_Parent.FindNode(_Key), _pKey, _strFile).GetValueFloat2();
}
} // namespace

void CTvkMapLoader::Load(const Engine::CResourceHandle& _Handle, Base::CStreamReader& _Reader,
                         uint32_t /*_uSize*/)
{
    CMapData* pData = Base::DynamicCast<CMapData>(_Handle.Get(), true);
    // Must come before ReadMap, which takes the map by reference.
    ZK_CHECK(pData != nullptr, "A map is loaded into no resource");
    Engine::CTvkDocument document;
    document.Read(_Reader);
    ReadMap(*document.GetRoot(), *pData, DescribeResource(*pData));
}

Engine::CResourceHandle CTvkMapLoader::CreateHandle(const Base::CString& _strName)
{
    // Fixes the resource type for this format: Load casts the handle's content to the same
    // CMapData.
    return GetResourceManager().GetResource<CMapData>(_strName);
}

// Adds the points in text order: "1 2,3 4" gives the keys (1, 2) and (3, 4). Keys already in the
// spline are not removed, so callers pass an empty one.
void CTvkMapLoader::ReadPointList(const Base::CString& _strText, Maths::CSpline& _Spline)
{
    std::vector<Base::CString> points;
    _strText.Split(points, ",");
    for (const Base::CString& strPoint : points)
        _Spline.AddKey(Maths::FromString<Maths::CFloat2>(strPoint));
}

// The required top-level keys, the sizes and the tile count are all checked before the first
// setter runs. The keys inside the fence block are checked only after the geometry has been set.
void CTvkMapLoader::ReadMap(const Engine::CTvkNode& _Root, CMapData& _Data, const Base::CString& _strFile)
{
    const SMapKeys& keys = MapKeys();

    const Maths::CFloat2 vBackgroundSize =
        ReadVector(_Root, keys.m_BackgroundSize, "BackgroundSize", _strFile);
    const Maths::CFloat2 vPosition = ReadVector(_Root, keys.m_Position, "Position", _strFile);
    std::vector<Base::CString> logicSize;
    Require(_Root.FindNode(keys.m_LogicSize), "LogicSize", _strFile).GetValue().Split(logicSize, " ");
    // The split can give fewer or more than two parts. Resizing makes both indexes below valid:
    // "12" leaves an empty second text, and a third number is dropped.
    logicSize.resize(2);
    // The cast keeps the low eight bits, so 300 columns become 44. The check below sees the value
    // after the cast: 256 becomes 0 and is refused, 257 passes as 1.
    const uint8_t uWidth = uint8_t(Base::ConvertToUInt(logicSize[0]));
    const uint8_t uHeight = uint8_t(Base::ConvertToUInt(logicSize[1]));
    ZK_CHECK_AS(uWidth != 0 && uHeight != 0, "uWidth != 0 && uHeight != 0",
                _strFile + ": \"LogicSize\" gives no tile (" + Base::ConvertToString(uWidth) + " columns, " +
                    Base::ConvertToString(uHeight) + " rows after the modulo 256)");
    const Maths::CFloat2 vSize = ReadVector(_Root, keys.m_Size, "Size", _strFile);
    ZK_CHECK_AS(vSize.x > 0.0f && vSize.y > 0.0f, "Size.x > 0 && Size.y > 0",
                _strFile + ": \"Size\" must be above 0 in both directions, not " + Maths::ToString(vSize));
    const Engine::CTvkNode& background = Require(_Root.FindNode(keys.m_Background), "Background", _strFile);

    // Not passed through Require, since a map may have no fence; null is tested further down.
    const Engine::CTvkNode* pFence = _Root.FindNode(keys.m_Fence);
    const Engine::CTvkNode& splines = Require(_Root.FindNode(keys.m_Splines), "Splines", _strFile);
    const Engine::CTvkNode& fromMain =
        Require(splines.FindChild(keys.m_FromMainEntrance), "Splines/FromMainEntrance", _strFile);
    const Engine::CTvkNode& toMain =
        Require(splines.FindChild(keys.m_ToMainEntrance), "Splines/ToMainEntrance", _strFile);
    const Engine::CTvkNode& fromSecondaries =
        Require(splines.FindChild(keys.m_FromSecondaryEntrances), "Splines/FromSecondaryEntrances", _strFile);
    const Engine::CTvkNode& tiles = Require(_Root.FindNode(keys.m_Tiles), "Tiles", _strFile);
    // This equality keeps the counters of the tile loop inside the grid. A grid of 12 x 8 needs 96
    // children, the last one landing on row 7, column 11.
    const uint32_t uCellCount = uint32_t(uWidth) * uHeight;
    ZK_CHECK_AS(tiles.GetChildCount() == uCellCount, "Tiles.GetChildCount() == width * height",
                _strFile + ": \"Tiles\" holds " + Base::ConvertToString(tiles.GetChildCount()) +
                    " tiles for a grid of " + Base::ConvertToString(uWidth) + " x " +
                    Base::ConvertToString(uHeight));

    _Data.ClearPaths();
    _Data.SetPosition(vPosition);
    _Data.SetBackgroundSize(vBackgroundSize);
    // Rows come first here, the reverse of the file: "12 8" is passed as (8, 12). Position and
    // both sizes are set before the tile loop, because GetTileCenter receives only a row and a
    // column.
    _Data.SetLogicSize(uHeight, uWidth);
    _Data.SetSize(vSize);
    _Data.SetBackground(LoadReference(background));

    if (pFence)
    {
        // The search starts at the fence node, so it finds the fence's own position and not the
        // map's.
        const Maths::CFloat2 vFencePosition =
            ReadVector(*pFence, keys.m_Position, "Fence/Position", _strFile);
        const Maths::CFloat2 vFenceSize = ReadVector(*pFence, keys.m_Size, "Fence/Size", _strFile);
        const Engine::CTvkNode& material =
            Require(pFence->FindNode(keys.m_Material), "Fence/Material", _strFile);
        // The file holds a corner and a size, the map two corners: position (10, 20) with size (5,
        // 4) gives the far corner (15, 24).
        _Data.SetFenceRect(Maths::CRect(vFencePosition, vFencePosition + vFenceSize));
        _Data.SetFence(LoadReference(material));
    }

    // Held back until the main entrance tile is met, because the map takes an entrance and its
    // path in one call. Without such a tile this path is not stored.
    Maths::CLinearSpline fromMainPath;
    ReadPointList(fromMain.GetValue(), fromMainPath);
    Maths::CLinearSpline toMainPath;
    ReadPointList(toMain.GetValue(), toMainPath);
    _Data.SetToMainEntranceSpline(toMainPath);
    std::map<uint32_t, Maths::CLinearSpline> secondaryPaths;
    for (const Engine::CTvkNode* pChild = fromSecondaries.GetFirstChild(); pChild;
         pChild = pChild->GetNextSibling())
    {
        // An id listed twice returns the path filled before. Clearing it lets the last listing
        // win, even one without waypoints, instead of joining both lists.
        Maths::CLinearSpline& path = secondaryPaths[Base::ConvertToUInt(pChild->GetValue())];
        path.Clear();
        if (const Engine::CTvkNode* pWaypoints = pChild->FindNode(keys.m_Waypoints))
            ReadPointList(pWaypoints->GetValue(), path);
    }

    uint8_t uRow = 0;
    uint8_t uColumn = 0;
    for (const Engine::CTvkNode* pChild = tiles.GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
    {
        CTile* pTile = _Data.CreateTile(uRow, uColumn);
        // Only the values of the flag children are used, not their names.
        for (const Engine::CTvkNode* pFlags = pChild->GetFirstChild(); pFlags;
             pFlags = pFlags->GetNextSibling())
            pTile->AddFlag(TileFlagsFromString(pFlags->GetValue()));

        if (pTile->HasFlag(GetTileFlagMainEntrance()) || pTile->HasFlag(GetTileFlagSecondaryEntrance()))
        {
            CMapEntrance entrance;
            entrance.SetTile(pTile);
            entrance.SetPosition(_Data.GetTileCenter(uRow, uColumn));
            // Sets the id that GetID returns below, so it has to run before the path lookup. With
            // a width of 12, row 2 and column 3 give 27.
            entrance.SetCoordinates(uRow, uColumn, uWidth);
            if (pTile->HasFlag(GetTileFlagMainEntrance()))
            {
                _Data.SetMainEntrance(entrance, fromMainPath);
            }
            else
            {
                // An id without a listed path gets an empty one. A listed path whose id matches no
                // secondary entrance tile is dropped.
                auto it = secondaryPaths.find(entrance.GetID());
                _Data.AddSecondaryEntrance(entrance,
                                           it != secondaryPaths.end() ? it->second : Maths::CLinearSpline());
            }
        }

        // Moves on in row-major order: with a width of 3, the fourth child is row 1, column 0. The
        // height is at most 255, so the last increment of the row still fits its byte.
        if (++uColumn == uWidth)
        {
            uColumn = 0;
            ++uRow;
        }
    }
}

void CTvkMapSaver::Save(const Engine::CResourceHandle& _Handle, Base::CStreamWriter& _Writer)
{
    const CMapData* pData = Base::DynamicCast<CMapData>(_Handle.Get(), true);
    ZK_CHECK(pData != nullptr, "Cannot save an empty map handle");
    Engine::CTvkDocument document;
    WriteMap(*pData, *document.GetRoot());
    document.Write(_Writer);
}

// Inverse of ReadPointList. The comma goes before each key but the first, so none trails, and a
// spline without keys gives an empty text.
Base::CString CTvkMapSaver::WritePointList(const Maths::CSpline& _Spline)
{
    Base::CString strText;
    for (uint32_t i = 0; i < _Spline.GetKeyCount(); ++i)
    {
        if (i > 0)
            strText += ",";
        strText += Maths::ToString(_Spline.GetKey(i));
    }
    return strText;
}

void CTvkMapSaver::WriteMap(const CMapData& _Data, Engine::CTvkNode& _Root)
{
    _Root.AddChild("BackgroundSize", Maths::ToString(_Data.GetBackgroundRect().GetSize()));
    // Position and Size are added ahead of the fence, whose children have the same names, because
    // ReadMap takes the first match it meets.
    _Root.AddChild("Position", Maths::ToString(_Data.GetPosition()));
    _Root.AddChild("LogicSize", Base::ConvertToString(uint32_t(_Data.GetWidth())) + " " +
                                    Base::ConvertToString(uint32_t(_Data.GetHeight())));
    _Root.AddChild("Size", Maths::ToString(_Data.GetSize()));
    _Root.AddChild("Background", ReferenceName(_Data.GetBackground()));
    if (_Data.GetFence().IsValid())
    {
        Engine::CTvkNode* pFence = _Root.AddChild("Fence");
        pFence->AddChild("Position", Maths::ToString(_Data.GetFenceRect().m_Min));
        pFence->AddChild("Size", Maths::ToString(_Data.GetFenceRect().GetSize()));
        pFence->AddChild("Material", ReferenceName(_Data.GetFence()));
    }

    Engine::CTvkNode* pTiles = _Root.AddChild("Tiles");
    uint32_t uIndex = 0;
    // Every cell gets a child, even without flags: ReadMap places tiles by their order and refuses
    // a wrong count. The index only makes the names differ.
    for (uint32_t uRow = 0; uRow < _Data.GetHeight(); ++uRow)
    {
        for (uint32_t uColumn = 0; uColumn < _Data.GetWidth(); ++uColumn, ++uIndex)
        {
            Engine::CTvkNode* pTile = pTiles->AddChild("Tiles" + Base::ConvertToString(uIndex));
            // An empty cell is written as a tile without flags.
            const CTile* pCell =
                _Data.GetTileCount() > 0 ? _Data.GetTile(uint8_t(uRow), uint8_t(uColumn)) : nullptr;
            if (pCell && pCell->GetFlags().GetValue() != 0)
                pTile->AddChild("TileFlag", TileFlagsToString(pCell->GetFlags()));
        }
    }

    Engine::CTvkNode* pSplines = _Root.AddChild("Splines");
    // Without a main entrance or a path for it, the key is still written with an empty text, since
    // ReadMap requires it.
    const Maths::CLinearSpline* pMainPath =
        _Data.GetMainEntrance().IsSet() ? _Data.FindPath(_Data.GetMainEntrance().GetID()) : nullptr;
    pSplines->AddChild("FromMainEntrance", pMainPath ? WritePointList(*pMainPath) : Base::CString());
    pSplines->AddChild("ToMainEntrance", WritePointList(_Data.GetToMainEntranceSpline()));
    Engine::CTvkNode* pSecondaries = pSplines->AddChild("FromSecondaryEntrances");
    for (uint32_t i = 0; i < _Data.GetSecondaryEntranceCount(); ++i)
    {
        // Only the id and the path are written here. The entrance itself comes back from the flag
        // on its tile, whose id must equal this one.
        const uint32_t uId = _Data.GetSecondaryEntrance(i).GetID();
        Engine::CTvkNode* pEntrance =
            pSecondaries->AddChild("FromSecondaryEntrance", Base::ConvertToString(uId));
        const Maths::CLinearSpline* pPath = _Data.FindPath(uId);
        pEntrance->AddChild("Waypoints", pPath ? WritePointList(*pPath) : Base::CString());
    }
}
} // namespace TD
