// The game's factory table with the row a designer adds for a new tower, as
// tools/content/README.md ("A new kind") writes it: linked into a
// content_build of its own (content_build_added_kind), whose kinds are then
// the game's and this one (check_added_kind.sh builds a copy of the sources
// with its rows).

#include "tools/kinds/KindNames.h"

#include "towerdefense/actors/TDActorFactory.h"
#include "towerdefense/formats/TowerTemplate.h"
#include "towerdefense/kinds/ActorFactoryRows.h"
#include "towerdefense/kinds/towers/Mortar.h"

namespace
{
std::vector<TD::SActorFactoryRow> RowsWithTheNewTower()
{
    using namespace TD;
    std::vector<SActorFactoryRow> rows = GetActorFactoryRows();
    rows.push_back({"Longshot", &MakeActorFactory<CTDActorFactoryOf<CMortar, CTowerTemplate>>,
                    {TowerKind("Longshot", true).Shell("LongshotShell")}});
    return rows;
}

const Tools::Kinds::CScopedFactoryRows g_NewTower(RowsWithTheNewTower());
} // namespace
