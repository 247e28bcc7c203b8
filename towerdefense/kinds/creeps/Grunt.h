#pragma once

// TD::CGrunt: the creep kind "Grunt"; a plain creep that differs from
// TD::CCreep only in its template's data.

#include "towerdefense/actors/TDActorFactory.h"
#include "towerdefense/kinds/creeps/Creep.h"

namespace TD
{
class CGrunt : public CCreep
{
    ZK_DECLARE_TYPE(CGrunt, CCreep)

    explicit CGrunt(const CreepTemplateHandle& _Template) : CCreep(_Template) {}
    ~CGrunt() override = default;
};

using CGruntFactory = CTDActorFactoryOf<CGrunt, CCreepTemplate>;
} // namespace TD
