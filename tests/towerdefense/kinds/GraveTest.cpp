// The grave: squads at their times, then it crumbles; zapped down it sends no
// more; a grave that can send nobody crumbles instead of holding the
// assault for ever. The ninja log: its ninja back after its time, unless it
// was disturbed once.

#include "tests/towerdefense/kinds/CreepKindsTestSupport.h"

#include "towerdefense/actors/GraveTemplate.h"
#include "towerdefense/kinds/AlienObject.h"
#include "towerdefense/kinds/Grave.h"
#include "towerdefense/kinds/NinjaLog.h"

#include "foundation/WeakPtr.h"

namespace KindsTest
{
namespace
{
class GraveTest : public CCreepKindsTest
{
protected:
    // A grave on the road at (0, 2): squads of _uPerSquad, _uSquads of them.
    TD::CGrave* PutGrave(const std::string& _strName, uint32_t _uSquads, uint32_t _uPerSquad, bool _bAlien = true)
    {
        auto handle = Keep(Manager().GetResource<TD::CGraveTemplate>(Base::CString("Data\\" + _strName + ".tvktemplate")));
        handle->SetClassName(Base::CString("Grave"));
        handle->AddAnimation(Base::CString("Destruction"),
                             Keep(TestSupport::MakeAnimation(Manager(), "Data\\" + _strName + "Destruction.tvkanimation", 1.0f)));
        handle->SetTimeBeforeFirstSquad(0.0f);
        handle->SetTimeBetween2Aliens(0.25f);
        handle->SetTimeBetween2Squads(0.5f);
        handle->SetSquadCount(_uSquads);
        handle->SetAlienPerSquad(_uPerSquad);
        if (_bAlien)
            handle->SetAlienTemplate(CreepTemplate("GraveGrunt", 0.0f));
        Manager().SetLoaded(handle);
        auto* pGrave = Base::DynamicCast<TD::CGrave>(Actors().CreateActor(handle), true);
        pGrave->Activate();
        pGrave->SetPosition(Centre(0, 2));
        pGrave->SetMap(&Field());
        pGrave->ChangeToDefaultState();
        Field().AddChild(pGrave);
        return pGrave;
    }

    size_t CreepCount() const
    {
        std::vector<TD::CCreep*> creeps;
        m_pMap->GetAllCreeps(creeps);
        return creeps.size();
    }
};

TEST_F(GraveTest, SquadsComeAtTheirTimesThenTheGraveCrumbles)
{
    Base::CWeakPtr<TD::CTDActor> pGrave(PutGrave("Grave", 3, 2));
    EXPECT_EQ(TD::GetAlienObjectCount(), 1u);
    // dt 0.125: two aliens 0.25 s apart, a pause of 0.5 s after each squad.
    std::vector<size_t> counts;
    for (int i = 0; i < 40 && pGrave.Get(); ++i)
    {
        Frame(0.125f);
        counts.push_back(CreepCount());
    }
    const std::vector<size_t> expected = {1, 1, 2, 2, 2, 2, 2, 3, 3, 4, 4, 4, 4, 4, 5, 5, 6};
    ASSERT_GE(counts.size(), expected.size());
    EXPECT_EQ(std::vector<size_t>(counts.begin(), counts.begin() + long(expected.size())), expected);
    EXPECT_EQ(pGrave.Get(), nullptr) << "crumbled after its last squad";
    EXPECT_EQ(CreepCount(), 6u);
    EXPECT_EQ(TD::GetAlienObjectCount(), 0u);
}

TEST_F(GraveTest, AGraveZappedDownSendsNoMore)
{
    TD::CGrave* pGrave = PutGrave("ZappedGrave", 3, 2);
    Frame(0.125f);
    ASSERT_EQ(CreepCount(), 1u);
    pGrave->SetLevel(2);
    // Its destruction plays at level 0 (the plain "Destruction"): the grave
    // still sends nobody while it lasts.
    for (int i = 0; i < 10; ++i)
        Frame(0.125f);
    EXPECT_EQ(CreepCount(), 1u);
}

TEST_F(GraveTest, AGraveThatCanSendNobodyCrumbles)
{
    struct SCase
    {
        const char* m_pName;
        uint32_t m_uPerSquad;
        bool m_bAlien;
    };
    const SCase cases[] = {{"EmptySquads", 0, true}, {"NoAlien", 2, false}};
    for (const SCase& c : cases)
    {
        Base::CWeakPtr<TD::CTDActor> pGrave(PutGrave(c.m_pName, 3, c.m_uPerSquad, c.m_bAlien));
        ASSERT_TRUE(RunUntil([&] { return pGrave.Get() == nullptr; }, 0.125f, 20)) << c.m_pName;
        EXPECT_EQ(TD::GetAlienObjectCount(), 0u) << c.m_pName;
        EXPECT_EQ(CreepCount(), 0u) << c.m_pName;
    }
}
class NinjaLogTest : public CCreepKindsTest
{
protected:
    // A log of game parameter 30 = 1 s whose "RespawnNinja" spawns a test actor.
    TD::CNinjaLog* PutLog()
    {
        m_Params[30] = 1.0f;
        ApplyParams();
        auto handle = Keep(Manager().GetResource<TD::CObstacleTemplate>(Base::CString("Data\\Log.tvktemplate")));
        handle->SetClassName(Base::CString("NinjaLog"));
        handle->SetSkin(TestSupport::MakeSkinData(Manager(), "Data\\Log.tvkskin", Maths::CFloat2(0.0f, 10.0f)));
        handle->SetDestroyedByZapper(true);
        handle->SetDestructionTime(5.0f);
        handle->SetGeneratedActorTemplate(Template("Data\\Ninja.tvkactortemplate"));
        handle->AddAnimation(Base::CString("RespawnNinja"),
                             Keep(TestSupport::MakeAnimation(Manager(), "Data\\LogRespawnNinja.tvkanimation", 0.5f,
                                                             {TestSupport::MakeMessage(0.2f, 5, {})})));
        Manager().SetLoaded(handle);
        auto* pLog = Base::DynamicCast<TD::CNinjaLog>(Actors().CreateActor(handle), true);
        pLog->Activate();
        pLog->SetPosition(Centre(2, 2));
        pLog->SetMap(&Field());
        pLog->ChangeToDefaultState();
        Field().AddChild(pLog);
        return pLog;
    }
};

TEST_F(NinjaLogTest, ALogLeftAloneBringsItsNinjaBackAndGoes)
{
    Base::CWeakPtr<TD::CTDActor> pLog(PutLog());
    EXPECT_EQ(TD::GetAlienObjectCount(), 1u);
    ASSERT_TRUE(RunUntil([&] { return InState<TD::CNinjaLogRespawnState>(pLog.Get()); }, 0.125f, 10));
    EXPECT_EQ(ActorTest::CTestActor::LiveCount(), 0);
    ASSERT_TRUE(RunUntil([&] { return pLog.Get() == nullptr; }, 0.125f, 10));
    EXPECT_EQ(ActorTest::CTestActor::LiveCount(), 1) << "one ninja, at the mark only";
    EXPECT_EQ(TD::GetAlienObjectCount(), 0u);
}

TEST_F(NinjaLogTest, ALogZappedForOneFrameNeverRespawns)
{
    TD::CNinjaLog* pLog = PutLog();
    Frame(0.125f);
    // The zapper restarts the flash in every frame it zaps: here one.
    pLog->GetFlash().Start();
    Frame(0.125f);
    for (int i = 0; i < 24; ++i)
        Frame(0.125f);
    EXPECT_TRUE(pLog->IsDisturbed());
    EXPECT_FALSE(pLog->HasRespawned());
    EXPECT_EQ(ActorTest::CTestActor::LiveCount(), 0);
    EXPECT_EQ(TD::GetAlienObjectCount(), 1u);
}
} // namespace
} // namespace KindsTest
