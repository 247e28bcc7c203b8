#pragma once

// The actor factory table: one row per class name the data can ask for, in
// registration order ("ShockWave", "Shield", "Cow", "Gear", "Crate", the
// towers, the creeps, the deck objects, the obstacles and alien objects,
// "Barney"). It is kept beside the kinds it names; the game hands it to its
// actor manager at start-up (CTDActorManager::RegisterFactories). Each row
// also declares the kinds of its class (towerdefense/formats/KindNames.h):
// the content tool makes and checks their templates from it, so a new kind
// is its row here and its rows of the content's sources.

#include "towerdefense/actors/TDActorManager.h"

#include <vector>

namespace TD
{
const std::vector<SActorFactoryRow>& GetActorFactoryRows();
// The kinds no factory row makes: the ice block (its class "Frost", made
// from game resource path 9) and the player's tools (no class).
const std::vector<SKindNames>& GetKindsWithoutFactory();
} // namespace TD
