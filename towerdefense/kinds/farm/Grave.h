#pragma once

// TD::CGrave: a grave (factory name "Grave"), an alien object that raises
// squads of aliens. After "TimeBeforeFirstSquad" it sends "SquadCount"
// squads of "AlienPerSquad" creeps of its "AlienTemplate", the aliens of a
// squad "TimeBetween2Aliens" apart and the squads "TimeBetween2Squads"
// apart, from the squad's last alien to the next squad's first (the first
// alien comes at once), and crumbles (its maximum level 2)
// "TimeBetween2Squads" after the last one. Zapped or drilled to level 2 it
// sends no more aliens, even in the middle of a squad, nor while it crumbles.
// A squad of 0 aliens is an empty squad: such a grave still crumbles after
// its squads. An alien template that cannot make an actor is logged and the
// alien counted all the same, so the grave still crumbles on time. While a
// grave exists the assault is not over (the alien-object count).

#include "towerdefense/actors/TDActorFactory.h"
#include "towerdefense/formats/GraveTemplate.h"
#include "towerdefense/kinds/farm/AlienObject.h"

namespace TD
{
class CGrave : public CAlienObject
{
    ZK_DECLARE_TYPE(CGrave, CAlienObject)

    using GraveTemplateHandle = Engine::CTypedResourceHandle<CGraveTemplate>;

    // Counted in; the grave's timings come from its template when that is a
    // grave template (none otherwise, logged: the grave then crumbles).
    explicit CGrave(const ObstacleTemplateHandle& _Template);
    // Counted out.
    ~CGrave() override;

    // The obstacle's update, then the squads.
    bool Update(float _fDt) override;
    // The spawn state.
    void ChangeToDefaultState() override;
    // The obstacle's names and "Spawn".
    void ListPlayedAnimations(std::vector<Base::CString>& _Names) const override;
    uint32_t GetMaxLevel() const override { return 2; }

    // One alien of the current squad, at the grave, a child of its parent.
    // The alien made; the time since it came is the argument (what the wait
    // ran past its time).
    void SpawnAlien(float _fSince);

    uint32_t GetSquadsDone() const { return m_uSquadsDone; }
    uint32_t GetAliensInSquad() const { return m_uAliensInSquad; }

private:
    GraveTemplateHandle m_GraveTemplate;
    float m_fElapsed = 0.0f;
    float m_fSinceLastAlien = 0.0f;
    float m_fSinceLastSquad = 0.0f;
    uint32_t m_uAliensInSquad = 0;
    uint32_t m_uSquadsDone = 0;
    bool m_bAlienFailureLogged = false;
    // Brought to its last level or crumbling: it sends no alien any more
    // (its level goes back to 0 as it crumbles).
    bool m_bCrumbling = false;
};

using CGraveFactory = CTDActorFactoryOf<CGrave, CObstacleTemplate>;
} // namespace TD
