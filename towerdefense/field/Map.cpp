/*
 * Keeps the playfield's index of actors by grid cell, together with the zones, renderables and
 * pastures that live on it. A File call runs AddActor, which marks the actor's own registration
 * record and appends to the flat lists, then raises the created events, and lets UpdateFootprint
 * move the actor between per-tile buckets. An Unfile call undoes this through RemoveActor and
 * raises the destroyed event last. The buckets share one cell index, row times width plus column,
 * and have no size until OnMapDataLoaded has run, so registration and tile queries must wait for
 * the map data. Render and Update walk lists that callbacks may change, which is why they work on
 * copies, indices or deferred deletion.
 */
#include "towerdefense/field/Map.h"

#include "towerdefense/field/CreepObjective.h"
#include "towerdefense/field/MapZone.h"
#include "towerdefense/field/RenderableByMap.h"

#include "engine/animation/VfxManager.h"
#include "engine/app/Application.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include "foundation/Assert.h"
#include "foundation/Color.h"
#include "foundation/Conversions.h"
#include "foundation/Logger.h"

#include <algorithm>

namespace TD
{
namespace
{
// Removes one occurrence and keeps the order of the rest, which the lists and tile buckets rely
// on. An item that is not in the list is ignored.
template <class T> void EraseFirst(std::vector<T*>& _List, const T* _pItem)
{
    auto it = std::find(_List.begin(), _List.end(), _pItem);
    if (it != _List.end())
        _List.erase(it);
}
} // namespace

CMap::CMap(const MapDataHandle& _MapData, ILevelServices* _pLevel)
    : m_LoadedSubscriber(this, &CMap::OnMapDataLoaded), m_MapData(_MapData), m_pLevel(_pLevel)
{
    ZK_CHECK(m_MapData.IsValid(), "A map is made from no map data");
    // Data that is already loaded is used at once; otherwise the map subscribes and stays without
    // tables until the event arrives.
    if (m_MapData->IsLoaded())
    {
        OnMapDataLoaded();
    }
    else
    {
        // While this flag is set AddActor refuses actors, and it tells the destructor and
        // OnMapDataLoaded that there is a subscription to undo.
        m_bWaitingForMapData = true;
        m_MapData->RegisterToEventLoaded(&m_LoadedSubscriber);
    }
}

CMap::~CMap()
{
    Deactivate();
    // Actors still registered may outlive the map: they forget it.
    for (IFieldOccupant* pOccupant : m_Occupants)
    {
        // With m_pOn null the actor can register on another map, where AddActor would otherwise
        // fail its check. The span flag can stay as it is, because AddActor resets it.
        IFieldOccupant::SRegistration& registration = pOccupant->GetFieldRegistration();
        registration.m_pOn = nullptr;
        registration.m_Cells.clear();
    }
    // The subscriber is a member of this map, so map data that lives on must not keep a pointer to
    // it.
    if (m_bWaitingForMapData && m_MapData.IsValid())
        m_MapData->UnregisterFromEventLoaded(&m_LoadedSubscriber);

    // A queued zone is normally still in m_Zones as well. Those are left to the loop over m_Zones
    // below, so that no zone is deleted twice.
    for (IMapZone* pZone : m_ZonesToDelete)
    {
        if (std::find(m_Zones.begin(), m_Zones.end(), pZone) == m_Zones.end())
            delete pZone;
    }
    m_ZonesToDelete.clear();
    // The member list is emptied before any zone is deleted, so a zone destructor that calls
    // RemoveZone finds nothing to erase and cannot disturb the loop.
    std::vector<IMapZone*> zones;
    zones.swap(m_Zones);
    for (IMapZone* pZone : zones)
        delete pZone;

    // Game effects belong to the map that draws them; actors and trails have
    // owners of their own, which take them off the list when they go.
    while (!m_Renderables.empty())
    {
        // Taking the renderable off first removes all its occurrences. The loop is then sure to
        // end, and one that was added twice is deleted once.
        IRenderableByMap* pRenderable = m_Renderables.front();
        RemoveRenderable(pRenderable);
        if (pRenderable->IsOwnedByMap())
        {
            delete pRenderable;
            continue;
        }
        Base::CLogger::GetInstance().Log("The map is destroyed while it still draws " + pRenderable->GetNameForMap() +
                                             ": it is taken off the map's list, not deleted",
                                         Base::LogLevel::Error);
    }

    Engine::CApplication* pApplication = Engine::CApplication::GetInstance();
    if (Engine::CVfxManager* pVfxManager = pApplication ? pApplication->GetVfxManager() : nullptr)
        pVfxManager->DestroyAll();
}

// Reached either straight from the constructor or through the loaded event. It gives every
// per-tile table the same number of buckets, which lets CheckedCell test the size of one table on
// behalf of all.
void CMap::OnMapDataLoaded()
{
    // The constructor's direct call comes without a subscription, so there is one to remove only
    // when the map was waiting.
    if (m_bWaitingForMapData)
        m_MapData->UnregisterFromEventLoaded(&m_LoadedSubscriber);
    m_bWaitingForMapData = false;
    // One bucket per cell: 10 rows of 12 columns give 120 buckets.
    const size_t uCells = size_t(m_MapData->GetHeight()) * m_MapData->GetWidth();
    m_CreepTable.m_OnTile.resize(uCells);
    m_CowTable.m_OnTile.resize(uCells);
    m_TowerTable.m_OnTile.resize(uCells);
    m_ObjectTable.m_OnTile.resize(uCells);
    m_DeckObjectTable.m_OnTile.resize(uCells);
    m_ActorsOnTile.resize(uCells);
    m_ObjectivesOnTile.resize(uCells);
    m_Transform.SetIdentity();
}

bool CMap::Update(float _fDt)
{
    // When the base actor's update returns false the zones are not updated in this call and the
    // result is passed on.
    if (!Base::CActor::Update(_fDt))
        return false;
    // From here until the flag is cleared RemoveZone queues zones instead of erasing them, so the
    // indices of the loop stay valid. The size is read again at each step, so a zone added by
    // another zone's update is updated in the same pass.
    m_bUpdatingZones = true;
    for (size_t i = 0; i < m_Zones.size(); ++i)
        m_Zones[i]->Update(_fDt);
    m_bUpdatingZones = false;
    std::vector<IMapZone*> zones;
    // The queue is emptied before the deletions, and each zone leaves m_Zones before it is
    // deleted, so neither list holds a pointer to a deleted zone.
    zones.swap(m_ZonesToDelete);
    for (IMapZone* pZone : zones)
    {
        EraseFirst(m_Zones, pZone);
        delete pZone;
    }
    return true;
}

void CMap::Render(Engine::CRenderer& _Renderer)
{
    _Renderer.PushModelMatrix();
    // The map's transform is combined with the matrix already set, so the field moves along with
    // whatever encloses it. The pop at the end restores that matrix for later drawing.
    _Renderer.SetModelMatrix(_Renderer.GetModelMatrix() * m_Transform);
    _Renderer.DrawQuad(m_MapData->GetBackgroundRect(), m_MapData->GetBackground(), Maths::colorWhite());

    // The member list itself is sorted, so the order lasts into the next frame. A stable sort
    // keeps renderables of equal depth from swapping places between frames.
    std::stable_sort(m_Renderables.begin(), m_Renderables.end(),
                     [](const IRenderableByMap* _pA, const IRenderableByMap* _pB)
                     { return _pA->GetRenderDepth() < _pB->GetRenderDepth(); });
    // Rendering goes through a copy, so a renderable may add or remove entries without breaking
    // the loop. One added now is drawn from the next frame on; one removed now is still called, so
    // it must stay alive until the loop ends.
    const std::vector<IRenderableByMap*> renderables = m_Renderables;
    for (IRenderableByMap* pRenderable : renderables)
        pRenderable->Render(_Renderer);

    if (m_MapData->GetFence().IsValid())
        _Renderer.DrawQuad(m_MapData->GetFenceRect(), m_MapData->GetFence(), Maths::colorWhite());
    _Renderer.PopModelMatrix();
}

Maths::CFloat2 CMap::GetTileCenter(uint8_t _uRow, uint8_t _uColumn) const
{
    return m_MapData->GetTileCenter(_uRow, _uColumn);
}

Maths::CRect CMap::GetTileRect(uint8_t _uRow, uint8_t _uColumn) const
{
    return m_MapData->GetTileRect(_uRow, _uColumn);
}

CTile* CMap::GetTileAt(const Maths::CFloat2& _vPosition) const
{
    if (!m_MapData->IsPointInside(_vPosition) || m_MapData->GetTileCount() == 0)
        return nullptr;
    // The coordinates are not clamped here, so a position past the last cell is turned away by
    // IsInside instead of landing on an edge tile. They come as column then row, hence the swapped
    // order in the GetTile call.
    const TileCoordinates tile = GetTileCoordinates(_vPosition, false);
    return IsInside(tile) ? m_MapData->GetTile(tile.second, tile.first) : nullptr;
}

const Maths::CLinearSpline& CMap::GetEntrance(int32_t _iIndex) const
{
    const uint32_t uCount = m_MapData->GetSecondaryEntranceCount();
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one. With 2 secondary entrances, 0 and 1 are served here, while 2 falls through to the main
    // entrance with a warning.
    if (_iIndex >= 0 && uint32_t(_iIndex) < uCount)
        return m_MapData->GetSecondaryEntranceSpline(uint32_t(_iIndex));
    if (_iIndex != CMapData::GetMainEntranceIndex())
        Base::CLogger::GetInstance().Log("No entrance " + Base::ConvertToString(_iIndex) + " on a map of " +
                                             Base::ConvertToString(uCount) +
                                             " secondary entrances: the main entrance is used",
                                         Base::LogLevel::Warning);
    return m_MapData->GetMainEntranceSpline();
}

size_t CMap::CheckedCell(uint8_t _uRow, uint8_t _uColumn) const
{
    // Row 2, column 3 on a map of 12 columns is bucket 27.
    const size_t uIndex = size_t(_uRow) * GetWidth() + _uColumn;
    // Testing the index alone would not do: on 12 columns, row 0 with column 12 gives 12, which is
    // the first cell of row 1. The size test catches calls made before the tables exist.
    ZK_CHECK_AS(_uRow < GetHeight() && _uColumn < GetWidth() && uIndex < m_ActorsOnTile.size(),
                "_uRow < GetHeight() && _uColumn < GetWidth()",
                "The cell " + CellText(_uRow, _uColumn) + " is outside the map's tables of " +
                    Base::ConvertToString(GetHeight()) + " rows and " + Base::ConvertToString(GetWidth()) +
                    " columns" +
                    (m_bWaitingForMapData ? Base::CString(" (the map data has not loaded)") : ""));
    return uIndex;
}

// This and the other tile queries return the live bucket, not a copy. Registering, moving or
// unregistering an actor while walking it can invalidate the iteration.
const std::vector<CCreep*>& CMap::GetCreepsOnTile(uint8_t _uRow, uint8_t _uColumn) const
{
    return m_CreepTable.m_OnTile[CheckedCell(_uRow, _uColumn)];
}

const std::vector<CCow*>& CMap::GetCowsOnTile(uint8_t _uRow, uint8_t _uColumn) const
{
    return m_CowTable.m_OnTile[CheckedCell(_uRow, _uColumn)];
}

const std::vector<CTower*>& CMap::GetTowersOnTile(uint8_t _uRow, uint8_t _uColumn) const
{
    return m_TowerTable.m_OnTile[CheckedCell(_uRow, _uColumn)];
}

const std::vector<CTDObject*>& CMap::GetObjectsOnTile(uint8_t _uRow, uint8_t _uColumn) const
{
    return m_ObjectTable.m_OnTile[CheckedCell(_uRow, _uColumn)];
}

const std::vector<CDeckObject*>& CMap::GetDeckObjectsOnTile(uint8_t _uRow, uint8_t _uColumn) const
{
    return m_DeckObjectTable.m_OnTile[CheckedCell(_uRow, _uColumn)];
}

const std::vector<CTDActor*>& CMap::GetActorsOnTile(uint8_t _uRow, uint8_t _uColumn) const
{
    return m_ActorsOnTile[CheckedCell(_uRow, _uColumn)];
}

const std::vector<CMap::SObjectiveOnTile>& CMap::GetObjectivesOnTile(uint8_t _uRow, uint8_t _uColumn) const
{
    return m_ObjectivesOnTile[CheckedCell(_uRow, _uColumn)];
}

void CMap::SearchObjectives(const Maths::CFloat2& _vPoint, float _fRadius, SCreepObjectiveSearch& _Best) const
{
    // The visitor receives column then row, while the tile methods take row then column. _Best is
    // carried from tile to tile, so the result is the best of the whole area.
    ForEachTileInRadius(_vPoint, _fRadius,
                        [&](uint8_t _uColumn, uint8_t _uRow) { SearchObjectivesOnTile(_uRow, _uColumn, _Best); });
}

void CMap::SearchObjectivesOnTile(uint8_t _uRow, uint8_t _uColumn, SCreepObjectiveSearch& _Best) const
{
    for (const SObjectiveOnTile& entry : GetObjectivesOnTile(_uRow, _uColumn))
    {
        if (!entry.m_pObjective->IsGrabbable())
            continue;
        // The distance runs from the search's own starting point to the occupant's position, not
        // to the tile's centre. An objective covering several tiles is therefore measured the same
        // on each of them.
        const float fSquared = (entry.m_pOccupant->GetFieldPosition() - _Best.m_vFrom).GetNorm2();
        // The distance held in _Best on entry acts as a limit: if it is 9, an objective 3 units
        // away is accepted and one at 4 units, squared 16, is not.
        if (_Best.m_fSquaredDistance >= fSquared)
        {
            _Best.m_fSquaredDistance = fSquared;
            _Best.m_pBest = entry.m_pObjective;
        }
    }
}

void CMap::AddToTile(uint32_t _uTile, IFieldOccupant& _Occupant)
{
    CTDActor* pActor = _Occupant.GetFieldActor();
    // Both buckets are appended to together, which keeps the objectives in the order of the
    // all-actors bucket. Whether the occupant is an objective is asked at this moment and
    // remembered until it leaves the tile.
    m_ActorsOnTile[_uTile].push_back(pActor);
    if (ICreepObjective* pObjective = _Occupant.GetCreepObjective())
        m_ObjectivesOnTile[_uTile].push_back({pActor, pObjective, &_Occupant});
}

void CMap::RemoveFromTile(uint32_t _uTile, const CTDActor* _pActor)
{
    EraseFirst(m_ActorsOnTile[_uTile], _pActor);
    std::vector<SObjectiveOnTile>& objectives = m_ObjectivesOnTile[_uTile];
    // The entry is looked up by actor, so the occupant need not be asked again whether it is an
    // objective; for other actors nothing is found.
    auto it = std::find_if(objectives.begin(), objectives.end(),
                           [_pActor](const SObjectiveOnTile& _Entry) { return _Entry.m_pActor == _pActor; });
    if (it != objectives.end())
        objectives.erase(it);
}

bool CMap::IsTileFree(uint8_t _uRow, uint8_t _uColumn) const
{
    return GetActorsOnTile(_uRow, _uColumn).empty();
}

CMap::FootprintSpan CMap::GetFootprintSpan(const IFieldOccupant& _Occupant, const Maths::CFloat2& _vPosition) const
{
    Maths::CRect box;
    Maths::CFloat2 vPivot;
    if (!_Occupant.GetFieldFootprint(box, vPivot))
    {
        // Without a footprint the occupant's current position decides, and _vPosition has no
        // effect.
        const TileCoordinates tile = GetTileCoordinates(_Occupant.GetFieldPosition(), true);
        return {tile, tile};
    }
    // Example: a box from (-10, -10) to (30, 10) with pivot (5, 0) at position (100, 100) is
    // shifted by (95, 100), so its corners are (85, 90) and (125, 110).
    const Maths::CFloat2 vPosition = _vPosition - vPivot;
    return {GetTileCoordinates(box.m_Min + vPosition, true), GetTileCoordinates(box.m_Max + vPosition, true)};
}

void CMap::GetFootprintTiles(const FootprintSpan& _Span, std::vector<uint32_t>& _Tiles) const
{
    _Tiles.clear();
    const TileCoordinates& first = _Span.first;
    const TileCoordinates& last = _Span.second;
    const uint32_t uColumns = GetWidth();
    const uint32_t uRows = GetHeight();
    // Tiles are listed column by column: columns 2 to 3 and rows 1 to 2 on a map 10 columns wide
    // give 12, 22, 13, 23. On a map without cells the list stays empty.
    for (uint32_t uColumn = first.first; uColumn <= last.first && uColumn < uColumns; ++uColumn)
    {
        for (uint32_t uRow = first.second; uRow <= last.second && uRow < uRows; ++uRow)
            _Tiles.push_back(uRow * uColumns + uColumn);
    }
}

template <class T> bool CMap::AddActor(std::vector<T*>& _List, T* _pActor, IFieldOccupant* _pOccupant)
{
    ZK_CHECK(_pActor != nullptr, "A null actor is registered on the map");
    ZK_CHECK(!m_bWaitingForMapData, "An actor is registered on the map before its map data has loaded");
    IFieldOccupant::SRegistration& registration = _pOccupant->GetFieldRegistration();
    // Already registered here, so this is a move: the caller raises no created event and goes on
    // to UpdateFootprint.
    if (registration.m_pOn == this)
        return false;
    ZK_CHECK(registration.m_pOn == nullptr, "An actor registered on another map is registered on this one");
    // The mark is set before the caller raises any event, so a handler that registers the actor
    // again takes the move path and does not list it twice.
    registration.m_pOn = this;
    registration.m_Cells.clear();
    // A span left from an earlier registration could equal the new one and make UpdateFootprint
    // skip the filing.
    registration.m_bSpanValid = false;
    _List.push_back(_pActor);
    // m_Actors and m_Occupants must grow in step, because RemoveActor uses a position found in one
    // to erase from the other.
    m_Actors.push_back(_pOccupant->GetFieldActor());
    m_Occupants.push_back(_pOccupant);
    m_Renderables.push_back(_pOccupant->GetFieldRenderable());
    return true;
}

template <class T>
void CMap::UpdateFootprint(SKindTable<T>& _Table, T* _pActor, IFieldOccupant& _Occupant, const Maths::CFloat2& _vPosition)
{
    // The created events may have taken the actor off the map again.
    IFieldOccupant::SRegistration& registration = _Occupant.GetFieldRegistration();
    if (registration.m_pOn != this)
        return;
    // Most moves stay within the tiles the actor covers already: the span
    // they were taken from tells without a look at the cells.
    const FootprintSpan span = GetFootprintSpan(_Occupant, _vPosition);
    if (registration.m_bSpanValid && registration.m_Span == span)
        return;
    registration.m_Span = span;
    registration.m_bSpanValid = true;
    std::vector<uint32_t>& tiles = registration.m_Cells;
    // m_Footprint is a shared scratch vector that keeps its capacity between moves. Nothing called
    // while it is in use may register an actor, or its contents would change under the loops
    // below.
    GetFootprintTiles(span, m_Footprint);
    if (tiles == m_Footprint)
        return;
    // Tiles left behind.
    for (size_t i = 0; i < tiles.size();)
    {
        const uint32_t uTile = tiles[i];
        // Tiles covered both before and after are left alone, so the actor keeps its place in
        // their buckets. Moving from tiles 12 and 13 to 13 and 14 touches 12 and 14 alone.
        if (std::find(m_Footprint.begin(), m_Footprint.end(), uTile) != m_Footprint.end())
        {
            ++i;
            continue;
        }
        EraseFirst(_Table.m_OnTile[uTile], _pActor);
        RemoveFromTile(uTile, _Occupant.GetFieldActor());
        // The erase shifts the next tile into position i, so i is not advanced.
        tiles.erase(tiles.begin() + i);
    }
    // Tiles entered.
    for (uint32_t uTile : m_Footprint)
    {
        if (std::find(tiles.begin(), tiles.end(), uTile) != tiles.end())
            continue;
        tiles.push_back(uTile);
        // A newcomer goes to the end, so a bucket lists its actors in the order they entered that
        // tile.
        _Table.m_OnTile[uTile].push_back(_pActor);
        AddToTile(uTile, _Occupant);
    }
}

template <class T>
bool CMap::RemoveActor(SKindTable<T>& _Table, std::vector<T*>& _List, T* _pActor, IFieldOccupant* _pOccupant)
{
    IFieldOccupant::SRegistration& registration = _pOccupant->GetFieldRegistration();
    if (registration.m_pOn != this)
        return false;
    CTDActor* pActor = _pOccupant->GetFieldActor();
    // The stored cells are used rather than a fresh footprint, as the actor may have moved or
    // changed its box since it was last filed.
    for (uint32_t uTile : registration.m_Cells)
    {
        EraseFirst(_Table.m_OnTile[uTile], _pActor);
        RemoveFromTile(uTile, pActor);
    }
    // Cleared before the caller raises the destroyed event, so a handler that unregisters the
    // actor again is ignored.
    registration.m_pOn = nullptr;
    registration.m_Cells.clear();
    registration.m_bSpanValid = false;
    EraseFirst(_List, _pActor);
    const auto it = std::find(m_Actors.begin(), m_Actors.end(), pActor);
    if (it != m_Actors.end())
    {
        // The offset is taken while the iterator is still valid, so the occupant is erased before
        // the actor.
        m_Occupants.erase(m_Occupants.begin() + (it - m_Actors.begin()));
        m_Actors.erase(it);
    }
    RemoveRenderable(_pOccupant->GetFieldRenderable());
    return true;
}

void CMap::FileCreep(CCreep* _pCreep, IFieldOccupant* _pOccupant, const Maths::CFloat2& _vPosition)
{
    // A handler of the created event finds the creep in the flat lists but not yet on a tile. If
    // the handler registers it at another position, the UpdateFootprint that follows brings it
    // back to _vPosition. The other kinds follow the same order.
    if (AddActor(m_Creeps, _pCreep, _pOccupant))
        m_EventAlienCreated.Raise(_pCreep);
    UpdateFootprint(m_CreepTable, _pCreep, *_pOccupant, _vPosition);
}

void CMap::FileCow(CCow* _pCow, IFieldOccupant* _pOccupant, const Maths::CFloat2& _vPosition)
{
    if (AddActor(m_Cows, _pCow, _pOccupant))
        m_EventCowCreated.Raise(_pCow);
    UpdateFootprint(m_CowTable, _pCow, *_pOccupant, _vPosition);
}

void CMap::FileTower(CTower* _pTower, IFieldOccupant* _pOccupant, const Maths::CFloat2& _vPosition)
{
    if (AddActor(m_Towers, _pTower, _pOccupant))
        m_EventTowerCreated.Raise(_pTower);
    UpdateFootprint(m_TowerTable, _pTower, *_pOccupant, _vPosition);
}

void CMap::FileObject(CTDObject* _pObject, IFieldOccupant* _pOccupant, const Maths::CFloat2& _vPosition)
{
    if (AddActor(m_Objects, _pObject, _pOccupant))
    {
        // The cog event carries no object, but the object is already in m_Objects when it is
        // raised, so a handler that counts the list includes it.
        if (_pOccupant->IsCog())
            m_EventCogGenerated.Raise();
        m_EventObjectCreated.Raise(_pObject);
    }
    UpdateFootprint(m_ObjectTable, _pObject, *_pOccupant, _vPosition);
}

void CMap::FileDeckObject(CDeckObject* _pDeckObject, IFieldOccupant* _pOccupant, const Maths::CFloat2& _vPosition)
{
    if (AddActor(m_DeckObjects, _pDeckObject, _pOccupant))
        m_EventDeckObjectCreated.Raise(_pDeckObject);
    UpdateFootprint(m_DeckObjectTable, _pDeckObject, *_pOccupant, _vPosition);
}

void CMap::UnfileCreep(CCreep* _pCreep, IFieldOccupant* _pOccupant)
{
    // The event comes after the removal: handlers get the pointer but no longer find the creep in
    // any list or tile. The actor must still exist at that point, which holds for the other kinds
    // too.
    if (RemoveActor(m_CreepTable, m_Creeps, _pCreep, _pOccupant))
        m_EventAlienDestroyed.Raise(_pCreep);
}

void CMap::UnfileCow(CCow* _pCow, IFieldOccupant* _pOccupant)
{
    if (RemoveActor(m_CowTable, m_Cows, _pCow, _pOccupant))
        m_EventCowDestroyed.Raise(_pCow);
}

void CMap::UnfileTower(CTower* _pTower, IFieldOccupant* _pOccupant)
{
    if (RemoveActor(m_TowerTable, m_Towers, _pTower, _pOccupant))
        m_EventTowerDestroyed.Raise(_pTower);
}

void CMap::UnfileObject(CTDObject* _pObject, IFieldOccupant* _pOccupant)
{
    if (RemoveActor(m_ObjectTable, m_Objects, _pObject, _pOccupant))
        m_EventObjectDestroyed.Raise(_pObject);
}

void CMap::UnfileDeckObject(CDeckObject* _pDeckObject, IFieldOccupant* _pOccupant)
{
    if (RemoveActor(m_DeckObjectTable, m_DeckObjects, _pDeckObject, _pOccupant))
        m_EventDeckObjectDestroyed.Raise(_pDeckObject);
}

// Appends without clearing, so one vector can gather several calls. The result is a copy, which
// lets a caller loop over it while creeps are registered or unregistered.
void CMap::GetAllCreeps(std::vector<CCreep*>& _Creeps) const
{
    _Creeps.insert(_Creeps.end(), m_Creeps.begin(), m_Creeps.end());
}

void CMap::GetAllCows(std::vector<CCow*>& _Cows) const
{
    _Cows.insert(_Cows.end(), m_Cows.begin(), m_Cows.end());
}

void CMap::GetAllTowers(std::vector<CTower*>& _Towers) const
{
    _Towers.insert(_Towers.end(), m_Towers.begin(), m_Towers.end());
}

void CMap::GetAllObjects(std::vector<CTDObject*>& _Objects) const
{
    _Objects.insert(_Objects.end(), m_Objects.begin(), m_Objects.end());
}

void CMap::GetAllDeckObjects(std::vector<CDeckObject*>& _DeckObjects) const
{
    _DeckObjects.insert(_DeckObjects.end(), m_DeckObjects.begin(), m_DeckObjects.end());
}

void CMap::AddRenderable(IRenderableByMap* _pRenderable)
{
    // Duplicates are not filtered out: an entry added twice is drawn twice. The place in the list
    // is settled by the sort in the next Render.
    m_Renderables.push_back(_pRenderable);
}

void CMap::RemoveRenderable(IRenderableByMap* _pRenderable)
{
    // The renderable is not deleted, even if the map owns it. Once off the list it is out of the
    // destructor's reach, so whoever removes it must see to its deletion.
    m_Renderables.erase(std::remove(m_Renderables.begin(), m_Renderables.end(), _pRenderable),
                        m_Renderables.end());
}

void CMap::AddZone(IMapZone* _pZone)
{
    m_Zones.push_back(_pZone);
}

void CMap::RemoveZone(IMapZone* _pZone)
{
    if (!m_bUpdatingZones)
    {
        // Outside an update the zone leaves the map undeleted, and its deletion passes to the
        // caller.
        EraseFirst(m_Zones, _pZone);
        return;
    }
    // Deleted once, after the update.
    if (std::find(m_ZonesToDelete.begin(), m_ZonesToDelete.end(), _pZone) == m_ZonesToDelete.end() &&
        std::find(m_Zones.begin(), m_Zones.end(), _pZone) != m_Zones.end())
        m_ZonesToDelete.push_back(_pZone);
}

void CMap::BuildPastures()
{
    // Rebuilding destroys the existing pastures and the occupants noted in them, and pointers
    // obtained from GetPastureAt or FindFreePasture become invalid.
    m_Pastures.clear();
    if (m_MapData->GetTileCount() == 0)
        return;
    const uint8_t uColumns = GetWidth();
    for (uint32_t uRow = 0; uRow < GetHeight(); ++uRow)
    {
        for (uint32_t uColumn = 0; uColumn < uColumns; ++uColumn)
        {
            CTile* pTile = GetTile(uint8_t(uRow), uint8_t(uColumn));
            if (!pTile || !pTile->HasFlag(GetTileFlagPasture()))
                continue;
            CPasture pasture;
            pasture.SetTile(pTile);
            pasture.SetPosition(GetTileCenter(uint8_t(uRow), uint8_t(uColumn)));
            // The column count goes along because GetPastureAt compares the pasture's ID with row
            // times width plus column.
            pasture.SetCoordinates(uint8_t(uRow), uint8_t(uColumn), uColumns);
            m_Pastures.push_back(pasture);
        }
    }
}

CPasture* CMap::GetPastureAt(uint8_t _uRow, uint8_t _uColumn)
{
    const uint32_t uId = uint32_t(_uRow) * GetWidth() + _uColumn;
    for (CPasture& pasture : m_Pastures)
    {
        if (pasture.GetID() == uId)
            return &pasture;
    }
    return nullptr;
}

CPasture* CMap::FindFreePasture()
{
    CPasture* pLastFree = nullptr;
    for (CPasture& pasture : m_Pastures)
    {
        // Occupied pastures are passed over. With a free grab point followed by a free plain
        // pasture the plain one is returned; with two free grab points and no plain one, the
        // second is.
        if (pasture.GetOccupant())
            continue;
        // A pasture without a tile counts as a plain one.
        if (!pasture.GetTile() || !pasture.GetTile()->HasFlag(GetTileFlagGrabPoint()))
            return &pasture;
        pLastFree = &pasture;
    }
    return pLastFree;
}

void CMap::SetPosition(const Maths::CFloat2& _vPosition)
{
    // Clearing first makes the position absolute: setting (10, 0) twice leaves the map at 10, not
    // 20.
    m_Transform.ClearTranslation();
    m_Transform.Translate(_vPosition.x, _vPosition.y, 0.0f);
    m_vPosition = _vPosition;
    // Raised last, so handlers that read the position or the transform get the new values.
    m_EventPositionChanged.Raise(m_vPosition);
}
} // namespace TD
