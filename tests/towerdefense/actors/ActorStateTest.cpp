// The actors' shared states: the vacuumed state and the scripted state (on a
// fake program, and once on the script library itself).

#include "tests/towerdefense/actors/ActorTestSupport.h"

#include "towerdefense/actors/TDActorScriptedState.h"
#include "towerdefense/actors/TDActorState.h"
#include "towerdefense/actors/TDActorVacuumedState.h"

#include "scripting/AngelScriptCompiler.h"
#include "scripting/AngelScriptProgram.h"
#include "scripting/ScriptTypeRegistrar.h"

#include "tests/support/FakeScriptProgram.h"

using namespace ActorTest;
using Maths::CFloat2;

namespace
{
class ActorStateTest : public CActorTest
{
protected:
    // An actor of a template whose "BeingVacuumed" lasts _fTravel seconds (none
    // for 0), at the position, a child of the map.
    CTestActor* PlacedActor(float _fTravel, const CFloat2& _vPosition)
    {
        auto tmpl = Template("Data\\Vacuumed" + std::to_string(int(_fTravel * 100.0f)) + ".tvkactortemplate");
        if (_fTravel > 0.0f)
            tmpl->AddAnimation("BeingVacuumed", Keep(TestSupport::MakeAnimation(
                                                    Manager(), "Data\\Vacuum" + std::to_string(int(_fTravel * 100.0f)) +
                                                                   ".tvkanimation",
                                                    _fTravel)));
        CTestActor* pActor = MakeActor(tmpl);
        Map().AddChild(pActor);
        pActor->SetMap(&Map());
        pActor->SetPosition(_vPosition);
        return pActor;
    }

    // The positions of the actor after each frame while it lives.
    std::vector<CFloat2> Glide(CTestActor* _pActor, float _fDt, int _iFrames)
    {
        Base::CWeakPtr<CTestActor> pWeak(_pActor);
        std::vector<CFloat2> positions;
        for (int i = 0; i < _iFrames && pWeak.Get(); ++i)
        {
            Frame(_fDt);
            if (pWeak.Get())
                positions.push_back(pWeak->GetPosition());
        }
        return positions;
    }

    TestSupport::CFakeScriptProgram m_Program;
};

void ExpectNear(const std::vector<CFloat2>& _Actual, const std::vector<CFloat2>& _Expected)
{
    ASSERT_EQ(_Actual.size(), _Expected.size());
    for (size_t i = 0; i < _Actual.size(); ++i)
    {
        EXPECT_NEAR(_Actual[i].x, _Expected[i].x, 1e-3f) << i;
        EXPECT_NEAR(_Actual[i].y, _Expected[i].y, 1e-3f) << i;
    }
}
} // namespace

// The actor glides in a straight line and arrives when the animation's time
// is up; an axis already on target stays; a step longer than the time left
// stops at the target; it disappears on the update after arriving.
TEST_F(ActorStateTest, AVacuumedActorGlidesToItsTargetAndGoes)
{
    CTestActor* pActor = PlacedActor(1.0f, CFloat2(100.0f, 0.0f));
    Journal().clear();
    pActor->Vacuum(CFloat2(100.0f, 90.0f));
    EXPECT_TRUE(pActor->IsBeingVacuumed());
    EXPECT_TRUE(pActor->GetCurrentState()->IsKindOf(TD::CTDActorVacuumedState::StaticTypeId()));
    EXPECT_EQ(Journal(), (std::vector<std::string>{"vacuumed"}));
    // A second call only moves the target.
    pActor->Vacuum(CFloat2(100.0f, 90.0f));
    EXPECT_EQ(pActor->GetStateCount(), 1u);
    ExpectNear(Glide(pActor, 0.25f, 10), {CFloat2(100.0f, 30.0f), CFloat2(100.0f, 60.0f), CFloat2(100.0f, 90.0f)});
    EXPECT_EQ(CTestActor::LiveCount(), 0);

    CTestActor* pFast = PlacedActor(1.0f, CFloat2(0.0f, 0.0f));
    pFast->Vacuum(CFloat2(90.0f, 45.0f));
    ExpectNear(Glide(pFast, 0.6f, 10), {CFloat2(90.0f, 45.0f)});

    // Without the animation: gone on the first update, without moving.
    CTestActor* pNone = PlacedActor(0.0f, CFloat2(10.0f, 10.0f));
    pNone->Vacuum(CFloat2(500.0f, 500.0f));
    EXPECT_TRUE(Glide(pNone, 0.1f, 3).empty());
    EXPECT_EQ(CTestActor::LiveCount(), 0);

    // An inactive actor is not vacuumed.
    CTestActor* pAsleep = PlacedActor(1.0f, CFloat2(10.0f, 10.0f));
    pAsleep->Deactivate();
    pAsleep->Vacuum(CFloat2(0.0f, 0.0f));
    EXPECT_FALSE(pAsleep->IsBeingVacuumed());
    EXPECT_EQ(pAsleep->GetStateCount(), 0u);
}

TEST_F(ActorStateTest, AVacuumedActorWithoutParentStops)
{
    CTestActor* pActor = MakeActor(Template("Data\\Orphan.tvkactortemplate"));
    TestSupport::CLogLines log;
    pActor->Vacuum(CFloat2(5.0f, 5.0f));
    pActor->Update(0.1f);
    EXPECT_EQ(pActor->GetStateCount(), 0u);
    EXPECT_EQ(log.Count("has no parent to destroy it", "Warning"), 1);
    Actors().DestroyActor(pActor);
}

TEST_F(ActorStateTest, ActorStatesTakeTheirParametersByCheckedCast)
{
    CTestActor* pActor = MakeActor(Template("Data\\Stated.tvkactortemplate"));
    auto* pState = pActor->ChangeState<TD::CTDActorState>(TD::CTDActorStateParams(pActor));
    EXPECT_EQ(pState->GetActor(), pActor);
    EXPECT_EQ(pState->GetParams()->m_pActor, pActor);
    EXPECT_CHECK_FAILS(pActor->ChangeState<TD::CTDActorState>(Base::CStateParams()),
                       "Bad cast, object type is not this one");
    EXPECT_CHECK_FAILS(pActor->ChangeState<TD::CTDActorScriptedState>(TD::CTDActorStateParams(pActor)),
                       "Bad cast, object type is not this one");
    Actors().DestroyActor(pActor);
}

// Init (with the actor), Enter, Update each frame, Exit when left, Release
// when deleted; a state pushed over it leaves it alone.
TEST_F(ActorStateTest, AScriptedStateCallsItsClassInOrder)
{
    m_Program.AddClass("CDance", {"Init", "Enter", "Update", "Exit", "Release"});
    m_Program.AddClass("CBow", {"Init", "Enter", "Update", "Exit", "Release"});
    Map();
    m_pLevel->SetProgram(&m_Program);
    CTestActor* pActor = MakeActor(Template("Data\\Dancer.tvkactortemplate"));
    Map().AddChild(pActor);
    pActor->SetMap(&Map());

    pActor->ChangeState("CDance");
    ASSERT_EQ(m_Program.m_Calls.size(), 3u);
    EXPECT_EQ(m_Program.m_Calls[1].m_Pointers, (std::vector<void*>{static_cast<TD::CTDActor*>(pActor)}));
    EXPECT_EQ(m_Program.m_Calls[1].m_Sizes, (std::vector<uint32_t>{8u}));
    Frame(0.25f);
    Frame(0.5f);
    EXPECT_EQ(m_Program.m_Calls.back().m_Floats, (std::vector<float>{0.5f}));

    // Pushed over: the one below gets neither Exit nor Release.
    pActor->PushScriptedState("CBow");
    Frame(0.1f);
    pActor->PopState();
    Frame(0.1f);
    pActor->ChangeState<TD::CTDActorState>(TD::CTDActorStateParams(pActor));
    Frame(0.1f);
    EXPECT_EQ(m_Program.CallNames(),
              (std::vector<std::string>{"new CDance", "CDance.Init", "CDance.Enter", "CDance.Update",
                                        "CDance.Update", "new CBow", "CBow.Init", "CBow.Enter", "CBow.Update",
                                        "CBow.Exit", "CDance.Enter", "CBow.Release", "delete CBow",
                                        "CDance.Update", "CDance.Exit", "CDance.Release", "delete CDance"}));
    EXPECT_EQ(m_Program.GetLiveObjectCount(), 0);
    Actors().DestroyActor(pActor);
}

TEST_F(ActorStateTest, ScriptedStatesNeedTheLevelsProgramAndItsClass)
{
    CTestActor* pActor = MakeActor(Template("Data\\Scripted.tvkactortemplate"));
    // No map, then a level without program.
    EXPECT_CHECK_FAILS(pActor->ChangeState("CDance"), "Cannot play the level without a script");
    pActor->SetMap(&Map());
    EXPECT_CHECK_FAILS(pActor->PushScriptedState("CDance"), "m_pMap->GetLevel()->GetCurrentProgram()");
    EXPECT_EQ(pActor->GetStateCount(), 0u);

    // A class the program lacks: the check, then no call at all.
    m_pLevel->SetProgram(&m_Program);
    EXPECT_CHECK_FAILS(pActor->ChangeState("CMissing"),
                       "Script class 'CMissing' not found in the level's script program");
    pActor->Update(0.1f);
    Actors().DestroyActor(pActor);
    EXPECT_TRUE(m_Program.m_Calls.empty());
}

namespace
{
std::vector<int>& Notes()
{
    static std::vector<int> s_Notes;
    return s_Notes;
}

void Note(int _iValue)
{
    Notes().push_back(_iValue);
}
} // namespace

// The same state on the script library: a class of five methods.
TEST_F(ActorStateTest, AScriptedStateRunsOnTheScriptLibrary)
{
    Notes().clear();
    Scripting::CAngelScriptCompiler compiler;
    ASSERT_TRUE(compiler.Init());
    AS::asIScriptEngine* pEngine = compiler.GetEngine();
    Scripting::CScriptTypeRegistrar<CTestActor> actor(pEngine, "CTestActor");
    actor.RegisterReferenceType();
    actor.RegisterMethod("float GetBaseSpeed() const", &CTestActor::GetBaseSpeed);
    ASSERT_GE(pEngine->RegisterGlobalFunction("void Note(int)", Scripting::FunctionPointer(&Note), AS::asCALL_CDECL), 0);
    std::unique_ptr<Scripting::CAngelScriptProgram> pProgram(
        static_cast<Scripting::CAngelScriptProgram*>(compiler.CreateProgram("Dances", "")));
    const char* pCode = "class CDance\n"
                        "{\n"
                        "    CTestActor@ m_Actor;\n"
                        "    void Init(CTestActor@ _Actor) { @m_Actor = _Actor; Note(int(m_Actor.GetBaseSpeed())); }\n"
                        "    void Enter() { Note(2); }\n"
                        "    void Update(float _Dt) { Note(int(_Dt * 1000)); }\n"
                        "    void Exit() { Note(4); }\n"
                        "    void Release() { Note(5); }\n"
                        "}\n";
    ASSERT_GE(pProgram->GetModule()->AddScriptSection("Dances", pCode), 0);
    ASSERT_TRUE(pProgram->Compile());

    Map();
    m_pLevel->SetProgram(pProgram.get());
    CTestActor* pActor = MakeActor(Template("Data\\Dancer.tvkactortemplate"));
    Map().AddChild(pActor);
    pActor->SetMap(&Map());
    pActor->m_fBaseSpeed = 77.0f;
    pActor->ChangeState("CDance");
    Frame(0.25f);
    Frame(0.5f);
    Actors().DestroyActor(pActor);
    EXPECT_EQ(Notes(), (std::vector<int>{77, 2, 250, 500, 4, 5}));
    m_pLevel->SetProgram(nullptr);
    pProgram.reset();
    compiler.Shutdown();
}
