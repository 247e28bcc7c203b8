#pragma once

// The actor factory table: one row per class name the data can ask for, in
// registration order ("ShockWave", "Shield", "Cow", "Gear", "Crate", the
// towers, the creeps, the deck objects, the obstacles and alien objects,
// "Barney"). It is kept beside the kinds it names; the game hands it to its
// actor manager at start-up (CTDActorManager::RegisterFactories).

#include "towerdefense/actors/TDActorManager.h"

#include <vector>

namespace TD
{
const std::vector<SActorFactoryRow>& GetActorFactoryRows();
} // namespace TD
