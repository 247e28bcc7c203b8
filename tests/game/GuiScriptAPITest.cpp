// The GUI's script API on the real script engine and a started GUI built from
// the test's instruction file: the pass registers without error (and loudly
// refuses what it cannot register), scripts create, find, place and destroy
// components and forms, their handlers run on clicks and state changes, the
// casts follow the GUI's script-visible bases, and message and input boxes
// report to script handlers.

#include "game/GuiScriptAPI.h"
#include "game/GuiScriptAPISets.h"

#include "scripting/AngelScriptCompiler.h"
#include "scripting/ScriptTypeRegistrar.h"

#include "tests/ui/GuiTestSupport.h"

#include "ui/Form.h"
#include "ui/InputBox.h"
#include "ui/LinkedForm.h"
#include "ui/MessageBox.h"
#include "ui/PopupForm.h"
#include "ui/TextBox.h"

#include "engine/platform/Mouse.h"
#include "engine/render/Material.h"
#include "engine/resources/ResourceHandle.h"

#include "foundation/Color.h"
#include "foundation/FileName.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace Scripting;

// The recording functions are plain functions with no object to write to, so they share this one
// list. The fixture empties it before and after each test, and tests clear it between steps to
// look at one step alone.
std::vector<std::string>& Records()
{
    static std::vector<std::string> s_Records;
    return s_Records;
}

void RecordText(const Base::CString& _strText)
{
    Records().push_back(_strText);
}

// Uses std::to_string, which writes six decimals: 0.25 becomes "0.250000". Expected values have to
// be made the same way.
void RecordValue(float _fValue)
{
    Records().push_back(std::to_string(_fValue));
}

// A plain function, so that it can be registered as a method of the script type: the object the
// script calls it on arrives as the first argument.
bool Equals(const Base::CString& _strLeft, const Base::CString& _strRight)
{
    return _strLeft == _strRight;
}

// What the GUI pass needs of the engine's pass, registered as the engine
// registers it, plus the test's two recording functions.
void RegisterEngineTypes(CAngelScriptCompiler& _Compiler)
{
    AS::asIScriptEngine* pEngine = _Compiler.GetEngine();

    // The order of the registrations matters, since a declaration can name only types the engine
    // already knows. CString, for example, comes before CFileName because CFileName's Set takes
    // one.
    CScriptTypeRegistrar<Maths::CColor> color(_Compiler, "CColor");
    color.RegisterValueType(true);
    // Properties are given as byte offsets, so a script reads and writes the members of the native
    // object directly. The declared type has to match the type of the member.
    color.RegisterProperty("float r", int(offsetof(Maths::CColor, r)));
    color.RegisterProperty("float g", int(offsetof(Maths::CColor, g)));
    color.RegisterProperty("float b", int(offsetof(Maths::CColor, b)));

    CScriptTypeRegistrar<Base::CString> string(_Compiler, "CString");
    string.RegisterStringType();
    // The cast picks one overload of the assignment operator; without it the address would be
    // ambiguous if the class has several.
    string.RegisterMethod(
        "CString& opAssign(const CString&in)",
        static_cast<Base::CString& (Base::CString::*)(const Base::CString&)>(&Base::CString::operator=));
    using Concatenate = Base::CString (*)(const Base::CString&, const Base::CString&);
    // String concatenation is a free function natively, with the left operand as its first
    // parameter. That parameter becomes the script object, so scripts can write "click " + text.
    string.RegisterObjectFunction("CString opAdd(const CString&in) const",
                                  static_cast<Concatenate>(&Base::operator+));
    // AngelScript derives both == and != from opEquals.
    string.RegisterObjectFunction("bool opEquals(const CString&in) const", &Equals);

    CScriptTypeRegistrar<Base::CFileName> fileName(_Compiler, "CFileName");
    fileName.RegisterValueType(false);
    fileName.RegisterMethod("void Set(const CString&in)", &Base::CFileName::Set);

    CScriptTypeRegistrar<Maths::CSize2f> size(_Compiler, "CSize2f");
    size.RegisterValueType(false);
    size.RegisterProperty("float width", int(offsetof(Maths::CSize2f, width)));
    size.RegisterProperty("float height", int(offsetof(Maths::CSize2f, height)));

    CScriptTypeRegistrar<Maths::CFloat2> float2(_Compiler, "CFloat2");
    float2.RegisterValueType(false);
    float2.RegisterProperty("float x", int(offsetof(Maths::CFloat2, x)));
    float2.RegisterProperty("float y", int(offsetof(Maths::CFloat2, y)));

    // The script type stands for the resource handle, not for the material behind it. A script can
    // therefore declare an empty one and pass it on, as the pop-up test does.
    CScriptTypeRegistrar<Engine::CTypedResourceHandle<Engine::CMaterial>> material(_Compiler, "CMaterial");
    material.RegisterValueType(false);

    // The interface, the enumeration and the mouse type come before the mouse button handler
    // registered below, whose callbacks take a mouse and a button.
    pEngine->RegisterInterface("IEventHandler");
    pEngine->RegisterEnum("MouseButton");
    pEngine->RegisterEnumValue("MouseButton", "LeftButton", Engine::MouseButton::LeftButton);
    pEngine->RegisterEnumValue("MouseButton", "MiddleButton", Engine::MouseButton::MiddleButton);
    pEngine->RegisterEnumValue("MouseButton", "RightButton", Engine::MouseButton::RightButton);
    // The registrar is a temporary: what it registers stays in the engine after it is gone. As a
    // reference type, the mouse reaches scripts through handles.
    CScriptTypeRegistrar<Engine::CMouse>(_Compiler, "CMouseInfo").RegisterReferenceType();
    Game::GuiScript::RegisterMouseButtonEventHandler(pEngine);

    RegisterFunction(_Compiler, "void Record(const CString&in)", &RecordText);
    RegisterFunction(_Compiler, "void RecordValue(float)", &RecordValue);
}

// Collects the compiler's messages.
class CMessages : public Base::CEventSubscriber<void(const Base::CString&)>
{
public:
    // One message per line, collected until the next Build() clears them, so a failed build can
    // print the whole list.
    void operator()(const Base::CString& _strText) override { m_Texts += _strText + "\n"; }
    std::string m_Texts;
};

// Adds a script compiler with the GUI's script API to the started GUI of the base fixture. Tests
// compile a script with Build(), call its functions with Run(), and compare what the script
// recorded or left in the GUI.
class GuiScriptAPITest : public UiTest::CStartedGuiTest
{
protected:
    void SetUp() override
    {
        CStartedGuiTest::SetUp();
        // A fatal failure in the base SetUp returns from that function only, so it has to be asked
        // for here. The compiler is then still null, which TearDown allows for.
        if (HasFatalFailure())
            return;
        m_pGui->ChangeStyleFromFile(Base::CFileName(UiTest::WriteGuiFiles(m_Manager).m_strStyle));
        // With a length of zero the fade is over at once, and no handler is passed because nothing
        // waits for it.
        m_pGui->FadeOut(0.0f, nullptr);
        Records().clear();
        m_pCompiler = std::make_unique<CAngelScriptCompiler>();
        ASSERT_TRUE(m_pCompiler->Init());
        // Subscribed before the registrations, so that messages raised by those are collected too.
        // TearDown takes the subscriber off before the compiler goes.
        m_pCompiler->RegisterToEventCompileMessage(&m_Messages);
        // The engine's types have to come first, because the declarations of the GUI API name
        // them. RefusedRegistrationsFailLoudly shows what happens without them.
        RegisterEngineTypes(*m_pCompiler);
        EXPECT_NO_CHECK_FAILURE(Game::RegisterGuiScriptAPI(*m_pCompiler));
    }

    void TearDown() override
    {
        // Null when SetUp gave up early.
        if (m_pCompiler)
            m_pCompiler->UnregisterFromEventCompileMessage(&m_Messages);
        // The handlers leave the GUI's events before the GUI stops.
        m_pCompiler.reset();
        Records().clear();
        CStartedGuiTest::TearDown();
    }

    AS::asIScriptEngine* Engine() const { return m_pCompiler->GetEngine(); }

    // Builds the text as the module "test"; the compiler's messages on failure.
    bool Build(const std::string& _strText)
    {
        m_Messages.m_Texts.clear();
        // The flag replaces an existing module of that name, so a second Build() in one test drops
        // the earlier script with its functions and globals. Native GUI objects the earlier script
        // made are not part of the module and stay in the GUI.
        AS::asIScriptModule* pModule = Engine()->GetModule("test", AS::asGM_ALWAYS_CREATE);
        pModule->AddScriptSection("test", _strText.c_str(), _strText.size());
        // A negative result means errors; the details are in m_Messages.
        return pModule->Build() >= 0;
    }

    // Runs "void <name>()" of the module: "" when it ran to its end, else
    // the script exception.
    std::string Run(const char* _pName)
    {
        // The name alone is enough, as the test scripts do not overload the functions they are run
        // by. An unknown name is reported as text, so the comparison with "" fails with a readable
        // reason.
        AS::asIScriptFunction* pFunction = Engine()->GetModule("test")->GetFunctionByName(_pName);
        if (!pFunction)
            return std::string("no function ") + _pName;
        // Each run has its own context, while the globals belong to the module and keep their
        // values from one run to the next. Tests use that to create objects in one function and
        // clean them up in another.
        AS::asIScriptContext* pContext = Engine()->CreateContext();
        pContext->Prepare(pFunction);
        const int iResult = pContext->Execute();
        std::string strResult;
        // A native check that fails inside a registered function also ends up here, as the
        // script's exception. Tests can therefore compare its message with the result of Run().
        if (iResult == AS::asEXECUTION_EXCEPTION)
            strResult = pContext->GetExceptionString();
        else if (iResult != AS::asEXECUTION_FINISHED)
            strResult = "execution ended with " + std::to_string(iResult);
        // The exception text belongs to the context, so the context is released only after it has
        // been copied into the result.
        pContext->Release();
        return strResult;
    }

    std::unique_ptr<CAngelScriptCompiler> m_pCompiler;
    CMessages m_Messages;
};
} // namespace

TEST_F(GuiScriptAPITest, EveryTypeAndSetCompilesInScripts)
{
    // One use of every script type, handler type and enumeration.
    const char* pScript = R"(
        void Touch(CWindow@ w, CButton@ b, CURLButton@ u, CRadioButton@ r, CCheckBox@ c, CImage@ i,
                   CBackImage@ bi, CForm@ f, CLinkedForm@ l, CInputBox@ ib, CMessageBox@ mb, CPopupForm@ p,
                   CText@ t, CGauge@ g, CFrame@ fr, CScrollableFrame@ sf, CComponent@ co, CSkinDisplay@ sd,
                   CSlider@ s, CTextBox@ tb, CScrollBar@ sb, CGuiModule@ m, CGuiManager@ gm)
        {
            w.SetPosX(0.5f); b.Lock(); u.SetURL("http://example.org"); r.Disable(); c.SetChecked(true);
            i.SetImageName(CFileName()); bi.Hide(); f.DestroyAllComponents(); l.SetNext(l, RightButton);
            ib.Show(); mb.Show(); p.Show(); t.SetTextAlign(Centered); g.SetOrientation(TopToBottom);
            fr.DestroyAllComponents(); sf.DestroyAllComponents(); co.SetText("x"); sd.SetScale(2.0f);
            s.SetMinAbsoluteOffset(1.0f); tb.GetText(); sb.GetChildCount(); m.Show(); gm.IsStyleAvailable();
            CWindowEventHandler wh; CButtonEventHandler bh; CCheckBoxEventHandler ch; CGaugeEventHandler gh;
            CStyleLoadedEventHandler sh; CFadeEventHandler fh; CInputBoxEventHandler ih; CMessageBoxEventHandler mh;
            InputBoxResult ir = Cancel; MessageBoxResult mr = No; Orientation o = RightToLeft; TextAlign a = Justified;
        }
    )";
    // The function is compiled but never run, so its handles need no objects. A type, method or
    // enumeration value that was not registered is a compile error and appears in the messages.
    EXPECT_TRUE(Build(pScript)) << m_Messages.m_Texts;
}

TEST_F(GuiScriptAPITest, RefusedRegistrationsFailLoudly)
{
    // A second pass on the same engine meets its own types.
    EXPECT_CHECK_FAILS(Game::RegisterGuiScriptAPI(*m_pCompiler),
                       "The script type CWindow is registered twice");

    // Without the engine's types every declaration naming them is refused.
    CAngelScriptCompiler bare;
    // Has a script engine but not the types of RegisterEngineTypes, so the GUI pass is bound to
    // meet unknown names.
    ASSERT_TRUE(bare.Init());
    EXPECT_CHECK_FAILS(Game::RegisterGuiScriptAPI(bare), "refused part of the GUI script API");
}

TEST_F(GuiScriptAPITest, ScriptsBuildFindAndPlaceComponents)
{
    // Each Record() with a choice writes one of two words, so a wrong word in the list points at
    // the step that failed. The edge cases are a child index one past the last, a component set
    // that does not exist, and the destruction of a null handle: the first two must give null and
    // the third must do nothing.
    ASSERT_TRUE(Build(R"(
        void main()
        {
            CGuiModule@ module = GetGuiManager().CreateModule("Scripted");
            CForm@ form = CreateForm("TestForm", "Main");
            Record(form.GetParent() is null ? "root" : "child");
            module.AddForm(form);
            Record(module.GetForm("Main") is form ? "found" : "lost");
            Record(GetGuiManager().GetModule("Scripted") is module ? "module" : "no module");

            CButton@ play = cast<CButton>(form.GetChild("Play"));
            play.SetText("Go");
            Record(play.GetText());
            Record(play.GetTextComponent().GetText());

            CButton@ extra = CreateButton("DialogButton", "Extra");
            Record(extra.GetParent() is null ? "free" : "attached");
            form.AddChildOnEnd(extra);
            extra.SetPosX(0.25f);
            extra.SetAbsoluteY(100.0f);
            CSize2f size; size.width = 0.5f; size.height = 0.1f;
            extra.SetSize(size);
            extra.SetTag(42);
            Record(form.GetChild(form.GetChildCount() - 1) is extra ? "last" : "not last");
            Record(form.GetChild(form.GetChildCount()) is null ? "past end" : "something");
            Record(CreateButton("NoSuchSet", "Nothing") is null ? "unknown set" : "made");
            CButton@ none = null;
            DestroyComponent(none);
        }
    )")) << m_Messages.m_Texts;
    EXPECT_EQ(Run("main"), "");
    // "Go" is there twice: once read from the button and once from the text component inside it.
    EXPECT_EQ(Records(), (std::vector<std::string>{"root", "found", "module", "Go", "Go", "free", "last",
                                                   "past end", "unknown set"}));

    // The GUI objects outlive the script run, so the native side can look at what the script left
    // behind.
    GUI::CGuiModule* pModule = m_pGui->GetModule(Base::CCRCString("Scripted"));
    ASSERT_NE(pModule, nullptr);
    GUI::CForm* pForm = pModule->GetForm(Base::CCRCString("Main"));
    ASSERT_NE(pForm, nullptr);
    auto* pExtra = Base::DynamicCast<GUI::CButton>(pForm->GetChild(Base::CCRCString("Extra")), false);
    ASSERT_NE(pExtra, nullptr);
    EXPECT_EQ(pExtra->GetParent(), pForm);
    // SetPosX and SetSize take fractions, while the Absolute functions work in units: a width of
    // 0.5 reads back as 512, half of a form 1024 wide.
    EXPECT_FLOAT_EQ(pExtra->GetPosX(), 0.25f);
    EXPECT_FLOAT_EQ(pExtra->GetAbsoluteY(), 100.0f);
    EXPECT_FLOAT_EQ(pExtra->GetAbsoluteWidth(), 512.0f);
    EXPECT_EQ(pExtra->GetTag(), 42u);

    // Destruction takes the button out of its form.
    ASSERT_TRUE(
        Build("void main() { DestroyComponent(GetGuiManager().GetModule(\"Scripted\").GetForm(\"Main\")"
              ".GetChild(\"Extra\")); }"))
        << m_Messages.m_Texts;
    // The new script replaced the old module, yet the form is still in the GUI, so it is found by
    // name and pForm remains usable.
    EXPECT_EQ(Run("main"), "");
    // Asks for the child by name, because pExtra points to a destroyed button by now.
    EXPECT_EQ(pForm->GetChild(Base::CCRCString("Extra")), nullptr);
}

TEST_F(GuiScriptAPITest, WrongClassesAndTreeCyclesStopTheScript)
{
    // The set "TestForm" makes a form, so CreateButton has to refuse it. In Cycle, Inner already
    // lies under Outer, and adding Outer to Inner would close a loop. Outer is kept in a global
    // because the exception ends Cycle before it could clean up, and Cleanup needs to reach it.
    ASSERT_TRUE(Build(R"(
        CForm@ g_Outer;
        void WrongClass() { CreateButton("TestForm", "NotAButton"); }
        void Cycle()
        {
            @g_Outer = CreateForm("Form", "Outer");
            CForm@ inner = CreateForm("Form", "Inner");
            g_Outer.AddChildOnEnd(inner);
            Record("linked");
            inner.AddChildOnEnd(g_Outer);
        }
        void Cleanup()
        {
            Record(g_Outer.GetParent() is null && g_Outer.GetChildCount() == 1 ? "intact" : "broken");
            DestroyComponent(g_Outer);
        }
    )")) << m_Messages.m_Texts;
    // The window of the wrong class is destroyed before the check fails (the
    // leak check of the whole-suite run would see it otherwise). Each failed
    // check is the script's exception, naming the check and the function.
    EXPECT_EQ(Run("WrongClass"), "Bad cast, object type is not this one (in CreateButton)");
    EXPECT_EQ(Run("Cycle"),
              "A window cannot be added under itself or one of its children (in CForm.AddChildOnEnd)");
    // The refused call must have changed nothing: Outer still has no parent and has Inner as its
    // one child.
    EXPECT_EQ(Run("Cleanup"), "");
    // "linked" shows that Cycle got as far as the forbidden call, so the exception came from there
    // and not from an earlier line.
    EXPECT_EQ(Records(), (std::vector<std::string>{"linked", "intact"}));
}

TEST_F(GuiScriptAPITest, HandlersRunOnClicksAndStateChanges)
{
    // The handlers are kept in script globals, so they are still referenced when events arrive
    // after main() has returned. The check box and the slider are not added to any form, so the
    // script has to destroy them itself in Release().
    ASSERT_TRUE(Build(R"(
        CButtonEventHandler@ g_Click;
        CMouseButtonEventHandler@ g_Press;
        CCheckBoxEventHandler@ g_Checked;
        CGaugeEventHandler@ g_Value;
        CWindowEventHandler@ g_Hidden;
        CCheckBox@ g_Box;
        CSlider@ g_Slider;

        void OnClick(CButton@ _button) { Record("click " + _button.GetText()); }
        bool OnPress(const CMouseInfo@ _mouse, MouseButton _button)
        {
            Record(_button == RightButton ? "right press" : "other press");
            return true;
        }
        void OnChecked(CCheckBox@ _box) { Record(_box.IsChecked() ? "checked" : "unchecked"); }
        void OnValue(CGauge@ _gauge) { RecordValue(_gauge.GetValue()); }
        void OnHidden(CWindow@ _window) { Record("hidden"); }

        void main()
        {
            CGuiModule@ module = GetGuiManager().CreateModule("Scripted");
            module.ActivateInputHandle();
            CForm@ form = CreateForm("TestForm", "Main");
            module.AddForm(form);
            form.Show();
            CButton@ play = cast<CButton>(form.GetChild("Play"));
            @g_Click = CButtonEventHandler();
            g_Click.SetCallback(null, OnClick);
            play.RegisterToEventClick(g_Click);
            @g_Press = CMouseButtonEventHandler();
            g_Press.SetCallback(null, OnPress);
            form.RegisterToEventMouseButtonDown(g_Press);
            @g_Hidden = CWindowEventHandler();
            g_Hidden.SetCallback(null, OnHidden);
            play.RegisterToEventHidden(g_Hidden);

            @g_Box = CreateCheckBox("CheckBox", "Box");
            @g_Checked = CCheckBoxEventHandler();
            g_Checked.SetCallback(null, OnChecked);
            g_Box.RegisterToEventCheckedChanged(g_Checked);
            @g_Slider = CreateSlider("Slider", "Slider");
            @g_Value = CGaugeEventHandler();
            g_Value.SetCallback(null, OnValue);
            g_Slider.RegisterToEventValueChanged(g_Value);
        }

        void Change()
        {
            g_Box.SetChecked(true);
            g_Box.SetChecked(true);
            g_Box.SetChecked(false);
            g_Slider.SetStep(0.25f);
            g_Slider.SetValue(0.3f);
        }

        void Release()
        {
            g_Box.UnregisterFromEventCheckedChanged(g_Checked);
            g_Box.SetChecked(true);
            DestroyComponent(g_Box);
            DestroyComponent(g_Slider);
        }
    )")) << m_Messages.m_Texts;
    // Leaves the form visible and its module taking input, which the simulated clicks below depend
    // on.
    ASSERT_EQ(Run("main"), "");

    GUI::CForm* pForm = m_pGui->GetModule(Base::CCRCString("Scripted"))->GetForm(Base::CCRCString("Main"));
    auto* pPlay = Base::DynamicCast<GUI::CButton>(pForm->GetChild(Base::CCRCString("Play")), true);
    const Maths::CRect rect = pPlay->GetRect();
    // The middle of the button, worked out from its current rectangle, so the test does not depend
    // on the layout in the GUI files.
    Click((rect.m_Min.x + rect.m_Max.x) / 2, (rect.m_Min.y + rect.m_Max.y) / 2);
    // Aimed at the corner of the screen, away from the button, so that the form's own mouse
    // handler gets it.
    Click(5.0f, 5.0f, Engine::MouseButton::RightButton);
    pPlay->Hide();
    // There is no "other press" in the list, although the form listens for presses: the left press
    // on the button must not reach the form's handler.
    EXPECT_EQ(Records(), (std::vector<std::string>{"click Play", "right press", "hidden"}));

    Records().clear();
    // Three calls on the box give two records, since the second asks for the state it already has.
    // For the slider, 0.3 with a step of 0.25 becomes 0.25, and setting the step on its own
    // records nothing.
    ASSERT_EQ(Run("Change"), "");
    // A box already in the asked state raises nothing; the slider's own
    // SetValue holds the value to its step.
    EXPECT_EQ(Records(), (std::vector<std::string>{"checked", "unchecked", std::to_string(0.25f)}));

    Records().clear();
    // Change() left the box unchecked, so SetChecked(true) is a real change here. Nothing is
    // recorded because the handler was taken off just before.
    ASSERT_EQ(Run("Release"), "");
    EXPECT_TRUE(Records().empty());
}

TEST_F(GuiScriptAPITest, CastsFollowTheScriptVisibleBases)
{
    // A statement and whether the script compiler must accept it.
    struct SCase
    {
        const char* m_pStatement;
        bool m_bCompiles;
    };
    // An implicit conversion goes only to the bases that scripts are told about. A slider is a
    // window but not a gauge, a URL button is a button, check boxes and radio buttons are not, and
    // a message box is a form. Single quotes also delimit strings in AngelScript, so the C++
    // literals need no escapes.
    const SCase cases[] = {
        {"CWindow@ w = CreateSlider('Slider', 'x');", true},
        {"CGauge@ g = CreateSlider('Slider', 'x');", false},
        {"CButton@ b = CreateURLButton('URLButton', 'x');", true},
        {"CWindow@ w = CreateURLButton('URLButton', 'x');", true},
        {"CButton@ b = CreateCheckBox('CheckBox', 'x');", false},
        {"CButton@ b = CreateRadioButton('RadioButton', 'x');", false},
        {"CForm@ f = CreateMessageBox('MessageBox', 'x');", true},
        {"CWindow@ w = CreateMessageBox('MessageBox', 'x');", true},
    };
    for (const SCase& testCase : cases)
    {
        const std::string strScript = std::string("void main() { ") + testCase.m_pStatement + " }";
        // Compared with the expected value, so a conversion that compiles but should not is a
        // failure as well. The scripts are not run, so no component is created.
        EXPECT_EQ(Build(strScript), testCase.m_bCompiles) << testCase.m_pStatement << "\n"
                                                          << m_Messages.m_Texts;
    }

    // Explicit casts go by the object's real class at run time. A window that is a button casts to
    // CButton, the same window gives null as a CForm, and a null handle stays null without an
    // exception. The last one goes down from CButton to CURLButton.
    ASSERT_TRUE(Build(R"(
        void main()
        {
            CWindow@ window = CreateButton("DialogButton", "Button");
            Record(cast<CButton>(window) is null ? "null" : "button");
            Record(cast<CForm>(window) is null ? "null" : "form");
            CWindow@ nothing = null;
            Record(cast<CButton>(nothing) is null ? "null" : "button");
            CButton@ url = CreateURLButton("URLButton", "Url");
            Record(cast<CURLButton>(url) is null ? "null" : "url");
            DestroyComponent(window);
            DestroyComponent(url);
        }
    )")) << m_Messages.m_Texts;
    EXPECT_EQ(Run("main"), "");
    EXPECT_EQ(Records(), (std::vector<std::string>{"button", "null", "null", "url"}));
}

TEST_F(GuiScriptAPITest, LinkedFormsModulesAndFades)
{
    // SetNext has two overloads, told apart by the second argument: a number is a delay, a
    // MouseButton is a button to press. The module never had its input switched on and is hidden,
    // so both queries must say no.
    ASSERT_TRUE(Build(R"(
        CFadeEventHandler@ g_Faded;
        void OnFaded() { Record("faded"); }
        void main()
        {
            CGuiModule@ module = GetGuiManager().CreateModule("Story");
            CLinkedForm@ first = CreateLinkedForm("LinkedForm", "First");
            CLinkedForm@ second = CreateLinkedForm("LinkedForm", "Second");
            module.AddForm(first);
            module.AddForm(second);
            first.SetNext(second, 2.0f);
            first.SetNext(second, RightButton);
            module.Hide();
            Record(module.IsVisible() ? "visible" : "hidden");
            Record(module.DoesHandleInputs() ? "input" : "no input");
            @g_Faded = CFadeEventHandler();
            g_Faded.SetCallback(null, OnFaded);
            CColor black;
            GetGuiManager().FadeIn(black, 0.0f, g_Faded, null);
            GetGuiManager().FadeOut(0.0f, null);
            module.Clear(true);
            Record(module.GetForm("First") is null ? "cleared" : "kept");
        }
    )")) << m_Messages.m_Texts;
    ASSERT_EQ(Run("main"), "");
    // "faded" stands before "cleared", so a fade of length zero calls its handler within main()
    // itself, without waiting for a GUI update.
    EXPECT_EQ(Records(), (std::vector<std::string>{"hidden", "no input", "faded", "cleared"}));

    // The GUI module "Story" outlived the script that created it and is empty after Clear(), so a
    // form named "First" can be made again. It is linked to itself, first by delay and then by
    // button, to see which of the two remains.
    ASSERT_TRUE(Build(R"(
        void main()
        {
            CGuiModule@ module = GetGuiManager().GetModule("Story");
            CLinkedForm@ first = CreateLinkedForm("LinkedForm", "First");
            first.SetNext(first, 2.0f);
            first.SetNext(first, RightButton);
            module.AddForm(first);
        }
    )")) << m_Messages.m_Texts;
    ASSERT_EQ(Run("main"), "");
    auto* pLinked = Base::DynamicCast<GUI::CLinkedForm>(
        m_pGui->GetModule(Base::CCRCString("Story"))->GetForm(Base::CCRCString("First")), true);
    ASSERT_NE(pLinked, nullptr);
    EXPECT_EQ(pLinked->GetDelay(), GUI::CLinkedForm::NoDelay) << "the button cancels the timed change";
    // The button given last is the one in force.
    EXPECT_EQ(pLinked->GetButton(), uint32_t(Engine::MouseButton::RightButton));
}

TEST_F(GuiScriptAPITest, MessageAndInputBoxesReportToScriptHandlers)
{
    // The number of captions before the handler chooses the kind of message box: one gives Ok, two
    // give Yes and No, three add Cancel. The handler may be null, as in the boxes that are merely
    // looked at.
    ASSERT_TRUE(Build(R"(
        CMessageBoxEventHandler@ g_Message;
        CInputBoxEventHandler@ g_Input;
        void OnMessage(MessageBoxResult _result) { Record(_result == Ok ? "ok" : "other"); }
        void OnInput(InputBoxResult _result, const CString&in _text)
        {
            Record((_result == Ok ? "ok " : "cancel ") + _text);
        }
        void ShowOk()
        {
            @g_Message = CMessageBoxEventHandler();
            g_Message.SetCallback(null, OnMessage);
            ShowMessageBox("TestMessageBox", "Title", "Text", "Fine", g_Message);
        }
        void ShowYesNo() { ShowMessageBox("TestMessageBox", "Title", "Text", "Yes", "No", null); }
        void ShowYesNoCancel() { ShowMessageBox("TestMessageBox", "Title", "Text", "Yes", "No", "Cancel", null); }
        void ShowPop()
        {
            CMaterial none;
            ShowPopup("TestPopup", "Pop", "Hello", none, 1.0f);
            ShowPopup("TestPopup", "Pop", "Again", none, 2.0f);
        }
        void ShowInput()
        {
            @g_Input = CInputBoxEventHandler();
            g_Input.SetCallback(null, OnInput);
            CInputBox@ box = ShowInputBox("TestInputBox", "Name", "Who?", "Bob", "Done", g_Input);
            Record(box is null ? "no box" : "box");
        }
    )")) << m_Messages.m_Texts;

    // Boxes are shown as forms of the GUI's system module, and the newest is the last in its list.
    // Without any form the result is null, which the loop asserts against.
    auto lastMessageBox = [this]
    {
        const std::vector<GUI::CForm*>& forms = SystemModule().GetForms();
        return forms.empty() ? nullptr : Base::DynamicCast<GUI::CMessageBox>(forms.back(), false);
    };
    // A script function that shows a box, and the buttons that must be visible in it.
    struct SLayout
    {
        const char* m_pFunction;
        bool m_bOk, m_bYes, m_bNo, m_bCancel;
    };
    const SLayout layouts[] = {
        {"ShowOk", true, false, false, false},
        {"ShowYesNo", false, true, true, false},
        {"ShowYesNoCancel", false, true, true, true},
    };
    // Each round closes its box and updates the GUI before the next one is shown. The box is
    // looked up afresh every time, since a closed one may no longer be there.
    for (const SLayout& layout : layouts)
    {
        ASSERT_EQ(Run(layout.m_pFunction), "") << layout.m_pFunction;
        GUI::CMessageBox* pBox = lastMessageBox();
        ASSERT_NE(pBox, nullptr) << layout.m_pFunction;
        EXPECT_EQ(pBox->GetOkButton()->IsVisible(), layout.m_bOk) << layout.m_pFunction;
        EXPECT_EQ(pBox->GetYesButton()->IsVisible(), layout.m_bYes) << layout.m_pFunction;
        EXPECT_EQ(pBox->GetNoButton()->IsVisible(), layout.m_bNo) << layout.m_pFunction;
        EXPECT_EQ(pBox->GetCancelButton()->IsVisible(), layout.m_bCancel) << layout.m_pFunction;
        // Only the Ok box has a handler, so it is closed by a click on its button, which must
        // report back. The others are simply hidden.
        if (layout.m_bOk)
        {
            EXPECT_EQ(pBox->GetOkButton()->GetText(), "Fine");
            const Maths::CRect rect = pBox->GetOkButton()->GetRect();
            Click((rect.m_Min.x + rect.m_Max.x) / 2, (rect.m_Min.y + rect.m_Max.y) / 2);
        }
        else
        {
            pBox->Hide();
        }
        // A frame has to pass after closing, so that the GUI can finish with this box before the
        // next round looks for the newest form.
        m_pGui->Update(0.016f);
    }
    // One entry for three boxes: the click reported once, and the hidden boxes without a handler
    // reported nothing.
    EXPECT_EQ(Records(), std::vector<std::string>{"ok"});

    // Both pop-ups queue on the one form made from the set.
    ASSERT_EQ(Run("ShowPop"), "");
    auto* pPopup = Base::DynamicCast<GUI::CPopupForm>(SystemModule().GetForm(Base::CCRCString("Pop")), true);
    ASSERT_NE(pPopup, nullptr);
    // The second call used the same name, "Pop", so it found the existing form and joined its
    // queue. No update has run since, so the first text is still at the front.
    EXPECT_EQ(pPopup->GetQueue().size(), 2u);
    EXPECT_EQ(pPopup->GetQueue().front().m_strText, "Hello");

    Records().clear();
    ASSERT_EQ(Run("ShowInput"), "");
    const std::vector<GUI::CForm*>& forms = SystemModule().GetForms();
    ASSERT_FALSE(forms.empty());
    // The pop-up form is in the system module too, but the input box was shown later and is
    // therefore the last one.
    auto* pInput = Base::DynamicCast<GUI::CInputBox>(forms.back(), true);
    // The text passed to ShowInputBox is already in the field, so confirming without typing
    // returns it unchanged.
    EXPECT_EQ(pInput->GetInputText()->GetText(), "Bob");
    const Maths::CRect rect = pInput->GetOkButton()->GetRect();
    Click((rect.m_Min.x + rect.m_Max.x) / 2, (rect.m_Min.y + rect.m_Max.y) / 2);
    m_pGui->Update(0.016f);
    // "box" comes first, because the script records the returned handle before the click takes
    // place. The handler then gets the result and the text together, and joins them to "ok Bob".
    EXPECT_EQ(Records(), (std::vector<std::string>{"box", "ok Bob"}));
}
