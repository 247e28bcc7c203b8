// Every template kind, fully populated, survives read, write and read again,
// with and without a localized-text table; files that lack a required key,
// or name an invalid file, are reported.

#include "towerdefense/formats/BarneyTemplate.h"
#include "towerdefense/formats/CowTemplate.h"
#include "towerdefense/formats/CrateTemplate.h"
#include "towerdefense/formats/CreepTemplate.h"
#include "towerdefense/formats/DeckObjectTemplate.h"
#include "towerdefense/formats/GearTemplate.h"
#include "towerdefense/formats/GraveTemplate.h"
#include "towerdefense/formats/ObstacleTemplate.h"
#include "towerdefense/formats/TDActorTemplate.h"
#include "towerdefense/formats/TowerProjectileTemplate.h"
#include "towerdefense/formats/TowerTemplate.h"
#include "towerdefense/formats/ZapperTemplate.h"

#include "tests/towerdefense/formats/TemplateFormatTest.h"

#include "foundation/NativePath.h"

#include <functional>

using Engine::CTypedResourceHandle;
using FormatsTest::CTemplateFormatTest;

namespace
{
using Lines = std::vector<std::string>;

// Builds template files as lists of text lines, writes them to disk, loads them as typed resources
// and checks what comes back. The key lists are joined into a full file for one kind, and the
// round-trip helper then loads it, saves it, loads the saved copy and saves again. Comparing the
// two saved texts shows that saving is stable, while separate tests check the loaded values, the
// defaults of missing keys and the messages for bad input. Leading tabs in the lines carry
// meaning, because the helper uses them to tell top-level keys from nested ones.
class TemplateRoundTripTest : public CTemplateFormatTest
{
protected:
    // The common keys, every one of them given.
    Lines CommonKeys(const std::string& _strClass) const
    {
        // Each string is one line of the file and its tabs give the nesting depth.
        // Spawned.tvkactortemplate is only named here; RoundTripEveryKind writes it before the
        // first load.
        return {
            "ClassName " + _strClass,
            "Skin " + Touch("Body.tvkskin"),
            "GeneratedActorTemplate " + PathOf("Spawned.tvkactortemplate"),
            "Animations ",
            "{",
            "\tIdle " + Touch("Idle.tvkanimation"),
            "\tWalk " + Touch("Walk.tvkanimation"),
            "}",
            "SFX ",
            "{",
            "\tSound Hit",
            "\t{",
            "\t\tFileName " + Touch("Hit.wav"),
            "\t\tLoop false",
            "\t}",
            "\tSound Hum",
            "\t{",
            "\t\tFileName " + Touch("Hum.wav"),
            "\t\tLoop true",
            "\t}",
            "}",
            "CollisionData " + Touch("Body.tvk2dcollision"),
            "AdditionnalTexts ",
            "{",
            "\tLanguage English",
            "\t{",
            "\t\tLocalizedText ",
            "\t\t{",
            "\t\t\tIdentifier " + _strClass + "Name",
            "\t\t\tValue The " + _strClass,
            "\t\t}",
            "\t}",
            "\tLanguage Spanish",
            "\t{",
            "\t\tLocalizedText ",
            "\t\t{",
            "\t\t\tIdentifier " + _strClass + "Name",
            "\t\t\tValue El " + _strClass,
            "\t\t}",
            "\t}",
            "}",
            "AdditionalResource ",
            "{",
            "\tResource " + Touch("Extra.tvkskin"),
            "}",
        };
    }
    // Holds no ClassName, so it is joined behind CommonKeys, for deck objects and for towers.
    Lines DeckKeys() const
    {
        return {"Cost 7",
                "CoolDownDuration 2.5",
                "DeckPreview " + Touch("Deck.tvkmaterial"),
                "CanBeBuiltOn Buildable|Pasture",
                "CannotBeBuiltOn Path",
                "BuiltOnEmptyTile false",
                "ModifiersToPlace ",
                "{",
                "\tModifier " + Touch("Slow.tvkmodifier"),
                "}",
                "NameIdentifier N",
                "DescriptionIdentifier D",
                "DamageIdentifier Dm",
                "RangeIdentifier R",
                "RateIdentifier Rt",
                "CooldownIdentifier C",
                "CostIdentifier Co"};
    }
    // The first list is taken by value, so it can be extended and returned while the caller's list
    // stays as it was. Calls can therefore be nested to stack three lists. Nothing removes
    // duplicates, so the joined lists must not share a key.
    static Lines Join(Lines _Lines, const Lines& _More)
    {
        _Lines.insert(_Lines.end(), _More.begin(), _More.end());
        return _Lines;
    }

    // Reads the file, writes it, reads what was written and writes it again:
    // both written files must be the same text.
    template <class T> void ExpectRoundTrip(const std::string& _strName, const Lines& _Lines)
    {
        CTypedResourceHandle<T> first = Load<T>(Write(_strName, _Lines));
        // The prefix gives the copy a name of its own and keeps the extension: Cow.tvkcowtemplate
        // is saved as ACow.tvkcowtemplate, and later as BCow.tvkcowtemplate.
        const std::string strSaved = Save(first, "A" + _strName);
        // Every key given is written back (but a preview whose material is not
        // usable).
        for (const std::string& strLine : _Lines)
        {
            // Cuts the line at its first space: "Speed 0.5" gives "Speed", and the block opener
            // "Animations " gives "Animations".
            const std::string strKey = strLine.substr(0, strLine.find(' '));
            // Nested lines and braces are passed over, so a key lost inside a block is not noticed
            // here.
            if (strLine[0] != '\t' && strLine[0] != '{' && strLine[0] != '}' && strKey != "Preview")
            {
                // The search text pins both ends of the key. The line break and single tab keep
                // "Range" from matching inside "DamageRange", and the trailing space keeps "Speed"
                // from matching "SpeedIdentifier". Only the key's presence is checked, not its
                // value.
                EXPECT_NE(strSaved.find("\n\t" + strKey + " "), std::string::npos)
                    << _strName << ": " << strKey;
            }
        }
        CTypedResourceHandle<T> second = Load<T>(FileOf("A" + _strName));
        // Equal texts prove that a second pass changes nothing more. A value altered by the first
        // load and stable afterwards would still pass, which is why RoundTripsKeepTheValues looks
        // at the numbers.
        EXPECT_EQ(Save(second, "B" + _strName), strSaved) << _strName;
        EXPECT_EQ(CountWarnings("is missing"), 0u) << _strName;
    }

    // Shared by the two tests that differ only in whether a text table is in use, so a kind added
    // here is covered both ways.
    void RoundTripEveryKind()
    {
        // These small files are the targets of references further down, so they are written first:
        // Spawned for the common keys and the tower, Ball for the tower, Cog for Barney, Mook for
        // the grave and Mine for the crate. Cog and Mook carry the required keys of their kinds,
        // since ExpectRoundTrip accepts no warning about a missing key.
        Write("Spawned.tvkactortemplate", {"ClassName Shield"});
        Write("Ball.tvktowerprojectile", {"Speed 2"});
        Write("Cog.tvkgeartemplate", {"ClassName Gear", "GearValue 1", "LifeTime 1", "GrabRange 1"});
        Write("Mook.tvkalientemplate", {"ClassName Mook", "Speed 1", "HitPoints 1", "Threat 1"});
        Write("Mine.tvkobjecttemplate", {"ClassName Mine"});

        ExpectRoundTrip<TD::CTDActorTemplate>("Actor.tvkactortemplate", CommonKeys("ShockWave"));
        ExpectRoundTrip<TD::CDeckObjectTemplate>("Object.tvkobjecttemplate",
                                                 Join(CommonKeys("Bomb"), DeckKeys()));
        // "Preview" is the one key the presence check excuses. "AppearsInPreview" is still
        // checked, because whole keys are compared.
        ExpectRoundTrip<TD::CCreepTemplate>(
            "Creep.tvkalientemplate",
            Join(CommonKeys("Grunt"),
                 {"Speed 1.5", "HitPoints 10", "Threat 2", "Preview " + Touch("Preview.tvkmaterial"),
                  "Damages ", "{", "\tMaterial " + Touch("Damage.tvkmaterial"), "}", "NameIdentifier A",
                  "DescriptionIdentifier B", "ResistanceIdentifier C", "SpeedIdentifier D",
                  "AppearsInPreview false"}));
        ExpectRoundTrip<TD::CCowTemplate>("Cow.tvkcowtemplate", Join(CommonKeys("Cow"), {"Speed 0.5"}));
        // Besides the required keys this gives optional ones such as AOEPower and DownDuration, so
        // that their saving is covered too.
        ExpectRoundTrip<TD::CTowerTemplate>(
            "Tower.tvktowertemplate", Join(Join(CommonKeys("Mortar"), DeckKeys()),
                                           {"ImpactPower 4", "AOEPower 2", "Range 3", "DamageRange 0.5",
                                            "OverclockDuration 3", "DownDuration 8", "ShootingDelay 1.5",
                                            "GeneratedObjectTemplate " + PathOf("Spawned.tvkactortemplate"),
                                            "FiredObjectTemplate " + PathOf("Ball.tvktowerprojectile")}));
        // A projectile has no class name or common keys here, so its whole file is listed.
        ExpectRoundTrip<TD::CTowerProjectileTemplate>("Projectile.tvktowerprojectile",
                                                      {"Material " + Touch("Ball.tvkmaterial"),
                                                       "MaxLifeTime 2", "Speed 0.25", "Size 24 12",
                                                       "VfxOnImpact " + Touch("Boom.tvkvfx")});
        ExpectRoundTrip<TD::CGearTemplate>(
            "Gear.tvkgeartemplate",
            Join(CommonKeys("Gear"), {"GearValue 3", "LifeTime 6", "AlertTime 4", "GrabRange 1.5"}));
        ExpectRoundTrip<TD::CCrateTemplate>(
            "Crate.tvkcratetemplate",
            Join(CommonKeys("Crate"), {"ObjectTemplate " + PathOf("Mine.tvkobjecttemplate")}));
        ExpectRoundTrip<TD::CBarneyTemplate>(
            "Barney.tvkbarneytemplate",
            Join(CommonKeys("Barney"),
                 {"GenerationDelay 9", "CogLimit 3", "GeneratedCog " + PathOf("Cog.tvkgeartemplate")}));
        // Kept in a variable because the grave below takes the same obstacle keys and adds its
        // squad keys to them.
        const Lines obstacle = {"DestroyedByZapper true", "DestructionTime 2",
                                "DestructingObject " + PathOf("Drill.tvkobjecttemplate")};
        ExpectRoundTrip<TD::CObstacleTemplate>("Obstacle.tvkobstacletemplate",
                                               Join(CommonKeys("Obstacle"), obstacle));
        ExpectRoundTrip<TD::CGraveTemplate>(
            "Grave.tvkgravetemplate",
            Join(Join(CommonKeys("Grave"), obstacle),
                 {"TimeBeforeFirstSquad 1", "TimeBetween2Aliens 0.75", "SquadCount 3", "TimeBetween2Squads 5",
                  "AlienPerSquad 2", "AlienTemplate " + PathOf("Mook.tvkalientemplate")}));
        // The zapper does not use CommonKeys: its SFX block maps a name straight to a file, where
        // the common form nests a Sound block with FileName and Loop.
        ExpectRoundTrip<TD::CZapperTemplate>(
            "Zapper.tvkzappertemplate",
            {"Skin " + Touch("Zapper.tvkskin"), "Animations ", "{", "\tIdle " + Touch("Idle.tvkanimation"),
             "}", "HandCoolDownTime 1", "GUICoolDownTime 2", "OverheatTime 3", "DownTime 4",
             "Trail " + Touch("Beam.tvktrail"), "DPS 5", "SFX ", "{", "\tShoot1 " + Touch("Shoot.wav"), "}",
             "VFX ", "{", "\tInteraction " + Touch("Hit.tvkvfx"), "}"});
    }
};

TEST_F(TemplateRoundTripTest, EveryKindComesBackWithoutATextTable)
{
    RoundTripEveryKind();
}

TEST_F(TemplateRoundTripTest, EveryKindComesBackWithATextTable)
{
    // Must come before the files are loaded, so that both the loads and the saves run with the
    // table in place.
    UseTextTable();
    RoundTripEveryKind();
}

TEST_F(TemplateRoundTripTest, RoundTripsKeepTheValues)
{
    // The text of the second save equals the first; here the values behind it.
    CTypedResourceHandle<TD::CCreepTemplate> creep = Load<TD::CCreepTemplate>(
        Write("Creep.tvkalientemplate", {"ClassName Grunt", "Speed 1.5", "HitPoints 10", "Threat 2"}));
    Save(creep, "Saved.tvkalientemplate");
    creep.Release();
    // The handle now refers to the saved file, so the values below have gone through one save and
    // two loads.
    creep = Load<TD::CCreepTemplate>(FileOf("Saved.tvkalientemplate"));
    // The file gives the speed in tiles and the template holds it scaled by the tile size of 77:
    // 1.5 * 77 = 115.5. A save that did not scale back would make the second load multiply by 77
    // again.
    EXPECT_EQ(creep->GetParams().m_fSpeed, 115.5f);
    // Threat is a plain number and is not scaled.
    EXPECT_EQ(creep->GetParams().m_fThreat, 2.0f);

    CTypedResourceHandle<TD::CTowerTemplate> tower = Load<TD::CTowerTemplate>(
        Write("Tower.tvktowertemplate", {"ClassName Tesla", "ImpactPower 2", "Range 3", "DamageRange 0.5",
                                         "OverclockDuration 1", "ShootingDelay 2"}));
    Save(tower, "Saved.tvktowertemplate");
    tower.Release();
    tower = Load<TD::CTowerTemplate>(FileOf("Saved.tvktowertemplate"));
    // Scaled like the speed: 0.5 * 77 = 38.5. Both results are exact in binary floating point, so
    // exact comparison works.
    EXPECT_EQ(tower->GetParams().GetDamageRange(), 38.5f);
    // Unlike the damage range, the range stays a whole number of tiles.
    EXPECT_EQ(tower->GetParams().GetRange(), 3u);
}

// A file without one of its kind's required keys loads with the default and
// one warning naming the file and the key.
TEST_F(TemplateRoundTripTest, MissingRequiredKeysKeepTheirDefaultsWithAWarning)
{
    struct SCase
    {
        // The extension alone selects the kind, because the loop loads through the general
        // IResource type.
        const char* m_pExtension;
        Lines m_Lines;
        const char* m_pKey;
        // Reads the tested value from the loaded resource as a float, so that integer and float
        // parameters share one table.
        std::function<float(const Engine::IResource&)> m_Value;
        float m_fDefault;
    };
    // Casting to a reference throws if the extension produced another kind. The explicit return
    // type avoids copying the parameters; the reference is valid only while the resource lives.
    const auto creep = [](const Engine::IResource& _Resource) -> const TD::CCreepTemplate::SParams&
    { return dynamic_cast<const TD::CCreepTemplate&>(_Resource).GetParams(); };
    const auto tower = [](const Engine::IResource& _Resource) -> const TD::CTowerParams&
    { return dynamic_cast<const TD::CTowerTemplate&>(_Resource).GetParams(); };
    const auto gear = [](const Engine::IResource& _Resource) -> const TD::CGearParams&
    { return dynamic_cast<const TD::CGearTemplate&>(_Resource).GetParams(); };
    // Complete sets of required keys, from which each case drops one. The values differ from the
    // defaults expected below, so a key that was not really dropped fails the value check.
    const Lines creepLines = {"ClassName Grunt", "Speed 2", "HitPoints 5", "Threat 3"};
    const Lines towerLines = {"ClassName Tesla", "ImpactPower 4",       "Range 2",
                              "DamageRange 1",   "OverclockDuration 3", "ShootingDelay 2"};
    const Lines gearLines = {"ClassName Gear", "GearValue 4", "LifeTime 3", "GrabRange 2"};
    // The default of GrabRange is 77, one tile in scaled units; the other defaults are small plain
    // numbers.
    const std::vector<SCase> cases = {
        {"tvkalientemplate", creepLines, "Speed", [&](auto& r) { return creep(r).m_fSpeed; }, 0.0f},
        {"tvkalientemplate", creepLines, "HitPoints", [&](auto& r) { return creep(r).m_fHitPoints; }, 1.0f},
        {"tvkalientemplate", creepLines, "Threat", [&](auto& r) { return creep(r).m_fThreat; }, 1.0f},
        {"tvkcowtemplate",
         {"ClassName Cow", "Speed 2"},
         "Speed",
         [](auto& r) { return dynamic_cast<const TD::CCowTemplate&>(r).GetParams().m_fSpeed; },
         0.0f},
        {"tvktowertemplate", towerLines, "ImpactPower",
         [&](auto& r) { return float(tower(r).GetImpactPower()); }, 1.0f},
        {"tvktowertemplate", towerLines, "Range", [&](auto& r) { return float(tower(r).GetRange()); }, 1.0f},
        {"tvktowertemplate", towerLines, "DamageRange", [&](auto& r) { return tower(r).GetDamageRange(); },
         0.0f},
        {"tvktowertemplate", towerLines, "OverclockDuration",
         [&](auto& r) { return tower(r).GetOverclockDuration(); }, 1.0f},
        {"tvktowertemplate", towerLines, "ShootingDelay",
         [&](auto& r) { return tower(r).GetShootingDelay(); }, 5.0f},
        {"tvkgeartemplate", gearLines, "GearValue", [&](auto& r) { return float(gear(r).GetGearValue()); },
         1.0f},
        {"tvkgeartemplate", gearLines, "LifeTime", [&](auto& r) { return gear(r).GetLifeTime(); }, 1.0f},
        {"tvkgeartemplate", gearLines, "GrabRange", [&](auto& r) { return gear(r).GetGrabRange(); }, 77.0f},
    };
    int iCase = 0;
    for (const SCase& test : cases)
    {
        Lines lines;
        for (const std::string& strLine : test.m_Lines)
        {
            // Searching backwards from position 0 tests only the start of the line. With the added
            // space, "Range" drops "Range 2" but keeps "DamageRange 1".
            if (strLine.rfind(std::string(test.m_pKey) + " ", 0) != 0)
                lines.push_back(strLine);
        }
        // The counter gives each case its own file name, which the per-file warning count below
        // relies on.
        const Base::CFileName file = Write("Case" + std::to_string(iCase++) + "." + test.m_pExtension, lines);
        // Taken before the load, because warnings of earlier cases may already be counted.
        const size_t uBefore = CountWarnings("is missing");
        Engine::CResourceHandle handle = Load<Engine::IResource>(file);
        EXPECT_EQ(test.m_Value(*handle.Get()), test.m_fDefault) << test.m_pKey;
        // Exactly one more warning also shows that the keys absent from these lists, such as
        // AlertTime, are optional.
        EXPECT_EQ(CountWarnings("is missing"), uBefore + 1) << test.m_pKey;
        EXPECT_EQ(CountWarnings(file.GetFullFileName() + ": the key \"" + test.m_pKey + "\" is missing"), 1u)
            << test.m_pKey;
    }
}

// A number that is not finite, or out of the sane range of its key, stops the
// load with the key, its value and the file.
TEST_F(TemplateRoundTripTest, ValuesThatAreNotFiniteOrOutOfRangeStopTheLoad)
{
    struct SCase
    {
        const char* m_pExtension;
        Lines m_Lines;
        const char* m_pMessage;
    };
    // Covers finite values below or above the range as well as nan and inf. A nan compares false
    // with everything, so a check that only looked for values below the minimum or above the
    // maximum would let it through. Some messages include the limits, others stop after the
    // offending value.
    const SCase cases[] = {
        {"tvkcowtemplate", {"ClassName Cow", "Speed -1e38"}, "the key \"Speed\" holds \"-1e38\", not a number from 0"},
        {"tvkcowtemplate", {"ClassName Cow", "Speed -0.5"}, "the key \"Speed\" holds \"-0.5\""},
        {"tvktowertemplate",
         {"ClassName Tesla", "ImpactPower 2", "Range 3", "DamageRange nan", "OverclockDuration 1", "ShootingDelay 2"},
         "the key \"DamageRange\" holds \"nan\""},
        {"tvktowertemplate",
         {"ClassName Tesla", "ImpactPower 2", "Range 3", "DamageRange 0.5", "OverclockDuration inf", "ShootingDelay 2"},
         "the key \"OverclockDuration\" holds \"inf\""},
        {"tvkgeartemplate", {"ClassName Gear", "GearValue 4", "LifeTime 3", "GrabRange 5000"},
         "the key \"GrabRange\" holds \"5000\", not a number from 0 to 100"},
        // -1 is a gear that never alerts (what a template without the key saves).
        {"tvkgeartemplate", {"ClassName Gear", "GearValue 4", "LifeTime 3", "AlertTime -2", "GrabRange 1"},
         "the key \"AlertTime\" holds \"-2\", not a number from -1"},
        {"tvkalientemplate", {"ClassName Grunt", "Speed 1", "HitPoints -10", "Threat 2"},
         "the key \"HitPoints\" holds \"-10\""},
    };
    int iCase = 0;
    for (const SCase& test : cases)
    {
        const Base::CFileName file = Write("Wild" + std::to_string(iCase++) + "." + test.m_pExtension, test.m_Lines);
        EXPECT_CHECK_FAILS(Load<Engine::IResource>(file), test.m_pMessage);
        // The logged report names the file too.
        ASSERT_FALSE(m_LogLines.m_Lines.empty());
        // Expects the report to be the last line logged, so nothing that logs may come between the
        // failed load and this line.
        const std::string& strReport = m_LogLines.m_Lines.back();
        // The report prints the path in native form, so the expected path is converted the same
        // way before the search.
        EXPECT_NE(strReport.find("(reading " + Base::ToNativePath(file.GetFullFileName()) + ")"), std::string::npos)
            << strReport;
    }
}

TEST_F(TemplateRoundTripTest, AnInvalidFileNameStopsTheLoadWithItsMessage)
{
    // The bad name sits in a common key, in a nested animation entry and in an obstacle key, each
    // with a different forbidden character.
    const Lines cases[] = {
        {"ClassName Grunt", "Skin Bad|Name.tvkskin"},
        {"ClassName Grunt", "Animations ", "{", "\tIdle A*B.tvkanimation", "}"},
        {"ClassName Rock", "DestructingObject What?.tvkobjecttemplate"},
    };
    int iCase = 0;
    for (const Lines& lines : cases)
    {
        // The template's own name is valid; only the name inside it is wrong, so the failure comes
        // from reading the contents.
        const Base::CFileName file = Write("Bad" + std::to_string(iCase++) + ".tvkobstacletemplate", lines);
        EXPECT_CHECK_FAILS(Load<TD::CObstacleTemplate>(file), "is an invalid file name");
    }
}
} // namespace
