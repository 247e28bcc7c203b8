#pragma once

// For the deck-object tests on the creep and cow field (KindsTestSupport.h):
// deck templates take the gear they give back from game resource path 7 when
// they are made, so the field's resource paths must name a gear made in
// memory. Paths 0 to 8 are set again, 7 on the gear and 8 on the shield.

#include "tests/support/ActorBuilders.h"

#include "towerdefense/formats/GearTemplate.h"

#include "game/Game.h"

#include <string>
#include <vector>

namespace KindsTest
{
// The gear template (the caller keeps the handle for the test).
inline Engine::CTypedResourceHandle<TD::CGearTemplate> GiveDeckGear(Engine::CResourceManager& _Manager, Game::CGame& _Game)
{
    auto gear = _Manager.GetResource<TD::CGearTemplate>(Base::CString("Data\\Gear.tvkgeartemplate"));
    gear->SetClassName(Base::CString("Gear"));
    gear->SetSkin(TestSupport::MakeSkinData(_Manager, "Data\\Gear.tvkskin", Maths::CFloat2(0.0f, 10.0f)));
    _Manager.SetLoaded(gear);
    std::vector<std::string> paths(9, "Data\\Nothing.tvktemplate");
    paths[7] = "Data\\Gear.tvkgeartemplate";
    paths[8] = "Data\\Shield.tvktemplate";
    TestSupport::SetGameResourcePaths(_Game, paths);
    return gear;
}
} // namespace KindsTest
