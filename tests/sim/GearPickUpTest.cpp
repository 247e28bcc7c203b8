// The gears of the default kinds on the farm's map (the built content at
// check level 2): the hand picks a lying gear up wherever its picture is
// pressed (a radius of 13 units with its teeth and outline, 10 % more while
// it blinks before it goes), on its own tile or across the edge of the next
// one, and not from further away.

#include "tests/sim/LevelSim.h"

#include "tools/kinds/KindFiles.h"

#include "towerdefense/actors/Gear.h"
#include "towerdefense/actors/Grabbable.h"
#include "towerdefense/actors/TDActorManager.h"
#include "towerdefense/field/Map.h"
#include "towerdefense/kinds/player/Pointer.h"
#include "towerdefense/kinds/player/VUNPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
using namespace Tools::Kinds;

class GearPickUpTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_pSim = std::make_unique<Sim::CLevelSim>(QM_CONTENT_DIR, Engine::ResourceCheck::UseMasterFile);
        ASSERT_TRUE(m_pSim->IsReady());
        Sim::SFarmOptions options;
        options.m_strKindsRoot = QM_CONTENT_DIR;
        options.m_Wave = {{100000.0f, -1}};
        Sim::CFarm& farm = m_pSim->BuildFarm(options);
        ASSERT_TRUE(m_pSim->StartLevel(farm.GetLevelInfo()));
    }
    void TearDown() override { m_pSim.reset(); }

    // The template of the gears Barney drops, loaded.
    Engine::CResourceHandle LoadBarneyGearTemplate()
    {
        return m_pSim->Manager().LoadResource(Base::CFileName(
            TemplateFile(*std::find_if(GetKindNames().begin(), GetKindNames().end(),
                                       [](const SKindNames& _Kind) { return _Kind.m_strKind == "BarneyGear"; }))
                .c_str()));
    }

    std::unique_ptr<Sim::CLevelSim> m_pSim;
};
} // namespace

TEST_F(GearPickUpTest, AGearIsTakenAnywhereOnItsPicture)
{
    TD::CMap* pMap = m_pSim->GetMap();
    ASSERT_NE(pMap, nullptr);
    // The player's hand, which looks on the map of the level the player plays.
    const TD::CPointer& hand = *m_pSim->Game().GetPlayer()->GetPlayerHand();
    int iGears = 0;
    for (const SKindNames& kind : GetKindNames())
    {
        if (kind.m_strClassName != "Gear")
            continue;
        ++iGears;
        SCOPED_TRACE(kind.m_strKind);
        const Engine::CResourceHandle handle =
            m_pSim->Manager().LoadResource(Base::CFileName(TemplateFile(kind).c_str()));
        TD::CTDActor* pActor = m_pSim->Game().GetActorManager()->CreateActor(handle);
        ASSERT_NE(pActor, nullptr);
        pMap->AddChild(pActor);
        pActor->SetMap(pMap);
        // In the middle of a tile, then at the corner of four.
        const Maths::CFloat2 vMiddle = pMap->GetTileCenter(1, 2);
        const float fHalf = pMap->GetTileWidth() / 2;
        for (const Maths::CFloat2& vAt : {vMiddle, Maths::CFloat2(vMiddle.x + fHalf, vMiddle.y + fHalf)})
        {
            pActor->SetPosition(vAt);
            m_pSim->Steps(8);
            for (const float fRadius : {0.0f, 8.0f, 13.0f, 14.3f, 24.0f})
                for (int iDirection = 0; iDirection < 8; ++iDirection)
                {
                    const float fAngle = float(iDirection) * 3.14159265f / 4;
                    const Maths::CFloat2 vPress(vAt.x + fRadius * std::cos(fAngle),
                                                vAt.y + fRadius * std::sin(fAngle));
                    EXPECT_EQ(hand.FindGrabbable(vPress) != nullptr, fRadius < 20.0f)
                        << fRadius << " off at " << iDirection * 45 << " degrees from (" << vAt.x << ", "
                        << vAt.y << ")";
                }
        }
        pMap->RemoveChild(pActor);
        m_pSim->Game().GetActorManager()->DestroyActor(pActor);
    }
    EXPECT_EQ(iGears, 3);
}

// Barney's gears spring out at one spot, so a new one may lie on one not yet
// taken, and a player presses again when the first press shows nothing yet
// (a gear pressed while it springs out grows only once it has landed): each
// press takes a gear still lying there, and none is left to take once both
// are on their way.
TEST_F(GearPickUpTest, EachPressTakesAGearNotYetTaken)
{
    TD::CMap* pMap = m_pSim->GetMap();
    ASSERT_NE(pMap, nullptr);
    const TD::CPointer& hand = *m_pSim->Game().GetPlayer()->GetPlayerHand();
    const Engine::CResourceHandle handle = LoadBarneyGearTemplate();
    const Maths::CFloat2 vAt = pMap->GetTileCenter(1, 2);
    // Pressed while both spring out, and once both lie still.
    for (const int iSteps : {4, 64})
    {
        SCOPED_TRACE(iSteps);
        TD::CGear* pGears[2] = {};
        for (TD::CGear*& pGear : pGears)
        {
            pGear = Base::DynamicCast<TD::CGear>(m_pSim->Game().GetActorManager()->CreateActor(handle), false);
            ASSERT_NE(pGear, nullptr);
            pMap->AddChild(pGear);
            pGear->SetPosition(vAt);
            pGear->Activate();
            pGear->SetMap(pMap);
            pGear->ChangeToDefaultState();
        }
        m_pSim->Steps(iSteps);
        for (int iPress = 0; iPress < 2; ++iPress)
        {
            TD::IGrabbable* pTaken = hand.FindGrabbable(vAt);
            ASSERT_NE(pTaken, nullptr) << "press " << iPress;
            pTaken->Grab();
        }
        EXPECT_TRUE(pGears[0]->WasGrabbed());
        EXPECT_TRUE(pGears[1]->WasGrabbed());
        EXPECT_EQ(hand.FindGrabbable(vAt), nullptr);
        for (TD::CGear* pGear : pGears)
        {
            pMap->RemoveChild(pGear);
            m_pSim->Game().GetActorManager()->DestroyActor(pGear);
        }
    }
}

// A gear on its way out (fading at the end of its life, or pulled off by the
// vacuum) can no longer be taken: a press spent on it would be lost while
// Barney's next gear, lying under it on the same spot, stays. The press takes
// the lying gear; with none under it, it finds nothing.
TEST_F(GearPickUpTest, APressPassesOverAGearOnItsWayOut)
{
    TD::CMap* pMap = m_pSim->GetMap();
    ASSERT_NE(pMap, nullptr);
    const TD::CPointer& hand = *m_pSim->Game().GetPlayer()->GetPlayerHand();
    const Engine::CResourceHandle handle = LoadBarneyGearTemplate();
    const Maths::CFloat2 vAt = pMap->GetTileCenter(1, 2);
    auto drop = [&]()
    {
        TD::CGear* pGear =
            Base::DynamicCast<TD::CGear>(m_pSim->Game().GetActorManager()->CreateActor(handle), false);
        if (!pGear)
            return pGear;
        pMap->AddChild(pGear);
        pGear->SetPosition(vAt);
        pGear->Activate();
        pGear->SetMap(pMap);
        pGear->ChangeToDefaultState();
        return pGear;
    };
    struct SWayOut
    {
        const char* m_pName;
        // The older gear fades at the end of its life, or else the vacuum
        // pulls it off.
        bool m_bFades;
    };
    for (const SWayOut& wayOut : {SWayOut{"fading", true}, SWayOut{"vacuumed", false}})
    {
        SCOPED_TRACE(wayOut.m_pName);
        TD::CGear* pOld = drop();
        ASSERT_NE(pOld, nullptr);
        TD::CGear* pYoung = nullptr;
        if (wayOut.m_bFades)
        {
            // Barney's next gear lands two seconds before the first one fades.
            m_pSim->Steps(m_pSim->StepsFor(pOld->GetParams().GetLifeTime() - 2.0f));
            pYoung = drop();
            ASSERT_TRUE(m_pSim->RunUntil([&]() { return pOld->IsExpired(); }, 3.0f));
            m_pSim->Steps(2);
        }
        else
        {
            pYoung = drop();
            m_pSim->Steps(64);
            pOld->Vacuum(Maths::CFloat2(vAt.x + 300.0f, vAt.y));
            m_pSim->Steps(1);
        }
        ASSERT_NE(pYoung, nullptr);
        TD::IGrabbable* pTaken = hand.FindGrabbable(vAt);
        EXPECT_EQ(pTaken, static_cast<TD::IGrabbable*>(pYoung));
        if (pTaken)
            pTaken->Grab();
        EXPECT_TRUE(pYoung->WasGrabbed());
        EXPECT_FALSE(pOld->WasGrabbed());
        EXPECT_EQ(hand.FindGrabbable(vAt), nullptr);
        for (TD::CGear* pGear : {pOld, pYoung})
        {
            pMap->RemoveChild(pGear);
            m_pSim->Game().GetActorManager()->DestroyActor(pGear);
        }
    }
}
