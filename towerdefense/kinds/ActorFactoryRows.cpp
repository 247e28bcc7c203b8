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
#include "towerdefense/kinds/AcidTrap.h"
#include "towerdefense/kinds/Barney.h"
#include "towerdefense/kinds/BlueNinja.h"
#include "towerdefense/kinds/Bomb.h"
#include "towerdefense/kinds/BombDispenser.h"
#include "towerdefense/kinds/Boss.h"
#include "towerdefense/kinds/Cannon.h"
#include "towerdefense/kinds/CannonPlus.h"
#include "towerdefense/kinds/Cow.h"
#include "towerdefense/kinds/Crate.h"
#include "towerdefense/kinds/Creep.h"
#include "towerdefense/kinds/CreepKinds.h"
#include "towerdefense/kinds/Decoy.h"
#include "towerdefense/kinds/Defiler.h"
#include "towerdefense/kinds/Drill.h"
#include "towerdefense/kinds/ExplosiveBarrel.h"
#include "towerdefense/kinds/FlameThrower.h"
#include "towerdefense/kinds/Fridge.h"
#include "towerdefense/kinds/Generator.h"
#include "towerdefense/kinds/Grave.h"
#include "towerdefense/kinds/Grill.h"
#include "towerdefense/kinds/Grunt.h"
#include "towerdefense/kinds/Helicowpter.h"
#include "towerdefense/kinds/Machinist.h"
#include "towerdefense/kinds/Mine.h"
#include "towerdefense/kinds/Mook.h"
#include "towerdefense/kinds/Mortar.h"
#include "towerdefense/kinds/Mushrooms.h"
#include "towerdefense/kinds/NinjaLog.h"
#include "towerdefense/kinds/Obstacle.h"
#include "towerdefense/kinds/PoisonThrower.h"
#include "towerdefense/kinds/Portal.h"
#include "towerdefense/kinds/Shield.h"
#include "towerdefense/kinds/ShockWave.h"
#include "towerdefense/kinds/Skeleton.h"
#include "towerdefense/kinds/Stove.h"
#include "towerdefense/kinds/Tesla.h"
#include "towerdefense/kinds/WaterCan.h"
#include "towerdefense/kinds/WaterTank.h"
#include "towerdefense/kinds/Zombie.h"

namespace TD
{
const std::vector<SActorFactoryRow>& GetActorFactoryRows()
{
    // In the table's order: "ShockWave", "Shield", "Cow", "Gear", "Crate", the
    // towers, the creeps, the deck objects, the obstacles and alien objects,
    // "Barney". Each kind adds its row here as it comes.
    static const std::vector<SActorFactoryRow> s_Rows = {
        {"ShockWave", &MakeActorFactory<CTDActorFactoryOf<CShockWave, CTDActorTemplate>>},
        {"Shield", &MakeActorFactory<CShieldFactory>},
        {"Cow", &MakeActorFactory<CCowFactory>},
        {"Gear", &MakeActorFactory<CTDActorFactoryOf<CGear, CGearTemplate>>},
        {"Crate", &MakeActorFactory<CTDActorFactoryOf<CCrate, CTDActorTemplate, CCrateTemplate>>},
        {"CannonTower", &MakeActorFactory<CTDActorFactoryOf<CCannon, CTowerTemplate>>},
        {"CannonTowerPlus", &MakeActorFactory<CTDActorFactoryOf<CCannonPlus, CTowerTemplate>>},
        {"BombGenerator", &MakeActorFactory<CTDActorFactoryOf<CBombDispenser, CTowerTemplate>>},
        {"Mortar", &MakeActorFactory<CTDActorFactoryOf<CMortar, CTowerTemplate>>},
        {"Barbecue", &MakeActorFactory<CTDActorFactoryOf<CGrill, CTowerTemplate>>},
        {"PoisonSplasher", &MakeActorFactory<CTDActorFactoryOf<CPoisonThrower, CTowerTemplate>>},
        {"Fridge", &MakeActorFactory<CTDActorFactoryOf<CFridge, CTowerTemplate>>},
        {"Generator", &MakeActorFactory<CTDActorFactoryOf<CGenerator, CTowerTemplate>>},
        {"Radiator", &MakeActorFactory<CTDActorFactoryOf<CStove, CTowerTemplate>>},
        {"Sprinkler", &MakeActorFactory<CTDActorFactoryOf<CWaterTank, CTowerTemplate>>},
        {"FlameThrower", &MakeActorFactory<CTDActorFactoryOf<CFlameThrower, CTowerTemplate>>},
        {"Tesla", &MakeActorFactory<CTDActorFactoryOf<CTesla, CTowerTemplate>>},
        {"LikeABoss", &MakeActorFactory<CBossFactory>},
        {"Machinist", &MakeActorFactory<CMachinistFactory>},
        {"Saboteur", &MakeActorFactory<CDefilerFactory>},
        {"Grunt", &MakeActorFactory<CGruntFactory>},
        {"Mook", &MakeActorFactory<CMookFactory>},
        {"NinjaBlue", &MakeActorFactory<CBlueNinjaFactory>},
        {"Skeleton", &MakeActorFactory<CSkeletonFactory>},
        {"Zombie", &MakeActorFactory<CZombieFactory>},
        {"Bomb", &MakeActorFactory<CTDActorFactoryOf<CBomb, CDeckObjectTemplate>>},
        {"ExplosiveBarrel", &MakeActorFactory<CTDActorFactoryOf<CExplosiveBarrel, CDeckObjectTemplate>>},
        {"Mine", &MakeActorFactory<CTDActorFactoryOf<CMine, CDeckObjectTemplate>>},
        {"AcidTrap", &MakeActorFactory<CAcidTrapFactory>},
        {"Decoy", &MakeActorFactory<CDecoyFactory>},
        {"Drill", &MakeActorFactory<CDrillFactory>},
        {"Helicowpter", &MakeActorFactory<CHelicowpterFactory>},
        {"WaterCan", &MakeActorFactory<CWaterCanFactory>},
        {"Grave", &MakeActorFactory<CGraveFactory>},
        {"Mushrooms", &MakeActorFactory<CMushroomsFactory>},
        {"NinjaLog", &MakeActorFactory<CNinjaLogFactory>},
        {"Clown", &MakeActorFactory<CClownFactory>},
        {"Freeze", &MakeActorFactory<CFreezerFactory>},
        {"Incognito", &MakeActorFactory<CIncognitoFactory>},
        {"Maid", &MakeActorFactory<CMaidFactory>},
        {"MetalHead", &MakeActorFactory<CMetalGuitaristFactory>},
        {"Professor", &MakeActorFactory<CProfessorFactory>},
        {"NinjaRed", &MakeActorFactory<CRedNinjaFactory>},
        {"Roadie", &MakeActorFactory<CRoadieFactory>},
        {"Soldier", &MakeActorFactory<CSoldierFactory>},
        {"TeleportUser", &MakeActorFactory<CTeleporterFactory>},
        {"Obstacle", &MakeActorFactory<CObstacleFactory>},
        {"Portal", &MakeActorFactory<CPortalFactory>},
        {"Barney", &MakeActorFactory<CBarneyFactory>},
    };
    return s_Rows;
}
} // namespace TD
