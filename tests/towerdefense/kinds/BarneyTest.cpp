// Barney: the gears he generates when his scripts ask, his default state, and
// how he is drawn and left alone by the tools.

#include "tests/towerdefense/kinds/KindTestSupport.h"

#include "towerdefense/actors/Gear.h"
#include "towerdefense/actors/GearStates.h"
#include "towerdefense/kinds/farm/Barney.h"

#include "tests/support/FakeScriptProgram.h"

#include <algorithm>

using Maths::CFloat2;

namespace KindTest
{
namespace
{
using namespace TD;

class BarneyTest : public CKindTest
{
protected:
    void SetUp() override
    {
        CKindTest::SetUp();
        m_Params[20] = 930.0f;
        m_Params[21] = 170.0f;
        ApplyParams();
    }

    void TearDown() override
    {
        // The level lets its actors and Barney go before its map.
        if (m_pLevel)
        {
            for (CGear* pGear : Gears())
                m_pLevel->DestroyChild(pGear);
        }
        if (m_pBarney)
            m_pLevel->DestroyChild(m_pBarney);
        if (m_pLevel)
            m_pLevel->SetProgram(nullptr);
        CKindTest::TearDown();
    }

    // A Barney template whose gear spawns for 0.5 s (no gear when _bGear is false).
    Engine::CTypedResourceHandle<CBarneyTemplate> BarneyTemplate(bool _bGear, float _fDelay = 2.0f,
                                                                 uint32_t _uLimit = 3)
    {
        auto handle = Keep(Manager().GetResource<CBarneyTemplate>(
            Base::CString(_bGear ? "Data\\Barney.tvkbarneytemplate" : "Data\\NoGear.tvkbarneytemplate")));
        handle->SetClassName(Base::CString("Barney"));
        handle->SetSkin(Keep(TestSupport::MakeSkinData(Manager(), "Data\\Barney.tvkskin", CFloat2(0.0f, 10.0f))));
        handle->SetGenerationDelay(_fDelay);
        handle->SetCogLimit(_uLimit);
        if (_bGear)
        {
            auto gear = Keep(Manager().GetResource<CGearTemplate>(Base::CString("Data\\BarneyGear.tvkgeartemplate")));
            gear->SetClassName(Base::CString("Gear"));
            gear->SetSkin(Keep(TestSupport::MakeSkinData(Manager(), "Data\\BarneyGear.tvkskin", CFloat2(0.0f, 10.0f))));
            CGearParams params;
            params.SetLifeTime(100.0f);
            params.SetAlertTime(-1.0f);
            params.SetGearValue(5);
            gear->SetParams(params);
            gear->AddAnimation(Base::CString("SpawnFromBarney"),
                               Keep(TestSupport::MakeAnimation(Manager(), "Data\\BarneySpawn.tvkanimation", 0.5f)));
            Manager().SetLoaded(gear);
            handle->SetGeneratedCog(gear);
        }
        Manager().SetLoaded(handle);
        return handle;
    }

    // Barney as the level makes him: active, on the map, at (x, y), under the level.
    CBarney* MakeBarney(const Engine::CTypedResourceHandle<CBarneyTemplate>& _Template, const CFloat2& _vAt)
    {
        CBarney* pBarney = Base::DynamicCast<CBarney>(Actors().CreateActor(_Template), true);
        EXPECT_NE(pBarney, nullptr);
        pBarney->Activate();
        pBarney->SetMap(&Map());
        pBarney->SetPosition(_vAt);
        m_pLevel->AddChild(pBarney);
        m_pBarney = pBarney;
        return pBarney;
    }

    std::vector<CGear*> Gears()
    {
        std::vector<CGear*> gears;
        for (Base::CActor* pChild = m_pLevel->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
        {
            if (CGear* pGear = Base::DynamicCast<CGear>(pChild, false))
                gears.push_back(pGear);
        }
        return gears;
    }

    TestSupport::CFakeScriptProgram m_Program;
    CBarney* m_pBarney = nullptr;
};

// A level script that generates a gear every GenerationDelay seconds while
// fewer than the cog limit lie on the field, as the level scripts drive him.
TEST_F(BarneyTest, HisScriptGeneratesGearsOnTimeAtTheCogPoint)
{
    Map();
    CBarney* pBarney = MakeBarney(BarneyTemplate(true, 2.0f, 3), CFloat2(975.0f, 118.0f));
    ASSERT_TRUE(pBarney->DoesGenerateCogs());
    EXPECT_FLOAT_EQ(pBarney->GetGenerationDelay(), 2.0f);
    EXPECT_EQ(pBarney->GetMinGearLimit(), 3u);

    float fWaited = 0.0f;
    m_Program.AddClass("CBarneyWork", {"Init", "Enter", "Update", "Exit", "Release"});
    m_Program.SetMethodCallback("CBarneyWork", "Update",
                                [&](TestSupport::CFakeScriptObject&, const std::vector<Engine::CScriptArgument>*)
                                {
                                    fWaited += m_Program.m_Calls.back().m_Floats.at(0);
                                    if (fWaited >= pBarney->GetGenerationDelay() &&
                                        Gears().size() < pBarney->GetMinGearLimit())
                                    {
                                        fWaited = 0.0f;
                                        pBarney->GenerateCog();
                                    }
                                });
    m_pLevel->SetProgram(&m_Program);
    pBarney->SetDefaultStateName(Base::CString("CBarneyWork"));
    pBarney->ChangeToDefaultState();

    std::vector<size_t> counts;
    for (int i = 0; i < 20; ++i)
    {
        Frame(0.5f);
        counts.push_back(Gears().size());
    }
    // One each 2 s, the script stopping at its limit of 3.
    EXPECT_EQ(counts, (std::vector<size_t>{0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3}));
    for (CGear* pGear : Gears())
    {
        EXPECT_EQ(pGear->GetPosition(), CFloat2(930.0f, 170.0f));
        EXPECT_EQ(pGear->GetMap(), &Map());
    }
    // The newest gear has played its 0.5 s spawn from Barney and waits.
    EXPECT_EQ(StateOf(Gears().back()), CGearIdleState::StaticTypeId());
    EXPECT_EQ(GetCogCount(Map()), 3u);

    // Nothing in the actor limits the count.
    CGear* pFourth = pBarney->GenerateCog();
    ASSERT_NE(pFourth, nullptr);
    EXPECT_EQ(Gears().size(), 4u);
    EXPECT_EQ(StateOf(pFourth), CGearSpawnFromBarneyState::StaticTypeId());
    EXPECT_EQ(pFourth->GetAnimationName(), Base::CString("SpawnFromBarney"));
}

TEST_F(BarneyTest, ScriptsMustNameHisStateAndGiveHimAGear)
{
    Map();
    CBarney* pBarney = MakeBarney(BarneyTemplate(false), CFloat2(975.0f, 118.0f));
    EXPECT_FALSE(pBarney->DoesGenerateCogs());
    EXPECT_CHECK_FAILS(pBarney->GenerateCog(), "Do not change to this state if gearTemplate is invalid!!");
    EXPECT_TRUE(Gears().empty());
    EXPECT_CHECK_FAILS(pBarney->ChangeToDefaultState(),
                       "Call SetDefaultStateName from script on barney before launching the level");
    EXPECT_EQ(pBarney->GetCurrentState(), nullptr);
}

// Drawn through the map's renderables over the field (key | 0xE0000000), on
// no tile; no tool reaches him.
TEST_F(BarneyTest, DrawnByTheMapOverTheFieldAndOnNoTile)
{
    Map();
    CBarney* pBarney = MakeBarney(BarneyTemplate(true), Map().GetTileCenter(2, 3));
    const std::vector<IRenderableByMap*>& renderables = Map().GetRenderables();
    EXPECT_EQ(std::count(renderables.begin(), renderables.end(), static_cast<IRenderableByMap*>(pBarney)), 1);
    EXPECT_EQ(pBarney->GetRenderDepth() & 0xE0000000u, 0xE0000000u);
    EXPECT_TRUE(Map().IsTileFree(2, 3));
    m_pLevel->DestroyChild(pBarney);
    m_pBarney = nullptr;
    EXPECT_TRUE(Map().GetRenderables().empty());
}
} // namespace
} // namespace KindTest
