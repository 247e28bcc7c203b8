/*
 * Drives Base::CStateMachine with small states that append each hook call to one shared list, then
 * compares that list with the exact order expected. A second shared counter follows how many
 * states exist, which separates a state that was left from one that was really deleted. The
 * fixture clears both before a test, and TakeCalls empties the list, so an expectation covers just
 * the calls since the last take. The cases go from plain changes and pushes to pops made inside an
 * update, inactive machines, a throwing state, destruction and a stack of nine states.
 */
#include "foundation/Assert.h"
#include "foundation/StateMachine.h"

#include "tests/support/CheckFailure.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace
{
std::vector<std::string> g_StateCalls;
// Raised by the CRecordingState constructor and lowered by its destructor, so it shows when a
// state is deleted, not merely when OnExit was called.
int g_iAlive = 0;

class CSpeedParams : public Base::CStateParams
{
    ZK_DECLARE_TYPE(CSpeedParams, Base::CStateParams)

    explicit CSpeedParams(float _fSpeed) : m_fSpeed(_fSpeed) {}
    float m_fSpeed;
};

// Records every hook as "<name>.<hook>(<other state>)".
class CRecordingState : public Base::CState
{
    ZK_DECLARE_TYPE(CRecordingState, Base::CState)

    CRecordingState() { ++g_iAlive; }
    ~CRecordingState() override { --g_iAlive; }

    virtual std::string Name() const = 0;
    // Gives "null" for a null pointer and also for a state that is not a CRecordingState. It calls
    // a virtual method on the other state, so that state must still be alive when Enter or Leave
    // is recorded.
    static std::string NameOf(const Base::CState* _pState)
    {
        const auto* pRecording = Base::DynamicCast<CRecordingState>(_pState, false);
        return pRecording ? pRecording->Name() : "null";
    }

    bool Init(const Base::CStateParams* _pParams) override
    {
        // The speed is stored before Name() is called below, because CNumberedState builds its
        // name from it. Parameters of another type leave the speed at 0.
        if (const auto* pSpeed = Base::DynamicCast<CSpeedParams>(_pParams, false))
            m_fSpeed = pSpeed->m_fSpeed;
        g_StateCalls.push_back(Name() + ".Init");
        return CState::Init(_pParams);
    }
    bool Update(float _fDt) override
    {
        // An update that the base refuses is not recorded, so "<name>.Update" in the list means
        // that CState::Update returned true.
        if (!CState::Update(_fDt))
            return false;
        g_StateCalls.push_back(Name() + ".Update");
        return true;
    }
    void OnEnter(Base::CState* _pPrevious) override
    {
        CState::OnEnter(_pPrevious);
        g_StateCalls.push_back(Name() + ".Enter(" + NameOf(_pPrevious) + ")");
    }
    void OnLeave(Base::CState* _pNext) override
    {
        CState::OnLeave(_pNext);
        g_StateCalls.push_back(Name() + ".Leave(" + NameOf(_pNext) + ")");
    }
    void OnExit() override
    {
        CState::OnExit();
        g_StateCalls.push_back(Name() + ".Exit");
    }

    float m_fSpeed = 0.0f;
};

class CStateA : public CRecordingState
{
    ZK_DECLARE_TYPE(CStateA, CRecordingState)
    std::string Name() const override { return "A"; }
};

class CStateB : public CRecordingState
{
    ZK_DECLARE_TYPE(CStateB, CRecordingState)
    std::string Name() const override { return "B"; }
};

// Pops itself from inside its own update, then goes on running.
class CSelfPoppingState : public CRecordingState
{
    ZK_DECLARE_TYPE(CSelfPoppingState, CRecordingState)
    std::string Name() const override { return "P"; }
    bool Update(float _fDt) override
    {
        // The two lines after this one still use the object, so the machine must not delete it
        // inside PopState.
        GetStateMachine()->PopState();
        g_StateCalls.push_back("P still running");
        return CRecordingState::Update(_fDt);
    }
};

// Replaces itself by B from inside its own update.
class CChangingState : public CRecordingState
{
    ZK_DECLARE_TYPE(CChangingState, CRecordingState)
    std::string Name() const override { return "C"; }
    bool Update(float _fDt) override
    {
        // B is initialised and entered within this call, while C is still on the call stack; C
        // must outlive the call to finish its update.
        GetStateMachine()->ChangeState<CStateB>(Base::CStateParams());
        g_StateCalls.push_back("C still running");
        return CRecordingState::Update(_fDt);
    }
};

// Counts hook calls, so that a test can tell an Activate or Deactivate that took effect from a
// repeated one that did nothing.
class CCountingMachine : public Base::CStateMachine
{
    ZK_DECLARE_TYPE(CCountingMachine, Base::CStateMachine)
    void OnActivate() override { ++m_iActivations; }
    void OnDeactivate() override { ++m_iDeactivations; }
    int m_iActivations = 0;
    int m_iDeactivations = 0;
};

class StateMachineTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_StateCalls.clear();
        g_iAlive = 0;
    }
    // Hands out the recorded calls and leaves the list empty. Called as a bare statement, it
    // discards setup calls that a test does not want to compare.
    std::vector<std::string> TakeCalls() { return std::exchange(g_StateCalls, {}); }
};

using Calls = std::vector<std::string>;
} // namespace

TEST_F(StateMachineTest, ChangeStateLeavesInitsEntersAndDeletesTheOldStateAtTheNextUpdate)
{
    Base::CStateMachine Machine;
    Machine.Activate();
    // The parameter object is a temporary that is gone after this statement, so the 2.5 checked
    // next is the copy that Init made.
    CStateA* pA = Machine.ChangeState<CStateA>(CSpeedParams(2.5f));
    EXPECT_EQ(pA->m_fSpeed, 2.5f);
    EXPECT_EQ(pA->GetStateMachine(), &Machine);
    EXPECT_EQ(TakeCalls(), (Calls{"A.Init", "A.Enter(null)"}));

    // The old state is left before the new one is initialised, and its OnExit does not run yet:
    // "A.Exit" is absent here and shows up only after the update below.
    Machine.ChangeState<CStateB>(Base::CStateParams());
    EXPECT_EQ(TakeCalls(), (Calls{"A.Leave(B)", "B.Init", "B.Enter(A)"}));
    EXPECT_EQ(g_iAlive, 2) << "A lives until the next update";
    EXPECT_EQ(Machine.GetCurrentState()->GetTypeId(), CStateB::StaticTypeId());

    // Pending deletions come first in an update, so A exits before B gets its first Update.
    EXPECT_TRUE(Machine.Update(0.1f));
    EXPECT_EQ(TakeCalls(), (Calls{"A.Exit", "B.Update"}));
    EXPECT_EQ(g_iAlive, 1);
}

TEST_F(StateMachineTest, AStateMayChangeTheMachineFromItsOwnUpdate)
{
    Base::CStateMachine Machine;
    Machine.Activate();
    Machine.ChangeState<CChangingState>(Base::CStateParams());
    TakeCalls();

    // B is entered during this update but not updated in it; its first Update comes with the next
    // call, after C has exited.
    Machine.Update(0.1f);
    EXPECT_EQ(TakeCalls(), (Calls{"C.Leave(B)", "B.Init", "B.Enter(C)", "C still running", "C.Update"}));
    Machine.Update(0.1f);
    EXPECT_EQ(TakeCalls(), (Calls{"C.Exit", "B.Update"}));
}

TEST_F(StateMachineTest, StatesOfAnInactiveMachineAreEnteredByTheFirstActivate)
{
    CCountingMachine Machine;
    // Pushing on an inactive machine only initialises the state. The enter call is held back until
    // Activate.
    Machine.PushState<CStateA>(Base::CStateParams());
    EXPECT_EQ(TakeCalls(), (Calls{"A.Init"}));
    // An inactive machine returns false from Update and does not pass the call on to its top
    // state.
    EXPECT_FALSE(Machine.Update(0.1f));
    EXPECT_TRUE(TakeCalls().empty());

    Machine.Activate();
    EXPECT_EQ(TakeCalls(), (Calls{"A.Enter(null)"}));
    Machine.Activate();
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_EQ(Machine.m_iActivations, 1);

    // Deactivating does not leave the top state, and activating again does
    // not enter it a second time.
    Machine.Deactivate();
    Machine.Deactivate();
    EXPECT_EQ(Machine.m_iDeactivations, 1);
    EXPECT_FALSE(Machine.IsActive());
    // The state's active flag is separate from the machine's: it stays set while the machine is
    // inactive, as the state was never left.
    EXPECT_TRUE(Machine.GetCurrentState()->IsActive());
    Machine.Activate();
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_EQ(Machine.m_iActivations, 2);
}

TEST_F(StateMachineTest, PushedStatesCoverTheStateBelowAndPopEntersItAgain)
{
    Base::CStateMachine Machine;
    Machine.Activate();
    CStateA* pA = Machine.PushState<CStateA>(Base::CStateParams());
    Machine.Update(0.5f);
    EXPECT_FLOAT_EQ(pA->GetElapsedTime(), 0.5f);

    CStateB* pB = Machine.PushState<CStateB>(Base::CStateParams());
    EXPECT_EQ(pB->GetStateMachine(), &Machine);
    TakeCalls();
    // These two updates add 0.5 seconds to B alone. Had A been counted too, its time would be 1.0
    // instead of 0.5.
    Machine.Update(0.25f);
    Machine.Update(0.25f);
    EXPECT_EQ(TakeCalls(), (Calls{"B.Update", "B.Update"}));
    EXPECT_FLOAT_EQ(pA->GetElapsedTime(), 0.5f) << "a covered state's time stands still";
    EXPECT_TRUE(pA->IsActive()) << "the covered state is not left";

    // Outside an update the popped state is deleted at once.
    Machine.PopState();
    // The state below is entered again before the popped one exits, so the pointer passed to its
    // OnEnter is still valid.
    EXPECT_EQ(TakeCalls(), (Calls{"B.Leave(A)", "A.Enter(B)", "B.Exit"}));
    EXPECT_EQ(g_iAlive, 1);
    // Entering A again restarts its elapsed time, which stood at 0.5 before the pop.
    EXPECT_FLOAT_EQ(pA->GetElapsedTime(), 0.0f);
    EXPECT_EQ(Machine.GetCurrentState(), pA);

    Machine.PopState();
    EXPECT_EQ(TakeCalls(), (Calls{"A.Leave(null)", "A.Exit"}));
    EXPECT_EQ(Machine.GetCurrentState(), nullptr);
    // Popping an empty stack is allowed and calls no hook.
    Machine.PopState();
    EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(StateMachineTest, PopStateDuringAnUpdateIsDeletedAtTheNextUpdate)
{
    Base::CStateMachine Machine;
    Machine.Activate();
    Machine.PushState<CStateA>(Base::CStateParams());
    Machine.PushState<CSelfPoppingState>(Base::CStateParams());
    TakeCalls();

    Machine.Update(0.1f);
    EXPECT_EQ(TakeCalls(), (Calls{"P.Leave(A)", "A.Enter(P)", "P still running", "P.Update"}));
    // The two are A, now on top, and P, which is off the stack but waits for the next update to be
    // deleted.
    EXPECT_EQ(g_iAlive, 2);
    Machine.Update(0.1f);
    EXPECT_EQ(TakeCalls(), (Calls{"P.Exit", "A.Update"}));
    EXPECT_EQ(g_iAlive, 1);
}

TEST_F(StateMachineTest, PopsBetweenUpdatesOfAnInactiveMachineWaitForItsNextUpdate)
{
    Base::CStateMachine Machine;
    Machine.PushState<CStateA>(Base::CStateParams());
    // This call returns false, yet it matters: after it, a pop no longer deletes at once, unlike
    // the pops outside an update on the active machine above.
    Machine.Update(0.1f);
    TakeCalls();

    // A is left although it was never entered, because the machine was never activated.
    Machine.PopState();
    EXPECT_EQ(TakeCalls(), (Calls{"A.Leave(null)"}));
    EXPECT_EQ(g_iAlive, 1);
    // Even an inactive machine carries out its pending deletions in Update.
    Machine.Update(0.1f);
    EXPECT_EQ(TakeCalls(), (Calls{"A.Exit"}));
    EXPECT_EQ(g_iAlive, 0);
}

namespace
{
// Fails from inside its update, as a failed check does.
class CThrowingState : public CRecordingState
{
    ZK_DECLARE_TYPE(CThrowingState, CRecordingState)
    std::string Name() const override { return "T"; }
    bool Update(float) override { throw std::runtime_error("failed"); }
};
} // namespace

TEST_F(StateMachineTest, AfterAStateThrowsFromItsUpdatePopsDeleteAtOnce)
{
    Base::CStateMachine Machine;
    Machine.Activate();
    Machine.PushState<CStateA>(Base::CStateParams());
    Machine.PushState<CThrowingState>(Base::CStateParams());
    // The exception passes through the machine's Update. The machine must not go on as if it were
    // still updating, or the pops below would put off their deletions and two states would stay
    // alive.
    EXPECT_THROW(Machine.Update(0.1f), std::runtime_error);
    TakeCalls();

    // States are popped one at a time, so A is entered again for a moment before it is popped
    // itself.
    Machine.PopAllStates();
    EXPECT_EQ(TakeCalls(), (Calls{"T.Leave(A)", "A.Enter(T)", "T.Exit", "A.Leave(null)", "A.Exit"}));
    EXPECT_EQ(g_iAlive, 0);
}

namespace
{
// A machine whose states reach back into it as the derived class.
class COwner : public Base::CStateMachine
{
    ZK_DECLARE_TYPE(COwner, Base::CStateMachine)
    int m_iEnters = 0;
};

class COwnerState : public CRecordingState
{
    ZK_DECLARE_TYPE(COwnerState, CRecordingState)
    std::string Name() const override { return "O"; }
    void OnEnter(Base::CState* _pPrevious) override
    {
        CRecordingState::OnEnter(_pPrevious);
        ++Base::DynamicCast<COwner>(GetStateMachine())->m_iEnters;
    }
    void OnLeave(Base::CState* _pNext) override
    {
        CRecordingState::OnLeave(_pNext);
        // This needs the machine to still be a COwner. Once the base destructor runs it no longer
        // is one, so a leave call made from there would meet the wrong type.
        Base::DynamicCast<COwner>(GetStateMachine());
    }
};
} // namespace

TEST_F(StateMachineTest, DestroyingAMachineExitsItsStatesWithoutEnteringOrLeavingAny)
{
    {
        auto* pOwner = new COwner();
        pOwner->Activate();
        pOwner->PushState<COwnerState>(Base::CStateParams());
        pOwner->PushState<COwnerState>(Base::CStateParams());
        pOwner->ChangeState<CStateA>(Base::CStateParams());
        // Only the two COwnerState objects count here. ChangeState replaced the upper one by A,
        // which does not touch the counter.
        EXPECT_EQ(pOwner->m_iEnters, 2);
        TakeCalls();
        // Deleting through the base: the derived part is gone before the
        // machine's destructor runs.
        Base::CStateMachine* pMachine = pOwner;
        EXPECT_NO_CHECK_FAILURE(delete pMachine);
    }
    // Three exits for a stack of two: A, the covered O, and the O that ChangeState replaced and
    // that was still waiting for an update to delete it.
    EXPECT_EQ(TakeCalls(), (Calls{"A.Exit", "O.Exit", "O.Exit"}));
    EXPECT_EQ(g_iAlive, 0);
}

namespace
{
// Named after its parameter: "N<speed>".
class CNumberedState : public CRecordingState
{
    // The speed is cut to an integer, so 3.0 gives "N3".
    ZK_DECLARE_TYPE(CNumberedState, CRecordingState)
    std::string Name() const override { return "N" + std::to_string(int(m_fSpeed)); }
};

// Pops the whole stack, itself included, from inside its update.
class CPopAllState : public CRecordingState
{
    ZK_DECLARE_TYPE(CPopAllState, CRecordingState)
    std::string Name() const override { return "X"; }
    // The base Update is not called, so no "X.Update" is recorded.
    bool Update(float) override
    {
        GetStateMachine()->PopAllStates();
        return true;
    }
};
} // namespace

// More states than a machine keeps in place: order, pops and the deletions
// put off by an update hold as for a shallow stack.
TEST_F(StateMachineTest, DeepStacksPopInOrderAndPutOffDeletionsDuringAnUpdate)
{
    constexpr int Depth = 9;
    Base::CStateMachine Machine;
    Machine.Activate();
    for (int i = 1; i <= Depth; ++i)
        Machine.PushState<CNumberedState>(CSpeedParams(float(i)));
    EXPECT_EQ(Machine.GetStateCount(), size_t(Depth));
    TakeCalls();
    Machine.PopAllStates();
    Calls expected;
    // For i = 9 this adds "N9.Leave(N8)", "N8.Enter(N9)" and "N9.Exit"; for i = 1 there is nothing
    // below, so just "N1.Leave(null)" and "N1.Exit".
    for (int i = Depth; i >= 1; --i)
    {
        const std::string strName = "N" + std::to_string(i);
        const std::string strBelow = i > 1 ? "N" + std::to_string(i - 1) : "null";
        expected.push_back(strName + ".Leave(" + strBelow + ")");
        if (i > 1)
            expected.push_back(strBelow + ".Enter(" + strName + ")");
        expected.push_back(strName + ".Exit");
    }
    EXPECT_EQ(TakeCalls(), expected);
    EXPECT_EQ(g_iAlive, 0);

    // Eight numbered states and X on top make nine again, which is why Depth states are alive
    // after the update.
    for (int i = 1; i < Depth; ++i)
        Machine.PushState<CNumberedState>(CSpeedParams(float(i)));
    Machine.PushState<CPopAllState>(Base::CStateParams());
    Machine.Update(0.1f);
    EXPECT_EQ(Machine.GetCurrentState(), nullptr);
    EXPECT_EQ(g_iAlive, Depth) << "popped during the update: deleted at the next one";
    TakeCalls();
    Machine.Update(0.1f);
    expected.clear();
    // Put-off deletions run from the bottom of the stack up, N1 to N8 and then X, the reverse of
    // the order in which immediate pops exit.
    for (int i = 1; i < Depth; ++i)
        expected.push_back("N" + std::to_string(i) + ".Exit");
    expected.push_back("X.Exit");
    EXPECT_EQ(TakeCalls(), expected);
    EXPECT_EQ(g_iAlive, 0);
}
