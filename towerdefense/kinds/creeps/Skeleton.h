#pragma once

// TD::CSkeleton: the creep kind "Skeleton"; a plain creep that differs from
// TD::CCreep only in its template's data.

#include "towerdefense/actors/TDActorFactory.h"
#include "towerdefense/kinds/creeps/Creep.h"

namespace TD
{
class CSkeleton : public CCreep
{
    ZK_DECLARE_TYPE(CSkeleton, CCreep)

    explicit CSkeleton(const CreepTemplateHandle& _Template) : CCreep(_Template) {}
    ~CSkeleton() override = default;
};

using CSkeletonFactory = CTDActorFactoryOf<CSkeleton, CCreepTemplate>;
} // namespace TD
