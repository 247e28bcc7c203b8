#pragma once

// TD::CMap: the playfield of a level, the actor that holds the map data.
//
// It files every actor registered on it by the tiles its footprint covers,
// per kind (creeps, cows, towers, field objects, deck objects) and all kinds
// together, so that a tile query is one table lookup; it keeps the flat lists
// of the registered actors in registration order, the pastures, the map zones
// it updates and deletes, and the renderables it draws in depth order
// between the background and the fence. It raises the map's events when
// actors appear and disappear.
//
// Registration (RegisterCreep, RegisterCow, RegisterTower, RegisterObject,
// RegisterDeckObject) is called by the actors when they enter the map and at
// every move. The footprint of an actor at a position is the block of tiles
// under its collision bounding box placed at the position minus its skin
// pivot, clamped to the grid; an actor without collision data covers the one
// tile under its current position. The first registration adds the actor to
// the lists and the renderables and raises the kind's created event(s) before
// the tiles are filed; a later one moves the actor between the tiles that
// change. Unregistering takes the actor out of everything and raises the
// destroyed event; an actor that is not registered is ignored.
//
// Cells are addressed (row, column); tile coordinates come as (column, row)
// bytes. Per-tile queries and GetTile with a cell outside the grid fail a
// check naming the cell; GetTileAt of a position outside the grid gives null.
// Entrances are chosen by index: -1 is the main entrance, k the k-th secondary
// entrance in ascending id order.
//
// Actors belong to their parents, not to the map, and take themselves off it
// when they go. The map deletes its zones and the renderables it owns (the
// game's effects) still in its list when it is destroyed.
//
// The map asks the actors what it needs through IFieldOccupant
// (FieldOccupant.h); the kinds it files are known here by name only, and the
// registration templates take the occupant of an actor where its kind is
// complete, in the caller.

#include "towerdefense/field/FieldOccupant.h"
#include "towerdefense/field/MapData.h"
#include "towerdefense/field/Pasture.h"

#include "engine/resources/ResourceHandle.h"

#include "foundation/2DVector.h"
#include "foundation/Actor.h"
#include "foundation/Event.h"
#include "foundation/Matrix4x4.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace Engine
{
class CRenderer;
}

namespace TD
{
class CCow;
class CCreep;
class CDeckObject;
class CPortal;
class CTDActor;
class CTDObject;
class CTower;
class ICreepObjective;
class ILevelServices;
class IMapZone;
struct SCreepObjectiveSearch;
class IRenderableByMap;

class CMap : public Base::CActor
{
    ZK_DECLARE_TYPE(CMap, Base::CActor)

    using MapDataHandle = Engine::CTypedResourceHandle<CMapData>;
    using TileCoordinates = CMapData::TileCoordinates;
    // An actor's first and last tile (column, row), before the map's edge.
    using FootprintSpan = std::pair<TileCoordinates, TileCoordinates>;

    using PositionChangedEvent = Base::CEvent<void(const Maths::CFloat2&)>;
    using CogGeneratedEvent = Base::CEvent<void()>;
    using CreepEvent = Base::CEvent<void(CCreep*)>;
    using CowEvent = Base::CEvent<void(CCow*)>;
    using TowerEvent = Base::CEvent<void(CTower*)>;
    using ObjectEvent = Base::CEvent<void(CTDObject*)>;
    using DeckObjectEvent = Base::CEvent<void(CDeckObject*)>;
    using PortalEvent = Base::CEvent<void(CPortal*)>;

    // Sizes the tile tables at once when the map data is loaded, else when it
    // has loaded. The level (null in tests of the field alone) is what the
    // actors on the map ask for what is the level's (GetLevel).
    CMap(const MapDataHandle& _MapData, ILevelServices* _pLevel);
    // Deactivates the map, deletes its zones and the game effects still in its
    // renderables (other renderables, which have owners of their own, are only
    // taken off with an error), then has the effects manager destroy all its
    // effects.
    ~CMap() override;

    // The map's state machine and children, then the zones (a zone that
    // removes itself during its update is deleted after all have run).
    bool Update(float _fDt) override;
    // The background, the renderables by ascending render depth (as unsigned
    // numbers, equal depths in their list order), then the fence when it has
    // a material; all under the map's transform.
    virtual void Render(Engine::CRenderer& _Renderer);

    const MapDataHandle& GetMapData() const { return m_MapData; }
    ILevelServices* GetLevel() const { return m_pLevel; }

    // Geometry (the map data's).
    uint8_t GetHeight() const { return m_MapData->GetHeight(); }
    uint8_t GetWidth() const { return m_MapData->GetWidth(); }
    float GetTileWidth() const { return m_MapData->GetTileWidth(); }
    float GetTileHeight() const { return m_MapData->GetTileHeight(); }
    TileCoordinates GetTileCoordinates(const Maths::CFloat2& _vPosition, bool _bClamp) const
    {
        return m_MapData->GetTileCoordinates(_vPosition, _bClamp);
    }
    // column < columns and row < rows.
    bool IsInside(const TileCoordinates& _Tile) const
    {
        return _Tile.first < GetWidth() && _Tile.second < GetHeight();
    }
    Maths::CFloat2 GetTileCenter(uint8_t _uRow, uint8_t _uColumn) const;
    Maths::CRect GetTileRect(uint8_t _uRow, uint8_t _uColumn) const;
    CTile* GetTile(uint8_t _uRow, uint8_t _uColumn) const { return m_MapData->GetTile(_uRow, _uColumn); }
    // The tile under the position; null outside the grid.
    CTile* GetTileAt(const Maths::CFloat2& _vPosition) const;
    // The path of the entrance of the index; an index below -1 or at or past
    // the number of secondary entrances gives the main entrance's path, with a
    // warning.
    const Maths::CLinearSpline& GetEntrance(int32_t _iIndex) const;
    const Maths::CLinearSpline& GetToMainEntranceSpline() const
    {
        return m_MapData->GetToMainEntranceSpline();
    }
    const Maths::CLinearSpline* FindSplineAt(const Maths::CFloat2& _vPoint, float* _pDistance,
                                             bool _bToMainEntranceFirst) const
    {
        return m_MapData->FindSplineAt(_vPoint, _pDistance, _bToMainEntranceFirst);
    }

    // Calls _Visitor(column, row) for each tile of the box of floor(r) tiles
    // around the tile of the position (clamped to the grid, so its counts
    // when the position lies past the grid), clipped to the grid, whose centre
    // lies within tile width x (r + 0.5) of the position itself (equality
    // counts): rows in increasing order, columns in increasing order.
    template <class F> void ForEachTileInRadius(const Maths::CFloat2& _vPosition, float _fRadius, F&& _Visitor) const;

    // The objective search around a point: every tile that ForEachTileInRadius
    // visits is searched (SearchObjectivesOnTile). With radius 0 only the
    // point's own tile, and only when the point lies within half a tile width
    // of its centre.
    void SearchObjectives(const Maths::CFloat2& _vPoint, float _fRadius, SCreepObjectiveSearch& _Best) const;
    // Each actor on the tile, in list order, that is a grabbable objective and
    // lies no farther from the search's point than the best so far becomes the
    // best (so the later of two at equal distance wins).
    void SearchObjectivesOnTile(uint8_t _uRow, uint8_t _uColumn, SCreepObjectiveSearch& _Best) const;

    // Per-tile queries, in registration order.
    const std::vector<CCreep*>& GetCreepsOnTile(uint8_t _uRow, uint8_t _uColumn) const;
    const std::vector<CCow*>& GetCowsOnTile(uint8_t _uRow, uint8_t _uColumn) const;
    const std::vector<CTower*>& GetTowersOnTile(uint8_t _uRow, uint8_t _uColumn) const;
    const std::vector<CTDObject*>& GetObjectsOnTile(uint8_t _uRow, uint8_t _uColumn) const;
    const std::vector<CDeckObject*>& GetDeckObjectsOnTile(uint8_t _uRow, uint8_t _uColumn) const;
    const std::vector<CTDActor*>& GetActorsOnTile(uint8_t _uRow, uint8_t _uColumn) const;
    // The actors on the tile that are creep objectives, in the order of the
    // tile's all-actors list (GetActorsOnTile).
    struct SObjectiveOnTile
    {
        CTDActor* m_pActor;
        ICreepObjective* m_pObjective;
        IFieldOccupant* m_pOccupant;
    };
    const std::vector<SObjectiveOnTile>& GetObjectivesOnTile(uint8_t _uRow, uint8_t _uColumn) const;
    // No actor stands on the tile.
    bool IsTileFree(uint8_t _uRow, uint8_t _uColumn) const;

    // Registration (see the file comment); registering again moves the actor.
    // T is the kind or a class derived from it.
    template <class T> void RegisterCreep(T* _pCreep, const Maths::CFloat2& _vPosition)
    {
        FileCreep(_pCreep, Occupant(_pCreep), _vPosition);
    }
    template <class T> void RegisterCow(T* _pCow, const Maths::CFloat2& _vPosition)
    {
        FileCow(_pCow, Occupant(_pCow), _vPosition);
    }
    template <class T> void RegisterTower(T* _pTower, const Maths::CFloat2& _vPosition)
    {
        FileTower(_pTower, Occupant(_pTower), _vPosition);
    }
    // A gear raises CogGenerated, then ObjectCreated.
    template <class T> void RegisterObject(T* _pObject, const Maths::CFloat2& _vPosition)
    {
        FileObject(_pObject, Occupant(_pObject), _vPosition);
    }
    template <class T> void RegisterDeckObject(T* _pDeckObject, const Maths::CFloat2& _vPosition)
    {
        FileDeckObject(_pDeckObject, Occupant(_pDeckObject), _vPosition);
    }
    template <class T> void UnregisterCreep(T* _pCreep) { UnfileCreep(_pCreep, Occupant(_pCreep)); }
    template <class T> void UnregisterCow(T* _pCow) { UnfileCow(_pCow, Occupant(_pCow)); }
    template <class T> void UnregisterTower(T* _pTower) { UnfileTower(_pTower, Occupant(_pTower)); }
    template <class T> void UnregisterObject(T* _pObject) { UnfileObject(_pObject, Occupant(_pObject)); }
    template <class T> void UnregisterDeckObject(T* _pDeckObject)
    {
        UnfileDeckObject(_pDeckObject, Occupant(_pDeckObject));
    }

    // The registered actors of a kind, appended to the vector in registration order.
    void GetAllCreeps(std::vector<CCreep*>& _Creeps) const;
    void GetAllCows(std::vector<CCow*>& _Cows) const;
    void GetAllTowers(std::vector<CTower*>& _Towers) const;
    void GetAllObjects(std::vector<CTDObject*>& _Objects) const;
    void GetAllDeckObjects(std::vector<CDeckObject*>& _DeckObjects) const;
    const std::vector<CTDActor*>& GetActors() const { return m_Actors; }
    uint32_t GetTowerCount() const { return uint32_t(m_Towers.size()); }
    uint32_t GetCowCount() const { return uint32_t(m_Cows.size()); }
    // The cow at the index of the cow list; null out of range.
    CCow* GetCow(uint32_t _uIndex) const { return _uIndex < m_Cows.size() ? m_Cows[_uIndex] : nullptr; }
    // What the field does to the kinds on it is theirs: DamageCreepsInRadius
    // (kinds/Creep.h), AddModifierToCowsInRadius (kinds/Cow.h),
    // IsThereAGenerator (kinds/Tower.h), GetObstacleCount and CreateActorOnTile
    // (kinds/Obstacle.h), GetCogCount (actors/Gear.h), the portals
    // (kinds/Portal.h).

    // Appends to the renderables; RemoveRenderable removes every occurrence.
    void AddRenderable(IRenderableByMap* _pRenderable);
    void RemoveRenderable(IRenderableByMap* _pRenderable);
    const std::vector<IRenderableByMap*>& GetRenderables() const { return m_Renderables; }

    // The map owns its zones. A zone removed while the zones update is deleted
    // after the update; removed otherwise, it is only taken off the list.
    void AddZone(IMapZone* _pZone);
    void RemoveZone(IMapZone* _pZone);
    const std::vector<IMapZone*>& GetZones() const { return m_Zones; }

    // One pasture per tile flagged "Pasture", rows then columns.
    void BuildPastures();
    const std::vector<CPasture>& GetPastures() const { return m_Pastures; }
    // The pasture of the cell, or null.
    CPasture* GetPastureAt(uint8_t _uRow, uint8_t _uColumn);
    // The first free pasture whose tile is not a grab point; else the last
    // free one; null when none is free.
    CPasture* FindFreePasture();

    // Raises PortalClosed (CloseAllPortals, kinds/Portal.h).
    void RaisePortalClosed(CPortal* _pPortal) { m_EventPortalClosed.Raise(_pPortal); }

    // The map's transform becomes a translation by the position; raises
    // PositionChanged.
    void SetPosition(const Maths::CFloat2& _vPosition);
    const Maths::CFloat2& GetPosition() const { return m_vPosition; }
    const Maths::CMatrix4x4& GetTransform() const { return m_Transform; }

    ZK_EVENT_ACCESSORS(PositionChanged, PositionChangedEvent::Subscriber)
    ZK_EVENT_ACCESSORS(CogGenerated, CogGeneratedEvent::Subscriber)
    ZK_EVENT_ACCESSORS(AlienCreated, CreepEvent::Subscriber)
    ZK_EVENT_ACCESSORS(AlienDestroyed, CreepEvent::Subscriber)
    ZK_EVENT_ACCESSORS(CowCreated, CowEvent::Subscriber)
    ZK_EVENT_ACCESSORS(CowDestroyed, CowEvent::Subscriber)
    ZK_EVENT_ACCESSORS(TowerCreated, TowerEvent::Subscriber)
    ZK_EVENT_ACCESSORS(TowerDestroyed, TowerEvent::Subscriber)
    ZK_EVENT_ACCESSORS(ObjectCreated, ObjectEvent::Subscriber)
    ZK_EVENT_ACCESSORS(DeckObjectCreated, DeckObjectEvent::Subscriber)
    ZK_EVENT_ACCESSORS(DeckObjectDestroyed, DeckObjectEvent::Subscriber)
    ZK_EVENT_ACCESSORS(ObjectDestroyed, ObjectEvent::Subscriber)
    ZK_EVENT_ACCESSORS(PortalClosed, PortalEvent::Subscriber)

private:
    // What the map keeps of one kind of actor. The tiles each actor covers
    // are kept in the actor itself (CTDActor::m_RegisteredCells).
    template <class T> struct SKindTable
    {
        // Per tile, the actors whose footprint covers it.
        std::vector<std::vector<T*>> m_OnTile;
    };

    // The occupant an actor of a kind is (converted where the kind is complete).
    template <class T> static IFieldOccupant* Occupant(T* _pActor) { return _pActor; }
    // The registrations, with the actor's occupant.
    void FileCreep(CCreep* _pCreep, IFieldOccupant* _pOccupant, const Maths::CFloat2& _vPosition);
    void FileCow(CCow* _pCow, IFieldOccupant* _pOccupant, const Maths::CFloat2& _vPosition);
    void FileTower(CTower* _pTower, IFieldOccupant* _pOccupant, const Maths::CFloat2& _vPosition);
    void FileObject(CTDObject* _pObject, IFieldOccupant* _pOccupant, const Maths::CFloat2& _vPosition);
    void FileDeckObject(CDeckObject* _pDeckObject, IFieldOccupant* _pOccupant, const Maths::CFloat2& _vPosition);
    void UnfileCreep(CCreep* _pCreep, IFieldOccupant* _pOccupant);
    void UnfileCow(CCow* _pCow, IFieldOccupant* _pOccupant);
    void UnfileTower(CTower* _pTower, IFieldOccupant* _pOccupant);
    void UnfileObject(CTDObject* _pObject, IFieldOccupant* _pOccupant);
    void UnfileDeckObject(CDeckObject* _pDeckObject, IFieldOccupant* _pOccupant);

    void OnMapDataLoaded();
    // The bucket index of the cell; a cell outside the tables fails a check naming it.
    size_t CheckedCell(uint8_t _uRow, uint8_t _uColumn) const;
    // The first and last tile covered by the actor at the position (the file
    // comment), and the tiles of that span inside the map.
    FootprintSpan GetFootprintSpan(const IFieldOccupant& _Occupant, const Maths::CFloat2& _vPosition) const;
    void GetFootprintTiles(const FootprintSpan& _Span, std::vector<uint32_t>& _Tiles) const;
    // Marks the actor registered here and files it in the lists and the renderables;
    // true when it was not registered before (the caller then raises the
    // created events and calls UpdateFootprint).
    template <class T> bool AddActor(std::vector<T*>& _List, T* _pActor, IFieldOccupant* _pOccupant);
    // Moves the actor between the tiles whose membership changes.
    template <class T>
    void UpdateFootprint(SKindTable<T>& _Table, T* _pActor, IFieldOccupant& _Occupant, const Maths::CFloat2& _vPosition);
    // Takes the actor out of everything; false when it was not registered.
    template <class T>
    bool RemoveActor(SKindTable<T>& _Table, std::vector<T*>& _List, T* _pActor, IFieldOccupant* _pOccupant);
    // The tile's all-actors list and its objective bucket gain or lose the actor together.
    void AddToTile(uint32_t _uTile, IFieldOccupant& _Occupant);
    void RemoveFromTile(uint32_t _uTile, const CTDActor* _pActor);

    Base::CEventMemberSubscriber<CMap, void()> m_LoadedSubscriber;
    SKindTable<CCreep> m_CreepTable;
    SKindTable<CCow> m_CowTable;
    SKindTable<CTower> m_TowerTable;
    SKindTable<CTDObject> m_ObjectTable;
    SKindTable<CDeckObject> m_DeckObjectTable;
    std::vector<std::vector<CTDActor*>> m_ActorsOnTile;
    // Per tile, the creep objectives of m_ActorsOnTile, in its order.
    std::vector<std::vector<SObjectiveOnTile>> m_ObjectivesOnTile;
    std::vector<CCreep*> m_Creeps;
    std::vector<CTower*> m_Towers;
    std::vector<CCow*> m_Cows;
    std::vector<CTDObject*> m_Objects;
    std::vector<CDeckObject*> m_DeckObjects;
    std::vector<CTDActor*> m_Actors;
    // The occupants of m_Actors, in its order.
    std::vector<IFieldOccupant*> m_Occupants;
    std::vector<CPasture> m_Pastures;
    std::vector<IRenderableByMap*> m_Renderables;
    std::vector<IMapZone*> m_Zones;
    std::vector<IMapZone*> m_ZonesToDelete;
    bool m_bUpdatingZones = false;
    bool m_bWaitingForMapData = false;
    // The footprint being computed (registration raises no event while it is in use).
    std::vector<uint32_t> m_Footprint;
    PositionChangedEvent m_EventPositionChanged;
    CogGeneratedEvent m_EventCogGenerated;
    CreepEvent m_EventAlienCreated;
    CreepEvent m_EventAlienDestroyed;
    CowEvent m_EventCowCreated;
    CowEvent m_EventCowDestroyed;
    TowerEvent m_EventTowerCreated;
    TowerEvent m_EventTowerDestroyed;
    ObjectEvent m_EventObjectCreated;
    DeckObjectEvent m_EventDeckObjectCreated;
    DeckObjectEvent m_EventDeckObjectDestroyed;
    ObjectEvent m_EventObjectDestroyed;
    PortalEvent m_EventPortalClosed;
    MapDataHandle m_MapData;
    ILevelServices* m_pLevel = nullptr;
    Maths::CMatrix4x4 m_Transform;
    Maths::CFloat2 m_vPosition;
};

template <class F> void CMap::ForEachTileInRadius(const Maths::CFloat2& _vPosition, float _fRadius, F&& _Visitor) const
{
    if (!(_fRadius >= 0.0f))
        return;
    const TileCoordinates tile = GetTileCoordinates(_vPosition, true);
    // Whole tiles of the box; radii beyond any grid are held at 255.
    const int32_t iBox = _fRadius < 255.0f ? int32_t(_fRadius) : 255;
    const int32_t iFirstRow = std::max(0, int32_t(tile.second) - iBox);
    const int32_t iLastRow = std::min(int32_t(tile.second) + iBox, int32_t(GetHeight()) - 1);
    const int32_t iFirstColumn = std::max(0, int32_t(tile.first) - iBox);
    const int32_t iLastColumn = std::min(int32_t(tile.first) + iBox, int32_t(GetWidth()) - 1);
    const float fLimit = GetTileWidth() * (_fRadius + 0.5f);
    const float fLimitSquared = fLimit * fLimit;
    for (int32_t iRow = iFirstRow; iRow <= iLastRow; ++iRow)
    {
        for (int32_t iColumn = iFirstColumn; iColumn <= iLastColumn; ++iColumn)
        {
            const Maths::CFloat2 vOffset = GetTileCenter(uint8_t(iRow), uint8_t(iColumn)) - _vPosition;
            if (vOffset.x * vOffset.x + vOffset.y * vOffset.y <= fLimitSquared)
                _Visitor(uint8_t(iColumn), uint8_t(iRow));
        }
    }
}
} // namespace TD
