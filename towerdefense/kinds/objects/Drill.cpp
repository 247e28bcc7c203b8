/*
 * Ties a drill to one obstacle on its tile and follows that obstacle to its end. The same search,
 * FindDrillable, decides where the drill may be placed and, after setup, which obstacle it works
 * on. From then on the two are linked by a weak pointer and an event subscription, which have to
 * be undone together: by the obstacle's own destruction, by StopDrilling when the drill goes
 * first, or by the destructor.
 */
#include "towerdefense/kinds/objects/Drill.h"

#include "towerdefense/field/Map.h"
#include "towerdefense/formats/TDActorFromDeckTemplate.h"
#include "towerdefense/kinds/farm/Obstacle.h"

namespace TD
{
namespace
{
// The animations it plays by name.
const char* const DrillDrillingAnimation = "Drilling";
} // namespace

CDrill::CDrill(const DeckObjectTemplateHandle& _Template)
    : CDeckObject(_Template), m_DestroyedSubscriber(this, &CDrill::OnObstacleDestroyed)
{
}

CDrill::~CDrill()
{
    // The obstacle was given the address of a member of this drill, so it has to be withdrawn
    // before the drill's memory goes. The weak pointer yields null if the obstacle went first.
    if (CObstacle* pTarget = m_pTarget.Get())
        pTarget->UnregisterFromEventDestroyed(&m_DestroyedSubscriber);
    m_pTarget.Reset();
}

bool CDrill::Update(float _fDt)
{
    return CDeckObject::Update(_fDt) && !GetCurrentState();
}

void CDrill::OnVacuumed()
{
    CDeckObject::OnVacuumed();
    StopDrilling();
}

bool CDrill::CanBePlacedOnTile(const CMapData::TileCoordinates& _Tile, uint8_t /*_uFlags*/) const
{
    // The search needs the drill's map, so a drill that has none is refused on every tile.
    return FindDrillable(_Tile) != nullptr;
}

void CDrill::Destroy()
{
    CDeckObject::Destroy();
    StopDrilling();
}

void CDrill::OnSetupEnded()
{
    CDeckObject::OnSetupEnded();
    SetAnimation(Base::CString(DrillDrillingAnimation));
    CMap* pMap = GetMap();
    if (!pMap)
        return;
    CObstacle* pTarget = FindDrillable(pMap->GetTileCoordinates(GetPosition(), true));
    if (!pTarget)
        return;
    m_pTarget = pTarget;
    // Subscribed before the flash starts, so that a destruction brought on by the flash cannot be
    // missed.
    pTarget->RegisterToEventDestroyed(&m_DestroyedSubscriber);
    pTarget->StartHitFlash();
}

void CDrill::OnObstacleDestroyed()
{
    // Called from the obstacle's own event, so the subscriber is withdrawn while that event is
    // being raised.
    if (CObstacle* pTarget = m_pTarget.Get())
        pTarget->UnregisterFromEventDestroyed(&m_DestroyedSubscriber);
    m_pTarget.Reset();
    ChangeState<CDeckObjectDestructionState>(CDeckObjectStateParams(this));
}

CObstacle* CDrill::AsDrillable(CTDObject* _pObject) const
{
    CObstacle* pObstacle = Base::DynamicCast<CObstacle>(_pObject, false);
    if (!pObstacle || pObstacle->IsDestroyedByZapper())
        return nullptr;
    const CObstacle::ObstacleTemplateHandle& obstacle = pObstacle->GetObstacleTemplate();
    const DeckTemplateHandle& own = GetDeckTemplate();
    if (!obstacle.IsValid() || !own.IsValid())
        return nullptr;
    // An obstacle that names no drill is drilled by none.
    const Base::CFileName& destructor = obstacle->GetDestructingObject();
    if (!destructor.IsValid() || !(destructor == own->GetFileName()))
        return nullptr;
    return pObstacle;
}

CObstacle* CDrill::FindDrillable(const CMapData::TileCoordinates& _Tile) const
{
    CMap* pMap = GetMap();
    if (!pMap || !pMap->IsInside(_Tile))
        return nullptr;
    for (CTDObject* pObject : pMap->GetObjectsOnTile(_Tile.second, _Tile.first))
    {
        if (CObstacle* pObstacle = AsDrillable(pObject))
            return pObstacle;
    }
    return nullptr;
}

void CDrill::StopDrilling()
{
    CObstacle* pTarget = m_pTarget.Get();
    // Cleared before the obstacle is called, so a nested or later call finds no target and
    // returns; a drill that is vacuumed and then destroyed stops its obstacle once.
    m_pTarget.Reset();
    if (!pTarget)
        return;
    pTarget->StopHitFlash();
    pTarget->UnregisterFromEventDestroyed(&m_DestroyedSubscriber);
}

void CDrill::ListPlayedAnimations(std::vector<Base::CString>& _Names) const
{
    CDeckObject::ListPlayedAnimations(_Names);
    for (const char* pName : {DrillDrillingAnimation})
        _Names.emplace_back(pName);
}
} // namespace TD
