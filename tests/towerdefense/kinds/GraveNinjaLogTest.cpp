// Graves send their squads on time and crumble; ninja logs bring their
// ninja back unless disturbed; both hold the alien-object count while they
// exist.

#include "tests/towerdefense/kinds/KindsTestSupport.h"

#include "towerdefense/formats/GraveTemplate.h"
#include "towerdefense/kinds/farm/Grave.h"
#include "towerdefense/kinds/farm/NinjaLog.h"
#include "towerdefense/kinds/farm/ObstacleStates.h"

#include "foundation/WeakPtr.h"

namespace KindsTest
{
namespace
{
using namespace TD;

constexpr float GraveStep = 0.25f;

class GraveNinjaLogTest : public CKindsTest
{
protected:
    void SetUp() override
    {
        CKindsTest::SetUp();
        Field().RegisterToEventAlienCreated(&m_Created);
    }

    void TearDown() override
    {
        Field().UnregisterFromEventAlienCreated(&m_Created);
        CKindsTest::TearDown();
        EXPECT_EQ(GetAlienObjectCount(), 0u);
    }

    // A grave on the path (row 0) whose times are in frames.
    CGrave* PutGrave(uint32_t _uSquads, uint32_t _uPerSquad, int _iBefore, int _iBetweenAliens, int _iBetweenSquads)
    {
        const std::string strName = "Grave" + std::to_string(_uSquads) + "x" + std::to_string(_uPerSquad);
        auto handle = Keep(Manager().GetResource<CGraveTemplate>(Base::CString("Data\\" + strName + ".tvktemplate")));
        handle->SetClassName(Base::CString("Grave"));
        handle->SetSkin(TestSupport::MakeSkinData(Manager(), "Data\\" + strName + ".tvkskin", Maths::CFloat2(20.0f, 40.0f)));
        handle->SetSquadCount(_uSquads);
        handle->SetAlienPerSquad(_uPerSquad);
        handle->SetTimeBeforeFirstSquad(float(_iBefore) * GraveStep);
        handle->SetTimeBetween2Aliens(float(_iBetweenAliens) * GraveStep);
        handle->SetTimeBetween2Squads(float(_iBetweenSquads) * GraveStep);
        handle->SetAlienTemplate(CreepTemplate("Grunt", 0.0f));
        AddAnimations(*handle, strName, {{"Destruction", 2.0f * GraveStep}});
        Manager().SetLoaded(handle);
        return Put<CGrave>(handle, 0, 3);
    }

    template <class T> T* Put(const Engine::CResourceHandle& _Template, int _iRow, int _iColumn)
    {
        T* pObject = Base::DynamicCast<T>(Actors().CreateActor(_Template), true);
        pObject->Activate();
        pObject->SetPosition(Centre(_iRow, _iColumn));
        pObject->SetMap(&Field());
        pObject->ChangeToDefaultState();
        Field().AddChild(pObject);
        return pObject;
    }

    // The frames (from 1) in which aliens came, over _iFrames frames.
    std::vector<int> AlienFrames(int _iFrames)
    {
        std::vector<int> frames;
        for (int i = 1; i <= _iFrames; ++i)
        {
            const size_t uBefore = m_Created.m_Calls.size();
            Frame(GraveStep);
            for (size_t j = uBefore; j < m_Created.m_Calls.size(); ++j)
                frames.push_back(i);
        }
        return frames;
    }

    std::vector<std::string> m_Log;
    CRecorder<CCreep> m_Created{m_Log, "created"};
};

// Three squads of two: the first alien right after "TimeBeforeFirstSquad"
// (due at frame 1's end, it comes in frame 2), the second of a squad
// "TimeBetween2Aliens" after the first was due, the next squad
// "TimeBetween2Squads" after the squad's last alien; then the grave crumbles
// "TimeBetween2Squads" after the last one and goes, and the count falls back
// to 0.
TEST_F(GraveNinjaLogTest, AGraveSendsItsSquadsThenCrumbles)
{
    CGrave* pGrave = PutGrave(3, 2, 1, 2, 4);
    Base::CWeakPtr<CGrave> pWeak(pGrave);
    EXPECT_EQ(GetAlienObjectCount(), 1u);
    EXPECT_EQ(AlienFrames(18), (std::vector<int>{2, 3, 7, 9, 13, 15}));
    EXPECT_EQ(pGrave->GetSquadsDone(), 3u);
    EXPECT_EQ(pGrave->GetLevel(), 0u);
    Frame(GraveStep);
    EXPECT_EQ(pGrave->GetLevel(), 2u) << "crumbling";
    EXPECT_TRUE(RunUntil([&] { return !pWeak.Get(); }, GraveStep, 6));
    EXPECT_EQ(GetAlienObjectCount(), 0u);
    EXPECT_EQ(m_Created.m_Calls.size(), 6u);
}

// Brought to its maximum level in the middle of a squad, a grave sends no
// further alien, also not while it crumbles.
TEST_F(GraveNinjaLogTest, AGraveZappedDownSendsNoMore)
{
    CGrave* pGrave = PutGrave(3, 2, 0, 2, 4);
    Base::CWeakPtr<CGrave> pWeak(pGrave);
    EXPECT_EQ(AlienFrames(1), std::vector<int>{1});
    pGrave->SetLevel(2);
    EXPECT_EQ(AlienFrames(12), std::vector<int>{});
    EXPECT_FALSE(pWeak.Get());
}

// Squads of no alien are empty squads: the grave still crumbles after its
// squads (it stood for ever, and the assault never ended).
TEST_F(GraveNinjaLogTest, AGraveOfEmptySquadsStillCrumbles)
{
    CGrave* pGrave = PutGrave(2, 0, 1, 2, 4);
    Base::CWeakPtr<CGrave> pWeak(pGrave);
    EXPECT_TRUE(RunUntil([&] { return !pWeak.Get(); }, GraveStep, 20));
    EXPECT_TRUE(m_Created.m_Calls.empty());
    EXPECT_EQ(GetAlienObjectCount(), 0u);
}

// Left alone for game parameter 30 (1 s), the log plays "RespawnNinja",
// whose "DoEvent" brings its ninja, and goes without Destroyed. A log
// zapped for one frame never does.
TEST_F(GraveNinjaLogTest, ANinjaLogBringsItsNinjaBackUnlessDisturbed)
{
    auto log = Keep(Manager().GetResource<CObstacleTemplate>(Base::CString("Data\\NinjaLog.tvktemplate")));
    log->SetClassName(Base::CString("NinjaLog"));
    log->SetSkin(TestSupport::MakeSkinData(Manager(), "Data\\NinjaLog.tvkskin", Maths::CFloat2(20.0f, 40.0f)));
    log->SetDestroyedByZapper(true);
    log->SetDestructionTime(10.0f);
    log->SetGeneratedActorTemplate(CreepTemplate("Ninja", 0.0f));
    log->AddAnimation(Base::CString("RespawnNinja"),
                      TestSupport::MakeAnimation(Manager(), "Data\\NinjaLogRespawnNinja.tvkanimation", 2.0f * GraveStep,
                                                 {TestSupport::MakeMessage(GraveStep, 5, {})}));
    Manager().SetLoaded(log);

    CNinjaLog* pLog = Put<CNinjaLog>(log, 0, 2);
    CNinjaLog* pDisturbed = Put<CNinjaLog>(log, 0, 3);
    struct SDestroyed : CObstacle::DestroyedSubscriber
    {
        void operator()() override { ++m_iCount; }
        int m_iCount = 0;
    } destroyed;
    pLog->RegisterToEventDestroyed(&destroyed);
    Base::CWeakPtr<CNinjaLog> pWeak(pLog);
    EXPECT_EQ(GetAlienObjectCount(), 2u);
    EXPECT_TRUE(pDisturbed->OnZapped());
    Frame(GraveStep);
    EXPECT_TRUE(pDisturbed->IsDisturbed());
    EXPECT_FALSE(pLog->IsDisturbed());
    ASSERT_TRUE(RunUntil([&] { return InState<CNinjaLogRespawnState>(pLog); }, GraveStep, 5));
    EXPECT_TRUE(pLog->HasRespawned());
    ASSERT_TRUE(RunUntil([&] { return !pWeak.Get(); }, GraveStep, 4));
    EXPECT_EQ(destroyed.m_iCount, 0);
    EXPECT_EQ(m_Created.m_Calls.size(), 1u) << "one ninja";
    EXPECT_EQ(GetAlienObjectCount(), 1u);
    for (int i = 0; i < 12; ++i)
        Frame(GraveStep);
    EXPECT_FALSE(pDisturbed->HasRespawned());
    EXPECT_EQ(m_Created.m_Calls.size(), 1u);
}
} // namespace
} // namespace KindsTest
