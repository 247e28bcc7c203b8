#pragma once

// TD::CShip: the alien ship, which shows the creeps the level's waves bring, above the field
// during the previews. The level makes it at set-up (when its level data
// names Ship data) and deletes it when the previews end or with the level. The
// level's travel states move it; SetPosition raises PositionChanged.
//
// The ship plays its data's cinematic (made by the application's Rtc player,
// taken out of the display tree: the ship draws it) and shows preview creeps on
// the cinematic's marker joints "DUMMY_0", "DUMMY_1", ... (searched below the
// root joint of the cinematic's skin; the count is the first missing index).
// Every previewed creep kind of the waves (its template's "AppearsInPreview")
// gets one creep, and the joints left over are shared among the kinds in
// proportion to their entries: n = truncate(count / total x spare + 1). Kinds
// come in the order of their first entry in the waves, and take the joints in
// that order; a creep on the right half of the ship (x at least half the
// data's width) is flipped; each plays "Idle" from a random time of the
// default generator. Fewer joints than kinds fails the check "Not enough
// dummies in the alien preview RTC for this level".
//
// The creeps are made and destroyed through the actor manager; they are under
// no actor and on no map.

#include "towerdefense/formats/ShipData.h"
#include "towerdefense/level/PreviewStage.h"

#include "engine/resources/ResourceHandle.h"

#include "foundation/2DVector.h"

#include <vector>

namespace TD
{
class CCreep;

class CShip : public CPreviewStage
{
    ZK_DECLARE_TYPE(CShip, CPreviewStage)

    using DataHandle = Engine::CTypedResourceHandle<CShipData>;

    // At (0, 0), inactive, under no actor; the cinematic made and playing, the
    // preview creeps placed (see the file comment).
    CShip(const DataHandle& _Data, CLevel* _pLevel);
    // The cinematic back to the Rtc player, then the creeps destroyed.
    ~CShip() override;

    DataHandle GetData() const { return DataHandle(GetSceneData()); }
    const std::vector<CCreep*>& GetPreviewCreeps() const { return m_Creeps; }

    // From the last creep to the first, the first whose collision test holds
    // for the point or whose skin's drawn rectangle holds the point minus the
    // creep's position (edges included); null when none.
    const CCreep* GetAlienForPosition(const Maths::CFloat2& _vPoint) const;

protected:
    // The creeps in order.
    void RenderActors(Engine::CRenderer& _Renderer) override;

private:
    void SetUpPreview();

    std::vector<CCreep*> m_Creeps;
};
} // namespace TD
