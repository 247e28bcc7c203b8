#pragma once

// TD::CBlueNinja: the creep kind "NinjaBlue"; a plain creep that differs from
// TD::CCreep only in its template's data.

#include "towerdefense/actors/TDActorFactory.h"
#include "towerdefense/kinds/creeps/Creep.h"

namespace TD
{
class CBlueNinja : public CCreep
{
    ZK_DECLARE_TYPE(CBlueNinja, CCreep)

    explicit CBlueNinja(const CreepTemplateHandle& _Template) : CCreep(_Template) {}
    ~CBlueNinja() override = default;
};

using CBlueNinjaFactory = CTDActorFactoryOf<CBlueNinja, CCreepTemplate>;
} // namespace TD
