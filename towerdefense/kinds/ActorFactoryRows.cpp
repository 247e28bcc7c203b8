#include "towerdefense/kinds/ActorFactoryRows.h"

#include "towerdefense/actors/Gear.h"
#include "towerdefense/actors/TDActor.h"
#include "towerdefense/actors/TDActorFactory.h"
#include "towerdefense/actors/TDActorFromDeck.h"
#include "towerdefense/formats/CrateTemplate.h"
#include "towerdefense/formats/DeckObjectTemplate.h"
#include "towerdefense/formats/GearTemplate.h"
#include "towerdefense/formats/TDActorTemplate.h"
#include "towerdefense/formats/TowerTemplate.h"
#include "towerdefense/kinds/objects/AcidTrap.h"
#include "towerdefense/kinds/farm/Barney.h"
#include "towerdefense/kinds/creeps/BlueNinja.h"
#include "towerdefense/kinds/objects/Bomb.h"
#include "towerdefense/kinds/towers/BombDispenser.h"
#include "towerdefense/kinds/creeps/Boss.h"
#include "towerdefense/kinds/towers/Cannon.h"
#include "towerdefense/kinds/towers/CannonPlus.h"
#include "towerdefense/kinds/farm/Cow.h"
#include "towerdefense/kinds/towers/Crate.h"
#include "towerdefense/kinds/creeps/Creep.h"
#include "towerdefense/kinds/creeps/CreepKinds.h"
#include "towerdefense/kinds/objects/Decoy.h"
#include "towerdefense/kinds/creeps/Defiler.h"
#include "towerdefense/kinds/objects/Drill.h"
#include "towerdefense/kinds/objects/ExplosiveBarrel.h"
#include "towerdefense/kinds/towers/FlameThrower.h"
#include "towerdefense/kinds/towers/Fridge.h"
#include "towerdefense/kinds/towers/Generator.h"
#include "towerdefense/kinds/farm/Grave.h"
#include "towerdefense/kinds/towers/Grill.h"
#include "towerdefense/kinds/creeps/Grunt.h"
#include "towerdefense/kinds/objects/Helicowpter.h"
#include "towerdefense/kinds/creeps/Machinist.h"
#include "towerdefense/kinds/objects/Mine.h"
#include "towerdefense/kinds/creeps/Mook.h"
#include "towerdefense/kinds/towers/Mortar.h"
#include "towerdefense/kinds/farm/Mushrooms.h"
#include "towerdefense/kinds/farm/NinjaLog.h"
#include "towerdefense/kinds/farm/Obstacle.h"
#include "towerdefense/kinds/towers/PoisonThrower.h"
#include "towerdefense/kinds/farm/Portal.h"
#include "towerdefense/kinds/creeps/Shield.h"
#include "towerdefense/kinds/objects/ShockWave.h"
#include "towerdefense/kinds/creeps/Skeleton.h"
#include "towerdefense/kinds/towers/Stove.h"
#include "towerdefense/kinds/towers/Tesla.h"
#include "towerdefense/kinds/objects/WaterCan.h"
#include "towerdefense/kinds/towers/WaterTank.h"
#include "towerdefense/kinds/creeps/Zombie.h"

namespace TD
{
namespace
{
// The cow, also in the boss's hands: the carry slot + 1.
SKindNames CowKind()
{
    SKindNames cow = ActorKind("Cow", EFamily::Field, "tvkcowtemplate");
    cow.Plain({"Idle", "Grabbed", "Carried", "Abduction", "Dropped", "ComeBack", "StartRun", "Run", "TakeOff", "Fly",
               "Land", "TeleportIn", "TeleportOut", "CarriedTeleportIn", "CarriedTeleportOut", "RocketJump"});
    for (int iSlot = 1; iSlot <= MaxCarriedCows; ++iSlot)
        cow.Variant({"Grabbed", "Carried", "Abduction", "Dropped"}, "Pos" + std::to_string(iSlot), EVariant::Pos,
                    iSlot);
    return cow;
}

// The decoy: used once and twice (game parameter 43, three uses); let go the
// third time, it breaks ("DestroyedUsedLevel3").
SKindNames DecoyKind()
{
    const KindNameList names = {"Idle",      "Grabbed",         "Carried",           "Abduction",          "Dropped",
                                "Destroyed", "DestroyedByBoss", "CarriedTeleportIn", "CarriedTeleportOut", "RocketJump"};
    SKindNames kind = DeckObjectKind("Decoy", {"Setup"});
    kind.Plain(names);
    for (int iUse = 1; iUse < 3; ++iUse)
        kind.Variant(names, "UsedLevel" + std::to_string(iUse), EVariant::UsedLevel, iUse)
            .Variant({"BeingVacuumed", "Destroy"}, "UsedLevel" + std::to_string(iUse), EVariant::UsedLevel, iUse);
    kind.Variant({"Destroyed"}, "UsedLevel3", EVariant::UsedLevel, 3);
    return kind;
}

// Young mushrooms (level 3) are made by spreading and grow to level 0;
// zapping takes them back towards young. Growing into full size they spread
// ("DoEvent").
SKindNames MushroomsKind()
{
    SKindNames kind = ObstacleKind("Mushrooms", "tvkobstacletemplate");
    kind.Plain({"Idle", "BeingDestroyed", "GrowthTransition"})
        .DoEvent("GrowthTransition")
        .ObstacleLevel({"Idle", "BeingDestroyed", "DestructionTransition", "GrowthTransition"}, 1)
        .ObstacleLevel({"Idle", "BeingDestroyed", "DestructionTransition", "GrowthTransition"}, 2)
        .ObstacleLevel({"Spawn", "Idle", "BeingDestroyed", "DestructionTransition"}, 3);
    return kind;
}

// Whole, zapped or drilled, destroyed: one level only.
SKindNames StoneKind(const std::string& _strKind)
{
    SKindNames kind = ObstacleKind(_strKind, "tvkobstacletemplate");
    kind.Plain({"Idle", "BeingDestroyed", "Destruction"});
    return kind;
}

SKindNames ZapperKind()
{
    SKindNames zapper = ActorKind("Zapper", EFamily::Tools, "tvkzappertemplate");
    zapper.Plain({"Idle", "Pickup", "Drop", "Fire", "OverHeating", "OverHeatingPlus", "Broken"})
        .Sound("StartShoot")
        .Sound("Shoot1", true)
        .Sound("Shoot2", true)
        .Sound("Shoot3", true)
        .Sound("Shoot4", true, true)
        .Sound("Interaction", true)
        .Sound("Break");
    zapper.m_Effects = {"Interaction", "NoInteraction"};
    return zapper;
}

SKindNames CowBellKind()
{
    SKindNames bell = ActorKind("CowBell", EFamily::Tools, "");
    bell.Plain({"CursorIdle", "CursorRing"})
        .Extras({ResourcePath::CowBellCursorSkin, ResourcePath::CowBellCursorIdle,
                 ResourcePath::CowBellCursorRing, ResourcePath::CowBellModifier});
    return bell;
}

// The scrapper's cursor, and the gear a scrapped element gives back.
SKindNames ScrapperKind()
{
    SKindNames scrapper = ActorKind("Scrapper", EFamily::Tools, "");
    scrapper.Plain({"Cursor"})
        .Extras({ResourcePath::ScrapperCursorSkin, ResourcePath::ScrapperCursorAnim, ResourcePath::RefundGear});
    return scrapper;
}

SKindNames FrostKind()
{
    const KindNameList names = {"Create", "Idle", "Freeze", "Destroy"};
    SKindNames frost = ActorKind("Frost", EFamily::Towers, "tvkactortemplate");
    frost.m_strClassName = "Frost";
    frost.Plain(names).Variant(names, "2", EVariant::Thick, 2);
    // The towers make it by its game resource path on a level with ice.
    frost.Extras({ResourcePath::FrostTemplate});
    return frost;
}
} // namespace

const std::vector<SActorFactoryRow>& GetActorFactoryRows()
{
    // In the table's order: "ShockWave", "Shield", "Cow", "Gear", "Crate", the
    // towers, the creeps, the deck objects, the obstacles and alien objects,
    // "Barney". Each kind adds its row here as it comes, with the kinds of its
    // class: a tower's "Shoot" is looped where it stays in "Fire" (the
    // radiator's hum), a name its state waits in for a "DoEvent" says so.
    static const std::vector<SActorFactoryRow> s_Rows = {
        {"ShockWave", &MakeActorFactory<CTDActorFactoryOf<CShockWave, CTDActorTemplate>>,
         {ActorKind("ShockWave", EFamily::Objects, "tvkactortemplate").Plain({"Idle-10", "Idle10", "Idle0-1", "Idle01"})}},
        {"Shield", &MakeActorFactory<CShieldFactory>,
         {ActorKind("Shield", EFamily::Creeps, "tvkactortemplate").Plain({"Spawn", "Idle", "UnderFire", "Destroy", "End"})}},
        {"Cow", &MakeActorFactory<CCowFactory>, {CowKind()}},
        {"Gear", &MakeActorFactory<CTDActorFactoryOf<CGear, CGearTemplate>>,
         {GearKind("RefundGear"), GearKind("BarneyGear"), GearKind("GeneratorGear")}},
        {"Crate", &MakeActorFactory<CTDActorFactoryOf<CCrate, CTDActorTemplate, CCrateTemplate>>,
         {ActorKind("Crate", EFamily::Field, "tvkcratetemplate").Plain({"Idle", "IdleGrabbed"})}},
        {"CannonTower", &MakeActorFactory<CTDActorFactoryOf<CCannon, CTowerTemplate>>,
         {TowerKind("CannonTower", true).Extras({ResourcePath::ShotFlashVfx, ResourcePath::ShotHitVfx})}},
        {"CannonTowerPlus", &MakeActorFactory<CTDActorFactoryOf<CCannonPlus, CTowerTemplate>>,
         {TowerKind("CannonTowerPlus", true).Extras({ResourcePath::ShotFlashVfx, ResourcePath::ShotHitVfx})}},
        {"BombGenerator", &MakeActorFactory<CTDActorFactoryOf<CBombDispenser, CTowerTemplate>>,
         {MakerTowerKind("BombGenerator")}},
        {"Mortar", &MakeActorFactory<CTDActorFactoryOf<CMortar, CTowerTemplate>>,
         {TowerKind("Mortar", true).Shell("MortarShell")}},
        {"Barbecue", &MakeActorFactory<CTDActorFactoryOf<CGrill, CTowerTemplate>>,
         {TowerKind("Barbecue", true).Shell("BarbecueShell")}},
        {"PoisonSplasher", &MakeActorFactory<CTDActorFactoryOf<CPoisonThrower, CTowerTemplate>>,
         {TowerKind("PoisonSplasher", true).Shell("PoisonShell")}},
        {"Fridge", &MakeActorFactory<CTDActorFactoryOf<CFridge, CTowerTemplate>>, {TowerKind("Fridge", true)}},
        {"Generator", &MakeActorFactory<CTDActorFactoryOf<CGenerator, CTowerTemplate>>, {MakerTowerKind("Generator")}},
        {"Radiator", &MakeActorFactory<CTDActorFactoryOf<CStove, CTowerTemplate>>, {TowerKind("Radiator", false, true)}},
        {"Sprinkler", &MakeActorFactory<CTDActorFactoryOf<CWaterTank, CTowerTemplate>>, {TowerKind("Sprinkler", false)}},
        {"FlameThrower", &MakeActorFactory<CTDActorFactoryOf<CFlameThrower, CTowerTemplate>>,
         {ChargedTowerKind("FlameThrower")
              .Extras({ResourcePath::FlameVfx0, ResourcePath::FlameVfx1, ResourcePath::FlameVfx2})}},
        {"Tesla", &MakeActorFactory<CTDActorFactoryOf<CTesla, CTowerTemplate>>,
         {ChargedTowerKind("Tesla")
              .Extras({ResourcePath::TeslaArcVfx, ResourcePath::TeslaBolt1, ResourcePath::TeslaBolt2})}},
        {"LikeABoss", &MakeActorFactory<CBossFactory>,
         {ActorKind("LikeABoss", EFamily::Creeps, "tvkalientemplate").Plain({"Spawn", "GoToCow", "Escape", "Die", "Idle"})}},
        {"Machinist", &MakeActorFactory<CMachinistFactory>,
         {CreepKind("Machinist").Plain({"StartSkill", "WalkSkill", "DespawnAlien", "EndSkill"})}},
        {"Saboteur", &MakeActorFactory<CDefilerFactory>, {CreepKind("Saboteur").Plain({"StartSkill", "Skill", "EndSkill"})}},
        {"Grunt", &MakeActorFactory<CGruntFactory>, {CreepKind("Grunt")}},
        {"Mook", &MakeActorFactory<CMookFactory>, {CreepKind("Mook")}},
        {"NinjaBlue", &MakeActorFactory<CBlueNinjaFactory>, {CreepKind("NinjaBlue"), CreepKind("NinjaBlueReturn")}},
        {"Skeleton", &MakeActorFactory<CSkeletonFactory>, {CreepKind("Skeleton")}},
        {"Zombie", &MakeActorFactory<CZombieFactory>, {CreepKind("Zombie")}},
        {"Bomb", &MakeActorFactory<CTDActorFactoryOf<CBomb, CDeckObjectTemplate>>,
         {DeckObjectKind("Bomb", {"Setup", "Ticking", "Explosion"})}},
        {"ExplosiveBarrel", &MakeActorFactory<CTDActorFactoryOf<CExplosiveBarrel, CDeckObjectTemplate>>,
         {DeckObjectKind("ExplosiveBarrel", {"Setup", "Idle", "Zapped", "Explosion", "Destruction"})
              .Extras({ResourcePath::ShockWaveTemplate})}},
        {"Mine", &MakeActorFactory<CTDActorFactoryOf<CMine, CDeckObjectTemplate>>,
         {DeckObjectKind("Mine", {"Setup", "Activating", "Rising", "Activated", "Explosion"})}},
        {"AcidTrap", &MakeActorFactory<CAcidTrapFactory>,
         {DeckObjectKind("AcidTrap", {"Setup", "Idle", "Explosion"})
              .Extras({ResourcePath::AcidZoneVfx, ResourcePath::AcidModifier})}},
        {"Decoy", &MakeActorFactory<CDecoyFactory>, {DecoyKind()}},
        {"Drill", &MakeActorFactory<CDrillFactory>, {DeckObjectKind("Drill", {"Setup", "Drilling"})}},
        {"Helicowpter", &MakeActorFactory<CHelicowpterFactory>,
         {DeckObjectKind("Helicowpter", {"Setup", "Activating", "Activated", "Deploy"})}},
        {"WaterCan", &MakeActorFactory<CWaterCanFactory>, {DeckObjectKind("WaterCan", {"Water"})}},
        // Level 0, then level 1 ("…Level2") once zapped or drilled; at level 2
        // it crumbles.
        {"Grave", &MakeActorFactory<CGraveFactory>,
         {ObstacleKind("Grave", "tvkgravetemplate")
              .Plain({"Spawn", "Idle", "BeingDestroyed", "Destruction"})
              .ObstacleLevel({"Idle", "BeingDestroyed", "DestructionTransition"}, 1)}},
        {"Mushrooms", &MakeActorFactory<CMushroomsFactory>, {MushroomsKind()}},
        {"NinjaLog", &MakeActorFactory<CNinjaLogFactory>,
         {ObstacleKind("NinjaLog", "tvkobstacletemplate")
              .Plain({"Spawn", "Idle", "BeingDestroyed", "Destruction"})
              .Plain({"RespawnNinja"}, true)}},
        {"Clown", &MakeActorFactory<CClownFactory>, {CreepKind("Clown")}},
        // The freezer ices towers: the ice block's template.
        {"Freeze", &MakeActorFactory<CFreezerFactory>,
         {CreepKind("Freeze").Plain({"Skill"}, true).Extras({ResourcePath::FrostTemplate})}},
        // Under cover every name has its "UnderCover" variant; the first zap
        // uncovers it and it plays the plain "Skill".
        {"Incognito", &MakeActorFactory<CIncognitoFactory>,
         {CreepKind("Incognito").Variant(CreepAnimationNames(), "UnderCover", EVariant::UnderCover).Plain({"Skill"})}},
        {"Maid", &MakeActorFactory<CMaidFactory>, {CreepKind("Maid")}},
        {"MetalHead", &MakeActorFactory<CMetalGuitaristFactory>, {CreepKind("MetalHead").Plain({"Skill"}, true)}},
        {"Professor", &MakeActorFactory<CProfessorFactory>,
         {CreepKind("Professor").Plain({"Skill"}, true).Extras({ResourcePath::ShieldTemplate})}},
        // The red ninja leaves a mook behind in a puff of smoke as it falls.
        {"NinjaRed", &MakeActorFactory<CRedNinjaFactory>, {CreepKind("NinjaRed").DoEvent("Die")}},
        // A riff sends it berserk: its skill and every name from then on end
        // in "Berserk".
        {"Roadie", &MakeActorFactory<CRoadieFactory>,
         {CreepKind("Roadie")
              .Variant(CreepAnimationNames(), "Berserk", EVariant::Berserk)
              .Variant({"Skill"}, "Berserk", EVariant::Berserk)}},
        // The jump's start plays "Skill"; the soldier is unarmed from the
        // moment it jumps, so the flight and the landing are "…Unarmed" too.
        {"Soldier", &MakeActorFactory<CSoldierFactory>,
         {CreepKind("Soldier")
              .Plain({"Skill"})
              .Variant(CreepAnimationNames(), "Unarmed", EVariant::Unarmed)
              .Variant({"Jumping", "Land"}, "Unarmed", EVariant::Unarmed)
              .Tiles({"RJStartDummy", "RJEndDummy"})}},
        {"TeleportUser", &MakeActorFactory<CTeleporterFactory>,
         {CreepKind("TeleportUser").Plain({"OpenPortal"}, true).Tiles({"PortalDummy"})}},
        {"Obstacle", &MakeActorFactory<CObstacleFactory>, {StoneKind("Haystack"), StoneKind("Rock")}},
        // Open, or closed with every name + "Closed"; never removed. It opens
        // ("Open") once open and closes ("Close") while still open; closing by
        // the zapper or by time ends in its destruction, played closed, after
        // which it stands closed again.
        {"Portal", &MakeActorFactory<CPortalFactory>,
         {ObstacleKind("Portal", "tvkobstacletemplate")
              .Plain({"Idle", "BeingDestroyed", "Open", "Close"})
              .Variant({"Idle", "Destruction"}, "Closed", EVariant::Closed)}},
        // Only the level program's idle state plays anything.
        {"Barney", &MakeActorFactory<CBarneyFactory>,
         {ActorKind("Barney", EFamily::Field, "tvkbarneytemplate").Plain({"Idle"})}},
    };
    return s_Rows;
}

const std::vector<SKindNames>& GetKindsWithoutFactory()
{
    static const std::vector<SKindNames> s_Kinds = {
        FrostKind(),
        ZapperKind(),
        CowBellKind(),
        ScrapperKind(),
    };
    return s_Kinds;
}
} // namespace TD
