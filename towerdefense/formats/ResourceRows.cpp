#include "towerdefense/formats/ResourceRows.h"

#include "towerdefense/formats/TvkBarnLoader.h"
#include "towerdefense/formats/TvkLevelLoader.h"
#include "towerdefense/formats/TvkMapLoader.h"
#include "towerdefense/formats/TvkTDLevelInfoLoader.h"

#include "engine/resources/ResourceInfo.h"

namespace TD
{
namespace
{
using Game::MakeLoaderFactory;
using Game::MakeSaverFactory;

constexpr int Text = Engine::ResourceEncoding::Text;
constexpr int Binary = Engine::ResourceEncoding::Binary;

// The issue that builds a format puts its factory in its rows.
const Game::SLoaderRow g_Loaders[] = {
    {"tvklevel", "tvk", "level", Text, true, &MakeLoaderFactory<CTvkLevelLoaderFactory>},
    {"tvkmap", "tvk", "map", Text, true, &MakeLoaderFactory<CTvkMapLoaderFactory>},
    {"tvkbarn", "tvk", "barn", Text, true, &MakeLoaderFactory<CTvkBarnLoaderFactory>},
    {"tvkship", "tvk", "ship", Text, true, &MakeLoaderFactory<CTvkShipLoaderFactory>},
    {"tvkcowtemplate", "tvk", "cowtemplate", Text, true, nullptr},           // CTvkCowTemplateLoader
    {"tvkalientemplate", "tvk", "alientemplate", Text, true, nullptr},       // CTvkCreepTemplateLoader
    {"tvkgeartemplate", "tvk", "geartemplate", Text, true, nullptr},         // CTvkGearTemplateLoader
    {"tvktowertemplate", "tvk", "towertemplate", Text, true, nullptr},       // CTvkTowerTemplateLoader
    {"tvkobjecttemplate", "tvk", "objecttemplate", Text, true, nullptr},     // CTvkObjectTemplateLoader
    {"tvkobstacletemplate", "tvk", "obstacletemplate", Text, true, nullptr}, // CTvkObstacleTemplateLoader
    {"tvkbarneytemplate", "tvk", "barneytemplate", Text, true, nullptr},     // CTvkBarneyTemplateLoader
    {"tvkgravetemplate", "tvk", "gravetemplate", Text, true, nullptr},       // CTvkGraveTemplateLoader
    {"tvkzappertemplate", "tvk", "zappertemplate", Text, true, nullptr},     // CTvkZapperTemplateLoader
    // CTvkTowerProjectileTemplateLoader
    {"tvktowerprojectile", "tvk", "towerprojectile", Text, true, nullptr},
    {"tvkcratetemplate", "tvk", "cratetemplate", Text, true, nullptr},   // CTvkCrateTemplateLoader
    {"tvkactortemplate", "tvk", "actortemplate", Text, true, nullptr},   // CTvkTDActorTemplateLoader
    {"pvkvunsave", "pvk", "vunsave", Binary, true, nullptr},             // CPvkSaveLoader
    {"tvklevelinfo", "tvk", "levelinfo", Text, true, &MakeLoaderFactory<CTvkTDLevelInfoLoaderFactory>},
};

const Game::SSaverRow g_Savers[] = {
    {"tvklevel", "tvk", "level", Text, true, &MakeSaverFactory<CTvkLevelSaverFactory>},
    {"tvkmap", "tvk", "map", Text, true, &MakeSaverFactory<CTvkMapSaverFactory>},
    {"tvkbarn", "tvk", "barn", Text, true, &MakeSaverFactory<CTvkBarnSaverFactory>},
    {"tvkship", "tvk", "ship", Text, true, &MakeSaverFactory<CTvkShipSaverFactory>},
    {"tvkcowtemplate", "tvk", "cowtemplate", Text, true, nullptr},           // CTvkCowTemplateSaver
    {"tvkalientemplate", "tvk", "alientemplate", Text, true, nullptr},       // CTvkCreepTemplateSaver
    {"tvkgeartemplate", "tvk", "geartemplate", Text, true, nullptr},         // CTvkGearTemplateSaver
    {"tvktowertemplate", "tvk", "towertemplate", Text, true, nullptr},       // CTvkTowerTemplateSaver
    {"tvkobjecttemplate", "tvk", "objecttemplate", Text, true, nullptr},     // CTvkObjectTemplateSaver
    {"tvkobstacletemplate", "tvk", "obstacletemplate", Text, true, nullptr}, // CTvkObstacleTemplateSaver
    {"tvkbarneytemplate", "tvk", "barneytemplate", Text, true, nullptr},     // CTvkBarneyTemplateSaver
    {"tvkgravetemplate", "tvk", "gravetemplate", Text, true, nullptr},       // CTvkGraveTemplateSaver
    {"tvkzappertemplate", "tvk", "zappertemplate", Text, true, nullptr},     // CTvkZapperTemplateSaver
    // CTvkTowerProjectileTemplateSaver
    {"tvktowerprojectile", "tvk", "towerprojectile", Text, true, nullptr},
    {"tvkcratetemplate", "tvk", "cratetemplate", Text, true, nullptr}, // CTvkCrateTemplateSaver
    {"tvkactortemplate", "tvk", "actortemplate", Text, true, nullptr}, // CTvkTDActorTemplateSaver
    {"pvkvunsave", "pvk", "vunsave", Binary, true, nullptr},           // CPvkSaveSaver
};
} // namespace

std::span<const Game::SLoaderRow> GetLoaderRows()
{
    return g_Loaders;
}

std::span<const Game::SSaverRow> GetSaverRows()
{
    return g_Savers;
}

const Game::SLoaderRow* FindResourceRow(const Base::CString& _strExtension)
{
    if (const Game::SLoaderRow* pRow = Game::FindRow(g_Loaders, _strExtension))
        return pRow;
    return Game::FindRow(Game::GetGameLayerLoaderRows(), _strExtension);
}
} // namespace TD
