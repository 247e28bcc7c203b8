// The actor manager and its factories, the template classes (defaults and
// lookups), the deck template's gear, and immediate game resource loads.

#include "tests/towerdefense/actors/ActorTestSupport.h"

#include "towerdefense/actors/Gear.h"
#include "towerdefense/actors/LoadGameResourceNow.h"
#include "towerdefense/actors/TDActorFromDeck.h"
#include "towerdefense/formats/BarneyTemplate.h"
#include "towerdefense/formats/CowTemplate.h"
#include "towerdefense/formats/CrateTemplate.h"
#include "towerdefense/formats/CreepTemplate.h"
#include "towerdefense/formats/DeckObjectTemplate.h"
#include "towerdefense/formats/GearTemplate.h"
#include "towerdefense/formats/GraveTemplate.h"
#include "towerdefense/formats/ResourceRows.h"
#include "towerdefense/formats/TowerProjectileTemplate.h"
#include "towerdefense/formats/TowerTemplate.h"
#include "towerdefense/kinds/ActorFactoryRows.h"
#include "towerdefense/kinds/farm/Obstacle.h"

#include "game/ResourceRows.h"

#include <cstdio>

using namespace ActorTest;

namespace
{
// An actor with a type id of its own, so that the tests can tell which factory made an actor, and
// a cast from a plain CTestActor to this class has something to refuse.
class COtherActor : public CTestActor
{
    ZK_DECLARE_TYPE(COtherActor, CTestActor)

    using CTestActor::CTestActor;
};

// Adds template files on disk to the actor fixture, for the tests that go through the resource
// manager's real loading instead of handles made in memory.
class ActorManagerTest : public CActorTest
{
protected:
    // Writes a template file of the game's rows: its header, then the tree
    // "ROOT" of the lines.
    Base::CFileName WriteTemplate(const std::string& _strName, const std::vector<std::string>& _Lines)
    {
        // The directory name holds the test's name and a counter, so two files of the same name
        // within one test get different paths.
        const std::string strDir = TestSupport::MakeTempDir(
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
            std::to_string(m_iFiles++));
        const Base::CFileName file(Base::CString(strDir + "/" + _strName));
        std::string strData = "ROOT \r\n{\r\n";
        for (const std::string& strLine : _Lines)
            strData += "\t" + strLine + "\r\n";
        strData += "}\r\n";
        // The file's extension picks the loader row, and the row decides the header that is
        // written.
        const Game::SLoaderRow* pRow = TD::FindResourceRow(file.GetExtension().GetString());
        // An EXPECT and not an ASSERT, because ASSERT can only be used in functions that return
        // void; the if below keeps the null row from being used.
        EXPECT_NE(pRow, nullptr) << _strName;
        if (pRow)
        {
            EXPECT_TRUE(Game::WriteTextResource(Base::CString(strData), *pRow, file));
        }
        return file;
    }

    // Counts the files written by this test; WriteTemplate raises it on each call to keep the
    // directories apart.
    int m_iFiles = 0;
};
} // namespace

TEST_F(ActorManagerTest, CreateActorRefusesWhatCannotMakeAnActor)
{
    // Collects the log lines from here on. A null template and one that is not loaded are logged
    // as errors, while the cases further down fail a check instead.
    TestSupport::CLogLines log;
    EXPECT_EQ(Actors().CreateActor(Engine::CResourceHandle()), nullptr);
    EXPECT_EQ(log.Count("An actor is asked for without a template", "Error"), 1);

    // GetResource hands out the handle without loading the file. The class name set next is a
    // registered one, so the missing load is the only reason left to refuse.
    auto pending = Keep(Manager().GetResource<TD::CTDActorTemplate>("Data\\Pending.tvkactortemplate"));
    pending->SetClassName("TestActor");
    EXPECT_EQ(Actors().CreateActor(pending), nullptr);
    EXPECT_EQ(log.Count("The actor template Data\\Pending.tvkactortemplate is not loaded yet", "Error"), 1);

    // Names are matched exactly.
    EXPECT_CHECK_FAILS(Actors().CreateActor(Template("Data\\Unknown.tvkactortemplate", "Nobody")),
                       "No Factory found for actor Nobody");
    EXPECT_CHECK_FAILS(Actors().CreateActor(Template("Data\\Cased.tvkactortemplate", "testactor")),
                       "No Factory found for actor testactor");
    // Not a template at all.
    auto skin = Keep(TestSupport::MakeSkinData(Manager(), "Data\\Loose.tvkskin", Maths::CFloat2()));
    EXPECT_CHECK_FAILS(Actors().CreateActor(skin), "Bad cast, object type is not this one");

    TD::CTDActor* pActor = Actors().CreateActor(Template("Data\\Good.tvkactortemplate"));
    ASSERT_NE(pActor, nullptr);
    EXPECT_TRUE(pActor->IsKindOf(CTestActor::StaticTypeId()));
    // A new actor is neither active nor attached to a parent; both are left to the caller.
    EXPECT_FALSE(pActor->IsActive());
    EXPECT_EQ(pActor->GetParent(), nullptr);
    Actors().DestroyActor(pActor);
    EXPECT_EQ(CTestActor::LiveCount(), 0);
}

TEST_F(ActorManagerTest, DestroyActorGoesThroughTheFactoryOfTheTemplatesClass)
{
    // Null is accepted and does nothing.
    Actors().DestroyActor(nullptr);
    // Registers a second factory next to that of "TestActor"; the template's class name decides
    // between the two.
    Actors().AddFactory(new TD::CTDActorFactoryOf<COtherActor, TD::CTDActorTemplate>(Base::CCRCString("Other")));
    auto tmpl = Template("Data\\Other.tvkactortemplate", "Other");
    TD::CTDActor* pOther = Actors().CreateActor(tmpl);
    ASSERT_NE(pOther, nullptr);
    EXPECT_TRUE(pOther->IsKindOf(COtherActor::StaticTypeId()));

    // The template now names a kind the actor is not: the factory refuses it.
    CTestActor* pPlain = MakeActor(Template("Data\\Plain.tvkactortemplate"));
    tmpl->SetClassName("Other");
    // The factory is looked up by the template's class name at the moment of destruction, not
    // remembered from creation. With the name changed, the factory of "Other" receives a plain
    // CTestActor and its cast fails.
    pPlain->GetTemplate()->SetClassName("Other");
    EXPECT_CHECK_FAILS(Actors().DestroyActor(pPlain), "Bad cast, object type is not this one");
    // The refused actor is still alive. Its template needs the right name again before its own
    // factory can destroy it, or the live count below would not reach 0.
    pPlain->GetTemplate()->SetClassName("TestActor");
    Actors().DestroyActor(pPlain);
    Actors().DestroyActor(pOther);
    EXPECT_EQ(CTestActor::LiveCount(), 0);

    // A factory of a template class checks the template it is given.
    Actors().AddFactory(new TD::CTDActorFactoryOf<CTestActor, TD::CTDActorTemplate, TD::CGearTemplate>(
        Base::CCRCString("GearOnly")));
    // The factory is found by its name, but the template is a plain one and not a CGearTemplate,
    // so the cast fails.
    EXPECT_CHECK_FAILS(Actors().CreateActor(Template("Data\\NotAGear.tvkactortemplate", "GearOnly")),
                       "Bad cast, object type is not this one");
}

// The typed creators pass null on and take back an actor of another class.
TEST_F(ActorManagerTest, TypedCreatorsCheckTheKind)
{
    // A null template gives a null actor, and the cast to the asked kind must not fail on it.
    EXPECT_EQ(Actors().CreateGear(Engine::CResourceHandle()), nullptr);
    EXPECT_EQ(Actors().CreateActorFromDeck(Engine::CResourceHandle()), nullptr);
    auto tmpl = Template("Data\\Plain.tvkactortemplate");
    // The template is valid and its factory makes a CTestActor; it is the step to the asked kind
    // that fails, in this call and in the two after it.
    EXPECT_CHECK_FAILS(Actors().CreateGear(tmpl), "Bad cast, object type is not this one");
    EXPECT_CHECK_FAILS(Actors().CreateActorFromDeck(tmpl), "Bad cast, object type is not this one");
    EXPECT_CHECK_FAILS(Actors().CreateActorOf<TD::CObstacle>(tmpl), "Bad cast, object type is not this one");
    // None of the refused actors above may be left alive.
    EXPECT_EQ(CTestActor::LiveCount(), 0);

    // The factory rows: each kind brings its own; registering is repeatable.
    TD::CTDActorManager manager;
    EXPECT_TRUE(manager.RegisterFactories(TD::GetActorFactoryRows()));
    // Equal counts mean that no row of the table was dropped or replaced by another one.
    EXPECT_EQ(manager.GetFactoryCount(), TD::GetActorFactoryRows().size());
    // The table's order: "ShockWave", "Shield", "Cow", "Gear", "Crate", the towers, ..., "Barney".
    const std::vector<TD::SActorFactoryRow>& rows = TD::GetActorFactoryRows();
    // This is an assert because the indices below go up to 48. A row added to the table changes
    // this count, and one put in before the end also moves the indices after it.
    ASSERT_EQ(rows.size(), 49u);
    std::vector<std::string> names;
    // Samples the table instead of repeating it: the first six rows, two from the middle and the
    // last three.
    for (size_t i : {size_t(0), size_t(1), size_t(2), size_t(3), size_t(4), size_t(5), size_t(17), size_t(25),
                     size_t(46), size_t(47), size_t(48)})
        names.push_back(rows[i].m_pName);
    EXPECT_EQ(names, (std::vector<std::string>{"ShockWave", "Shield", "Cow", "Gear", "Crate", "CannonTower",
                                               "LikeABoss", "Bomb", "Obstacle", "Portal", "Barney"}));
    manager.AddFactory(new CTestActorFactory(Base::CCRCString("TestActor")));
    EXPECT_NE(manager.FindFactory(Base::CCRCString("TestActor")), nullptr);
    manager.Clear();
    EXPECT_EQ(manager.GetFactoryCount(), 0u);
}

// Every template class as its creation function makes it.
TEST_F(ActorManagerTest, TemplateDefaults)
{
    // CreateResource returns a raw pointer that the test has to delete, hence the unique_ptr here
    // and for each template below.
    std::unique_ptr<TD::CTDActorTemplate> pBase(TD::CTDActorTemplate::CreateResource());
    EXPECT_TRUE(pBase->GetAnimations().empty() && pBase->GetSounds().empty());
    // One valid handle among the four is enough to fail this.
    EXPECT_FALSE(pBase->GetSkin().IsValid() || pBase->GetCollisionData().IsValid() ||
                 pBase->GetGeneratedActorTemplate().IsValid() || pBase->GetExtraData().IsValid());
    EXPECT_TRUE(pBase->GetClassName().empty());

    // No path manager in the game yet: the deck templates hold no gear.
    for (TD::CTDActorFromDeckTemplate* pDeck :
         {TD::CTDActorFromDeckTemplate::CreateResource(), static_cast<TD::CTDActorFromDeckTemplate*>(
                                                                TD::CTowerTemplate::CreateResource()),
          static_cast<TD::CTDActorFromDeckTemplate*>(TD::CDeckObjectTemplate::CreateResource())})
    {
        // Takes over the pointer first, so each template is deleted at the end of its pass.
        std::unique_ptr<TD::CTDActorFromDeckTemplate> pOwned(pDeck);
        EXPECT_EQ(pDeck->GetCost(), 0u);
        EXPECT_EQ(pDeck->GetCanBeBuiltOn().GetValue(), 0u);
        EXPECT_EQ(pDeck->GetCannotBeBuiltOn().GetValue(), 0u);
        EXPECT_FLOAT_EQ(pDeck->GetCoolDownDuration(), 1.0f);
        EXPECT_TRUE(pDeck->IsBuiltOnEmptyTile());
        EXPECT_FALSE(pDeck->GetGearTemplate().IsValid());
        EXPECT_FALSE(pDeck->GetDeckPreview().IsValid());
        EXPECT_TRUE(pDeck->GetModifiersToPlace().empty());
        EXPECT_TRUE(pDeck->GetNameIdentifier().empty() && pDeck->GetCostIdentifier().empty());
    }

    // The tower made above was looked at only as a deck template; this one is for the parameters
    // that a tower adds.
    std::unique_ptr<TD::CTowerTemplate> pTower(TD::CTowerTemplate::CreateResource());
    const TD::CTowerParams& tower = pTower->GetParams();
    EXPECT_EQ(tower.GetImpactPower(), 1);
    EXPECT_EQ(tower.GetAreaPower(), 1);
    EXPECT_EQ(tower.GetRange(), 1u);
    EXPECT_FLOAT_EQ(tower.GetOverclockDuration(), 1.0f);
    EXPECT_FLOAT_EQ(tower.GetDownDuration(), 10.0f);
    EXPECT_FLOAT_EQ(tower.GetDamageRange(), 0.0f);
    EXPECT_FLOAT_EQ(tower.GetShootingDelay(), 5.0f);
    EXPECT_FALSE(pTower->GetGeneratedObjectTemplate().IsValid() || pTower->GetFiredObjectTemplate().IsValid());

    std::unique_ptr<TD::CCreepTemplate> pCreep(TD::CCreepTemplate::CreateResource());
    EXPECT_TRUE(pCreep->IsInPreview());
    EXPECT_FLOAT_EQ(pCreep->GetParams().m_fSpeed, 0.0f);
    EXPECT_FLOAT_EQ(pCreep->GetParams().m_fHitPoints, 1.0f);
    EXPECT_FLOAT_EQ(pCreep->GetParams().m_fThreat, 1.0f);
    // A new creep template has no damage entry, so index 0 is already past the end in the check
    // below.
    EXPECT_EQ(pCreep->GetDamageCount(), 0u);
    // Past the count: the check, then the empty handle.
    EXPECT_CHECK_FAILS(pCreep->GetDamage(0), "_uIndex < GetDamageCount()");

    std::unique_ptr<TD::CCowTemplate> pCow(TD::CCowTemplate::CreateResource());
    EXPECT_FLOAT_EQ(pCow->GetParams().m_fSpeed, 0.0f);

    std::unique_ptr<TD::CGearTemplate> pGear(TD::CGearTemplate::CreateResource());
    EXPECT_EQ(pGear->GetParams().GetGearValue(), 1u);
    EXPECT_FLOAT_EQ(pGear->GetParams().GetLifeTime(), 1.0f);
    EXPECT_FLOAT_EQ(pGear->GetParams().GetGrabRange(), 77.0f);
    EXPECT_FLOAT_EQ(pGear->GetParams().GetAlertTime(), -1.0f);

    std::unique_ptr<TD::CCrateTemplate> pCrate(TD::CCrateTemplate::CreateResource());
    EXPECT_FALSE(pCrate->GetObjectTemplate().IsValid());

    std::unique_ptr<TD::CBarneyTemplate> pBarney(TD::CBarneyTemplate::CreateResource());
    EXPECT_FALSE(pBarney->GetGeneratedCog().IsValid());
    EXPECT_FLOAT_EQ(pBarney->GetGenerationDelay(), 0.0f);
    EXPECT_EQ(pBarney->GetCogLimit(), 0u);

    std::unique_ptr<TD::CGraveTemplate> pGrave(TD::CGraveTemplate::CreateResource());
    EXPECT_FLOAT_EQ(pGrave->GetTimeBeforeFirstSquad(), 0.0f);
    EXPECT_FLOAT_EQ(pGrave->GetTimeBetween2Aliens(), 0.5f);
    EXPECT_FLOAT_EQ(pGrave->GetTimeBetween2Squads(), 2.0f);
    EXPECT_EQ(pGrave->GetSquadCount(), 10u);
    EXPECT_EQ(pGrave->GetAlienPerSquad(), 1u);
    EXPECT_FALSE(pGrave->GetAlienTemplate().IsValid());

    std::unique_ptr<TD::CTowerProjectileTemplate> pProjectile(TD::CTowerProjectileTemplate::CreateResource());
    EXPECT_EQ(pProjectile->GetSize(), Maths::CFloat2(1.0f, 1.0f));
    EXPECT_FLOAT_EQ(pProjectile->GetSpeed(), 1.0f);
    EXPECT_FLOAT_EQ(pProjectile->GetMaxLifeTime(), 1.0f);
    EXPECT_FALSE(pProjectile->GetImpactEffect().IsValid() || pProjectile->GetMaterial().IsValid());
}

// Missing names give the shared empty handle, and the loop flag is left alone.
TEST_F(ActorManagerTest, TemplateLookupsByWholeName)
{
    auto tmpl = Template("Data\\Looked.tvkactortemplate");
    const auto walk = Keep(TestSupport::MakeAnimation(Manager(), "Data\\Walk.tvkanimation", 1.0f));
    const auto hum = Keep(TestSupport::MakeSound(Manager(), "Data\\Hum.wav"));
    tmpl->AddAnimation("Walk", walk);
    tmpl->AddSound("Hum", hum, true);
    EXPECT_EQ(tmpl->GetAnimation("Walk"), walk);
    // Case matters: "walk" does not find "Walk".
    EXPECT_FALSE(tmpl->GetAnimation("walk").IsValid());
    // Compares addresses, not values: lookups return references, and two missing names must give
    // the same empty handle.
    EXPECT_EQ(&tmpl->GetAnimation("Run"), &tmpl->GetAnimation("Jump"));
    bool bLoop = false;
    EXPECT_EQ(tmpl->GetSound("Hum", &bLoop), hum);
    EXPECT_TRUE(bLoop);
    // Cleared again after the hit, so that a missing name which wrote true would show.
    bLoop = false;
    // "Hum2" begins with the stored name "Hum"; a match on the beginning alone would find it.
    EXPECT_FALSE(tmpl->GetSound("Hum2", &bLoop).IsValid());
    EXPECT_FALSE(bLoop);
    // A caller that does not care about the loop flag may pass null.
    EXPECT_EQ(tmpl->GetSound("Hum", nullptr), hum);
}

// A deck template asks the resource manager for path 7 while it is made: the
// gear is queued when loading is deferred, loaded when not; without the id
// the template holds none.
TEST_F(ActorManagerTest, ADeckTemplateHoldsTheGearOfPath7)
{
    // The gear value 5 differs from the default of 1, so finding it later proves that the file was
    // read.
    const Base::CFileName gear = WriteTemplate("Gear.tvkgeartemplate", {"ClassName Gear", "GearValue 5"});
    // Eight entries make 7 the last valid index. The others name a file that this test does not
    // write.
    std::vector<std::string> paths(8, "Data\\Unused.tvkactortemplate");
    paths[7] = gear.GetFullFileName();
    TestSupport::SetGameResourcePaths(*m_pGame, paths);

    for (bool bDeferred : {true, false})
    {
        // Written anew in each pass: the second file has another path, so the second load cannot
        // be answered with the template of the first pass.
        const Base::CFileName bomb =
            WriteTemplate("Bomb.tvkobjecttemplate", {"ClassName Bomb", "Cost 30", "CanBeBuiltOn Buildable"});
        // Has to be set before the load, because the deck template asks for its gear while it is
        // being made.
        Manager().SetDeferredLoading(bDeferred);
        Engine::CTypedResourceHandle<TD::CDeckObjectTemplate> deck = Manager().LoadResource(bomb);
        // A deferred load needs updates to finish. The limit of ten turns a queue that never
        // empties into a failed assert instead of an endless loop.
        for (int i = 0; i < 10 && Manager().GetQueuedLoadCount() > 0; ++i)
            Manager().Update(0.0f);
        ASSERT_TRUE(deck.IsValid() && deck->IsLoaded()) << bDeferred;
        EXPECT_EQ(deck->GetCost(), 30u);
        ASSERT_TRUE(deck->GetGearTemplate().IsValid()) << bDeferred;
        // The file name shows that the gear came from path 7 and not from one of the other
        // entries.
        EXPECT_EQ(deck->GetGearTemplate()->GetFileName(), gear);
        EXPECT_TRUE(deck->GetGearTemplate()->IsLoaded());
        EXPECT_EQ(deck->GetGearTemplate()->GetParams().GetGearValue(), 5u);
    }
    // Deferral is on again for the check below: a gear asked for by mistake would then wait in the
    // queue and be counted.
    Manager().SetDeferredLoading(true);

    // Fewer than eight paths, or none: no gear.
    TestSupport::SetGameResourcePaths(*m_pGame, {"Data\\A.tvkgeartemplate"});
    std::unique_ptr<TD::CDeckObjectTemplate> pShort(TD::CDeckObjectTemplate::CreateResource());
    EXPECT_FALSE(pShort->GetGearTemplate().IsValid());
    EXPECT_EQ(Manager().GetQueuedLoadCount(), 0u);
}

TEST_F(ActorManagerTest, LoadGameResourceNowLoadsAtOnceAndRestoresDeferral)
{
    const Base::CFileName shield = WriteTemplate("Shield.tvkactortemplate", {"ClassName Shield"});
    // Index 1 is the id asked for below; the file at index 0 is not written and must stay
    // untouched.
    TestSupport::SetGameResourcePaths(*m_pGame, {"Data\\Unused.tvkactortemplate", shield.GetFullFileName()});
    // With deferral on, an ordinary load would only be queued, so LoadGameResourceNow has to
    // switch it off for its own load.
    Manager().SetDeferredLoading(true);
    Engine::CTypedResourceHandle<TD::CTDActorTemplate> loaded = TD::LoadGameResourceNow(1);
    ASSERT_TRUE(loaded.IsValid());
    // Loaded without a single Update call.
    EXPECT_TRUE(loaded->IsLoaded());
    EXPECT_EQ(loaded->GetClassName(), "Shield");
    // Deferral is back on, and the queue checked next holds nothing left over from the load.
    EXPECT_TRUE(Manager().IsDeferredLoading());
    EXPECT_EQ(Manager().GetQueuedLoadCount(), 0u);
    // The other direction: deferral that was off must stay off, which shows that the earlier state
    // is restored and not simply switched on.
    Manager().SetDeferredLoading(false);
    EXPECT_TRUE(TD::LoadGameResourceNow(1).IsValid());
    EXPECT_FALSE(Manager().IsDeferredLoading());
    Manager().SetDeferredLoading(true);
    // An id the paths do not hold is the game layer's check.
    EXPECT_CHECK_FAILS(TD::LoadGameResourceNow(2), "2");
}
