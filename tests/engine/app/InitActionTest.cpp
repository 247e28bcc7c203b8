// Start-up actions: where AddInitAction inserts an action, the run order of the
// engine's and the game's actions, removal, and the parameters' checks.

#include "engine/app/InitActions.h"
#include "tests/support/AppTestSupport.h"
#include "tests/support/CheckFailure.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Engine;
using AppTest::CTestApplication;
using Ids = std::vector<int32_t>;

namespace
{
class CTestAction : public CInitAction
{
public:
    CTestAction(int32_t _iId, int32_t _iPriority, Ids _Dependencies)
        : m_iId(_iId), m_iPriority(_iPriority), m_Dependencies(std::move(_Dependencies))
    {
    }
    int32_t GetPriority() const override { return m_iPriority; }
    const std::vector<int32_t>& GetDependencies() const override { return m_Dependencies; }
    int32_t GetId() const override { return m_iId; }

private:
    int32_t m_iId;
    int32_t m_iPriority;
    Ids m_Dependencies;
};

Ids IdsOf(const CApplication& _Application)
{
    Ids ids;
    for (const CInitAction* pAction : _Application.GetInitActions())
        ids.push_back(pAction->GetId());
    return ids;
}

struct SAction
{
    int32_t m_iId;
    int32_t m_iPriority;
    Ids m_Dependencies;
};

class InitActionTest : public ::testing::Test
{
protected:
    void TearDown() override { AppTest::DestroyApplication(); }
};
} // namespace

TEST_F(InitActionTest, InsertionSteps)
{
    struct SCase
    {
        const char* m_pName;
        std::vector<SAction> m_Actions;
        Ids m_Expected;
    };
    const SCase cases[] = {
        // Step 2 passes A although B's priority is higher.
        {"second step passes one action", {{1, 3, {}}, {2, 4, {}}}, {1, 2}},
        // Step 1 stops behind A, step 2 passes B, C goes last.
        {"dependency then one more", {{1, 3, {}}, {2, 4, {}}, {3, 3, {1}}}, {1, 2, 3}},
        // A dependency never queued is never found: the end of the list.
        {"missing dependency", {{1, 3, {}}, {2, 5, {}}, {3, 9, {99}}}, {1, 2, 3}},
        // Past one action, then past every action of a priority at least as high.
        {"priority", {{1, 3, {}}, {2, 4, {}}, {3, 5, {}}, {4, 2, {}}}, {1, 3, 2, 4}},
        // Equal priorities keep their arrival order.
        {"equal priorities", {{1, 0, {}}, {2, 0, {}}, {3, 0, {}}}, {1, 2, 3}},
        // Every dependency must be found, whatever their order in the list.
        {"all dependencies", {{1, 1, {}}, {2, 1, {}}, {3, 1, {}}, {4, 9, {3, 1}}}, {1, 2, 3, 4}},
    };
    for (const SCase& test : cases)
    {
        CTestApplication* pApplication = CTestApplication::Create();
        for (const SAction& action : test.m_Actions)
            pApplication->AddInitAction(
                new CTestAction(action.m_iId, action.m_iPriority, action.m_Dependencies));
        EXPECT_EQ(IdsOf(*pApplication), test.m_Expected) << test.m_pName;
        AppTest::DestroyApplication();
    }
}

TEST_F(InitActionTest, EngineOrder)
{
    CTestApplication* pApplication = CTestApplication::Create();
    ASSERT_TRUE(pApplication->InitDefault());
    // System, main window, renderer, input, resource manager, default shaders,
    // animation, Rtc, effects, localizer, sound, command interpreter, debug display, last.
    EXPECT_EQ(IdsOf(*pApplication), (Ids{9, 5, 6, 3, 7, 10, 0, 12, 13, 4, 8, 1, 2, 14}));

    // An action of priority 0 without dependencies goes behind the last one.
    pApplication->AddInitAction(new CTestAction(40, 0, {}));
    EXPECT_EQ(IdsOf(*pApplication).back(), 40);
}

TEST_F(InitActionTest, EngineAndGameOrder)
{
    CTestApplication* pApplication = CTestApplication::Create();
    ASSERT_TRUE(pApplication->InitDefault());
    // The game layer's two actions, then the game's, as they queue them.
    const std::vector<SAction> game = {
        {16, 4, {7}}, {15, 5, {7}},         {19, 5, {7}},  {20, 2, {7}},  {18, 2, {1}},  {26, 3, {16}},
        {22, 3, {7}}, {23, 3, {22, 26, 4}}, {21, 2, {23}}, {24, 2, {19}}, {25, 2, {19}}, {27, 3, {7, 0}},
    };
    for (const SAction& action : game)
        pApplication->AddInitAction(new CTestAction(action.m_iId, action.m_iPriority, action.m_Dependencies));
    auto* pNetwork = new CCreateNetworkManagerState();
    pNetwork->Init(new CTypedInitActionParams<Base::CNetworkManager*>(0, nullptr));
    pApplication->AddInitAction(pNetwork);
    EXPECT_EQ(IdsOf(*pApplication), (Ids{9,  5,  6,  3, 7,  10, 15, 19, 16, 0,  12, 13, 4, 8,
                                         26, 22, 27, 1, 23, 2,  20, 18, 21, 24, 25, 11, 14}));
}

TEST_F(InitActionTest, RemovalTakesTheDependantsAlong)
{
    CTestApplication* pApplication = CTestApplication::Create();
    ASSERT_TRUE(pApplication->InitDefault());
    std::vector<std::unique_ptr<CInitAction>> owned;
    for (CInitAction* pAction : pApplication->GetInitActions())
        owned.emplace_back(pAction);
    // Removing the resource manager's action removes every action after it that
    // needs it (the default shaders through 7 directly).
    pApplication->RemoveInitAction(7);
    EXPECT_EQ(IdsOf(*pApplication), (Ids{9, 5, 6, 3, 2, 14}));
    // The system's takes the window's, whose removal takes the renderer's, ...
    pApplication->RemoveInitAction(9);
    EXPECT_EQ(IdsOf(*pApplication), (Ids{14}));
    pApplication->RemoveInitAction(99);
    pApplication->RemoveInitAction(14);
    EXPECT_TRUE(pApplication->GetInitActions().empty());
}

TEST_F(InitActionTest, ParametersAreChecked)
{
    // Parameters of another class: the failed cast; nothing is kept.
    Base::CStateParams wrong;
    CCreateSystemState action;
    EXPECT_CHECK_FAILS(action.Init(&wrong), "Bad cast, object type is not this one");
    EXPECT_EQ(action.GetParams(), nullptr);
    EXPECT_TRUE(action.Init(nullptr));

    // Plain parameters where typed ones are needed: the failed cast when the action works.
    auto* pLocalizer = new CCreateLocalizerState();
    pLocalizer->Init(new CInitActionParams(0));
    Base::CStateMachine machine;
    machine.PushState(pLocalizer);
    machine.Activate();
    EXPECT_CHECK_FAILS(pLocalizer->Update(0.0f), "!_bAssertIfNULL || (_bAssertIfNULL && p)");
    machine.PopAllStates();

    // The dependency list is built once.
    CCreateDefaultShadersState shaders;
    const std::vector<int32_t>& first = shaders.GetDependencies();
    EXPECT_EQ(&CCreateDefaultShadersState().GetDependencies(), &first);
    EXPECT_EQ(first, (Ids{6, 7}));
}
