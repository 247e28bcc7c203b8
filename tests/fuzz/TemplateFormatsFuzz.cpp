/*
 * Runs one input through the loader and saver of a single template kind, and builds the seed texts
 * for that target. The entry point creates the per-input CInput, then RunNamedKind sets up a
 * manager with the rows registered and hands the bytes and the list of extensions to LoaderFuzz.
 * MakeSeeds goes through the same loaders and savers with texts written here by hand: each is
 * loaded and saved, and the saver's output becomes the seed. Both paths build a new CEnvironment
 * for each text, inside the lifetime of a CInput.
 */
#include "tests/fuzz/TemplateFormatsFuzz.h"

#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/LoaderFuzz.h"

#include "towerdefense/formats/ResourceRows.h"

#include "game/ResourceRows.h"

#include "tests/towerdefense/formats/FakeEngineLoaders.h"

namespace TemplateFuzz
{
namespace
{
// The game's rows and the fake engine loaders on the input's own manager.
class CEnvironment : public LoaderFuzz::CManager
{
public:
    // The base class is complete before this body runs, so Get() already has a manager to register
    // the rows on.
    CEnvironment()
    {
        Game::RegisterLoaderRows(Get(), Game::GetGameLayerLoaderRows());
        Game::RegisterLoaderRows(Get(), TD::GetLoaderRows());
        Game::RegisterSaverRows(Get(), TD::GetSaverRows());
        FormatsTest::RegisterFakeEngineLoaders(Get());
    }
};
} // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. MakeSeeds has its own table of the same twelve kinds, so a new kind has to be added
// in both places.
const std::vector<std::string>& Extensions()
{
    static const std::vector<std::string> s_Extensions = {
        "tvkactortemplate",    "tvkalientemplate",  "tvkcowtemplate",    "tvkgeartemplate",
        "tvkcratetemplate",    "tvkbarneytemplate", "tvkobjecttemplate", "tvktowertemplate",
        "tvkobstacletemplate", "tvkgravetemplate",  "tvkzappertemplate", "tvktowerprojectile",
    };
    return s_Extensions;
}

void RunNamedKind(const uint8_t* _pData, size_t _uSize)
{
    // Destroyed on return, while the CInput of the caller still exists.
    CEnvironment environment;
    LoaderFuzz::ReadInChosenFormat(environment.Get(), Extensions(), _pData, _uSize);
}

std::vector<std::string> MakeSeeds()
{
    // Keys shared by ten of the kinds; the zapper and the projectile have their own. The leading
    // tab places them one level inside the ROOT block added in the loop, and each nested block
    // adds one more tab.
    const std::string strCommon =
        "\tClassName Grunt\r\n"
        "\tSkin Data\\Skins\\Grunt.tvkskin\r\n"
        "\tGeneratedActorTemplate Data\\Templates\\Shield.tvkactortemplate\r\n"
        "\tAnimations \r\n\t{\r\n\t\tIdle Data\\Animations\\Idle.tvkanimation\r\n\t}\r\n"
        "\tSFX \r\n\t{\r\n\t\tSound Hit\r\n\t\t{\r\n"
        "\t\t\tFileName Data\\Sounds\\Hit.wav\r\n\t\t\tLoop true\r\n\t\t}\r\n\t}\r\n"
        "\tCollisionData Data\\Skins\\Grunt.tvk2dcollision\r\n"
        "\tAdditionnalTexts \r\n\t{\r\n\t\tLanguage English\r\n\t\t{\r\n"
        "\t\t\tLocalizedText \r\n\t\t\t{\r\n\t\t\t\tIdentifier GruntName\r\n"
        "\t\t\t\tValue Grunt\r\n\t\t\t}\r\n\t\t}\r\n\t}\r\n"
        "\tAdditionalResource \r\n\t{\r\n\t\tResource Data\\Skins\\Extra.tvkskin\r\n\t}\r\n";
    // Extra keys of tvkobjecttemplate and tvktowertemplate.
    const std::string strDeck =
        "\tCost 7\r\n\tCoolDownDuration 2.5\r\n\tDeckPreview Data\\Deck.tvkmaterial\r\n"
        "\tCanBeBuiltOn Buildable|Path\r\n\tCannotBeBuiltOn Rock\r\n"
        "\tBuiltOnEmptyTile false\r\n"
        "\tModifiersToPlace \r\n\t{\r\n\t\tModifier Data\\Slow.tvkmodifier\r\n\t}\r\n"
        "\tNameIdentifier N\r\n\tCostIdentifier C\r\n";
    // Extra keys of tvkobstacletemplate and tvkgravetemplate.
    const std::string strObstacle = "\tDestroyedByZapper true\r\n\tDestructionTime 2\r\n"
                                    "\tDestructingObject Data\\Drill.tvkobjecttemplate\r\n";
    const std::vector<std::pair<std::string, std::string>> files = {
        {"tvkactortemplate", strCommon},
        {"tvkalientemplate", strCommon +
                                 "\tSpeed 1.5\r\n\tHitPoints 10\r\n\tThreat 2\r\n"
                                 "\tPreview Data\\Preview.tvkmaterial\r\n"
                                 "\tDamages \r\n\t{\r\n\t\tMaterial Data\\Damage.tvkmaterial\r\n\t}\r\n"
                                 "\tNameIdentifier A\r\n\tAppearsInPreview false\r\n"},
        {"tvkcowtemplate", strCommon + "\tSpeed 0.5\r\n"},
        {"tvkgeartemplate",
         strCommon + "\tGearValue 3\r\n\tLifeTime 6\r\n\tAlertTime 4\r\n\tGrabRange 1.5\r\n"},
        {"tvkcratetemplate", strCommon + "\tObjectTemplate Data\\Mine.tvkobjecttemplate\r\n"},
        {"tvkbarneytemplate", strCommon + "\tGenerationDelay 9\r\n\tCogLimit 3\r\n"
                                          "\tGeneratedCog Data\\Cog.tvkgeartemplate\r\n"},
        {"tvkobjecttemplate", strCommon + strDeck},
        {"tvktowertemplate", strCommon + strDeck +
                                 "\tImpactPower -4\r\n\tAOEPower 2\r\n\tRange 3\r\n\tDamageRange 0.5\r\n"
                                 "\tOverclockDuration 3\r\n\tDownDuration 8\r\n\tShootingDelay 1.5\r\n"
                                 "\tGeneratedObjectTemplate Data\\Smoke.tvkactortemplate\r\n"
                                 "\tFiredObjectTemplate Data\\Ball.tvktowerprojectile\r\n"},
        {"tvkobstacletemplate", strCommon + strObstacle},
        {"tvkgravetemplate", strCommon + strObstacle +
                                 "\tTimeBeforeFirstSquad 1\r\n\tTimeBetween2Aliens 0.75\r\n\tSquadCount 3\r\n"
                                 "\tTimeBetween2Squads 5\r\n\tAlienPerSquad 2\r\n"
                                 "\tAlienTemplate Data\\Mook.tvkalientemplate\r\n"},
        {"tvkzappertemplate",
         "\tSkin Data\\Zapper.tvkskin\r\n"
         "\tAnimations \r\n\t{\r\n\t\tIdle Data\\Idle.tvkanimation\r\n\t}\r\n"
         "\tHandCoolDownTime 1\r\n\tGUICoolDownTime 2\r\n\tOverheatTime 3\r\n\tDownTime 4\r\n"
         "\tTrail Data\\Beam.tvktrail\r\n\tDPS 5\r\n"
         "\tSFX \r\n\t{\r\n\t\tShoot1 Data\\Shoot.wav\r\n\t}\r\n"
         "\tVFX \r\n\t{\r\n\t\tInteraction Data\\Hit.tvkvfx\r\n\t}\r\n"},
        {"tvktowerprojectile", "\tMaterial Data\\Ball.tvkmaterial\r\n\tMaxLifeTime 2\r\n\tSpeed 0.25\r\n"
                               "\tSize 24 12\r\n\tVfxOnImpact Data\\Boom.tvkvfx\r\n"},
    };
    std::vector<std::string> seeds;
    for (const auto& [strExtension, strKeys] : files)
    {
        // For tvkcowtemplate this gives ROOT, an opening brace, the common keys, Speed 0.5 and the
        // closing brace.
        const std::string strText = "ROOT \r\n{\r\n" + strKeys + "}\r\n";
        // Declared before the environment, so it is destroyed after it, in the same nesting as in
        // the fuzz entry.
        FuzzSupport::CInput input;
        CEnvironment environment;
        const std::optional<std::string> written =
            LoaderFuzz::LoadAndSave(environment.Get(), strExtension, LoaderFuzz::NameFor(strExtension),
                                    reinterpret_cast<const uint8_t*>(strText.data()), strText.size());
        // A refusal is an acceptable result for arbitrary input but not for these texts: going on
        // would leave a kind without a seed.
        if (!written)
            FuzzSupport::Abort("a seed was refused");
        // The saved text is kept, not the handwritten one. Its root is renamed after the kind,
        // because RunNamedKind picks the loader by the first word.
        seeds.push_back(LoaderFuzz::NameFormat(*written, strExtension));
    }
    return seeds;
}
} // namespace TemplateFuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _pData, size_t _uSize)
{
    FuzzSupport::CInput input;
    TemplateFuzz::RunNamedKind(_pData, _uSize);
    return 0;
}
