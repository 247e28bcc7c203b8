/*
 * Ties the file extensions of the tower defense formats to the factories that load and save them,
 * in two constant tables private to this file. Registration code reaches the tables through the
 * two span getters, while FindResourceRow looks up a single extension and falls back to the game
 * layer's own rows. Nothing here creates a loader or registers anything: a row only carries the
 * address of a factory maker. A new format needs its loader header included above, a loader row
 * and, if it is to be written too, a saver row.
 */
#include "towerdefense/formats/ResourceRows.h"

#include "towerdefense/formats/PvkSaveLoader.h"
#include "towerdefense/formats/TvkBarnLoader.h"
#include "towerdefense/formats/TvkBarneyTemplateLoader.h"
#include "towerdefense/formats/TvkCowTemplateLoader.h"
#include "towerdefense/formats/TvkCrateTemplateLoader.h"
#include "towerdefense/formats/TvkCreepTemplateLoader.h"
#include "towerdefense/formats/TvkGearTemplateLoader.h"
#include "towerdefense/formats/TvkGraveTemplateLoader.h"
#include "towerdefense/formats/TvkLevelLoader.h"
#include "towerdefense/formats/TvkMapLoader.h"
#include "towerdefense/formats/TvkObstacleTemplateLoader.h"
#include "towerdefense/formats/TvkTDActorFromDeckTemplateLoader.h"
#include "towerdefense/formats/TvkTDActorTemplateLoader.h"
#include "towerdefense/formats/TvkTDLevelInfoLoader.h"
#include "towerdefense/formats/TvkTowerProjectileTemplateLoader.h"
#include "towerdefense/formats/TvkTowerTemplateLoader.h"
#include "towerdefense/formats/TvkZapperTemplateLoader.h"

#include "engine/resources/ResourceInfo.h"

namespace TD
{
namespace
{
using Game::MakeLoaderFactory;
using Game::MakeSaverFactory;

// The encoding column of both tables. Each extension must have the same encoding in its loader row
// and its saver row, since the two are written out separately and nothing here compares them.
constexpr int Text = Engine::ResourceEncoding::Text;
// Used by "pvkvunsave" alone, in both tables; the other rows are Text.
constexpr int Binary = Engine::ResourceEncoding::Binary;

// The issue that builds a format puts its factory in its rows.
const Game::SLoaderRow g_Loaders[] = {
    {"tvklevel", "tvk", "level", Text, true, &MakeLoaderFactory<CTvkLevelLoaderFactory>},
    {"tvkmap", "tvk", "map", Text, true, &MakeLoaderFactory<CTvkMapLoaderFactory>},
    {"tvkbarn", "tvk", "barn", Text, true, &MakeLoaderFactory<CTvkBarnLoaderFactory>},
    {"tvkship", "tvk", "ship", Text, true, &MakeLoaderFactory<CTvkShipLoaderFactory>},
    {"tvkcowtemplate", "tvk", "cowtemplate", Text, true,
     &MakeLoaderFactory<CTvkCowTemplateLoaderFactory>},
    {"tvkalientemplate", "tvk", "alientemplate", Text, true,
     &MakeLoaderFactory<CTvkCreepTemplateLoaderFactory>},
    {"tvkgeartemplate", "tvk", "geartemplate", Text, true,
     &MakeLoaderFactory<CTvkGearTemplateLoaderFactory>},
    {"tvktowertemplate", "tvk", "towertemplate", Text, true,
     &MakeLoaderFactory<CTvkTowerTemplateLoaderFactory>},
    {"tvkobjecttemplate", "tvk", "objecttemplate", Text, true,
     &MakeLoaderFactory<CTvkObjectTemplateLoaderFactory>},
    {"tvkobstacletemplate", "tvk", "obstacletemplate", Text, true,
     &MakeLoaderFactory<CTvkObstacleTemplateLoaderFactory>},
    {"tvkbarneytemplate", "tvk", "barneytemplate", Text, true,
     &MakeLoaderFactory<CTvkBarneyTemplateLoaderFactory>},
    {"tvkgravetemplate", "tvk", "gravetemplate", Text, true,
     &MakeLoaderFactory<CTvkGraveTemplateLoaderFactory>},
    {"tvkzappertemplate", "tvk", "zappertemplate", Text, true,
     &MakeLoaderFactory<CTvkZapperTemplateLoaderFactory>},
    {"tvktowerprojectile", "tvk", "towerprojectile", Text, true,
     &MakeLoaderFactory<CTvkTowerProjectileTemplateLoaderFactory>},
    {"tvkcratetemplate", "tvk", "cratetemplate", Text, true,
     &MakeLoaderFactory<CTvkCrateTemplateLoaderFactory>},
    {"tvkactortemplate", "tvk", "actortemplate", Text, true,
     &MakeLoaderFactory<CTvkTDActorTemplateLoaderFactory>},
    {"pvkvunsave", "pvk", "vunsave", Binary, true, &MakeLoaderFactory<CPvkSaveLoaderFactory>},
    {"tvklevelinfo", "tvk", "levelinfo", Text, true, &MakeLoaderFactory<CTvkTDLevelInfoLoaderFactory>},
};

// Each row repeats the first five values of the loader row with the same extension and differs
// only in its factory maker, so a change to one table's values belongs in the other as well. In
// both tables the extension is the second and third columns joined: "tvk" and "map" give "tvkmap",
// "pvk" and "vunsave" give "pvkvunsave".
const Game::SSaverRow g_Savers[] = {
    {"tvklevel", "tvk", "level", Text, true, &MakeSaverFactory<CTvkLevelSaverFactory>},
    {"tvkmap", "tvk", "map", Text, true, &MakeSaverFactory<CTvkMapSaverFactory>},
    {"tvkbarn", "tvk", "barn", Text, true, &MakeSaverFactory<CTvkBarnSaverFactory>},
    {"tvkship", "tvk", "ship", Text, true, &MakeSaverFactory<CTvkShipSaverFactory>},
    {"tvkcowtemplate", "tvk", "cowtemplate", Text, true,
     &MakeSaverFactory<CTvkCowTemplateSaverFactory>},
    {"tvkalientemplate", "tvk", "alientemplate", Text, true,
     &MakeSaverFactory<CTvkCreepTemplateSaverFactory>},
    {"tvkgeartemplate", "tvk", "geartemplate", Text, true,
     &MakeSaverFactory<CTvkGearTemplateSaverFactory>},
    {"tvktowertemplate", "tvk", "towertemplate", Text, true,
     &MakeSaverFactory<CTvkTowerTemplateSaverFactory>},
    {"tvkobjecttemplate", "tvk", "objecttemplate", Text, true,
     &MakeSaverFactory<CTvkObjectTemplateSaverFactory>},
    {"tvkobstacletemplate", "tvk", "obstacletemplate", Text, true,
     &MakeSaverFactory<CTvkObstacleTemplateSaverFactory>},
    {"tvkbarneytemplate", "tvk", "barneytemplate", Text, true,
     &MakeSaverFactory<CTvkBarneyTemplateSaverFactory>},
    {"tvkgravetemplate", "tvk", "gravetemplate", Text, true,
     &MakeSaverFactory<CTvkGraveTemplateSaverFactory>},
    {"tvkzappertemplate", "tvk", "zappertemplate", Text, true,
     &MakeSaverFactory<CTvkZapperTemplateSaverFactory>},
    {"tvktowerprojectile", "tvk", "towerprojectile", Text, true,
     &MakeSaverFactory<CTvkTowerProjectileTemplateSaverFactory>},
    {"tvkcratetemplate", "tvk", "cratetemplate", Text, true,
     &MakeSaverFactory<CTvkCrateTemplateSaverFactory>},
    {"tvkactortemplate", "tvk", "actortemplate", Text, true,
     &MakeSaverFactory<CTvkTDActorTemplateSaverFactory>},
    {"pvkvunsave", "pvk", "vunsave", Binary, true, &MakeSaverFactory<CPvkSaveSaverFactory>},
};
} // namespace

// The span is a view of the static table, not a copy: its length follows the array, so an added
// row reaches the callers without a count to update, and it stays usable for as long as the
// program runs.
std::span<const Game::SLoaderRow> GetLoaderRows()
{
    return g_Loaders;
}

// One row shorter than the loader span, so the two can't be walked in step by index to the end;
// pair rows by extension instead.
std::span<const Game::SSaverRow> GetSaverRows()
{
    return g_Savers;
}

// Only loader tables are searched, so a row found here doesn't mean the format can be saved:
// "tvklevelinfo" is found although it has no saver row.
const Game::SLoaderRow* FindResourceRow(const Base::CString& _strExtension)
{
    // The game's own table comes first, so its row wins if the game layer has one for the same
    // extension.
    if (const Game::SLoaderRow* pRow = Game::FindRow(g_Loaders, _strExtension))
        return pRow;
    // The last place to look: a null from this search is passed on as the answer, so callers must
    // test the result.
    return Game::FindRow(Game::GetGameLayerLoaderRows(), _strExtension);
}
} // namespace TD
