// The keys of each template kind: creeps and cows, towers and their
// projectiles, gears, crates and Barney, obstacles and graves, the zapper.

#include "towerdefense/formats/BarneyTemplate.h"
#include "towerdefense/formats/CowTemplate.h"
#include "towerdefense/formats/CrateTemplate.h"
#include "towerdefense/formats/CreepTemplate.h"
#include "towerdefense/formats/GearTemplate.h"
#include "towerdefense/formats/GraveTemplate.h"
#include "towerdefense/formats/ObstacleTemplate.h"
#include "towerdefense/formats/TowerProjectileTemplate.h"
#include "towerdefense/formats/TowerTemplate.h"
#include "towerdefense/formats/ZapperTemplate.h"

#include "engine/render/Texture.h"

#include "tests/towerdefense/formats/TemplateFormatTest.h"

using Engine::CTypedResourceHandle;
using FormatsTest::CTemplateFormatTest;

namespace
{
// Loads small template texts, one object kind after another, checks what the getters return, then
// saves the resource and compares the result with an exact list of lines. Write and Touch provide
// the input files, Load turns one into a typed handle, and the text given by Save is matched
// against Tree. The expected lines also hold defaults for keys the input left out, so a changed
// key name, writing order, default or number format fails a test. Lengths the files give in tiles
// are held in world units, 77 to a tile, except where a test shows otherwise. Templates reached
// through a handle are written before the template that names them.
class KindTemplateFormatTest : public CTemplateFormatTest
{
};

// Covers the smallest creep file: four keys in, six lines out. The speed must be multiplied on
// reading and divided on saving, or a load and save cycle would change the file.
TEST_F(KindTemplateFormatTest, CreepSpeedIsInTilesInTheFile)
{
    // Preview, Damages, the two identifiers and AppearsInPreview are all left out here, so the
    // checks below also fix how their absence is treated.
    CTypedResourceHandle<TD::CCreepTemplate> data = Load<TD::CCreepTemplate>(
        Write("Grunt.tvkalientemplate", {"ClassName Grunt", "Speed 1.5", "HitPoints 10", "Threat 2"}));
    // 1.5 tiles times 77 is 115.5, which a float holds exactly, so an exact comparison is sound.
    // Hit points and threat are plain numbers and stay unscaled.
    EXPECT_EQ(data->GetParams().m_fSpeed, 115.5f);
    EXPECT_EQ(data->GetParams().m_fHitPoints, 10.0f);
    EXPECT_EQ(data->GetParams().m_fThreat, 2.0f);
    // AppearsInPreview is absent from the input, so this is its default. The save still writes it
    // out as true.
    EXPECT_TRUE(data->IsInPreview());
    EXPECT_EQ(data->GetDamageCount(), 0u);
    // No damages, no preview, no identifiers: only the numbers and the flag.
    EXPECT_EQ(Save(data, "Saved.tvkalientemplate"),
              Tree({"ClassName Grunt", "Animations ", "Speed 1.500000", "HitPoints 10.000000",
                    "Threat 2.000000", "AppearsInPreview true"}));
    // Leaving out the optional keys must not be reported. The check stands after the save, so it
    // covers both loading and saving.
    EXPECT_EQ(CountWarnings("is missing"), 0u);
}

// Follows one creep through three saves while only its preview material changes. The loaded handle
// stays valid throughout; whether the Preview line appears is decided at save time from the state
// of the material.
TEST_F(KindTemplateFormatTest, CreepPreviewIsWrittenOnlyWhileTheMaterialIsUsable)
{
    // The returned strings are used both in the input text and in the expected output, so the
    // saved names must match them character for character.
    const std::string strPreview = Touch("Preview.tvkmaterial");
    const std::string strDamage1 = Touch("Damage1.tvkmaterial");
    const std::string strDamage2 = Touch("Damage2.tvkmaterial");
    // The entries inside Damages are named A and B here, but the saved list calls both of them
    // Material. Their names are not kept, while their order is.
    CTypedResourceHandle<TD::CCreepTemplate> data = Load<TD::CCreepTemplate>(
        Write("Maid.tvkalientemplate",
              {"ClassName Maid", "Speed 2", "HitPoints 3", "Threat 1", "Preview " + strPreview, "Damages ",
               "{", "\tA " + strDamage1, "\tB " + strDamage2, "}", "NameIdentifier MaidName",
               "SpeedIdentifier MaidSpeed", "AppearsInPreview false"}));
    // An assertion rather than an expectation: the next line reads index 1, which needs two
    // entries, so the test has to stop if the count is wrong.
    ASSERT_EQ(data->GetDamageCount(), 2u);
    // Index 1 is the second entry of the block, which shows that damages keep the order of the
    // file.
    EXPECT_EQ(data->GetDamage(1)->GetFileName().GetFullFileName(), strDamage2);
    EXPECT_EQ(data->GetNameIdentifier(), "MaidName");
    EXPECT_FALSE(data->IsInPreview());
    // The handle is valid although the material cannot be used yet. Validity alone therefore does
    // not decide whether Preview is written, and the test dereferences this handle further down.
    ASSERT_TRUE(data->GetPreview().IsValid());

    // The named material has no texture: not usable, not written.
    const std::vector<std::string> lines = {
        "ClassName Maid",
        "Animations ",
        "Speed 2.000000",
        "HitPoints 3.000000",
        "Threat 1.000000",
        "Damages ",
        "{",
        "\tMaterial " + strDamage1,
        "\tMaterial " + strDamage2,
        "}",
        "NameIdentifier MaidName",
        "SpeedIdentifier MaidSpeed",
        "AppearsInPreview false",
    };
    EXPECT_EQ(Save(data, "Unusable.tvkalientemplate"), Tree(lines));

    // With a texture and a UV rectangle it is written, by its registered name;
    // an empty UV rectangle makes it unusable again.
    Engine::CMaterial& material = *data->GetPreview();
    // The material is changed through the creep's own handle, so the next save sees the new
    // texture without loading the creep again.
    material.SetTexture(m_pManager->GetResource<Engine::CTexture>("Preview.png"));
    material.SetUVBottomRight({1.0f, 1.0f});
    std::vector<std::string> withPreview = lines;
    // Index 10 is the NameIdentifier line: five lines up to Threat, then the five lines of the
    // Damages block. Inserting there puts Preview after the closing brace. Adding a key earlier in
    // the list means moving this offset.
    withPreview.insert(withPreview.begin() + 10, "Preview " + material.GetName());
    EXPECT_EQ(Save(data, "Usable.tvkalientemplate"), Tree(withPreview));
    // Only the second coordinate drops to 0, which is enough to empty the rectangle. The texture
    // is still set, so this save shows that a texture alone does not make the material usable.
    material.SetUVBottomRight({1.0f, 0.0f});
    EXPECT_EQ(Save(data, "EmptyRect.tvkalientemplate"), Tree(lines));
}

TEST_F(KindTemplateFormatTest, CowSpeedIsInTilesInTheFile)
{
    // A speed of 2 tiles becomes 2 * 77 = 154 world units, and the save divides it back to
    // 2.000000. ClassName and Speed are enough for a cow; the empty Animations line is written
    // regardless.
    CTypedResourceHandle<TD::CCowTemplate> data =
        Load<TD::CCowTemplate>(Write("Cow.tvkcowtemplate", {"ClassName Cow", "Speed 2"}));
    EXPECT_EQ(data->GetParams().m_fSpeed, 154.0f);
    EXPECT_EQ(Save(data, "Saved.tvkcowtemplate"), Tree({"ClassName Cow", "Animations ", "Speed 2.000000"}));
}

// The two ranges of a tower look alike but are held in different units. Code that mixes them must
// convert one of them by the 77 units of a tile.
TEST_F(KindTemplateFormatTest, TowerTuningKeepsRangeInTilesAndDamageRangeInWorldUnits)
{
    const std::string strPreview = Touch("Cannon.tvkmaterial");
    // Both referenced templates must be in place before the tower, because the checks below read
    // values through its handles to them.
    Write("Ball.tvktowerprojectile", {"Speed 10"});
    Write("Smoke.tvkactortemplate", {"ClassName ShockWave"});
    CTypedResourceHandle<TD::CTowerTemplate> data = Load<TD::CTowerTemplate>(
        Write("Cannon.tvktowertemplate",
              {"ClassName CannonTower", "Cost 5", "CanBeBuiltOn Buildable", "DeckPreview " + strPreview,
               "ImpactPower -3", "Range 3", "DamageRange 0.5", "OverclockDuration 2", "ShootingDelay 1.25",
               "GeneratedObjectTemplate " + PathOf("Smoke.tvkactortemplate"),
               "FiredObjectTemplate " + PathOf("Ball.tvktowerprojectile")}));
    const TD::CTowerParams& params = data->GetParams();
    // The impact power is signed: a negative value must survive both reading and saving.
    EXPECT_EQ(params.GetImpactPower(), -3);
    EXPECT_EQ(params.GetAreaPower(), 1) << "AOEPower is optional";
    // With AOEPower missing, the area power is 1. It does not follow the impact power, which is -3
    // here.
    EXPECT_EQ(params.GetRange(), 3u);
    // 0.5 tile times 77 gives 38.5, whereas the Range of 3 above is an unsigned count of tiles and
    // is not scaled.
    EXPECT_EQ(params.GetDamageRange(), 38.5f);
    EXPECT_EQ(params.GetOverclockDuration(), 2.0f);
    EXPECT_EQ(params.GetDownDuration(), 10.0f) << "DownDuration is optional";
    EXPECT_EQ(params.GetShootingDelay(), 1.25f);
    EXPECT_EQ(data->GetCost(), 5u);
    ASSERT_TRUE(data->GetFiredObjectTemplate().IsValid());
    // The projectile converts its own speed, 10 * 77 = 770, when it is reached through the tower.
    // The tower itself saves only the path of that template, not its values.
    EXPECT_EQ(data->GetFiredObjectTemplate()->GetSpeed(), 770.0f);
    // The class name comes from the ClassName key and not from the file, which is called Smoke.
    EXPECT_EQ(data->GetGeneratedObjectTemplate()->GetClassName(), "ShockWave");
    EXPECT_EQ(CountWarnings("is missing"), 0u);

    // CoolDownDuration, CannotBeBuiltOn, BuiltOnEmptyTile, AOEPower and DownDuration were not in
    // the input but are written with their defaults. DeckPreview is written although its material
    // was given no texture here, unlike the Preview of a creep.
    EXPECT_EQ(Save(data, "Saved.tvktowertemplate"),
              Tree({"ClassName CannonTower", "Animations ", "Cost 5", "CoolDownDuration 1.000000",
                    "DeckPreview " + strPreview, "CanBeBuiltOn Buildable", "CannotBeBuiltOn ",
                    "BuiltOnEmptyTile true", "ImpactPower -3", "AOEPower 1", "Range 3",
                    "DamageRange 0.500000", "OverclockDuration 2.000000", "DownDuration 10.000000",
                    "ShootingDelay 1.250000", "GeneratedObjectTemplate " + PathOf("Smoke.tvkactortemplate"),
                    "FiredObjectTemplate " + PathOf("Ball.tvktowerprojectile")}));
}

// Shows a limit of the text format: the default speed does not survive a save and load exactly,
// because six decimals cannot hold 1/77.
TEST_F(KindTemplateFormatTest, AnEmptyProjectileIsWrittenExactly)
{
    // A projectile file may have no lines at all. The default speed is 1 world unit, not 1 tile,
    // so no scaling applies to a missing key.
    CTypedResourceHandle<TD::CTowerProjectileTemplate> data =
        Load<TD::CTowerProjectileTemplate>(Write("Empty.tvktowerprojectile", {}));
    EXPECT_EQ(data->GetMaxLifeTime(), 1.0f);
    EXPECT_EQ(data->GetSpeed(), 1.0f);
    EXPECT_EQ(data->GetSize(), Maths::CFloat2(1.0f, 1.0f));
    // Material and VfxOnImpact have no default resource. Their handles stay invalid, and the save
    // leaves both keys out instead of writing empty ones.
    EXPECT_FALSE(data->GetMaterial().IsValid());
    EXPECT_FALSE(data->GetImpactEffect().IsValid());
    // One world unit is 1/77 tile in six decimals...
    EXPECT_EQ(Save(data, "Saved.tvktowerprojectile"),
              Tree({"MaxLifeTime 1.000000", "Speed 0.012987", "Size 1.000000 1.000000"}));
    data.Release();
    // ... which reads back slightly below one world unit.
    CTypedResourceHandle<TD::CTowerProjectileTemplate> read =
        Load<TD::CTowerProjectileTemplate>(FileOf("Saved.tvktowerprojectile"));
    // 0.012987 * 77 is 0.999999, about one millionth short of 1. The strict comparison proves that
    // the value was rounded, and the tolerance of 1e-5 on the next line bounds the loss.
    EXPECT_LT(read->GetSpeed(), 1.0f);
    EXPECT_NEAR(read->GetSpeed(), 1.0f, 1e-5f);
}

TEST_F(KindTemplateFormatTest, ProjectileKeysAreReadAndWritten)
{
    const std::string strMaterial = Touch("Ball.tvkmaterial");
    const std::string strEffect = Touch("Boom.tvkvfx");
    // The ClassName line is there on purpose: it must be passed over without a warning and must
    // not come back in the saved text. The size is not scaled, only the speed is.
    CTypedResourceHandle<TD::CTowerProjectileTemplate> data = Load<TD::CTowerProjectileTemplate>(
        Write("Ball.tvktowerprojectile", {"Material " + strMaterial, "MaxLifeTime 3", "Speed 10", "Size 16 8",
                                          "VfxOnImpact " + strEffect, "ClassName Ignored"}));
    EXPECT_EQ(data->GetSpeed(), 770.0f);
    EXPECT_EQ(data->GetSize(), Maths::CFloat2(16.0f, 8.0f));
    EXPECT_EQ(CountWarnings("ClassName"), 0u) << "not an actor template";
    EXPECT_EQ(Save(data, "Saved.tvktowerprojectile"),
              Tree({"Material " + strMaterial, "MaxLifeTime 3.000000", "Speed 10.000000",
                    "Size 16.000000 8.000000", "VfxOnImpact " + strEffect}));
}

TEST_F(KindTemplateFormatTest, GearRangeIsInTilesAndAlertTimeIsOptional)
{
    // AlertTime is left out, which gives -1. The save writes that value explicitly, so a saved
    // gear file has a key its source did not. GrabRange 1 becomes 77 world units, while the times
    // stay as they are.
    CTypedResourceHandle<TD::CGearTemplate> data = Load<TD::CGearTemplate>(
        Write("Gear.tvkgeartemplate", {"ClassName Gear", "GearValue 5", "LifeTime 4", "GrabRange 1"}));
    EXPECT_EQ(data->GetParams().GetGearValue(), 5u);
    EXPECT_EQ(data->GetParams().GetLifeTime(), 4.0f);
    EXPECT_EQ(data->GetParams().GetGrabRange(), 77.0f);
    EXPECT_EQ(data->GetParams().GetAlertTime(), -1.0f);
    EXPECT_EQ(Save(data, "Saved.tvkgeartemplate"),
              Tree({"ClassName Gear", "Animations ", "GearValue 5", "LifeTime 4.000000",
                    "AlertTime -1.000000", "GrabRange 1.000000"}));
}

// The crate holds a handle to another template, so the cost of that object can be read through it,
// yet the save writes only its path.
TEST_F(KindTemplateFormatTest, CrateNamesADeckElement)
{
    Write("Mine.tvkobjecttemplate", {"ClassName Mine", "Cost 3"});
    CTypedResourceHandle<TD::CCrateTemplate> data = Load<TD::CCrateTemplate>(Write(
        "Crate.tvkcratetemplate", {"ClassName Crate", "ObjectTemplate " + PathOf("Mine.tvkobjecttemplate")}));
    // Stops the test before the next line dereferences the handle.
    ASSERT_TRUE(data->GetObjectTemplate().IsValid());
    EXPECT_EQ(data->GetObjectTemplate()->GetCost(), 3u);
    EXPECT_EQ(Save(data, "Saved.tvkcratetemplate"),
              Tree({"ClassName Crate", "Animations ", "ObjectTemplate " + PathOf("Mine.tvkobjecttemplate")}));

    // Without an object template the key is left out.
    CTypedResourceHandle<TD::CCrateTemplate> empty =
        Load<TD::CCrateTemplate>(Write("Empty.tvkcratetemplate", {"ClassName Crate"}));
    EXPECT_EQ(Save(empty, "SavedEmpty.tvkcratetemplate"), Tree({"ClassName Crate", "Animations "}));
}

// Numbers and handles treat a missing key differently: the delay and the limit are saved as zeros,
// while GeneratedCog is not written at all.
TEST_F(KindTemplateFormatTest, BarneyKeysAreOptional)
{
    CTypedResourceHandle<TD::CBarneyTemplate> empty =
        Load<TD::CBarneyTemplate>(Write("Empty.tvkbarneytemplate", {"ClassName Barney"}));
    EXPECT_EQ(empty->GetGenerationDelay(), 0.0f);
    EXPECT_EQ(empty->GetCogLimit(), 0u);
    EXPECT_FALSE(empty->GetGeneratedCog().IsValid());
    EXPECT_EQ(Save(empty, "SavedEmpty.tvkbarneytemplate"),
              Tree({"ClassName Barney", "Animations ", "GenerationDelay 0.000000", "CogLimit 0"}));

    Write("Cog.tvkgeartemplate", {"ClassName Gear", "GearValue 2", "LifeTime 1", "GrabRange 1"});
    CTypedResourceHandle<TD::CBarneyTemplate> data = Load<TD::CBarneyTemplate>(
        Write("Barney.tvkbarneytemplate", {"ClassName Barney", "GenerationDelay 7.5", "CogLimit 4",
                                           "GeneratedCog " + PathOf("Cog.tvkgeartemplate")}));
    // Reading the gear value through the handle shows that the path led to the cog template
    // written above, not merely that the text was stored.
    EXPECT_EQ(data->GetGeneratedCog()->GetParams().GetGearValue(), 2u);
    EXPECT_EQ(Save(data, "Saved.tvkbarneytemplate"),
              Tree({"ClassName Barney", "Animations ", "GenerationDelay 7.500000", "CogLimit 4",
                    "GeneratedCog " + PathOf("Cog.tvkgeartemplate")}));
}

// Unlike the templates that a tower, crate or Barney points to, the destructing object is held as
// a file name and not as a resource handle.
TEST_F(KindTemplateFormatTest, ObstacleDefaultsAndAStoredDestructingObject)
{
    CTypedResourceHandle<TD::CObstacleTemplate> plain =
        Load<TD::CObstacleTemplate>(Write("Rock.tvkobstacletemplate", {"ClassName Obstacle"}));
    EXPECT_FALSE(plain->IsDestroyedByZapper());
    EXPECT_EQ(plain->GetDestructionTime(), 0.0f);
    EXPECT_FALSE(plain->GetDestructingObject().IsValid());
    EXPECT_EQ(
        Save(plain, "SavedRock.tvkobstacletemplate"),
        Tree({"ClassName Obstacle", "Animations ", "DestroyedByZapper false", "DestructionTime 0.000000"}));

    // The drill's file need not exist: only its name is kept.
    const std::string strDrill = PathOf("Missing/Drill.tvkobjecttemplate");
    // The flag is spelled True here and saved as true, so reading accepts the capital letter and
    // saving settles on lower case.
    CTypedResourceHandle<TD::CObstacleTemplate> data = Load<TD::CObstacleTemplate>(
        Write("Hay.tvkobstacletemplate", {"ClassName Obstacle", "DestroyedByZapper True",
                                          "DestructionTime 1.5", "DestructingObject " + strDrill}));
    EXPECT_TRUE(data->IsDestroyedByZapper());
    EXPECT_EQ(data->GetDestructingObject().GetFullFileName(), strDrill);
    // Looking the name up in the manager finds nothing, so loading the obstacle did not bring in
    // the drill. Whoever needs the object has to request it by this name.
    EXPECT_FALSE(m_pManager->GetResource(strDrill).IsValid());
    EXPECT_EQ(Save(data, "SavedHay.tvkobstacletemplate"),
              Tree({"ClassName Obstacle", "Animations ", "DestroyedByZapper true", "DestructionTime 1.500000",
                    "DestructingObject " + strDrill}));
}

// A grave also takes the obstacle keys DestroyedByZapper and DestructionTime, and they are written
// ahead of its own.
TEST_F(KindTemplateFormatTest, GraveDefaultsAndWritingOrder)
{
    CTypedResourceHandle<TD::CGraveTemplate> empty =
        Load<TD::CGraveTemplate>(Write("Empty.tvkgravetemplate", {"ClassName Grave"}));
    // These defaults describe a working grave, not an empty one: ten squads of one alien, half a
    // second between aliens and two between squads, in the unit the keys use. A file that leaves
    // out the counts still gets them.
    EXPECT_EQ(empty->GetTimeBeforeFirstSquad(), 0.0f);
    EXPECT_EQ(empty->GetTimeBetween2Aliens(), 0.5f);
    EXPECT_EQ(empty->GetTimeBetween2Squads(), 2.0f);
    EXPECT_EQ(empty->GetSquadCount(), 10u);
    EXPECT_EQ(empty->GetAlienPerSquad(), 1u);
    EXPECT_FALSE(empty->GetAlienTemplate().IsValid());
    // No creep template: "AlienTemplate" is left out.
    EXPECT_EQ(Save(empty, "SavedEmpty.tvkgravetemplate"),
              Tree({"ClassName Grave", "Animations ", "DestroyedByZapper false", "DestructionTime 0.000000",
                    "TimeBeforeFirstSquad 0.000000", "TimeBetween2Aliens 0.500000",
                    "TimeBetween2Squads 2.000000", "SquadCount 10", "AlienPerSquad 1"}));

    Write("Zombie.tvkalientemplate", {"ClassName Zombie", "Speed 1", "HitPoints 2", "Threat 1"});
    // SquadCount comes before TimeBetween2Squads in this input and after it in the saved text, so
    // the order is the saver's own. DestructionTime is left out and returns as 0.
    CTypedResourceHandle<TD::CGraveTemplate> data = Load<TD::CGraveTemplate>(Write(
        "Grave.tvkgravetemplate", {"ClassName Grave", "DestroyedByZapper true", "TimeBeforeFirstSquad 3",
                                   "TimeBetween2Aliens 0.25", "SquadCount 4", "TimeBetween2Squads 6",
                                   "AlienPerSquad 2", "AlienTemplate " + PathOf("Zombie.tvkalientemplate")}));
    EXPECT_EQ(data->GetSquadCount(), 4u);
    EXPECT_EQ(data->GetAlienTemplate()->GetParams().m_fHitPoints, 2.0f);
    EXPECT_EQ(
        Save(data, "Saved.tvkgravetemplate"),
        Tree({"ClassName Grave", "Animations ", "DestroyedByZapper true", "DestructionTime 0.000000",
              "TimeBeforeFirstSquad 3.000000", "TimeBetween2Aliens 0.250000", "TimeBetween2Squads 6.000000",
              "SquadCount 4", "AlienPerSquad 2", "AlienTemplate " + PathOf("Zombie.tvkalientemplate")}));
}

// A zapper takes neither ClassName nor CollisionData: both are in the input, and neither reaches
// the saved text.
TEST_F(KindTemplateFormatTest, ZapperDefaultsIgnoreTheCommonKeys)
{
    CTypedResourceHandle<TD::CZapperTemplate> data = Load<TD::CZapperTemplate>(Write(
        "Zapper.tvkzappertemplate", {"ClassName Zapper", "CollisionData " + Touch("Zap.tvk2dcollision")}));
    // The overheat time and the DPS default to 1, while the two cool down times and the down time
    // default to 0.
    EXPECT_EQ(data->GetOverheatTime(), 1.0f);
    EXPECT_EQ(data->GetDPS(), 1.0f);
    EXPECT_EQ(data->GetGUICoolDownTime(), 0.0f);
    EXPECT_EQ(data->GetHandCoolDownTime(), 0.0f);
    EXPECT_EQ(data->GetDownTime(), 0.0f);
    EXPECT_FALSE(data->GetSkin().IsValid());
    EXPECT_FALSE(data->GetTrail().IsValid());
    EXPECT_TRUE(data->GetSounds().empty());
    EXPECT_TRUE(data->GetVfx().empty());
    // The path was named in the file, yet the manager knows no such resource, so the key was
    // skipped and not merely dropped on saving.
    EXPECT_FALSE(m_pManager->GetResource(PathOf("Zap.tvk2dcollision")).IsValid()) << "never requested";
    EXPECT_EQ(CountWarnings("is missing"), 0u);
    // Empty maps are not treated alike: Animations keeps its heading line without a block, while
    // SFX and VFX vanish entirely. Skin and Trail are left out as well, since their handles are
    // invalid.
    EXPECT_EQ(Save(data, "Saved.tvkzappertemplate"),
              Tree({"Animations ", "HandCoolDownTime 0.000000", "GUICoolDownTime 0.000000",
                    "OverheatTime 1.000000", "DownTime 0.000000", "DPS 1.000000"}));
}

// The input lists keys and map entries in a deliberately different order from the expected output,
// so a saver that merely echoed the file would fail.
TEST_F(KindTemplateFormatTest, ZapperKeysAreWrittenInTheirOrderWithMapsByName)
{
    const std::string strSkin = Touch("Zapper.tvkskin");
    const std::string strIdle = Touch("Idle.tvkanimation");
    const std::string strFire = Touch("Fire.tvkanimation");
    const std::string strTrail = Touch("Beam.tvktrail");
    const std::string strShoot1 = Touch("Shoot1.wav");
    const std::string strBreak = Touch("Break.wav");
    const std::string strHit = Touch("Hit.tvkvfx");
    const std::string strMiss = Touch("Miss.tvkvfx");
    // Every key the previous test left at its default is set here. Each map also names its entries
    // out of alphabetical order: Shoot1 before Break, NoInteraction before Interaction, Idle
    // before Fire.
    CTypedResourceHandle<TD::CZapperTemplate> data =
        Load<TD::CZapperTemplate>(Write("Zapper.tvkzappertemplate", {"DPS 12",
                                                                     "SFX ",
                                                                     "{",
                                                                     "\tShoot1 " + strShoot1,
                                                                     "\tBreak " + strBreak,
                                                                     "}",
                                                                     "VFX ",
                                                                     "{",
                                                                     "\tNoInteraction " + strMiss,
                                                                     "\tInteraction " + strHit,
                                                                     "}",
                                                                     "Trail " + strTrail,
                                                                     "OverheatTime 2",
                                                                     "Animations ",
                                                                     "{",
                                                                     "\tIdle " + strIdle,
                                                                     "\tFire " + strFire,
                                                                     "}",
                                                                     "Skin " + strSkin,
                                                                     "DownTime 3",
                                                                     "GUICoolDownTime 4",
                                                                     "HandCoolDownTime 5"}));
    EXPECT_EQ(data->GetDPS(), 12.0f);
    EXPECT_EQ(data->GetSounds().size(), 2u);
    EXPECT_EQ(data->GetAnimations().size(), 2u);
    // Map entries come out sorted by name, so Break precedes Shoot1 whatever the input order was.
    // The damages of a creep differ: they are a list and keep the order of the file.
    EXPECT_EQ(Save(data, "Saved.tvkzappertemplate"), Tree({"Skin " + strSkin,
                                                           "Animations ",
                                                           "{",
                                                           "\tFire " + strFire,
                                                           "\tIdle " + strIdle,
                                                           "}",
                                                           "HandCoolDownTime 5.000000",
                                                           "GUICoolDownTime 4.000000",
                                                           "OverheatTime 2.000000",
                                                           "DownTime 3.000000",
                                                           "DPS 12.000000",
                                                           "Trail " + strTrail,
                                                           "SFX ",
                                                           "{",
                                                           "\tBreak " + strBreak,
                                                           "\tShoot1 " + strShoot1,
                                                           "}",
                                                           "VFX ",
                                                           "{",
                                                           "\tInteraction " + strHit,
                                                           "\tNoInteraction " + strMiss,
                                                           "}"}));
}
} // namespace
