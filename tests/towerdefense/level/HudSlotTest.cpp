// The HUD's tool and deck slots: clicks on the press, the deck slot's reuse
// countdown on its gauge, its flash, the pause, and the slots' creation
// commands.

#include "tests/towerdefense/level/LevelTestSupport.h"

#include "towerdefense/actors/DeckSlot.h"
#include "towerdefense/actors/DeckSlotCreationCommand.h"
#include "towerdefense/actors/ToolSlot.h"
#include "towerdefense/actors/ToolSlotCreationCommand.h"

#include "ui/Gauge.h"
#include "ui/GuiCommandContext.h"
#include "ui/Image.h"

#include "engine/platform/Mouse.h"

#include <memory>

namespace LevelTest
{
namespace
{
struct SClicks : GUI::CButton::ClickSubscriber
{
    void operator()(GUI::CButton*) override { ++m_iCount; }
    int m_iCount = 0;
};

struct SReuseOver : TD::CDeckSlot::ReuseTimeOverSubscriber
{
    void operator()(TD::CDeckSlot*) override { ++m_iCount; }
    int m_iCount = 0;
};

class HudSlotTest : public CLevelFlowTest
{
protected:
    // A deck slot of 40 x 40 at the origin with the mouse over it, and its
    // gauge and flash image (deleted with the test).
    std::unique_ptr<TD::CDeckSlot> DeckSlot(bool _bFlash = true)
    {
        auto pSlot = std::make_unique<TD::CDeckSlot>(Base::CCRCString("Slot"));
        Hover(*pSlot);
        m_pGauge = std::make_unique<GUI::CGauge>(Base::CCRCString("ReuseGauge"));
        pSlot->AddChild(m_pGauge.get());
        if (_bFlash)
        {
            m_pFlash = std::make_unique<GUI::CImage>(Base::CCRCString("ReuseFlash"));
            m_pFlash->SetColor(Maths::CColor(1.0f, 0.5f, 0.25f, 0.8f));
            pSlot->AddChild(m_pFlash.get());
        }
        return pSlot;
    }

    void Hover(GUI::CButton& _Button)
    {
        _Button.SetAbsolutePosition(Maths::CFloat2(0.0f, 0.0f));
        _Button.SetAbsoluteSize(Maths::CSize2f(40.0f, 40.0f));
        m_Mouse.SetPosition(Maths::CFloat2(10.0f, 10.0f));
        Maths::C2DVector<float> movement(0.0f, 0.0f);
        _Button.OnMouseMove(m_Mouse, movement);
    }

    void TearDown() override
    {
        m_pGauge.reset();
        m_pFlash.reset();
        CLevelFlowTest::TearDown();
    }

    Engine::CMouse m_Mouse;
    std::unique_ptr<GUI::CGauge> m_pGauge;
    std::unique_ptr<GUI::CImage> m_pFlash;
};

// Both slots click on the left press when enabled, unlocked and under the
// mouse; the release completes nothing, and a refused press is not taken.
TEST_F(HudSlotTest, ASlotClicksOnThePressOnly)
{
    TD::CToolSlot tool(Base::CCRCString("Tool"));
    TD::CDeckSlot deck(Base::CCRCString("Deck"));
    for (GUI::CButton* pButton : {static_cast<GUI::CButton*>(&tool), static_cast<GUI::CButton*>(&deck)})
    {
        SCOPED_TRACE(pButton->GetTypeId() == TD::CToolSlot::StaticTypeId() ? "tool" : "deck");
        Hover(*pButton);
        ASSERT_TRUE(pButton->IsOver());
        SClicks clicks;
        pButton->RegisterToEventClick(&clicks);
        EXPECT_FALSE(pButton->OnMouseButtonDown(m_Mouse, Engine::MouseButton::RightButton));
        EXPECT_TRUE(pButton->OnMouseButtonDown(m_Mouse, Engine::MouseButton::LeftButton));
        EXPECT_EQ(clicks.m_iCount, 1);
        EXPECT_FALSE(pButton->OnMouseButtonUp(m_Mouse, Engine::MouseButton::LeftButton));
        EXPECT_EQ(clicks.m_iCount, 1);

        pButton->Lock();
        EXPECT_FALSE(pButton->OnMouseButtonDown(m_Mouse, Engine::MouseButton::LeftButton));
        pButton->Unlock();
        pButton->Disable();
        EXPECT_FALSE(pButton->OnMouseButtonDown(m_Mouse, Engine::MouseButton::LeftButton));
        EXPECT_EQ(clicks.m_iCount, 1);
        pButton->UnregisterFromEventClick(&clicks);
    }
}

// Reuse time 3: the gauge runs from 3 to 0 and ReuseTimeOver comes once, at
// 3 s of unpaused game time; a pause holds the countdown and the flash.
TEST_F(HudSlotTest, TheReuseCountdownRunsOnTheGaugeInUnpausedTime)
{
    auto pSlot = DeckSlot();
    ASSERT_EQ(pSlot->GetGauge(), m_pGauge.get());
    ASSERT_EQ(pSlot->GetFlashImage(), m_pFlash.get());
    EXPECT_FALSE(m_pFlash->IsVisible());
    SReuseOver over;
    pSlot->RegisterToEventReuseTimeOver(&over);

    // Reuse time 0: nothing counts.
    pSlot->Reuse();
    pSlot->Update(0.25f);
    EXPECT_EQ(over.m_iCount, 0);

    pSlot->SetReuseTime(3.0f);
    EXPECT_FLOAT_EQ(m_pGauge->GetMaxValue(), 3.0f);
    EXPECT_FLOAT_EQ(m_pGauge->GetMinValue(), 0.0f);
    pSlot->Reuse();
    EXPECT_FLOAT_EQ(m_pGauge->GetValue(), 3.0f);
    for (int i = 0; i < 11; ++i)
        pSlot->Update(0.25f);
    EXPECT_FLOAT_EQ(m_pGauge->GetValue(), 0.25f);
    EXPECT_EQ(over.m_iCount, 0);

    // Paused: neither the countdown nor the flash moves.
    auto map = Map(2, 1, {{{0, 0}, {&TD::GetTileFlagCowSpawn(), &TD::GetTileFlagPasture()}}});
    LevelData(map);
    StoryLine({"Data\\Test.tvklevel"});
    ASSERT_NE(m_pGame->StartLevel(Info(0)), nullptr);
    Game().Pause();
    m_pGame->RunFrame();
    ASSERT_TRUE(Game().IsPaused());
    pSlot->Flash();
    EXPECT_TRUE(m_pFlash->IsVisible());
    pSlot->Update(0.5f);
    EXPECT_FLOAT_EQ(pSlot->GetRemainingTime(), 0.25f);
    EXPECT_TRUE(m_pFlash->IsVisible());
    Game().Resume();
    m_pGame->RunFrame();
    ASSERT_FALSE(Game().IsPaused());

    // The last quarter lands on 0 exactly: the end is raised once.
    pSlot->Update(0.25f);
    EXPECT_EQ(over.m_iCount, 1);
    EXPECT_FLOAT_EQ(m_pGauge->GetValue(), 0.0f);
    pSlot->Update(0.25f);
    EXPECT_EQ(over.m_iCount, 1);
    // The flash ran out (0.1 s) and hides.
    EXPECT_FALSE(m_pFlash->IsVisible());
    pSlot->UnregisterFromEventReuseTimeOver(&over);
}

// The flash blinks in the image's own tint; without the image, Flash does
// nothing.
TEST_F(HudSlotTest, TheFlashTakesTheImagesTint)
{
    auto pSlot = DeckSlot();
    pSlot->Flash();
    EXPECT_TRUE(m_pFlash->IsVisible());
    EXPECT_EQ(m_pFlash->GetColor(), Maths::CColor(1.0f, 0.5f, 0.25f, 0.8f));
    pSlot->Update(0.05f);
    EXPECT_TRUE(m_pFlash->IsVisible());
    EXPECT_FLOAT_EQ(m_pFlash->GetColor().r, 1.0f);
    EXPECT_FLOAT_EQ(m_pFlash->GetColor().g, 0.5f);
    pSlot->Update(0.1f);
    EXPECT_FALSE(m_pFlash->IsVisible());
    pSlot->RemoveChild(m_pFlash.get());
    pSlot->RemoveChild(m_pGauge.get());

    auto pBare = DeckSlot(false);
    EXPECT_EQ(pBare->GetFlashImage(), nullptr);
    EXPECT_NO_THROW(pBare->Flash());
    pBare->RemoveChild(m_pGauge.get());
}

TEST_F(HudSlotTest, TheCreationCommandsMakeTheSlots)
{
    GUI::CGuiCommandContext context;
    TD::CDeckSlotCreationCommand deck(Base::CCRCString("DeckSlot"));
    ASSERT_TRUE(deck.Execute(context));
    std::unique_ptr<GUI::CWindow> pDeck(context.GetCurrentWindow());
    EXPECT_TRUE(pDeck->IsKindOf(TD::CDeckSlot::StaticTypeId()));
    TD::CToolSlotCreationCommand tool(Base::CCRCString("ToolSlot"));
    ASSERT_TRUE(tool.Execute(context));
    std::unique_ptr<GUI::CWindow> pTool(context.GetCurrentWindow());
    EXPECT_TRUE(pTool->IsKindOf(TD::CToolSlot::StaticTypeId()));
    EXPECT_EQ(pTool->GetName(), Base::CCRCString());
}
} // namespace
} // namespace LevelTest
