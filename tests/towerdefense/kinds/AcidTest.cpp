// The acid trap and the acid zone it leaves: the zone keeps the creeps of
// its tiles under its modifier for its lifetime and then goes with its
// effect; the trap triggers once, when a creep steps on its tile.

#include "tests/towerdefense/kinds/KindTestSupport.h"

#include "towerdefense/actors/VunVfx.h"
#include "towerdefense/formats/DeckObjectTemplate.h"
#include "towerdefense/kinds/objects/AcidTrap.h"
#include "towerdefense/kinds/objects/AcidZone.h"

#include "game/Modifier.h"
#include "game/ModifierData.h"

#include "foundation/WeakPtr.h"

#include <algorithm>

namespace KindTest
{
namespace
{
using namespace TD;

class AcidTest : public CKindTest
{
protected:
    void SetUp() override
    {
        CKindTest::SetUp();
        m_Params[41] = 1.0f; // radius in tiles
        m_Params[42] = 3.0f; // lifetime in seconds
        ApplyParams();
        Keep(TestSupport::MakeVfxData(Manager(), "Data\\Acid.tvkvfx",
                                      TestSupport::MakeSkinData(Manager(), "Data\\AcidVfx.tvkskin", Maths::CFloat2(5.0f, 5.0f)),
                                      TestSupport::MakeAnimation(Manager(), "Data\\AcidVfx.tvkanimation", 1.0f), true));
        // 4 life a second for half a second after the last application.
        m_Acid = Keep(Manager().GetResource<Game::CModifierData>(Base::CString("Data\\Acid.tvkmodifier")));
        m_Acid->SetType("LifeDot");
        m_Acid->SetDuration(0.5f);
        m_Acid->SetFactor(4.0f);
        m_Acid->SetAbsolute(true);
        m_Paths[10] = "Data\\Acid.tvkvfx";
        m_Paths[11] = "Data\\Acid.tvkmodifier";
        ApplyPaths();
    }

    void TearDown() override
    {
        m_Acid = Engine::CTypedResourceHandle<Game::CModifierData>();
        CKindTest::TearDown();
    }

    // A frame of the map, then of the test's creeps (which are not in the tree).
    void Step(const std::vector<CTestCreep*>& _Creeps)
    {
        Frame(Dt);
        for (CTestCreep* pCreep : _Creeps)
            pCreep->Update(Dt);
    }

    bool HasEffect(const CAcidZone* _pZone)
    {
        const auto& renderables = Map().GetRenderables();
        CVunVfx* pEffect = _pZone->GetEffect();
        return pEffect && std::find(renderables.begin(), renderables.end(), pEffect) != renderables.end();
    }

    Engine::CTypedResourceHandle<Game::CModifierData> m_Acid;
};

// Creeps on the zone's tile and on a tile within its radius lose life in
// every frame of its 3 s, and for the modifier's half second after; a creep
// two tiles away is never touched. From the update that reaches 3 s the
// zone is gone, and its effect with it.
TEST_F(AcidTest, TheZoneBurnsTheCreepsInReachForItsLifetime)
{
    Manager().SetLoaded(m_Acid);
    CTestCreep* pInside = PlaceCreep(1.0f, 0.0f, 4, 4);
    CTestCreep* pNear = PlaceCreep(1.0f, 0.0f, 4, 5);
    CTestCreep* pFar = PlaceCreep(1.0f, 0.0f, 4, 6);
    const std::vector<CTestCreep*> creeps = {pInside, pNear, pFar};
    const float fLife = pInside->GetLife();

    auto* pZone = new CAcidZone(Map().GetTileCenter(4, 4), &Map());
    ASSERT_EQ(Map().GetZones(), std::vector<IMapZone*>{pZone});
    EXPECT_TRUE(HasEffect(pZone));
    // 23 frames of 1/8 s come before 3 s.
    for (int i = 0; i < 23; ++i)
    {
        Step(creeps);
        ASSERT_EQ(Map().GetZones().size(), 1u) << "frame " << i;
        EXPECT_TRUE(pInside->HasModifier(Base::CString("Data\\Acid.tvkmodifier")));
    }
    EXPECT_LT(pInside->GetLife(), fLife);
    EXPECT_FLOAT_EQ(pNear->GetLife(), pInside->GetLife());
    EXPECT_FLOAT_EQ(pFar->GetLife(), fLife);
    Step(creeps);
    EXPECT_TRUE(Map().GetZones().empty());
    EXPECT_TRUE(Map().GetRenderables().empty() ||
                std::none_of(Map().GetRenderables().begin(), Map().GetRenderables().end(),
                             [](IRenderableByMap* _p) { return _p->IsKindOf(CVunVfx::StaticTypeId()); }));
    // The modifier runs out half a second after its last restart.
    for (int i = 0; i < 6; ++i)
        Step(creeps);
    EXPECT_FALSE(pInside->HasModifier(Base::CString("Data\\Acid.tvkmodifier")));
    const float fAfter = pInside->GetLife();
    Step(creeps);
    EXPECT_FLOAT_EQ(pInside->GetLife(), fAfter);
}

// While the modifier data is still loading the zone applies nothing, but its
// time runs all the same.
TEST_F(AcidTest, AZoneWaitingForItsModifierStillEnds)
{
    CTestCreep* pInside = PlaceCreep(1.0f, 0.0f, 4, 4);
    new CAcidZone(Map().GetTileCenter(4, 4), &Map());
    for (int i = 0; i < 23; ++i)
        Step({pInside});
    EXPECT_TRUE(pInside->GetModifiers().empty());
    Step({pInside});
    EXPECT_TRUE(Map().GetZones().empty());
}

// The trap waits through "Setup"; the first creep on its tile triggers it
// once ("Explosion", one zone), later creeps make no second zone, and the
// trap goes after "Explosion" while its zone stays.
TEST_F(AcidTest, TheTrapLeavesOneZoneAndGoes)
{
    Manager().SetLoaded(m_Acid);
    auto tmpl = Keep(Manager().GetResource<CDeckObjectTemplate>(Base::CString("Data\\AcidTrap.tvkobjecttemplate")));
    tmpl->SetClassName(Base::CString("AcidTrap"));
    tmpl->SetSkin(Keep(TestSupport::MakeSkinData(Manager(), "Data\\AcidTrap.tvkskin", Maths::CFloat2(0.0f, 10.0f))));
    for (const char* pName : {"Setup", "Explosion"})
        tmpl->AddAnimation(Base::CString(pName),
                           Keep(TestSupport::MakeAnimation(Manager(), std::string("Data\\AcidTrap") + pName + ".tvkanimation",
                                                           2.0f * Dt)));
    Manager().SetLoaded(tmpl);
    auto* pTrap = Base::DynamicCast<CAcidTrap>(Actors().CreateActor(tmpl), true);
    Base::CWeakPtr<CAcidTrap> pWeak(pTrap);
    Map().AddChild(pTrap);
    pTrap->SetPosition(Map().GetTileCenter(2, 3));
    pTrap->SetMap(&Map());
    pTrap->Activate();
    pTrap->ChangeToDefaultState();

    // A creep on the next tile never triggers it; one on its tile not
    // before "Setup" has played.
    PlaceCreep(1.0f, 0.0f, 2, 4);
    PlaceCreep(1.0f, 0.0f, 2, 3);
    Frame(Dt);
    EXPECT_NE(pTrap->GetCurrentState(), nullptr);
    EXPECT_FALSE(pTrap->IsTriggered());
    Frame(Dt);
    EXPECT_EQ(pTrap->GetCurrentState(), nullptr) << "\"Setup\" has played";
    EXPECT_TRUE(pTrap->IsTriggered());
    EXPECT_EQ(pTrap->GetAnimationName(), "Explosion");
    ASSERT_EQ(Map().GetZones().size(), 1u);
    PlaceCreep(1.0f, 0.0f, 2, 3);
    Frame(Dt);
    EXPECT_EQ(Map().GetZones().size(), 1u);
    EXPECT_FALSE(pWeak.Get());
    Frame(Dt);
    EXPECT_EQ(Map().GetZones().size(), 1u) << "the zone outlives the trap";
}
} // namespace
} // namespace KindTest
