#pragma once

// TD::CZombie: the creep kind "Zombie"; a plain creep that differs from
// TD::CCreep only in its template's data.

#include "towerdefense/actors/TDActorFactory.h"
#include "towerdefense/kinds/creeps/Creep.h"

namespace TD
{
class CZombie : public CCreep
{
    ZK_DECLARE_TYPE(CZombie, CCreep)

    explicit CZombie(const CreepTemplateHandle& _Template) : CCreep(_Template) {}
    ~CZombie() override = default;
};

using CZombieFactory = CTDActorFactoryOf<CZombie, CCreepTemplate>;
} // namespace TD
