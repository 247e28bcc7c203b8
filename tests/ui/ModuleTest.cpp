// Modules hold, draw, update and ask their forms; the focus manager keeps one
// form focused; windows destroyed while the GUI dispatches are detached at
// once and deleted when the dispatch ends.

#include "tests/ui/UiTestSupport.h"

#include "ui/Button.h"
#include "ui/ComponentFactory.h"
#include "ui/FocusManager.h"
#include "ui/Form.h"
#include "ui/GuiModule.h"

#include "engine/platform/Keyboard.h"
#include "engine/platform/Mouse.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace GUI;
using UiTest::CUiTest;

namespace
{
// A form that records its draws, updates and deletion, and can run an action
// when it is pressed or updated.
class CTrackedForm : public CForm
{
public:
    // The log is held by reference and written to even by the destructor, so it must outlive the
    // form.
    CTrackedForm(const char* _pName, std::vector<std::string>& _Log)
        : CForm(Base::CCRCString(_pName)), m_strName(_pName), m_Log(_Log)
    {
        // Large enough for the fixture's mouse position (50, 50) to hit the form.
        SetAbsoluteSize(Maths::CSize2f(200, 200));
    }
    ~CTrackedForm() override { m_Log.push_back(m_strName + " deleted"); }
    void Render(Engine::CRenderer& _Renderer) override
    {
        // Hidden forms write no line, so the log shows what would be seen, whether or not the
        // module calls Render on them.
        if (IsVisible())
            m_Log.push_back(m_strName + " drawn");
        CForm::Render(_Renderer);
    }
    void Update(float _fDt) override
    {
        m_Log.push_back(m_strName + " updated");
        CForm::Update(_fDt);
        // The action runs last, after the base update, because it may ask for this very form to be
        // destroyed.
        if (m_OnUpdate)
            m_OnUpdate();
    }
    bool HandleMouseButtonDown(Engine::CMouse&, Engine::MouseButton::Type) override
    {
        m_Log.push_back(m_strName + " pressed");
        if (m_OnPress)
            m_OnPress();
        // The tests see Press() return true although this is false, so a module's answer does not
        // rest on this value alone.
        return false;
    }

    std::function<void()> m_OnPress;
    std::function<void()> m_OnUpdate;

private:
    std::string m_strName;
    std::vector<std::string>& m_Log;
};

class ModuleTest : public CUiTest
{
protected:
    void SetUp() override
    {
        CUiTest::SetUp();
        // The module keeps the address of m_Focus, which is declared before it and therefore
        // outlives it.
        m_pModule = std::make_unique<CGuiModule>(Base::CCRCString("Menu"), &m_Focus);
        // A new module takes no input until this call; without it Press() would return false.
        m_pModule->ActivateInputHandle();
        m_Mouse.SetPosition(Maths::CFloat2(50, 50));
    }
    void TearDown() override
    {
        // Deletes the forms while m_Log still exists, as their destructors write to it. Resetting
        // the module alone would merely detach them. The pointer is null when a test has already
        // deleted the module.
        if (m_pModule)
            m_pModule->Clear(true);
        m_pModule.reset();
        CUiTest::TearDown();
    }
    // The module owns the form from here on, until a test removes it or deletes the module.
    // Showing comes after adding, so that the form also takes the focus.
    CTrackedForm* NewForm(const char* _pName, bool _bShow = true)
    {
        auto* pForm = new CTrackedForm(_pName, m_Log);
        m_pModule->AddForm(pForm);
        if (_bShow)
            pForm->Show();
        return pForm;
    }
    bool Press() { return m_pModule->OnMouseButtonDown(m_Mouse, Engine::MouseButton::LeftButton); }
    // Compares whole lines, so "A deleted" counts the deletions of form A and nothing else.
    size_t Count(const std::string& _strLine) const
    {
        return size_t(std::count(m_Log.begin(), m_Log.end(), _strLine));
    }

    CFocusManager m_Focus;
    std::unique_ptr<CGuiModule> m_pModule;
    Engine::CMouse m_Mouse;
    Engine::CKeyboard m_Keyboard;
    std::vector<std::string> m_Log;
};
} // namespace

TEST_F(ModuleTest, InputNeedsActivationAndVisibilityButUpdatesDoNot)
{
    // A separate module, because the fixture's own already accepts input.
    CGuiModule idle(Base::CCRCString("Idle"), &m_Focus);
    EXPECT_TRUE(idle.IsActive()) << "activated as a state machine when built";
    auto* pForm = new CTrackedForm("A", m_Log);
    idle.AddForm(pForm);
    pForm->Show();
    Maths::C2DVector<float> Movement(1, 0);
    EXPECT_FALSE(idle.OnMouseButtonDown(m_Mouse, Engine::MouseButton::LeftButton));
    EXPECT_FALSE(idle.OnMouseMove(m_Mouse, Movement));
    EXPECT_FALSE(idle.OnMouseWheel(m_Mouse, 1.0f));
    EXPECT_FALSE(idle.OnKeyDown(m_Keyboard, Engine::KeyScanCode::A));
    EXPECT_FALSE(idle.OnChar(m_Keyboard, 'a'));
    idle.ActivateInputHandle();
    EXPECT_TRUE(idle.OnMouseButtonDown(m_Mouse, Engine::MouseButton::LeftButton));

    idle.Hide();
    // Drops the line of the accepted press, so that the comparison below sees just what happens
    // while the module is hidden.
    m_Log.clear();
    EXPECT_FALSE(idle.OnMouseButtonDown(m_Mouse, Engine::MouseButton::LeftButton));
    idle.Render(m_Renderer);
    EXPECT_TRUE(idle.Update(0.1f));
    // One line proves three things: the press and the drawing left no trace, while the update got
    // through.
    EXPECT_EQ(m_Log, std::vector<std::string>{"A updated"});
    // The form is on the heap and idle is a local, so the form must be deleted before idle goes
    // out of scope.
    idle.Clear(true);
}

TEST_F(ModuleTest, LaterFormsAreDrawnAboveAndAskedFirst)
{
    CTrackedForm* pA = NewForm("A");
    NewForm("B");
    // Added last, C would be asked before B if it were visible.
    CTrackedForm* pHidden = NewForm("C", false);
    m_pModule->Render(m_Renderer);
    // Forms are drawn in the order they were added, so the last one ends up on top.
    EXPECT_EQ(m_Log, (std::vector<std::string>{"A drawn", "B drawn"}));

    m_Log.clear();
    EXPECT_TRUE(Press());
    EXPECT_EQ(m_Log, std::vector<std::string>{"B pressed"}) << "the hidden form and A are not asked";
    EXPECT_EQ(m_pModule->GetForm(Base::CCRCString("A")), pA);
    EXPECT_EQ(m_pModule->GetForm(Base::CCRCString("None")), nullptr);
    // Looking up a form by name also finds hidden ones.
    EXPECT_EQ(m_pModule->GetForm(Base::CCRCString("C")), pHidden);
}

TEST_F(ModuleTest, AFormBelongsToOneModule)
{
    CTrackedForm* pA = NewForm("A");
    m_pModule->AddForm(pA);
    m_pModule->AddForm(nullptr);
    EXPECT_EQ(m_pModule->GetForms().size(), 1u) << "added twice, listed once";

    CGuiModule other(Base::CCRCString("Other"), &m_Focus);
    // Adding to a second module takes the form out of the first, so it is not listed in both.
    other.AddForm(pA);
    EXPECT_TRUE(m_pModule->GetForms().empty());
    EXPECT_EQ(pA->GetModule(), &other);

    UiTest::CLogCapture Log;
    // The form now belongs to the other module, so this warns and deletes nothing; pA stays valid
    // for the lines below.
    m_pModule->DestroyForm(pA);
    EXPECT_EQ(Log.Count("[Warning]"), 1u);
    EXPECT_EQ(other.GetForms().size(), 1u) << "another module's form is left alone";
    m_pModule->RemoveForm(pA);
    EXPECT_EQ(other.GetForms().size(), 1u);

    other.Clear(true);
    // A count of one also shows that the refused DestroyForm had not queued the form.
    EXPECT_EQ(Count("A deleted"), 1u);
}

TEST_F(ModuleTest, AFormDestroyingItselfIsDeletedAtTheEndOfTheNextUpdate)
{
    CTrackedForm* pA = NewForm("A");
    // The form is destroyed from inside its own handler, so deleting it at once would leave the
    // running method without its object.
    pA->m_OnPress = [&] { m_pModule->DestroyForm(pA); };
    EXPECT_TRUE(Press());
    EXPECT_EQ(Count("A deleted"), 0u);
    // Leaving the list is immediate and only the deletion waits, which is why the drawing below
    // skips the form.
    EXPECT_TRUE(m_pModule->GetForms().empty());
    m_pModule->Render(m_Renderer);
    EXPECT_EQ(Count("A drawn"), 0u);
    m_pModule->Update(0.1f);
    EXPECT_EQ(Count("A deleted"), 1u);

    // The same from the form's own update: not deleted during that update.
    CTrackedForm* pB = NewForm("B");
    pB->m_OnUpdate = [&]
    {
        m_pModule->DestroyForm(pB);
        // The second call must not queue the form again, or it would be deleted twice.
        m_pModule->DestroyForm(pB);
        EXPECT_EQ(Count("B deleted"), 0u);
    };
    // The queue is emptied after the forms were updated, so the same update that ran the action
    // also deletes B.
    m_pModule->Update(0.1f);
    EXPECT_EQ(Count("B deleted"), 1u) << "queued once";
}

TEST_F(ModuleTest, ClearDeletesEveryFormOnceAndADeletedModuleLeavesItsFormsDetached)
{
    NewForm("A");
    CTrackedForm* pB = NewForm("B");
    // B is now out of the list and waiting in the queue, so Clear has to empty both places.
    m_pModule->DestroyForm(pB);
    m_pModule->Clear(true);
    EXPECT_EQ(Count("A deleted"), 1u);
    EXPECT_EQ(Count("B deleted"), 1u);
    EXPECT_EQ(m_Focus.GetFocusedForm(), nullptr);

    // Forms outliving their module: later focus changes reach no dead module.
    CTrackedForm* pC = NewForm("C");
    CTrackedForm* pD = NewForm("D");
    // Deleting the module without Clear leaves C and D alive, with no module and off the focus
    // stack.
    m_pModule.reset();
    EXPECT_EQ(pC->GetModule(), nullptr);
    EXPECT_TRUE(m_Focus.GetStack().empty());
    // Showing and hiding normally moves the focus. Without a module these calls must leave the
    // focus manager untouched.
    pD->Hide();
    pC->Hide();
    pC->Show();
    EXPECT_EQ(m_Focus.GetFocusedForm(), nullptr);
    // No module owns these forms any more, so the test deletes them itself.
    delete pC;
    delete pD;
}

TEST_F(ModuleTest, FocusFollowsShowsHidesAndRemovals)
{
    CTrackedForm* pA = NewForm("A");
    CTrackedForm* pB = NewForm("B");
    EXPECT_EQ(m_Focus.GetFocusedForm(), pB);
    EXPECT_FALSE(pA->HasFocus());
    // The stack runs from the oldest focus to the current one, so its last entry is the focused
    // form.
    EXPECT_EQ(m_Focus.GetStack(), (std::vector<CForm*>{pA, pB}));
    pB->Hide();
    EXPECT_EQ(m_Focus.GetFocusedForm(), pA);
    EXPECT_TRUE(pA->HasFocus());
    EXPECT_EQ(m_Focus.GetStack(), std::vector<CForm*>{pA}) << "B lost the focus while hidden";
    pA->Hide();
    EXPECT_EQ(m_Focus.GetFocusedForm(), nullptr) << "hiding the only form leaves no focus";

    // A form hidden while another holds the focus stays on the stack, and the
    // focus may come back to it.
    pA->Show();
    pB->Show();
    pA->Hide();
    EXPECT_EQ(m_Focus.GetStack(), (std::vector<CForm*>{pA, pB}));
    pB->Hide();
    EXPECT_EQ(m_Focus.GetFocusedForm(), pA);
    // The focus went back to A by its place on the stack, although A is still hidden.
    EXPECT_FALSE(pA->IsVisible());

    // A hidden form that loses the focus leaves the stack.
    pB->Show();
    // Before this show the stack was A alone; B takes the focus and the hidden A drops out.
    EXPECT_EQ(m_Focus.GetStack(), std::vector<CForm*>{pB});

    // Removing the focused form hands the focus on before it leaves.
    pA->Show();
    // Showing A put the focus on it. Hiding B and showing it again brings the focus back to B, so
    // that the removal below takes away the focused form.
    pB->Hide();
    pB->Show();
    m_pModule->RemoveForm(pB);
    EXPECT_EQ(m_Focus.GetFocusedForm(), pA);
    EXPECT_EQ(m_Focus.GetStack(), std::vector<CForm*>{pA});
    // RemoveForm hands the form back without deleting it.
    delete pB;
}

namespace
{
// A form holding a button at (10, 10) - (60, 40) whose Click runs an action.
class CClickAction : public CButton::ClickSubscriber
{
public:
    // The action must be set before a click, as calling an empty std::function throws.
    void operator()(CButton* _pButton) override { m_Action(_pButton); }
    std::function<void(CButton*)> m_Action;
};

class DeferredDestructionTest : public ModuleTest
{
protected:
    CTrackedForm* FormWithButton(const char* _pName)
    {
        CTrackedForm* pForm = NewForm(_pName);
        m_pButton = new CButton(Base::CCRCString("Ok"));
        // The button keeps the fixed rectangle set below instead of following the size of the
        // form.
        m_pButton->SetResizeWithParent(false);
        pForm->AddChildOnEnd(m_pButton);
        m_pButton->SetAbsolutePosition(Maths::CFloat2(10, 10));
        m_pButton->SetAbsoluteSize(Maths::CSize2f(50, 30));
        // The subscriber is a member of the fixture, so it is still there while the button is
        // being destroyed.
        m_pButton->RegisterToEventClick(&m_Click);
        return pForm;
    }
    void Click()
    {
        // The point lies within the button, which spans 10 to 60 across and 10 to 40 down.
        m_Mouse.SetPosition(Maths::CFloat2(20, 20));
        Maths::C2DVector<float> Movement(1, 1);
        m_pModule->OnMouseMove(m_Mouse, Movement);
        m_pModule->OnMouseButtonDown(m_Mouse, Engine::MouseButton::LeftButton);
        m_pModule->OnMouseButtonUp(m_Mouse, Engine::MouseButton::LeftButton);
    }

    CButton* m_pButton = nullptr;
    CClickAction m_Click;
};
} // namespace

TEST_F(DeferredDestructionTest, AClickHandlerDestroyingItsOwnFormIsSafe)
{
    CTrackedForm* pForm = FormWithButton("A");
    m_Click.m_Action = [&](CButton* _pButton)
    {
        CComponentFactory::DestroyComponent(pForm);
        EXPECT_TRUE(m_pModule->GetForms().empty()) << "out of the module at once";
        EXPECT_EQ(Count("A deleted"), 0u);
        // The click handler still runs inside the button, so neither the button nor its parent may
        // be taken apart yet.
        EXPECT_EQ(_pButton->GetParent(), pForm) << "the subtree waits whole";
    };
    Click();
    // No Update was needed: the module's input call empties the queue when it returns.
    EXPECT_EQ(Count("A deleted"), 1u) << "deleted when the dispatch ended";
    EXPECT_EQ(m_Focus.GetFocusedForm(), nullptr);
}

TEST_F(DeferredDestructionTest, AClickHandlerClearingItsModuleIsSafe)
{
    NewForm("Below");
    FormWithButton("A");
    m_Click.m_Action = [&](CButton*)
    {
        m_pModule->Clear(true);
        // Drawing in the middle of the dispatch must pass over forms that are cleared but not yet
        // deleted.
        m_pModule->Render(m_Renderer);
        EXPECT_EQ(Count("A drawn"), 0u);
    };
    Click();
    EXPECT_EQ(Count("A deleted"), 1u);
    // Below had no part in the click, but Clear deletes it as well, and just once.
    EXPECT_EQ(Count("Below deleted"), 1u);
    EXPECT_EQ(Count("Below pressed"), 0u) << "the press was taken by A";
}

TEST_F(DeferredDestructionTest, OutsideADispatchDestroyComponentDeletesAtOnce)
{
    CTrackedForm* pForm = FormWithButton("A");
    // With no dispatch running, no caller further up can still be using the form, so there is no
    // need to wait.
    CComponentFactory::DestroyComponent(pForm);
    EXPECT_EQ(Count("A deleted"), 1u);
    EXPECT_TRUE(m_pModule->GetForms().empty());
    // Null is accepted, so callers may pass on a failed CreateComponent unchecked.
    CComponentFactory::DestroyComponent(nullptr);
}
