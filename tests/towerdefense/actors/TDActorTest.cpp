// The game actor: moves, render keys, the flash, animations, sounds,
// modifiers, flips, the inactive update, drawing with the flash, collision
// and footprint, generated actors and destruction with states and tracks.

#include "tests/towerdefense/actors/ActorTestSupport.h"

#include "towerdefense/actors/TDActorState.h"
#include "towerdefense/actors/VunTrail.h"
#include "towerdefense/actors/VunVfx.h"

#include "game/Modifier.h"

#include "engine/animation/Joint.h"
#include "engine/animation/Skeleton.h"
#include "engine/animation/Skin.h"
#include "engine/animation/VfxManager.h"
#include "engine/render/Renderer.h"
#include "engine/sound/SoundPlayer.h"
#include "engine/sound/SoundTrack.h"

#include <cmath>

using namespace ActorTest;
using Maths::CFloat2;

namespace
{
struct SPositionListener : TD::CTDActor::PositionChangedSubscriber
{
    void operator()(TD::CTDActor*, const CFloat2& _vOld, const CFloat2& _vNew) override
    {
        m_Moves.emplace_back(_vOld, _vNew);
    }
    std::vector<std::pair<CFloat2, CFloat2>> m_Moves;
};

// A state whose leave reads its actor's position (kinds raise events there).
class CLeaveReadsActorState : public TD::CTDActorState
{
    ZK_DECLARE_TYPE(CLeaveReadsActorState, TD::CTDActorState)

    void OnLeave(Base::CState* _pNext) override
    {
        Journal().push_back("leave at " + std::to_string(int(GetActor()->GetPosition().x)));
        TD::CTDActorState::OnLeave(_pNext);
    }
};

class TDActorTest : public CActorTest
{
protected:
    Engine::CTypedResourceHandle<Game::CModifierData> Modifier(const std::string& _strName, const char* _pType,
                                                               float _fDuration, float _fFactor)
    {
        auto data = Keep(Manager().GetResource<Game::CModifierData>(Base::CString(_strName)));
        data->SetType(_pType);
        data->SetDuration(_fDuration);
        data->SetFactor(_fFactor);
        return data;
    }
};
} // namespace

// A move below 1e-6 on both axes is no move; 1e-6 and more is.
TEST_F(TDActorTest, SetPositionMovesFromAMillionthOn)
{
    CTestActor* pActor = MakeActor(Template("Data\\Mover.tvkactortemplate"));
    SPositionListener listener;
    pActor->RegisterToEventPositionChanged(&listener);
    // Placed at (0, 0): no move, the key stays 0.
    pActor->SetPosition(CFloat2(0.0f, 0.0f));
    EXPECT_EQ(pActor->GetRenderDepth(), 0u);

    struct SCase
    {
        CFloat2 m_vTo;
        bool m_bMoves;
    };
    const SCase Cases[] = {
        {CFloat2(9e-7f, 0.0f), false},
        {CFloat2(0.0f, -9e-7f), false},
        {CFloat2(1e-5f, 0.0f), true},
        {CFloat2(1e-5f, 1e-5f + 1e-6f), true},
    };
    for (const SCase& Case : Cases)
    {
        const CFloat2 vBefore = pActor->GetPosition();
        Journal().clear();
        listener.m_Moves.clear();
        pActor->SetPosition(Case.m_vTo);
        EXPECT_EQ(listener.m_Moves.size(), Case.m_bMoves ? 1u : 0u) << Case.m_vTo.x << "," << Case.m_vTo.y;
        EXPECT_EQ(Journal().size(), Case.m_bMoves ? 1u : 0u);
        EXPECT_EQ(pActor->GetPosition(), Case.m_bMoves ? Case.m_vTo : vBefore);
        if (Case.m_bMoves)
        {
            EXPECT_EQ(listener.m_Moves[0].first, vBefore);
        }
    }
    // The transform places the pivot (0, 10) on the position.
    pActor->SetPosition(CFloat2(100.0f, 50.0f));
    EXPECT_FLOAT_EQ(pActor->GetTransform()[12], 100.0f);
    EXPECT_FLOAT_EQ(pActor->GetTransform()[13], 40.0f);
    pActor->UnregisterFromEventPositionChanged(&listener);
    Actors().DestroyActor(pActor);
}

// Actors' keys and effects' keys: layer 3 and trails behind every actor,
// layer 4 just after the actor of the same row, layers 5 and 6 in front.
TEST_F(TDActorTest, RenderKeysOfActorsEffectsAndTrails)
{
    CTestActor* pActor = MakeActor(Template("Data\\Keyed.tvkactortemplate"));
    struct SCase
    {
        float m_fY;
        uint32_t m_uKey;
    };
    const SCase Cases[] = {
        {100.0f, 0x80000000u | (101u << 18)},
        {0.5f, 0x80000000u | (1u << 18)},
        {-5.0f, 0xFFF00000u},   // t = -4: its low 13 bits
        {-0.5f, 0x80000000u},   // t = 0
        {8190.5f, 0xFFFC0000u}, // t = 8191
        {8191.0f, 0x80000000u}, // t = 8192 wraps to row 0
    };
    for (const SCase& Case : Cases)
    {
        pActor->SetPosition(CFloat2(3.0f, Case.m_fY));
        EXPECT_EQ(pActor->GetRenderDepth(), Case.m_uKey) << Case.m_fY;
    }

    TD::CVunVfx* pEffects[7] = {};
    for (int32_t iLayer = 3; iLayer <= 6; ++iLayer)
        pEffects[iLayer] = new TD::CVunVfx(nullptr, {}, iLayer);
    TD::CVunTrail trail({}, nullptr);
    for (int iY = 0; iY <= 2046; iY += 3)
    {
        pActor->SetPosition(CFloat2(3.0f, float(iY)));
        const uint32_t uActor = pActor->GetRenderDepth();
        for (int32_t iLayer = 3; iLayer <= 6; ++iLayer)
            pEffects[iLayer]->SetPosition(CFloat2(0.0f, float(iY)));
        ASSERT_LT(trail.GetRenderDepth(), uActor);
        ASSERT_LT(pEffects[3]->GetRenderDepth(), uActor) << iY;
        ASSERT_GT(pEffects[4]->GetRenderDepth(), uActor) << iY;
        ASSERT_EQ(pEffects[4]->GetRenderDepth() & 0xFFFC0000u, uActor) << iY;
        ASSERT_GT(pEffects[5]->GetRenderDepth(), 0x9FFC0000u) << iY;
        ASSERT_GT(pEffects[6]->GetRenderDepth(), pEffects[5]->GetRenderDepth()) << iY;
    }
    // Two layer-4 effects of one row share their key; a fixed key holds.
    pEffects[4]->SetPosition(CFloat2(0.0f, 10.5f));
    pEffects[5]->SetPosition(CFloat2(0.0f, 10.9f));
    TD::CVunVfx other(nullptr, {}, 4);
    other.SetPosition(CFloat2(0.0f, 10.9f));
    EXPECT_EQ(pEffects[4]->GetRenderDepth(), other.GetRenderDepth());
    EXPECT_EQ(other.GetRenderDepth(), ((4u << 11 | 11u) << 18) | 0x28000u);
    other.SetRenderDepth(0x12345u);
    other.SetPosition(CFloat2(0.0f, 500.0f));
    EXPECT_EQ(other.GetRenderDepth(), 0x12345u);
    for (int32_t iLayer = 3; iLayer <= 6; ++iLayer)
        delete pEffects[iLayer];
    Actors().DestroyActor(pActor);
}

// The flash shows while something restarts it between updates; the flash
// time counts how long that has gone on.
TEST_F(TDActorTest, FlashTimeGrowsWhileTheFlashIsRestartedEveryFrame)
{
    CTestActor* pActor = MakeActor(Template("Data\\Flashing.tvkactortemplate"));
    const float Expected[] = {0.1f, 0.2f, 0.3f};
    for (float fExpected : Expected)
    {
        pActor->GetFlash().Start();
        pActor->Update(0.1f);
        EXPECT_NEAR(pActor->GetFlashTime(), fExpected, 1e-5f);
        EXPECT_FALSE(pActor->GetFlash().IsRunning());
    }
    pActor->Update(0.1f);
    EXPECT_FLOAT_EQ(pActor->GetFlashTime(), 0.0f);
    Actors().DestroyActor(pActor);
}

TEST_F(TDActorTest, AnInactiveUpdateTouchesNothing)
{
    CTestActor* pActor = MakeActor(Template("Data\\Sleeper.tvkactortemplate"));
    pActor->AddModifier(Game::CreateModifier(Modifier("Mods\\Slow.tvkmodifier", "SpeedDebuff", 1.0f, 0.5f)));
    pActor->GetFlash().Start();
    pActor->m_fSpeed = 3.0f;
    pActor->Deactivate();
    EXPECT_FALSE(pActor->Update(0.1f));
    EXPECT_FLOAT_EQ(pActor->m_fSpeed, 3.0f);
    EXPECT_FLOAT_EQ(pActor->GetModifiers()[0]->GetRemainingTime(), 1.0f);
    EXPECT_TRUE(pActor->GetFlash().IsRunning());
    EXPECT_FLOAT_EQ(pActor->GetFlash().GetRemainingTime(), 0.1f);
    EXPECT_FLOAT_EQ(pActor->GetFlashTime(), 0.0f);
    Actors().DestroyActor(pActor);
}

// A relative speed debuff of 0.5 halves the speed while it lasts; the speed
// is back to its base on the frame after it ends. The same data again
// restarts the attached modifier.
TEST_F(TDActorTest, ModifiersAlterTheActorAndDedupeByTheirData)
{
    CTestActor* pActor = MakeActor(Template("Data\\Slowed.tvkactortemplate"));
    const auto slow = Modifier("Mods\\Slow.tvkmodifier", "SpeedDebuff", 0.25f, 0.5f);
    pActor->AddModifier(nullptr);
    pActor->AddModifier(Game::CreateModifier(slow));
    std::vector<float> Speeds;
    for (int i = 0; i < 4; ++i)
    {
        pActor->Update(0.1f);
        Speeds.push_back(pActor->m_fSpeed);
    }
    EXPECT_EQ(Speeds, (std::vector<float>{5.0f, 5.0f, 5.0f, 10.0f}));
    EXPECT_TRUE(pActor->GetModifiers().empty());

    pActor->AddModifier(Game::CreateModifier(slow));
    pActor->Update(0.2f);
    EXPECT_NEAR(pActor->GetModifiers()[0]->GetRemainingTime(), 0.05f, 1e-5f);
    pActor->AddModifier(Game::CreateModifier(slow));
    ASSERT_EQ(pActor->GetModifiers().size(), 1u);
    EXPECT_FLOAT_EQ(pActor->GetModifiers()[0]->GetRemainingTime(), 0.25f);
    EXPECT_TRUE(pActor->HasModifier("MODS\\slow.TVKMODIFIER"));
    pActor->RemoveModifier("Mods\\Other.tvkmodifier");
    pActor->RemoveModifier("mods\\slow.tvkmodifier");
    EXPECT_FALSE(pActor->HasModifier("Mods\\Slow.tvkmodifier"));
    // An unknown type makes no modifier, and nothing is added.
    pActor->AddModifier(Game::CreateModifier(Modifier("Mods\\Odd.tvkmodifier", "Wobble", 1.0f, 1.0f)));
    EXPECT_TRUE(pActor->GetModifiers().empty());
    Actors().DestroyActor(pActor);
}

TEST_F(TDActorTest, AnimationsPlayByVariantNameAndKeepTheirTime)
{
    auto tmpl = Template("Data\\Dancer.tvkactortemplate");
    tmpl->AddAnimation("Idle", Keep(TestSupport::MakeAnimation(Manager(), "Data\\Idle.tvkanimation", 2.0f)));
    tmpl->AddAnimation("IdleAngry", Keep(TestSupport::MakeAnimation(Manager(), "Data\\Angry.tvkanimation", 3.0f)));
    CTestActor* pActor = MakeActor(tmpl);

    EXPECT_FLOAT_EQ(pActor->GetAnimationLength(), 0.5f);
    EXPECT_FLOAT_EQ(pActor->SetAnimation("Idle"), 2.0f);
    EXPECT_FLOAT_EQ(pActor->GetAnimationLength(), 2.0f);
    Engine::CAnimationTrack* pTrack = pActor->GetSkin()->GetTrack();
    ASSERT_NE(pTrack, nullptr);
    m_pGame->GetAnimationPlayer()->Update(0.5f);
    const float fTime = pTrack->GetTime();
    EXPECT_GT(fTime, 0.0f);
    // Asking again does not move the time back.
    EXPECT_FLOAT_EQ(pActor->SetAnimation("Idle"), 2.0f);
    EXPECT_FLOAT_EQ(pTrack->GetTime(), fTime);
    // A missing name: 0, the skin goes on; the variant name is kept.
    EXPECT_FLOAT_EQ(pActor->SetAnimation("Run"), 0.0f);
    EXPECT_EQ(pActor->GetAnimationName(), "Run");
    EXPECT_EQ(pActor->GetSkin()->GetAnimation()->GetLength(), 2.0f);
    pActor->m_strSuffix = "Angry";
    EXPECT_FLOAT_EQ(pActor->SetAnimation("Idle"), 3.0f);
    EXPECT_EQ(pActor->GetAnimationName(), "IdleAngry");
    Actors().DestroyActor(pActor);

    // Without a skin (logged once): the lengths still come, nothing is drawn.
    TestSupport::CLogLines log;
    auto bare = Template("Data\\Bare.tvkactortemplate", "TestActor", false);
    bare->AddAnimation("Idle", Keep(TestSupport::MakeAnimation(Manager(), "Data\\Idle.tvkanimation", 2.0f)));
    CTestActor* pBare = MakeActor(bare);
    EXPECT_EQ(log.Count("\"Data\\Bare.tvkactortemplate\" has no valid skin", "Warning"), 1);
    EXPECT_EQ(pBare->GetSkin(), nullptr);
    EXPECT_FLOAT_EQ(pBare->GetAnimationLength(), 0.5f);
    EXPECT_FLOAT_EQ(pBare->SetAnimation("Idle"), 2.0f);
    EXPECT_FLOAT_EQ(pBare->GetAnimationLength(), 2.0f);
    EXPECT_EQ(pBare->GetPivotPosition(), CFloat2());
    pBare->Flip();
    EXPECT_TRUE(Draws([pBare](Engine::CRenderer& _Renderer) { pBare->RenderInMap(_Renderer); }).empty());
    EXPECT_EQ(log.Count("has no valid skin"), 1);
    Actors().DestroyActor(pBare);
}

// Flipping mirrors the picture about the pivot; twice restores the root.
TEST_F(TDActorTest, FlippingTwiceRestoresTheRoot)
{
    auto tmpl = Template("Data\\Flipper.tvkactortemplate");
    tmpl->SetSkin(TestSupport::MakeSkinData(Manager(), "Data\\Flipper.tvkskin", CFloat2(12.0f, 10.0f)));
    CTestActor* pActor = MakeActor(tmpl);
    Engine::CJoint* pRoot = pActor->GetSkin()->GetSkeleton()->GetRoot();
    const Maths::CMatrix4x4 before = pRoot->GetTransformation();
    pActor->Flip();
    EXPECT_TRUE(pActor->IsFlipped());
    EXPECT_FLOAT_EQ(pRoot->GetTransformation()[0], -1.0f);
    EXPECT_FLOAT_EQ(pRoot->GetTransformation()[12], 24.0f);
    // The pivot stays where it was.
    EXPECT_FLOAT_EQ(pActor->GetPivotPosition().x, 12.0f);
    pActor->Flip();
    EXPECT_FALSE(pActor->IsFlipped());
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(pRoot->GetTransformation()[i], before[i]) << i;
    EXPECT_EQ(Journal(), (std::vector<std::string>{"flipped", "flipped"}));
    Actors().DestroyActor(pActor);
}

// Drawn in the map with the flash: the material's flags 2 and the flash
// colour for the draw, then white and flags 0 again.
TEST_F(TDActorTest, RenderInMapDrawsInTheFlashColourAndRestores)
{
    CTestActor* pActor = MakeActor(Template("Data\\Lit.tvkactortemplate"));
    pActor->SetPosition(CFloat2(50.0f, 60.0f));
    pActor->GetFlash().Start();
    pActor->GetFlash().Update(0.02f);
    const Maths::CColor flash = pActor->GetFlash().GetColor();
    Engine::CMaterial* pMaterial = pActor->GetSkin()->GetMaterial().Get();
    ASSERT_NE(pMaterial, nullptr);

    const auto draws = Draws([pActor](Engine::CRenderer& _Renderer) { pActor->RenderInMap(_Renderer); });
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].m_uMaterialFlags, 2u);
    ASSERT_FALSE(draws[0].m_Vertices.empty());
    EXPECT_EQ(draws[0].m_Vertices[0].m_uColor, Engine::CRenderer::PackColor(flash));
    // Drawn with the pivot (0, 10) on the position.
    EXPECT_FLOAT_EQ(draws[0].m_ModelProj[12], 50.0f);
    EXPECT_FLOAT_EQ(draws[0].m_ModelProj[13], 50.0f);
    EXPECT_EQ(pMaterial->GetFlags(), 0u);
    EXPECT_FLOAT_EQ(pActor->GetSkin()->GetColor().a, 1.0f);
    EXPECT_FLOAT_EQ(pActor->GetSkin()->GetColor().r, 1.0f);

    const auto plain = Draws([pActor](Engine::CRenderer& _Renderer) { pActor->Render(_Renderer); });
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].m_uMaterialFlags, 0u);
    EXPECT_EQ(plain[0].m_Vertices[0].m_uColor, 0xFFFFFFFFu);

    // A kind's own Render drawing the flash over its picture: two draws, not
    // a Render calling itself through the flash.
    pActor->m_bFlashOverPicture = true;
    const auto both = Draws([pActor](Engine::CRenderer& _Renderer) { pActor->Render(_Renderer); });
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0].m_uMaterialFlags, 0u);
    EXPECT_EQ(both[1].m_uMaterialFlags, 2u);
    Actors().DestroyActor(pActor);
}

// Looping sounds are kept under the name passed: the same one plays on,
// another one under that name replaces it at once; they stop with the actor.
TEST_F(TDActorTest, LoopingSoundsAreKeptByNameAndStopWithTheActor)
{
    auto tmpl = Template("Data\\Noisy.tvkactortemplate");
    const auto hum = Keep(TestSupport::MakeSound(Manager(), "Data\\Hum.wav"));
    const auto buzz = Keep(TestSupport::MakeSound(Manager(), "Data\\Buzz.wav"));
    tmpl->AddSound("Hum", hum, true);
    tmpl->AddSound("Hum2", buzz, true);
    tmpl->AddSound("Shot", Keep(TestSupport::MakeSound(Manager(), "Data\\Shot.wav")), false);
    CTestActor* pActor = MakeActor(tmpl);
    Engine::CSoundPlayer* pPlayer = m_pGame->GetSoundPlayer();

    pActor->PlaySound("Hum");
    const Engine::CSoundTrackHandle first = pActor->GetLoopingSound("Hum");
    pActor->PlaySound("Hum");
    EXPECT_EQ(pActor->GetLoopingSound("Hum").Get(), first.Get());
    EXPECT_EQ(pPlayer->GetInstanceCount("Data\\Hum.wav"), 1u);

    pActor->m_strSuffix = "2";
    pActor->PlaySound("Hum");
    EXPECT_FALSE(first.IsValid());
    const Engine::CSoundTrackHandle second = pActor->GetLoopingSound("Hum");
    ASSERT_TRUE(second.IsValid());
    EXPECT_EQ(second->GetSound(), buzz);

    // A one-shot is not kept; a name without sound plays nothing.
    pActor->m_strSuffix.clear();
    pActor->PlaySound("Shot");
    EXPECT_FALSE(pActor->GetLoopingSound("Shot").IsValid());
    EXPECT_EQ(pPlayer->GetInstanceCount("Data\\Shot.wav"), 1u);
    pActor->PlaySound("Nothing");
    pActor->StopSound("Nothing");

    // A track ended by StopAllSounds is not touched again.
    pPlayer->StopAllSounds();
    EXPECT_FALSE(second.IsValid());
    pActor->StopSound("Hum");
    pActor->PlaySound("Hum");
    const Engine::CSoundTrackHandle third = pActor->GetLoopingSound("Hum");
    ASSERT_TRUE(third.IsValid());
    Actors().DestroyActor(pActor);
    EXPECT_FALSE(third.IsValid());
    EXPECT_EQ(pPlayer->GetInstanceCount("Data\\Hum.wav"), 0u);
}

// Collision tests bring the world shapes into skin space (minus the position,
// plus the pivot); the footprint is the tile-wide band at the pivot cut by the
// overlapping rectangles.
TEST_F(TDActorTest, CollisionAndFootprint)
{
    auto tmpl = Template("Data\\Boxed.tvkactortemplate");
    tmpl->SetCollisionData(Keep(TestSupport::MakeCollisionData(
        Manager(), "Data\\Boxed.tvk2dcollision", {Maths::CRect(-10.0f, 0.0f, 30.0f, 20.0f),
                                                  Maths::CRect(100.0f, 100.0f, 110.0f, 110.0f)})));
    CTestActor* pActor = MakeActor(tmpl);
    // Before SetMap, and without collision data, the footprint is empty.
    EXPECT_EQ(pActor->GetFootprint().m_Max, CFloat2());
    pActor->SetPosition(CFloat2(200.0f, 300.0f));
    pActor->SetMap(&Map());
    // Band (0, 10)-(77, 48.5) cut by the first rectangle only.
    EXPECT_EQ(pActor->GetFootprint().m_Min, CFloat2(0.0f, 10.0f));
    EXPECT_EQ(pActor->GetFootprint().m_Max, CFloat2(30.0f, 20.0f));
    EXPECT_EQ(pActor->GetBoundingBox().m_Max, CFloat2(110.0f, 110.0f));

    // The world point (190, 290) is (-10, 0) in skin space.
    EXPECT_TRUE(pActor->ContainsPoint(CFloat2(190.0f, 290.0f)));
    EXPECT_FALSE(pActor->ContainsPoint(CFloat2(189.0f, 290.0f)));
    EXPECT_TRUE(pActor->IntersectsCircle(CFloat2(185.0f, 295.0f), 5.0f));
    EXPECT_FALSE(pActor->IntersectsCircle(CFloat2(185.0f, 295.0f), 4.9f));
    EXPECT_TRUE(pActor->IntersectsRect(Maths::CRect(300.0f, 390.0f, 301.0f, 391.0f)));
    // The footprint (200, 300)-(230, 310) in the world; touching counts.
    EXPECT_TRUE(pActor->IntersectsWorldRect(Maths::CRect(230.0f, 310.0f, 240.0f, 320.0f)));
    EXPECT_FALSE(pActor->IntersectsWorldRect(Maths::CRect(231.0f, 300.0f, 240.0f, 320.0f)));

    CTestActor* pPlain = MakeActor(Template("Data\\Plain.tvkactortemplate"));
    pPlain->SetMap(&Map());
    EXPECT_FALSE(pPlain->ContainsPoint(CFloat2()));
    EXPECT_FALSE(pPlain->IntersectsWorldRect(Maths::CRect(-1e6f, -1e6f, 1e6f, 1e6f)));
    EXPECT_EQ(pPlain->GetBoundingBox().m_Max, CFloat2());
    EXPECT_EQ(Journal(), (std::vector<std::string>{"moved", "added to map", "added to map"}));
    Actors().DestroyActor(pActor);
    Actors().DestroyActor(pPlain);
}

TEST_F(TDActorTest, TheGeneratedActorIsPlacedBesideItsMaker)
{
    auto made = Template("Data\\Made.tvkactortemplate");
    auto maker = Template("Data\\Maker.tvkactortemplate");
    maker->SetGeneratedActorTemplate(made);
    CTestActor* pLone = MakeActor(maker);
    TestSupport::CLogLines log;
    EXPECT_EQ(pLone->SpawnGeneratedActor(), nullptr);
    EXPECT_EQ(log.Count("has no parent: its generated actor is not made", "Warning"), 1);
    Actors().DestroyActor(pLone);

    CTestActor* pMaker = MakeActor(maker);
    Map().AddChild(pMaker);
    pMaker->SetMap(&Map());
    pMaker->SetPosition(CFloat2(40.0f, 70.0f));
    Journal().clear();
    TD::CTDActor* pMade = pMaker->SpawnGeneratedActor();
    ASSERT_NE(pMade, nullptr);
    EXPECT_EQ(pMade->GetTemplate(), made);
    EXPECT_TRUE(pMade->IsActive());
    EXPECT_EQ(pMade->GetMap(), &Map());
    EXPECT_EQ(pMade->GetPosition(), CFloat2(40.0f, 70.0f));
    EXPECT_EQ(pMade->GetParent(), &Map());
    EXPECT_EQ(pMade->GetNextSibling(), nullptr);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"added to map", "moved", "default state", "spawned"}));
    // A template without one makes nothing.
    EXPECT_EQ(static_cast<CTestActor*>(pMade)->SpawnGeneratedActor(), nullptr);
}

// Destroyed through the manager or by an immediate DestroyChild, an actor
// leaves its states while it is whole; effects and trails leave the map's
// list when they go.
TEST_F(TDActorTest, DestructionLeavesStatesAndListsCleanly)
{
    auto tmpl = Template("Data\\Mortal.tvkactortemplate");
    for (bool bThroughTheManager : {true, false})
    {
        CTestActor* pActor = MakeActor(tmpl);
        Map().AddChild(pActor);
        pActor->SetMap(&Map());
        pActor->SetPosition(CFloat2(7.0f, 1.0f));
        pActor->ChangeState<CLeaveReadsActorState>(TD::CTDActorStateParams(pActor));
        pActor->PushState<CLeaveReadsActorState>(TD::CTDActorStateParams(pActor));
        Map().AddRenderable(pActor);
        Journal().clear();
        if (bThroughTheManager)
            Actors().DestroyActor(pActor);
        else
            Map().DestroyChild(pActor);
        EXPECT_EQ(Journal(), (std::vector<std::string>{"leave at 7", "leave at 7"})) << bThroughTheManager;
        EXPECT_TRUE(Map().GetRenderables().empty());
    }

    auto* pEffect = new TD::CVunVfx(&Map(), {}, 4);
    pEffect->Show();
    pEffect->Show();
    TD::CVunTrail* pTrail = new TD::CVunTrail({}, &Map());
    EXPECT_EQ(Map().GetRenderables().size(), 2u);
    delete pEffect;
    delete pTrail;
    EXPECT_TRUE(Map().GetRenderables().empty());

    // An effect the manager deletes answers null through a weak pointer.
    auto* pFinished = new TD::CVunVfx(&Map(), {}, 5);
    Base::CWeakPtr<TD::CVunVfx> pWeak(pFinished);
    pFinished->Show();
    pFinished->Stop();
    EXPECT_TRUE(Map().GetRenderables().empty());
    m_pGame->GetVfxManager()->Update(0.1f);
    EXPECT_EQ(pWeak.Get(), nullptr);
    if (TD::CVunVfx* p = pWeak.Get())
        p->Stop();
}
