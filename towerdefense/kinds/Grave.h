#pragma once

// TD::CGrave: an alien object (factory name "Grave") that sends squads of
// creeps onto the field. After "TimeBeforeFirstSquad" a squad of
// "AlienPerSquad" creeps of "AlienTemplate" comes out, one every
// "TimeBetween2Aliens"; each later squad starts "TimeBetween2Squads" after the
// last creep of the one before. After "SquadCount" squads the grave crumbles
// (its level rises to the maximum, 2). Zapped or drilled to level 2 it sends
// nothing more, also while its destruction plays. While it exists the
// current assault is not over.
//
// A grave that can send nobody (squads of 0, or no creep template) crumbles
// at its first squad's time, so that it never holds the assault for ever.

#include "towerdefense/actors/GraveTemplate.h"
#include "towerdefense/kinds/AlienObject.h"

#include <cstdint>

namespace TD
{
class CGrave : public CAlienObject
{
    ZK_DECLARE_TYPE(CGrave, CAlienObject)

    using GraveTemplateHandle = Engine::CTypedResourceHandle<CGraveTemplate>;

    // Counted among the alien objects.
    explicit CGrave(const GraveTemplateHandle& _Template);
    ~CGrave() override;

    // The obstacle's update, then the squads.
    bool Update(float _fDt) override;
    // The spawn state.
    void ChangeToDefaultState() override;
    uint32_t GetMaxLevel() const override { return 2; }
    // Reaching the maximum level, it crumbles for good.
    void OnLevelChanged() override;

    // A creep of the alien template at the grave, a child of its parent.
    void SpawnAlien();

    uint32_t GetSquadsDone() const { return m_uSquadsDone; }

private:
    GraveTemplateHandle m_GraveTemplate;
    float m_fElapsed = 0.0f;
    float m_fSinceLastAlien = 0.0f;
    float m_fSinceLastSquad = 0.0f;
    uint32_t m_uAliensInSquad = 0;
    uint32_t m_uSquadsDone = 0;
    // Its destruction plays at level 0: this keeps it silent meanwhile.
    bool m_bCrumbling = false;
};

using CGraveFactory = CTDActorFactoryOf<CGrave, CGraveTemplate>;
} // namespace TD
