/*
 * Holds the state of a level's grid: which actors cover which cells, what is drawn, and the zones
 * and pastures on it. The cell tables get their size once the map data has loaded, and registering
 * an actor before that fails a check. A Register call serves both for the arrival and for later
 * moves: the first one lists the actor and raises its created event, and later ones bring its
 * cells up to date. The tile queries and radius searches then read those tables by row * width +
 * column. Zones are updated here, and a removal asked for during that update waits until its end.
 */
#include "towerdefense/level/Map.h"

#include "towerdefense/actors/Gear.h"
#include "towerdefense/actors/TDActorManager.h"
#include "towerdefense/actors/TDActorTemplate.h"
#include "towerdefense/actors/VunVfx.h"
#include "towerdefense/kinds/Cow.h"
#include "towerdefense/kinds/Creep.h"
#include "towerdefense/kinds/CreepObjective.h"
#include "towerdefense/kinds/DeckObject.h"
#include "towerdefense/kinds/MapZone.h"
#include "towerdefense/kinds/Obstacle.h"
#include "towerdefense/kinds/Portal.h"
#include "towerdefense/kinds/Tower.h"
#include "towerdefense/level/TD.h"

#include "game/Modifier.h"
#include "game/ModifierData.h"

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
// Takes out the first match and keeps the order of the rest; a missing item leaves the list as it
// is. Both parameters deduce T, so the pointer must have the list's own element type and not a
// derived one.
template <class T> void EraseFirst(std::vector<T*>& _List, const T* _pItem)
{
    auto it = std::find(_List.begin(), _List.end(), _pItem);
    if (it != _List.end())
        _List.erase(it);
}

Base::CString CellText(uint8_t _uRow, uint8_t _uColumn)
{
    return "(row " + Base::ConvertToString(_uRow) + ", column " + Base::ConvertToString(_uColumn) + ")";
}
} // namespace

// The data may be loaded already, in which case no event is waited for and the tables are sized at
// once. Otherwise they stay empty until OnMapDataLoaded runs, and CheckedCell and AddActor refuse
// work until then.
CMap::CMap(const MapDataHandle& _MapData, CLevel* _pLevel)
    : m_LoadedSubscriber(this, &CMap::OnMapDataLoaded), m_MapData(_MapData), m_pLevel(_pLevel)
{
    ZK_CHECK(m_MapData.IsValid(), "A map is made from no map data");
    if (m_MapData->IsLoaded())
    {
        OnMapDataLoaded();
    }
    else
    {
        m_bWaitingForMapData = true;
        m_MapData->RegisterToEventLoaded(&m_LoadedSubscriber);
    }
}

CMap::~CMap()
{
    Deactivate();
    // Actors still registered may outlive the map: they forget it.
    for (CTDActor* pActor : m_Actors)
    {
        pActor->m_pRegisteredOn = nullptr;
        pActor->m_RegisteredCells.clear();
    }
    // The subscriber is a member of the map, so a data object that still knew it would call into
    // freed memory when it loads.
    if (m_bWaitingForMapData && m_MapData.IsValid())
        m_MapData->UnregisterFromEventLoaded(&m_LoadedSubscriber);

    // A zone can be on both lists when its removal was asked for during an update. Those are left
    // to the loop over m_Zones below, so that no zone is deleted twice.
    for (IMapZone* pZone : m_ZonesToDelete)
    {
        if (std::find(m_Zones.begin(), m_Zones.end(), pZone) == m_Zones.end())
            delete pZone;
    }
    m_ZonesToDelete.clear();
    std::vector<IMapZone*> zones;
    // The zones are walked on a local list, so a zone that calls RemoveZone while it is destroyed
    // finds m_Zones empty and cannot disturb the loop.
    zones.swap(m_Zones);
    for (IMapZone* pZone : zones)
        delete pZone;

    // Game effects belong to the map that draws them; actors and trails have
    // owners of their own, which take them off the list when they go.
    while (!m_Renderables.empty())
    {
        IRenderableByMap* pRenderable = m_Renderables.front();
        // Taken off before the kind is looked at: the list shrinks on each pass, which is what
        // ends the loop, and a deleted effect leaves no pointer behind.
        RemoveRenderable(pRenderable);
        if (pRenderable->IsKindOf(CVunVfx::StaticTypeId()))
        {
            delete pRenderable;
            continue;
        }
        Base::CString strWhat = "a renderable it does not own";
        if (const CTDActor* pActor =
                Base::DynamicCast<CTDActor>(static_cast<Engine::IRenderable*>(pRenderable), false))
            strWhat = "the actor of the template \"" +
                      (pActor->GetTemplate().IsValid() ? pActor->GetTemplate()->GetName() : Base::CString()) +
                      "\"";
        Base::CLogger::GetInstance().Log("The map is destroyed while it still draws " + strWhat +
                                             ": it is taken off the map's list, not deleted",
                                         Base::LogLevel::Error);
    }

    Engine::CApplication* pApplication = Engine::CApplication::GetInstance();
    if (Engine::CVfxManager* pVfxManager = pApplication ? pApplication->GetVfxManager() : nullptr)
        pVfxManager->DestroyAll();
}

// Runs either straight from the constructor or from the loaded event; the flag tells which, as
// there is a subscription to end only in the second case.
void CMap::OnMapDataLoaded()
{
    if (m_bWaitingForMapData)
        m_MapData->UnregisterFromEventLoaded(&m_LoadedSubscriber);
    m_bWaitingForMapData = false;
    // One list per cell, the same number in each table. CheckedCell relies on this when it tests
    // an index against the size of m_ActorsOnTile alone.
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
    // When the base update answers false, the zones are not updated and the deferred deletions
    // wait.
    if (!Base::CActor::Update(_fDt))
        return false;
    m_bUpdatingZones = true;
    // Walked by index with the size read again on each pass: a zone may add another one during its
    // update, which can move the vector's storage. The newcomer is then updated in the same pass.
    for (size_t i = 0; i < m_Zones.size(); ++i)
        m_Zones[i]->Update(_fDt);
    // Cleared before the deletions, so that a RemoveZone from a zone's destructor takes the direct
    // path instead of queueing a zone that is being deleted.
    m_bUpdatingZones = false;
    std::vector<IMapZone*> zones;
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
    _Renderer.SetModelMatrix(_Renderer.GetModelMatrix() * m_Transform);
    _Renderer.DrawQuad(m_MapData->GetBackgroundRect(), m_MapData->GetBackground(), Maths::colorWhite());

    // Smaller depths are drawn first and so end up behind. The sort is stable: renderables of
    // equal depth keep their order from frame to frame instead of swapping places.
    std::stable_sort(m_Renderables.begin(), m_Renderables.end(),
                     [](const IRenderableByMap* _pA, const IRenderableByMap* _pB)
                     { return _pA->GetRenderDepth() < _pB->GetRenderDepth(); });
    // Drawing goes over a copy, as a Render call may add or remove renderables. One removed during
    // the pass is still called through the copy, so it has to stay alive until the pass ends.
    const std::vector<IRenderableByMap*> renderables = m_Renderables;
    for (IRenderableByMap* pRenderable : renderables)
        pRenderable->Render(_Renderer);

    // Drawn after the renderables, so the fence covers them.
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

// Damages the living and the dead alike but counts a kill only when this damage made the change. A
// creep over several tiles is listed on each of them; its hit mark lets the first tile that
// reaches it deal the damage and the others pass it over. The marks are still set on return, and
// ClearHitMarksInRadius resets them.
uint32_t CMap::DamageCreepsInRadius(const Maths::CFloat2& _vPosition, float _fRadius, float _fDamage) const
{
    uint32_t uKills = 0;
    // The callback gets the column first, while the tile getters take the row first. Both are
    // uint8_t, so a swap would compile without a word.
    ForEachTileInRadius(_vPosition, _fRadius,
                        [&](uint8_t _uColumn, uint8_t _uRow)
                        {
                            const Maths::CRect tile = GetTileRect(_uRow, _uColumn);
                            // A copy: a creep that dies of the damage may leave the tile.
                            const std::vector<CCreep*> creeps = GetCreepsOnTile(_uRow, _uColumn);
                            for (CCreep* pCreep : creeps)
                            {
                                // Being on the tile's list means that the bounding box reaches the
                                // cell; this second test asks the creep itself. A creep that fails
                                // it stays unmarked and can still be hit through another tile.
                                if (pCreep->GetHitMark() != 0 || !pCreep->IntersectsWorldRect(tile))
                                    continue;
                                const bool bWasDead = pCreep->IsDead();
                                pCreep->SetHitMark(1);
                                pCreep->TakeDamage(_fDamage);
                                if (!bWasDead && pCreep->IsDead())
                                    ++uKills;
                            }
                        });
    return uKills;
}

// Goes with DamageCreepsInRadius: a creep whose mark is still set is passed over by the next
// blast.
void CMap::ClearHitMarksInRadius(const Maths::CFloat2& _vPosition, float _fRadius) const
{
    ForEachTileInRadius(_vPosition, _fRadius,
                        [&](uint8_t _uColumn, uint8_t _uRow)
                        {
                            for (CCreep* pCreep : GetCreepsOnTile(_uRow, _uColumn))
                                pCreep->SetHitMark(0);
                        });
}

CTile* CMap::GetTileAt(const Maths::CFloat2& _vPosition) const
{
    if (!m_MapData->IsPointInside(_vPosition) || m_MapData->GetTileCount() == 0)
        return nullptr;
    // TileCoordinates holds the column in first and the row in second, the reverse of GetTile's
    // parameters.
    const TileCoordinates tile = GetTileCoordinates(_vPosition, false);
    return IsInside(tile) ? m_MapData->GetTile(tile.second, tile.first) : nullptr;
}

// An index from 0 up to the count of secondary entrances picks one of those. The main entrance's
// own index falls through silently, and other values are logged and get the main entrance too, so
// the caller has a spline in each case.
const Maths::CLinearSpline& CMap::GetEntrance(int32_t _iIndex) const
{
    const uint32_t uCount = m_MapData->GetSecondaryEntranceCount();
    // The sign is tested before the cast, since -1 as uint32_t would be 4294967295.
    if (_iIndex >= 0 && uint32_t(_iIndex) < uCount)
        return m_MapData->GetSecondaryEntranceSpline(uint32_t(_iIndex));
    if (_iIndex != CMapData::GetMainEntranceIndex())
        Base::CLogger::GetInstance().Log("No entrance " + Base::ConvertToString(_iIndex) + " on a map of " +
                                             Base::ConvertToString(uCount) +
                                             " secondary entrances: the main entrance is used",
                                         Base::LogLevel::Warning);
    return m_MapData->GetMainEntranceSpline();
}

// Turns a cell into its place in the tables, row by row: with a width of 10, row 2 and column 3
// give 2 * 10 + 3 = 23.
size_t CMap::CheckedCell(uint8_t _uRow, uint8_t _uColumn) const
{
    const size_t uIndex = size_t(_uRow) * GetWidth() + _uColumn;
    // Row and column are tested one by one because the index alone can hide a mistake: with a
    // width of 10, column 10 of row 2 gives 30, which is column 0 of row 3. The size test catches
    // tables that are still empty because the data has not loaded.
    ZK_CHECK_AS(_uRow < GetHeight() && _uColumn < GetWidth() && uIndex < m_ActorsOnTile.size(),
                "_uRow < GetHeight() && _uColumn < GetWidth()",
                "The cell " + CellText(_uRow, _uColumn) + " is outside the map's tables of " +
                    Base::ConvertToString(GetHeight()) + " rows and " + Base::ConvertToString(GetWidth()) +
                    " columns" +
                    (m_bWaitingForMapData ? Base::CString(" (the map data has not loaded)") : ""));
    return uIndex;
}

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

// Cows that are not grabbable are passed over, and with data that is invalid or not loaded no cow
// is changed.
void CMap::AddModifierToCowsInRadius(const Maths::CFloat2& _vPosition, float _fRadius,
                                     const Engine::CTypedResourceHandle<Game::CModifierData>& _Data) const
{
    ForEachTileInRadius(_vPosition, _fRadius,
                        [&](uint8_t _uColumn, uint8_t _uRow)
                        {
                            // Walked on a copy: the tile lists are not ours to hold.
                            const std::vector<CCow*> cows = GetCowsOnTile(_uRow, _uColumn);
                            for (CCow* pCow : cows)
                            {
                                if (!pCow->IsGrabbable() || !_Data.IsValid() || !_Data->IsLoaded())
                                    continue;
                                if (Game::CModifier* pModifier = Game::CreateModifier(_Data))
                                    pCow->AddModifier(pModifier);
                            }
                        });
}

// _vPoint and _fRadius choose the tiles to look at, while the distances are measured from
// _Best.m_vFrom, which may be another point. _Best carries its result on, so several searches can
// share one.
void CMap::SearchObjectives(const Maths::CFloat2& _vPoint, float _fRadius, SCreepObjectiveSearch& _Best) const
{
    ForEachTileInRadius(_vPoint, _fRadius,
                        [&](uint8_t _uColumn, uint8_t _uRow) { SearchObjectivesOnTile(_uRow, _uColumn, _Best); });
}

void CMap::SearchObjectivesOnTile(uint8_t _uRow, uint8_t _uColumn, SCreepObjectiveSearch& _Best) const
{
    for (const SObjectiveOnTile& entry : GetObjectivesOnTile(_uRow, _uColumn))
    {
        if (!entry.m_pObjective->IsGrabbable())
            continue;
        const float fSquared = (entry.m_pActor->GetPosition() - _Best.m_vFrom).GetNorm2();
        // Squared distances are compared, which saves the root. The starting value acts as a limit
        // that is itself allowed: with 25 at the start, an objective at an offset of (3, 4) has 9
        // + 16 = 25 and is taken. Among equals the last one looked at wins.
        if (_Best.m_fSquaredDistance >= fSquared)
        {
            _Best.m_fSquaredDistance = fSquared;
            _Best.m_pBest = entry.m_pObjective;
        }
    }
}

// Adds one entry per call without looking for duplicates; UpdateFootprint calls it just for cells
// the actor does not cover yet.
void CMap::AddToTile(uint32_t _uTile, CTDActor* _pActor)
{
    m_ActorsOnTile[_uTile].push_back(_pActor);
    if (!_pActor->IsKindOf(ICreepObjective::StaticTypeId()))
        return;
    // The interface is another base of the actor's class.
    if (ICreepObjective* pObjective = dynamic_cast<ICreepObjective*>(_pActor))
        m_ObjectivesOnTile[_uTile].push_back({_pActor, pObjective});
}

// Undoes one AddToTile. For an actor that is no objective the second search finds nothing, so the
// kind need not be asked for.
void CMap::RemoveFromTile(uint32_t _uTile, const CTDActor* _pActor)
{
    EraseFirst(m_ActorsOnTile[_uTile], _pActor);
    std::vector<SObjectiveOnTile>& objectives = m_ObjectivesOnTile[_uTile];
    auto it = std::find_if(objectives.begin(), objectives.end(),
                           [_pActor](const SObjectiveOnTile& _Entry) { return _Entry.m_pActor == _pActor; });
    if (it != objectives.end())
        objectives.erase(it);
}

// An actor of any registered kind makes the tile taken, cows and creeps as well as towers.
bool CMap::IsTileFree(uint8_t _uRow, uint8_t _uColumn) const
{
    return GetActorsOnTile(_uRow, _uColumn).empty();
}

// The first and last cell, both included, of the rectangle of tiles an actor covers. Without
// collision data the two are the same cell.
CMap::FootprintSpan CMap::GetFootprintSpan(const CTDActor& _Actor, const Maths::CFloat2& _vPosition) const
{
    if (!_Actor.HasCollisionData())
    {
        const TileCoordinates tile = GetTileCoordinates(_Actor.GetPosition(), true);
        return {tile, tile};
    }
    // The box is moved by the position minus the pivot. With a box from (-10, -10) to (10, 10), a
    // pivot of (0, 5) and the position (100, 50), the shift is (100, 45) and the corners are (90,
    // 35) and (110, 55).
    const Maths::CFloat2 vPosition = _vPosition - _Actor.GetPivotPosition();
    const Maths::CRect box = _Actor.GetBoundingBox();
    return {GetTileCoordinates(box.m_Min + vPosition, true), GetTileCoordinates(box.m_Max + vPosition, true)};
}

// Lists the cells column by column and drops those beyond the grid. On a width of 10, columns 1 to
// 2 and rows 2 to 3 give 21, 31, 22, 32.
void CMap::GetFootprintTiles(const FootprintSpan& _Span, std::vector<uint32_t>& _Tiles) const
{
    _Tiles.clear();
    const TileCoordinates& first = _Span.first;
    const TileCoordinates& last = _Span.second;
    const uint32_t uColumns = GetWidth();
    const uint32_t uRows = GetHeight();
    // The 32-bit counters can step past a last cell of 255; an 8-bit one would wrap to 0 and go
    // on.
    for (uint32_t uColumn = first.first; uColumn <= last.first && uColumn < uColumns; ++uColumn)
    {
        for (uint32_t uRow = first.second; uRow <= last.second && uRow < uRows; ++uRow)
            _Tiles.push_back(uRow * uColumns + uColumn);
    }
}

// Answers true only when the actor is new on this map, which tells the Register methods to raise
// the created event. A repeated call changes nothing. An actor must leave its old map before it
// enters another.
template <class T> bool CMap::AddActor(std::vector<T*>& _List, T* _pActor)
{
    ZK_CHECK(_pActor != nullptr, "A null actor is registered on the map");
    ZK_CHECK(!m_bWaitingForMapData, "An actor is registered on the map before its map data has loaded");
    CTDActor& actor = *_pActor;
    if (actor.m_pRegisteredOn == this)
        return false;
    ZK_CHECK(actor.m_pRegisteredOn == nullptr, "An actor registered on another map is registered on this one");
    actor.m_pRegisteredOn = this;
    actor.m_RegisteredCells.clear();
    // Without a valid span, UpdateFootprint cannot take its short way out and computes the cells
    // of the new actor.
    actor.m_bRegisteredSpanValid = false;
    _List.push_back(_pActor);
    m_Actors.push_back(_pActor);
    m_Renderables.push_back(_pActor);
    return true;
}

// Changes just the difference between the old and the new cells. If the actor covered 21 and 22
// and now covers 22 and 23, it leaves 21, keeps its entry on 22 and enters 23. m_RegisteredCells
// has to match the tables exactly, because RemoveActor clears the tables by it.
template <class T>
void CMap::UpdateFootprint(SKindTable<T>& _Table, T* _pActor, const Maths::CFloat2& _vPosition)
{
    // The created events may have taken the actor off the map again.
    CTDActor& actor = *_pActor;
    if (actor.m_pRegisteredOn != this)
        return;
    // Most moves stay within the tiles the actor covers already: the span
    // they were taken from tells without a look at the cells.
    const FootprintSpan span = GetFootprintSpan(*_pActor, _vPosition);
    if (actor.m_bRegisteredSpanValid && actor.m_RegisteredSpan == span)
        return;
    actor.m_RegisteredSpan = span;
    actor.m_bRegisteredSpanValid = true;
    std::vector<uint32_t>& tiles = actor.m_RegisteredCells;
    // m_Footprint is a buffer shared by all calls, which saves an allocation per move. It holds
    // only as long as nothing in the loops below registers another actor, so no event is raised
    // there.
    GetFootprintTiles(span, m_Footprint);
    // The comparison depends on the order, and cells that were kept stand before those entered
    // later. The same cells in another order get past it, but then the loops find nothing to
    // change.
    if (tiles == m_Footprint)
        return;
    // Tiles left behind.
    for (size_t i = 0; i < tiles.size();)
    {
        const uint32_t uTile = tiles[i];
        if (std::find(m_Footprint.begin(), m_Footprint.end(), uTile) != m_Footprint.end())
        {
            ++i;
            continue;
        }
        EraseFirst(_Table.m_OnTile[uTile], _pActor);
        RemoveFromTile(uTile, _pActor);
        // The next element moves into place i, so the index is not advanced.
        tiles.erase(tiles.begin() + i);
    }
    // Tiles entered.
    for (uint32_t uTile : m_Footprint)
    {
        if (std::find(tiles.begin(), tiles.end(), uTile) != tiles.end())
            continue;
        tiles.push_back(uTile);
        _Table.m_OnTile[uTile].push_back(_pActor);
        AddToTile(uTile, _pActor);
    }
}

// Goes by the cells recorded at the last update, not by where the actor is now, so it finds its
// entries even if it has moved since. False means that it was not on this map, and the caller then
// raises no destroyed event.
template <class T> bool CMap::RemoveActor(SKindTable<T>& _Table, std::vector<T*>& _List, T* _pActor)
{
    CTDActor& actor = *_pActor;
    if (actor.m_pRegisteredOn != this)
        return false;
    for (uint32_t uTile : actor.m_RegisteredCells)
    {
        EraseFirst(_Table.m_OnTile[uTile], _pActor);
        RemoveFromTile(uTile, _pActor);
    }
    actor.m_pRegisteredOn = nullptr;
    actor.m_RegisteredCells.clear();
    actor.m_bRegisteredSpanValid = false;
    EraseFirst(_List, _pActor);
    // The cast gives EraseFirst the element type of m_Actors; with a T* its template argument
    // could not be deduced.
    EraseFirst(m_Actors, static_cast<CTDActor*>(_pActor));
    RemoveRenderable(_pActor);
    return true;
}

// The created event comes before the footprint: its handlers find the creep on the map's list but
// not yet on a tile, and may unregister it, which UpdateFootprint checks for. The other Register
// methods keep the same order.
void CMap::RegisterCreep(CCreep* _pCreep, const Maths::CFloat2& _vPosition)
{
    if (AddActor(m_Creeps, _pCreep))
        m_EventAlienCreated.Raise(_pCreep);
    UpdateFootprint(m_CreepTable, _pCreep, _vPosition);
}

void CMap::RegisterCow(CCow* _pCow, const Maths::CFloat2& _vPosition)
{
    if (AddActor(m_Cows, _pCow))
        m_EventCowCreated.Raise(_pCow);
    UpdateFootprint(m_CowTable, _pCow, _vPosition);
}

void CMap::RegisterTower(CTower* _pTower, const Maths::CFloat2& _vPosition)
{
    if (AddActor(m_Towers, _pTower))
        m_EventTowerCreated.Raise(_pTower);
    UpdateFootprint(m_TowerTable, _pTower, _vPosition);
}

void CMap::RegisterObject(CTDObject* _pObject, const Maths::CFloat2& _vPosition)
{
    if (AddActor(m_Objects, _pObject))
    {
        // A gear raises the cog event first, then the general one for objects.
        if (_pObject->IsKindOf(CGear::StaticTypeId()))
            m_EventCogGenerated.Raise();
        m_EventObjectCreated.Raise(_pObject);
    }
    UpdateFootprint(m_ObjectTable, _pObject, _vPosition);
}

void CMap::RegisterDeckObject(CDeckObject* _pDeckObject, const Maths::CFloat2& _vPosition)
{
    if (AddActor(m_DeckObjects, _pDeckObject))
        m_EventDeckObjectCreated.Raise(_pDeckObject);
    UpdateFootprint(m_DeckObjectTable, _pDeckObject, _vPosition);
}

// The event is raised after the removal, so its handlers no longer find the creep on the map's
// lists or tiles. A second call raises nothing.
void CMap::UnregisterCreep(CCreep* _pCreep)
{
    if (RemoveActor(m_CreepTable, m_Creeps, _pCreep))
        m_EventAlienDestroyed.Raise(_pCreep);
}

void CMap::UnregisterCow(CCow* _pCow)
{
    if (RemoveActor(m_CowTable, m_Cows, _pCow))
        m_EventCowDestroyed.Raise(_pCow);
}

void CMap::UnregisterTower(CTower* _pTower)
{
    if (RemoveActor(m_TowerTable, m_Towers, _pTower))
        m_EventTowerDestroyed.Raise(_pTower);
}

void CMap::UnregisterObject(CTDObject* _pObject)
{
    if (RemoveActor(m_ObjectTable, m_Objects, _pObject))
        m_EventObjectDestroyed.Raise(_pObject);
}

void CMap::UnregisterDeckObject(CDeckObject* _pDeckObject)
{
    if (RemoveActor(m_DeckObjectTable, m_DeckObjects, _pDeckObject))
        m_EventDeckObjectDestroyed.Raise(_pDeckObject);
}

// Appends to the caller's list without clearing it, as do the other GetAll methods below; one list
// can thus be filled in several steps.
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

// A generator that is not active does not count.
bool CMap::IsThereAGenerator() const
{
    return std::any_of(m_Towers.begin(), m_Towers.end(),
                       [](const CTower* _pTower) { return _pTower->IsGenerator() && _pTower->IsActive(); });
}

uint32_t CMap::GetObstacleCount() const
{
    return uint32_t(std::count_if(m_Objects.begin(), m_Objects.end(),
                                  [](const CTDObject* _pObject)
                                  { return _pObject->IsKindOf(CObstacle::StaticTypeId()); }));
}

uint32_t CMap::GetCogCount() const
{
    return uint32_t(std::count_if(m_Objects.begin(), m_Objects.end(),
                                  [](const CTDObject* _pObject)
                                  { return _pObject->IsKindOf(CGear::StaticTypeId()); }));
}

// Null means an invalid template, or a manager that made no obstacle. The template is looked at
// before the cell, so an invalid one gives null even for a cell outside the grid.
CObstacle* CMap::CreateActorOnTile(const Engine::CResourceHandle& _Template, uint8_t _uRow, uint8_t _uColumn)
{
    if (!_Template.IsValid())
        return nullptr;
    ZK_CHECK_AS(_uRow < GetHeight() && _uColumn < GetWidth(), "_uRow < GetHeight() && _uColumn < GetWidth()",
                "No actor can be created on the cell " + CellText(_uRow, _uColumn) +
                    ", outside the map's grid");
    CTD* pGame = CTD::GetInstance();
    CTDActorManager* pManager = pGame ? pGame->GetActorManager() : nullptr;
    ZK_CHECK(pManager != nullptr, "No actor manager to create an actor on the map with");
    CObstacle* pObstacle = pManager->CreateActorOf<CObstacle>(_Template);
    if (!pObstacle)
        return nullptr;
    pObstacle->Activate();
    pObstacle->ChangeToDefaultState();
    pObstacle->SetMap(this);
    pObstacle->SetPosition(GetTileCenter(_uRow, _uColumn));
    AddChild(pObstacle);
    return pObstacle;
}

void CMap::AddRenderable(IRenderableByMap* _pRenderable)
{
    m_Renderables.push_back(_pRenderable);
}

// Takes off every entry of the pointer, and does nothing when there is none. The loop in the
// destructor depends on no entry being left.
void CMap::RemoveRenderable(IRenderableByMap* _pRenderable)
{
    m_Renderables.erase(std::remove(m_Renderables.begin(), m_Renderables.end(), _pRenderable),
                        m_Renderables.end());
}

// The map becomes the owner: zones still listed when it is destroyed are deleted with it.
void CMap::AddZone(IMapZone* _pZone)
{
    m_Zones.push_back(_pZone);
}

void CMap::RemoveZone(IMapZone* _pZone)
{
    // Outside an update the zone just leaves the list. During one, erasing would shift the zones
    // behind it and the index in Update would skip one, so the zone is queued and Update erases
    // and deletes it.
    if (!m_bUpdatingZones)
    {
        EraseFirst(m_Zones, _pZone);
        return;
    }
    // Deleted once, after the update.
    if (std::find(m_ZonesToDelete.begin(), m_ZonesToDelete.end(), _pZone) == m_ZonesToDelete.end() &&
        std::find(m_Zones.begin(), m_Zones.end(), _pZone) != m_Zones.end())
        m_ZonesToDelete.push_back(_pZone);
}

// The pastures are stored by value and rebuilt from the tile flags. Pointers from GetPastureAt or
// FindFreePasture do not survive this call.
void CMap::BuildPastures()
{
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
            pasture.SetCoordinates(uint8_t(uRow), uint8_t(uColumn), uColumns);
            m_Pastures.push_back(pasture);
        }
    }
}

// The list holds only pasture tiles, so the cell's number is searched for and cannot serve as an
// index. On a width of 10, row 1 and column 4 look for the ID 14.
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

// The first free pasture that is not a grab point wins. Free grab points are a fallback, of which
// the last one is taken, and null means that all are occupied.
CPasture* CMap::FindFreePasture()
{
    CPasture* pLastFree = nullptr;
    for (CPasture& pasture : m_Pastures)
    {
        if (pasture.GetOccupant())
            continue;
        if (!pasture.GetTile() || !pasture.GetTile()->HasFlag(GetTileFlagGrabPoint()))
            return &pasture;
        pLastFree = &pasture;
    }
    return pLastFree;
}

CPortal* CMap::GetPortalOnTile(uint8_t _uRow, uint8_t _uColumn) const
{
    const std::vector<CTDObject*>& objects = GetObjectsOnTile(_uRow, _uColumn);
    const CTile* pTile = GetTile(_uRow, _uColumn);
    if (!pTile || !pTile->HasFlag(GetTileFlagPortalDummy()))
        return nullptr;
    for (CTDObject* pObject : objects)
    {
        if (pObject->IsKindOf(CPortal::StaticTypeId()))
            return static_cast<CPortal*>(pObject);
    }
    return nullptr;
}

void CMap::OpenAllPortals()
{
    // Walks a copy, since opening a portal may change the list of objects.
    for (CTDObject* pObject : std::vector<CTDObject*>(m_Objects))
    {
        if (pObject->IsKindOf(CPortal::StaticTypeId()))
            static_cast<CPortal*>(pObject)->Open();
    }
}

void CMap::CloseAllPortals()
{
    // The open portals are gathered before the first one is closed: closing and the event's
    // handlers may change m_Objects, and portals that were closed already raise no event.
    std::vector<CPortal*> open;
    for (CTDObject* pObject : m_Objects)
    {
        if (pObject->IsKindOf(CPortal::StaticTypeId()) && static_cast<CPortal*>(pObject)->IsOpen())
            open.push_back(static_cast<CPortal*>(pObject));
    }
    for (CPortal* pPortal : open)
    {
        pPortal->Close();
        m_EventPortalClosed.Raise(pPortal);
    }
}

void CMap::SetPosition(const Maths::CFloat2& _vPosition)
{
    // Only the translation is replaced; the rest of the transformation stays. The position is
    // stored before the event, so handlers that ask the map get the new one.
    m_Transform.ClearTranslation();
    m_Transform.Translate(_vPosition.x, _vPosition.y, 0.0f);
    m_vPosition = _vPosition;
    m_EventPositionChanged.Raise(m_vPosition);
}
} // namespace TD
