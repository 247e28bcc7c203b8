#pragma once

// TD::CMook: the creep kind "Mook"; a plain creep that differs from
// TD::CCreep only in its template's data.

#include "towerdefense/actors/TDActorFactory.h"
#include "towerdefense/kinds/creeps/Creep.h"

namespace TD
{
class CMook : public CCreep
{
    ZK_DECLARE_TYPE(CMook, CCreep)

    explicit CMook(const CreepTemplateHandle& _Template) : CCreep(_Template) {}
    ~CMook() override = default;
};

using CMookFactory = CTDActorFactoryOf<CMook, CCreepTemplate>;
} // namespace TD
