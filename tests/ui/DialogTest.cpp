// Message boxes, input boxes, linked forms and pop-ups in the started GUI,
// built from the test's instruction file and clicked and typed into through
// the GUI manager.

#include "tests/ui/GuiTestSupport.h"

#include "ui/Button.h"
#include "ui/FadeForm.h"
#include "ui/GuiModule.h"
#include "ui/InputBox.h"
#include "ui/LinkedForm.h"
#include "ui/MessageBox.h"
#include "ui/PopupForm.h"
#include "ui/Text.h"
#include "ui/TextBox.h"

#include <string>
#include <vector>

using namespace GUI;
using UiTest::CStartedGuiTest;

using UiTest::CMessageResults;
using UiTest::CInputResults;

namespace
{
// A child that takes every mouse release.
class CReleaseTaker : public CWindow, public Engine::IHandlesMouseEvents
{
public:
    ZK_TYPE_ID_FUNCTION()
    ::Base::TypeId GetTypeId() const override { return StaticTypeId(); }
    bool IsKindOf(::Base::TypeId _Id) const override
    {
        return _Id == StaticTypeId() || CWindow::IsKindOf(_Id) || IHandlesMouseEvents::IsKindOf(_Id);
    }
    using CWindow::CWindow;
    bool OnMouseButtonDown(Engine::CMouse&, Engine::MouseButton::Type) override { return false; }
    bool OnMouseButtonUp(Engine::CMouse&, Engine::MouseButton::Type) override { return true; }
    bool OnMouseMove(Engine::CMouse&, Maths::C2DVector<float>&) override { return false; }
    bool OnMouseWheel(Engine::CMouse&, float) override { return false; }
};

class DialogTest : public CStartedGuiTest
{
protected:
    void SetUp() override
    {
        CStartedGuiTest::SetUp();
        if (HasFatalFailure())
            return;
        m_pGui->ChangeStyleFromFile(Base::CFileName(UiTest::WriteGuiFiles(m_Manager).m_strStyle));
        m_pGui->FadeOut(0.0f, nullptr);
    }
    // The centre of a window on screen.
    static Maths::CFloat2 Centre(const CWindow& _Window)
    {
        const Maths::CRect Rect = _Window.GetRect();
        return Maths::CFloat2((Rect.m_Min.x + Rect.m_Max.x) / 2, (Rect.m_Min.y + Rect.m_Max.y) / 2);
    }
    void ClickOn(const CWindow& _Window)
    {
        const Maths::CFloat2 Point = Centre(_Window);
        Click(Point.x, Point.y);
    }
    CMessageBox* LastMessageBox()
    {
        const std::vector<CForm*>& Forms = SystemModule().GetForms();
        return Forms.empty() ? nullptr : Base::DynamicCast<CMessageBox>(Forms.back(), false);
    }
    size_t Live() { return SystemModule().GetForms().size() + SystemModule().GetPendingDeletions().size(); }

    CMessageResults m_Messages;
    CInputResults m_Inputs;
};
} // namespace

TEST_F(DialogTest, AnOkOnlyMessageBoxReportsOnceAndGoes)
{
    ShowMessageBox("TestMessageBox", "Title", "Something happened", "Ok", "", "", "", &m_Messages);
    CMessageBox* pBox = LastMessageBox();
    ASSERT_NE(pBox, nullptr);
    EXPECT_EQ(pBox->GetName(), Base::CCRCString("MessageBox"));
    EXPECT_TRUE(pBox->IsVisible());
    EXPECT_TRUE(pBox->HasFocus());
    EXPECT_EQ(pBox->GetTitle()->GetText(), "Title");
    EXPECT_EQ(pBox->GetTextWindow()->GetText(), "Something happened");
    EXPECT_TRUE(pBox->GetOkButton()->IsVisible());
    EXPECT_EQ(pBox->GetOkButton()->GetText(), "Ok");
    for (CButton* pHidden : {pBox->GetYesButton(), pBox->GetNoButton(), pBox->GetCancelButton()})
        EXPECT_FALSE(pHidden->IsVisible());

    ClickOn(*pBox->GetOkButton());
    EXPECT_EQ(m_Messages.m_Results, std::vector<int>{0});
    EXPECT_TRUE(SystemModule().GetPendingDeletions().size() == 1u) << "queued, not yet deleted";
    EXPECT_EQ(LastMessageBox(), nullptr);
    m_pGui->Update(0.016f);
    EXPECT_TRUE(SystemModule().GetPendingDeletions().empty());
    EXPECT_EQ(m_Messages.m_Results.size(), 1u);
}

TEST_F(DialogTest, CaptionLayoutsOfTheScriptForms)
{
    struct SCase
    {
        const char* m_pWhat;
        const char *m_pOk, *m_pYes, *m_pNo, *m_pCancel;
        bool m_bOk, m_bYes, m_bNo, m_bCancel;
    };
    const SCase Cases[] = {
        {"seven arguments", "", "Save", "Discard", "Back", false, true, true, true},
        {"six arguments", "", "Yes", "No", "", false, true, true, false},
        {"five arguments", "Close", "", "", "", true, false, false, false},
        {"no caption", "", "", "", "", false, false, false, false},
    };
    for (const SCase& Case : Cases)
    {
        SCOPED_TRACE(Case.m_pWhat);
        ShowMessageBox("TestMessageBox", "T", "X", Case.m_pOk, Case.m_pYes, Case.m_pNo, Case.m_pCancel,
                       &m_Messages);
        CMessageBox* pBox = LastMessageBox();
        ASSERT_NE(pBox, nullptr);
        EXPECT_EQ(pBox->GetOkButton()->IsVisible(), Case.m_bOk);
        EXPECT_EQ(pBox->GetYesButton()->IsVisible(), Case.m_bYes);
        EXPECT_EQ(pBox->GetNoButton()->IsVisible(), Case.m_bNo);
        EXPECT_EQ(pBox->GetCancelButton()->IsVisible(), Case.m_bCancel);
        if (Case.m_bYes)
        {
            EXPECT_EQ(pBox->GetYesButton()->GetText(), Case.m_pYes);
        }
        // Only a Hide closes a box without buttons; it reports Ok.
        pBox->Hide();
        EXPECT_EQ(m_Messages.m_Results.back(), 0);
    }
    EXPECT_EQ(m_Messages.m_Results.size(), 4u);

    // The answers of the buttons.
    const std::pair<int, const char*> Answers[] = {{1, "Yes"}, {2, "No"}, {3, "Cancel"}};
    for (const auto& [iResult, pButton] : Answers)
    {
        ShowMessageBox("TestMessageBox", "T", "X", "", "Yes", "No", "Cancel", &m_Messages);
        ClickOn(*LastMessageBox()->GetChild(Base::CCRCString(pButton)));
        EXPECT_EQ(m_Messages.m_Results.back(), iResult) << pButton;
    }
    m_pGui->Update(0.016f);
    EXPECT_EQ(Live(), 1u) << "only the fade form is left";
}

TEST_F(DialogTest, BoxesOfMissingOrBareSets)
{
    UiTest::CLogCapture Log;
    ShowMessageBox("NoSuchSet", "T", "X", "Ok", "", "", "", &m_Messages);
    EXPECT_EQ(ShowInputBox("NoSuchSet", "T", "X", "", "Ok", "", &m_Inputs), nullptr);
    EXPECT_EQ(Log.Count("[Error] ShowMessageBox: the instruction set \"NoSuchSet\" is not registered"), 1u);
    EXPECT_EQ(Log.Count("[Error] ShowInputBox: the instruction set \"NoSuchSet\" is not registered"), 1u);
    EXPECT_EQ(Live(), 1u);

    // An empty set name gives the bare built-in box: no button for a caption.
    ShowMessageBox("", "T", "X", "", "", "", "", nullptr);
    CMessageBox* pBare = LastMessageBox();
    ASSERT_NE(pBare, nullptr);
    EXPECT_EQ(pBare->GetFirstChild(), nullptr);
    EXPECT_CHECK_FAILS(
        ShowMessageBox("", "T", "X", "Ok", "", "", "", nullptr),
        "MessageBox Ok button is not defined. Please define it in the ZKCCI with 'Ok' as name");
    EXPECT_CHECK_FAILS(ShowInputBox("", "T", "X", "", "Ok", "", nullptr), "pThis->m_pInputText");
    pBare->Hide();
    m_pGui->Update(0.016f);
    EXPECT_EQ(Live(), 1u);
}

TEST_F(DialogTest, TwoBoxesAreIndependent)
{
    ShowMessageBox("TestMessageBox", "First", "X", "Ok", "", "", "", &m_Messages);
    CMessageBox* pFirst = LastMessageBox();
    ShowMessageBox("TestMessageBox", "Second", "X", "Ok", "", "", "", nullptr);
    CMessageBox* pSecond = LastMessageBox();
    ASSERT_NE(pFirst, pSecond);
    // Both lie at one place: the second, on top, takes the click.
    ClickOn(*pSecond->GetOkButton());
    m_pGui->Update(0.016f);
    EXPECT_TRUE(m_Messages.m_Results.empty());
    EXPECT_EQ(LastMessageBox(), pFirst);
    ClickOn(*pFirst->GetOkButton());
    EXPECT_EQ(m_Messages.m_Results, std::vector<int>{0});
}

TEST_F(DialogTest, AnInputBoxTakesTypingAtOnceAndReportsTheWholeText)
{
    CInputBox* pBox = ShowInputBox("TestInputBox", "Name", "", "", "Ok", "Cancel", &m_Inputs);
    ASSERT_NE(pBox, nullptr);
    EXPECT_EQ(pBox->GetName(), Base::CCRCString("InputBox"));
    EXPECT_TRUE(pBox->GetInputText()->HasFocus()) << "no click needed";
    EXPECT_EQ(pBox->GetCancelButton()->GetText(), "Cancel");
    const std::string strName = "abcdefghijklmnoprstuvwxyz0123456789ABCDE";
    ASSERT_EQ(strName.size(), 40u);
    Type(strName);
    EXPECT_EQ(pBox->GetInputText()->GetText(), strName);
    EXPECT_GT(pBox->GetInputText()->GetFirstVisible(), 0u) << "the narrow box scrolled";
    ClickOn(*pBox->GetOkButton());
    EXPECT_EQ(m_Inputs.m_Results, std::vector<int>{0});
    EXPECT_EQ(m_Inputs.m_Texts, std::vector<std::string>{strName});

    // An empty Cancel caption keeps the set's Cancel button, which still
    // answers; a Hide from a script reports Cancel with the text.
    pBox = ShowInputBox("TestInputBox", "Name", "", "Bob", "Ok", "", &m_Inputs);
    EXPECT_TRUE(pBox->GetCancelButton()->IsVisible());
    ClickOn(*pBox->GetCancelButton());
    EXPECT_EQ(m_Inputs.m_Results.back(), 1);
    EXPECT_EQ(m_Inputs.m_Texts.back(), "Bob");
    pBox = ShowInputBox("TestInputBox", "Name", "", "Ann", "Ok", "", &m_Inputs);
    pBox->Hide();
    EXPECT_EQ(m_Inputs.m_Results.back(), 1);
    EXPECT_EQ(m_Inputs.m_Texts.back(), "Ann");
    m_pGui->Update(0.016f);
    EXPECT_EQ(Live(), 1u);
}

TEST_F(DialogTest, ABoxMadeByTheCreationKeywordClosesThroughItsOwnModule)
{
    CGuiModule* pMenu = m_pGui->CreateModule("Menu");
    pMenu->ActivateInputHandle();
    auto* pBox = Factory().CreateComponentAs<CMessageBox>("TestMessageBox", "Own");
    ASSERT_NE(pBox, nullptr);
    pBox->RegisterToEventClosed(&m_Messages);
    pMenu->AddForm(pBox);
    pBox->Show();
    ClickOn(*pBox->GetYesButton());
    EXPECT_EQ(m_Messages.m_Results, std::vector<int>{1});
    EXPECT_TRUE(pMenu->GetForms().empty());
    EXPECT_EQ(SystemModule().GetPendingDeletions().size(), 0u) << "not the system module's business";
    m_pGui->Update(0.016f);
    EXPECT_TRUE(pMenu->GetPendingDeletions().empty());

    // A box that no module holds reports and stays its owner's.
    auto* pLoose = Factory().CreateComponentAs<CMessageBox>("TestMessageBox", "Loose");
    pLoose->RegisterToEventClosed(&m_Messages);
    pLoose->Show();
    pLoose->Hide();
    EXPECT_EQ(m_Messages.m_Results.back(), 0);
    CComponentFactory::DestroyComponent(pLoose);
}

TEST_F(DialogTest, LinkedFormsMoveOnAfterTheirDelayOrAtTheirButton)
{
    CGuiModule* pMenu = m_pGui->CreateModule("Menu");
    pMenu->ActivateInputHandle();
    auto* pFirst = Factory().CreateComponentAs<CLinkedForm>("LinkedForm", "First");
    auto* pSecond = Factory().CreateComponentAs<CLinkedForm>("LinkedForm", "Second");
    auto* pThird = Factory().CreateComponentAs<CLinkedForm>("LinkedForm", "Third");
    for (CLinkedForm* pForm : {pFirst, pSecond, pThird})
        pMenu->AddForm(pForm);
    EXPECT_EQ(pFirst->GetButton(), 0u) << "no button until one is chosen";

    // Delay 2 at steps of 0.5: the fourth update moves on.
    pFirst->SetNext(pSecond, 2.0f);
    pFirst->Show();
    for (int i = 1; i <= 3; ++i)
        m_pGui->Update(0.5f);
    EXPECT_TRUE(pFirst->IsVisible());
    m_pGui->Update(0.5f);
    EXPECT_FALSE(pFirst->IsVisible());
    EXPECT_TRUE(pSecond->IsVisible());

    // The right button only, and not when a child took the release.
    pSecond->SetNext(pThird, Engine::MouseButton::RightButton);
    Click(500, 500, Engine::MouseButton::LeftButton);
    EXPECT_TRUE(pSecond->IsVisible());
    auto* pTaker = new CReleaseTaker(Base::CCRCString("Taker"));
    pSecond->AddChildOnEnd(pTaker);
    Click(500, 500, Engine::MouseButton::RightButton);
    EXPECT_TRUE(pSecond->IsVisible()) << "the child took the release";
    pTaker->Hide();
    Click(500, 500, Engine::MouseButton::RightButton);
    EXPECT_FALSE(pSecond->IsVisible());
    EXPECT_TRUE(pThird->IsVisible());

    // Delay 0 moves on at the first update; without a next form it just hides.
    pThird->SetNext(nullptr, 0.0f);
    EXPECT_TRUE(pThird->IsLast());
    m_pGui->Update(0.016f);
    EXPECT_FALSE(pThird->IsVisible());
    EXPECT_FALSE(pFirst->IsVisible());
}

TEST_F(DialogTest, PopupsShowOneAfterTheOther)
{
    ShowPopup("TestPopup", "Notice", "One", {}, 1.0f);
    ShowPopup("TestPopup", "Notice", "Two", {}, 2.0f);
    ShowPopup("TestPopup", "Notice", "", {}, 3.0f);
    auto* pPopup = Base::DynamicCast<CPopupForm>(SystemModule().GetForm("Notice"), true);
    ASSERT_NE(pPopup, nullptr);
    EXPECT_EQ(pPopup->GetQueue().size(), 3u);
    EXPECT_FALSE(pPopup->IsVisible());

    // Each update of 0.5 s: what is on screen ("" while hidden).
    std::vector<std::string> Shown;
    for (int i = 0; i < 16; ++i)
    {
        m_pGui->Update(0.5f);
        Shown.push_back(pPopup->IsVisible() ? std::string(pPopup->GetTextWindow()->GetText())
                                            : std::string());
    }
    const std::vector<std::string> Expected = {"One", "One", "",    "Two", "Two", "Two", "Two", "",
                                               "Two", "Two", "Two", "Two", "Two", "Two", "",    ""};
    EXPECT_EQ(Shown, Expected) << "an empty text keeps the previous one";
    EXPECT_TRUE(pPopup->GetQueue().empty());

    // A name held by a form that is not a pop-up: a new pop-up on each call.
    auto* pForm = new CForm(Base::CCRCString("Taken"));
    SystemModule().AddForm(pForm);
    ShowPopup("TestPopup", "Taken", "A", {}, 1.0f);
    ShowPopup("TestPopup", "Taken", "B", {}, 1.0f);
    EXPECT_EQ(SystemModule().GetForms().size(), 5u) << "fade, Notice, Taken and two pop-ups";
    UiTest::CLogCapture Log;
    ShowPopup("NoSuchSet", "Other", "A", {}, 1.0f);
    EXPECT_EQ(Log.Count("[Error] ShowPopup"), 1u);
}

// Held, a pop-up's entry keeps the time it has left, and one that comes on
// screen meanwhile keeps its whole time; let go, the time runs again.
TEST_F(DialogTest, AHeldPopupKeepsItsTimeUntilLetGo)
{
    ShowPopup("TestPopup", "Notice", "One", {}, 1.0f);
    ShowPopup("TestPopup", "Notice", "Two", {}, 1.0f);
    auto* pPopup = Base::DynamicCast<CPopupForm>(SystemModule().GetForm("Notice"), true);
    ASSERT_NE(pPopup, nullptr);
    m_pGui->Update(0.5f);
    m_pGui->Update(0.5f);
    EXPECT_FLOAT_EQ(pPopup->GetRemaining(), 0.5f);
    pPopup->Hold(true);
    for (int i = 0; i < 20; ++i)
        m_pGui->Update(0.5f);
    EXPECT_TRUE(pPopup->IsVisible());
    EXPECT_FLOAT_EQ(pPopup->GetRemaining(), 0.5f) << "held";
    pPopup->Hold(false);
    m_pGui->Update(0.5f);
    EXPECT_FALSE(pPopup->IsVisible()) << "its last half second ran";
    pPopup->Hold(true);
    m_pGui->Update(0.5f);
    EXPECT_TRUE(pPopup->IsVisible());
    EXPECT_EQ(std::string(pPopup->GetTextWindow()->GetText()), "Two") << "the next comes while held";
    for (int i = 0; i < 20; ++i)
        m_pGui->Update(0.5f);
    EXPECT_FLOAT_EQ(pPopup->GetRemaining(), 1.0f);
    pPopup->Hold(false);
    m_pGui->Update(0.5f);
    m_pGui->Update(0.5f);
    EXPECT_FALSE(pPopup->IsVisible());
    EXPECT_TRUE(pPopup->GetQueue().empty());
}

// A notice that comes on screen between a press and its release on a form
// below takes neither the focus nor the click.
TEST_F(DialogTest, APopupLeavesTheFocusAndTheClickToTheFormBelow)
{
    CGuiModule* pMenu = m_pGui->CreateModule("Menu");
    pMenu->ActivateInputHandle();
    CForm* pForm = Factory().CreateComponentAs<CForm>("TestForm", "Main");
    ASSERT_NE(pForm, nullptr);
    pMenu->AddForm(pForm);
    pForm->Show();
    ASSERT_TRUE(pForm->HasFocus());
    auto* pPlay = Base::DynamicCast<CButton>(pForm->GetChild(Base::CCRCString("Play")), true);
    UiTest::CClickCount Clicks;
    pPlay->RegisterToEventClick(&Clicks);

    const Maths::CFloat2 Point = Centre(*pPlay);
    MoveTo(Point.x, Point.y);
    m_pGui->OnMouseButtonDown(m_Mouse, Engine::MouseButton::LeftButton);
    ShowPopup("TestPopup", "Notice", "One", {}, 1.0f);
    m_pGui->Update(0.016f);
    CForm* pPopup = SystemModule().GetForm("Notice");
    ASSERT_NE(pPopup, nullptr);
    ASSERT_TRUE(pPopup->IsVisible());
    EXPECT_TRUE(pForm->HasFocus());
    EXPECT_FALSE(pPopup->HasFocus());
    m_pGui->OnMouseButtonUp(m_Mouse, Engine::MouseButton::LeftButton);
    EXPECT_EQ(Clicks.m_iClicks, 1);

    // Gone again, it leaves the focus where it was.
    m_pGui->Update(1.0f);
    EXPECT_FALSE(pPopup->IsVisible());
    EXPECT_TRUE(pForm->HasFocus());
    pPlay->UnregisterFromEventClick(&Clicks);
}

TEST_F(DialogTest, ReturnAndEscapeAnswerTheBoxes)
{
    struct SCase
    {
        const char *m_pOk, *m_pYes, *m_pNo, *m_pCancel;
        int m_iReturn, m_iEscape;
    };
    // Ok 0, Yes 1, No 2, Cancel 3. A question takes Return as its safe
    // answer: a key pressed out of habit never answers Yes.
    const SCase Cases[] = {
        {"Ok", "", "", "Cancel", 0, 3},
        {"", "Yes", "No", "", 2, 2},
        {"", "Save", "Discard", "Back", 3, 3},
        {"", "Yes", "", "", 1, -1},
        {"Close", "", "", "", 0, 0},
    };
    const char* const Names[] = {"Ok", "Yes", "No", "Cancel"};
    for (const SCase& Case : Cases)
    {
        SCOPED_TRACE(std::string(Case.m_pOk) + Case.m_pYes + Case.m_pNo + Case.m_pCancel);
        for (const auto eKey : {Engine::KeyScanCode::Return, Engine::KeyScanCode::Escape})
        {
            ShowMessageBox("TestMessageBox", "T", "X", Case.m_pOk, Case.m_pYes, Case.m_pNo, Case.m_pCancel,
                           &m_Messages);
            // The button drawn as the default (Selected) is the one Return clicks.
            CMessageBox* pBox = LastMessageBox();
            ASSERT_NE(pBox, nullptr);
            for (int i = 0; i < 4; ++i)
            {
                const CWindow* pButton = pBox->GetChild(Base::CCRCString(Names[i]));
                ASSERT_NE(pButton, nullptr) << Names[i];
                EXPECT_EQ(pButton->HasState(WindowState::Selected), i == Case.m_iReturn) << Names[i];
            }
            if (eKey == Engine::KeyScanCode::Escape && Case.m_iEscape < 0)
            {
                // Nothing to escape to: the box stays.
                EXPECT_FALSE(m_pGui->OnKeyDown(m_Keyboard, eKey));
                EXPECT_TRUE(m_Messages.m_Results.empty());
                pBox->Hide();
                m_pGui->Update(0.016f);
                m_Messages.m_Results.clear();
                continue;
            }
            EXPECT_TRUE(m_pGui->OnKeyDown(m_Keyboard, eKey));
            ASSERT_FALSE(m_Messages.m_Results.empty());
            EXPECT_EQ(m_Messages.m_Results.back(),
                      eKey == Engine::KeyScanCode::Return ? Case.m_iReturn : Case.m_iEscape);
            EXPECT_EQ(LastMessageBox(), nullptr);
            m_Messages.m_Results.clear();
        }
    }

    // The name box: typing goes to its text box, Return confirms, Escape cancels.
    CInputBox* pBox = ShowInputBox("TestInputBox", "Name", "", "", "Ok", "Cancel", &m_Inputs);
    ASSERT_NE(pBox, nullptr);
    Type("Bob");
    EXPECT_TRUE(m_pGui->OnKeyDown(m_Keyboard, Engine::KeyScanCode::Return));
    ShowInputBox("TestInputBox", "Name", "", "Ann", "Ok", "Cancel", &m_Inputs);
    EXPECT_TRUE(m_pGui->OnKeyDown(m_Keyboard, Engine::KeyScanCode::Escape));
    EXPECT_EQ(m_Inputs.m_Results, (std::vector<int>{0, 1}));
    EXPECT_EQ(m_Inputs.m_Texts, (std::vector<std::string>{"Bob", "Ann"}));

    // Alt+Return belongs to the full-screen switch.
    ShowMessageBox("TestMessageBox", "T", "X", "Ok", "", "", "", &m_Messages);
    m_Keyboard.Press(Engine::KeyScanCode::LeftAlt);
    EXPECT_FALSE(m_pGui->OnKeyDown(m_Keyboard, Engine::KeyScanCode::Return));
    m_Keyboard.Release(Engine::KeyScanCode::LeftAlt);
    EXPECT_TRUE(m_Messages.m_Results.empty());
    EXPECT_NE(LastMessageBox(), nullptr);
    LastMessageBox()->Hide();
    m_pGui->Update(0.016f);
    EXPECT_EQ(Live(), 1u);
}

// A box shows its whole text: a word wider than a line is broken, the text
// grows by the lines it lacks, what lies below moves down as much, and the
// box moves up by half of it; a text that fits leaves the box as built.
TEST_F(DialogTest, ABoxGrowsToShowItsWholeText)
{
    // 80 letters make a line of the 400-pixel text (5 pixels each at size 7);
    // the text holds two lines as built.
    const std::string strLong(100, 'x');
    struct SCase
    {
        const char* m_pWhat;
        std::string m_strText;
        bool m_bGrows;
    };
    const SCase Cases[] = {
        {"two short lines", "Your progress could not be saved", false},
        {"a folder longer than a line", "Folder " + strLong + " Quit again", true},
        {"many words", std::string(60, 'a').append(" ").append(std::string(60, 'b')).append(" ").append(
                           std::string(60, 'c')),
         true},
    };
    for (const SCase& Case : Cases)
    {
        SCOPED_TRACE(Case.m_pWhat);
        ShowMessageBox("TestMessageBox", "Title", Case.m_strText, "Ok", "", "", "", &m_Messages);
        CMessageBox* pBox = LastMessageBox();
        ASSERT_NE(pBox, nullptr);
        CText& Text = *pBox->GetTextWindow();
        const CWindow& Ok = *pBox->GetOkButton();
        EXPECT_TRUE(Text.ShowsWholeText()) << Text.GetText();
        const float fGrowth = Text.GetAbsoluteHeight() - 20.0f;
        EXPECT_EQ(fGrowth > 0.0f, Case.m_bGrows) << fGrowth;
        // As built: the title at 0, the text at 40 (20 high), Ok at 150.
        EXPECT_FLOAT_EQ(pBox->GetTitle()->GetAbsoluteY(), -fGrowth / 2);
        EXPECT_FLOAT_EQ(Text.GetAbsoluteY(), 40.0f - fGrowth / 2);
        EXPECT_FLOAT_EQ(Ok.GetAbsoluteY(), 150.0f + fGrowth / 2);
        ClickOn(Ok);
        m_pGui->Update(0.016f);
    }
    EXPECT_EQ(m_Messages.m_Results.size(), 3u);
}

// While a box is up, the button under the pointer on the form behind it
// (which no click reaches) shows no hover; a pop-up notice, which takes no
// click, leaves it hovered.
TEST_F(DialogTest, AButtonBehindABoxShowsNoHover)
{
    CGuiModule* pMenu = m_pGui->CreateModule("Menu");
    pMenu->ActivateInputHandle();
    CForm* pForm = Factory().CreateComponentAs<CForm>("TestForm", "Main");
    ASSERT_NE(pForm, nullptr);
    pMenu->AddForm(pForm);
    pForm->Show();
    auto* pPlay = Base::DynamicCast<CButton>(pForm->GetChild(Base::CCRCString("Play")), true);
    const Maths::CFloat2 Point = Centre(*pPlay);
    MoveTo(Point.x, Point.y);
    ASSERT_TRUE(pPlay->IsOver());

    // The box comes: the pointer taken again (as the GUI does when a window
    // shows), then moved.
    ShowMessageBox("TestMessageBox", "Title", "Text", "Ok", "", "", "", &m_Messages);
    MoveTo(Point.x, Point.y);
    EXPECT_FALSE(pPlay->IsOver()) << "under the box, as it comes";
    MoveTo(Point.x + 2, Point.y);
    EXPECT_FALSE(pPlay->IsOver()) << "under the box, as the pointer moves";

    LastMessageBox()->Hide();
    m_pGui->Update(0.016f);
    MoveTo(Point.x, Point.y);
    EXPECT_TRUE(pPlay->IsOver()) << "the box gone";

    ShowPopup("TestPopup", "Notice", "One", {}, 1.0f);
    m_pGui->Update(0.016f);
    MoveTo(Point.x, Point.y);
    EXPECT_TRUE(pPlay->IsOver()) << "under a notice";
}

// With a refusal text, a letter the text box cannot show is told at once in
// the box's text, and Ok does not make a name of what was left: the entry
// is emptied for the name to be typed again. Without one, nothing changes.
TEST_F(DialogTest, AnInputBoxTellsTheLettersItRefuses)
{
    const std::string strRefused(1, char(Engine::RefusedCharacter));
    CInputBox* pBox = ShowInputBox("TestInputBox", "Name", "What is your name", "", "Ok", "Cancel", &m_Inputs);
    ASSERT_NE(pBox, nullptr);
    pBox->SetRefusedCharacterText("No such letter here");
    CText& Text = *pBox->GetTextWindow();
    CTextBox& Input = *pBox->GetInputText();

    // A letter beyond one byte, and one the font has no glyph for ('q').
    for (const std::string& strTyped : {"Zo" + strRefused + "x", std::string("aqb")})
    {
        SCOPED_TRACE(strTyped);
        Type(strTyped);
        EXPECT_EQ(Text.GetText(), "No such letter here");
        EXPECT_TRUE(Input.HasRefusedCharacter());
        EXPECT_TRUE(m_pGui->OnKeyDown(m_Keyboard, Engine::KeyScanCode::Return));
        EXPECT_TRUE(m_Inputs.m_Results.empty()) << "no name made of what was left";
        EXPECT_EQ(LastMessageBox(), nullptr);
        EXPECT_TRUE(pBox->IsVisible());
        EXPECT_EQ(Input.GetText(), "");
        EXPECT_FALSE(Input.HasRefusedCharacter());
    }
    // Erased to nothing, a refusal is forgotten; the name typed again is taken.
    Type("A" + strRefused);
    Type("\b");
    EXPECT_FALSE(Input.HasRefusedCharacter());
    Type("Zoe");
    EXPECT_TRUE(m_pGui->OnKeyDown(m_Keyboard, Engine::KeyScanCode::Return));
    EXPECT_EQ(m_Inputs.m_Texts, std::vector<std::string>{"Zoe"});

    // No refusal text: the box says nothing and Ok takes what is there.
    pBox = ShowInputBox("TestInputBox", "Name", "What is your name", "", "Ok", "Cancel", &m_Inputs);
    Type("Zo" + strRefused + "x");
    EXPECT_EQ(pBox->GetTextWindow()->GetText(), "What is your name");
    EXPECT_TRUE(m_pGui->OnKeyDown(m_Keyboard, Engine::KeyScanCode::Return));
    EXPECT_EQ(m_Inputs.m_Texts, (std::vector<std::string>{"Zoe", "Zox"}));
}

// A name typed again into the box that a refusal left empty (a name in
// another alphabet, say) is taken, and the box's own text comes back once it
// is typed; a character past the length is told the same way, until the text
// has room again.
TEST_F(DialogTest, AnInputBoxTakesANameTypedAfterARefusalAndTellsTheLength)
{
    CInputBox* pBox = ShowInputBox("TestInputBox", "Name", "What is your name", "", "Ok", "Cancel", &m_Inputs);
    ASSERT_NE(pBox, nullptr);
    pBox->SetRefusedCharacterText("No such letter here");
    pBox->SetTooLongText("Too long");
    CText& Text = *pBox->GetTextWindow();
    CTextBox& Input = *pBox->GetInputText();
    Input.SetMaxLength(5);

    Type(std::string(5, char(Engine::RefusedCharacter)));
    m_pGui->Update(0.016f);
    EXPECT_EQ(Text.GetText(), "No such letter here");
    Type("Ab");
    EXPECT_FALSE(Input.HasRefusedCharacter());
    m_pGui->Update(0.016f);
    EXPECT_EQ(Text.GetText(), "What is your name");

    Type("cde");
    EXPECT_EQ(Input.GetText(), "Abcd");
    m_pGui->Update(0.016f);
    EXPECT_EQ(Text.GetText(), "Too long");
    Type("\b");
    m_pGui->Update(0.016f);
    EXPECT_EQ(Text.GetText(), "What is your name");
    EXPECT_TRUE(m_pGui->OnKeyDown(m_Keyboard, Engine::KeyScanCode::Return));
    EXPECT_EQ(m_Inputs.m_Texts, std::vector<std::string>{"Abc"});
}

// The name box's field keeps the focus: a press on the box beside it (the
// click that brings the window forward, say) leaves the caret there and
// typing going on.
TEST_F(DialogTest, APressOnTheInputBoxKeepsItsFieldFocused)
{
    CInputBox* pBox = ShowInputBox("TestInputBox", "Name", "", "", "Ok", "Cancel", &m_Inputs);
    ASSERT_NE(pBox, nullptr);
    Type("An");
    const Maths::CRect Rect = pBox->GetRect();
    Click(Rect.m_Min.x + 5, Rect.m_Max.y - 5);
    EXPECT_TRUE(pBox->GetInputText()->HasFocus());
    Type("n");
    EXPECT_TRUE(m_pGui->OnKeyDown(m_Keyboard, Engine::KeyScanCode::Return));
    EXPECT_EQ(m_Inputs.m_Texts, std::vector<std::string>{"Ann"});
}
