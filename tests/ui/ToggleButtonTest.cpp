// Check boxes toggle, radio buttons select one of the radio buttons sharing
// their parent, and URL buttons hand an "http://" address to the system.

#include "tests/ui/UiTestSupport.h"

#include "ui/CheckBox.h"
#include "ui/Frame.h"
#include "ui/RadioButton.h"
#include "ui/URLButton.h"

#include "engine/platform/Mouse.h"
#include "engine/platform/NullSystem.h"

#include <string>
#include <vector>

using namespace GUI;
using UiTest::CUiTest;

using UiTest::CClickCount;

namespace
{
// Recorders subscribe to the buttons' events and keep what they are told in order, so a test can
// compare a whole list and catch a missing, doubled or misplaced event. The tests act on the
// buttons through mouse calls or through OnClick directly, then check the lists along with the
// buttons' own state. For addresses, the fixture's application is replaced by one whose system
// writes down each request instead of opening it.
class CCheckedLog : public CCheckBox::CheckBoxSubscriber
{
public:
    // The state is read while the event runs, so the lists also prove that the box changes before
    // it reports.
    void operator()(CCheckBox* _pBox) override { m_States.push_back(_pBox->IsChecked()); }
    std::vector<bool> m_States;
};

// Records "<name> selected" and "<name> unselected".
class CRadioLog
{
public:
    void Watch(CRadioButton& _Radio, const char* _pName)
    {
        // The radio's address is the key. One pair of subscribers serves all watched radios, and
        // NameOf turns the pointer in the event back into a name.
        m_Names.emplace_back(&_Radio, _pName);
        _Radio.RegisterToEventSelected(&m_Selected);
        _Radio.RegisterToEventUnselected(&m_Unselected);
    }
    std::vector<std::string> m_Calls;

private:
    std::string NameOf(CRadioButton* _pRadio) const
    {
        for (const auto& Entry : m_Names)
            if (Entry.first == _pRadio)
                return Entry.second;
        // An unwatched radio shows up as "?" in the compared list.
        return "?";
    }
    void OnSelected(CRadioButton* _pRadio) { m_Calls.push_back(NameOf(_pRadio) + " selected"); }
    void OnUnselected(CRadioButton* _pRadio) { m_Calls.push_back(NameOf(_pRadio) + " unselected"); }

    std::vector<std::pair<CRadioButton*, std::string>> m_Names;
    // Both subscribers are bound to this very object, so a log is used in place and not copied.
    Base::CEventMemberSubscriber<CRadioLog, void(CRadioButton*)> m_Selected{this, &CRadioLog::OnSelected};
    Base::CEventMemberSubscriber<CRadioLog, void(CRadioButton*)> m_Unselected{this, &CRadioLog::OnUnselected};
};

// A system that keeps the addresses it was asked to open.
class CRecordingSystem : public Engine::CNullSystem
{
public:
    void OpenURL(const Base::CString& _strURL) override { m_Opened.push_back(_strURL); }
    std::vector<std::string> m_Opened;
};

class CApplicationWithSystem : public AppTest::CTestApplication
{
public:
    static CApplicationWithSystem* Create(Engine::CSystem* _pSystem)
    {
        auto* pApplication = new CApplicationWithSystem();
        SetInstance(pApplication);
        pApplication->m_pSystem = _pSystem;
        return pApplication;
    }
    // This runs before the base destructor, which then finds no system. The test owns the system
    // and may already have deleted it.
    ~CApplicationWithSystem() override { m_pSystem = nullptr; }
};

using ToggleButtonTest = CUiTest;
} // namespace

TEST_F(ToggleButtonTest, CheckBoxTogglesAndReportsOnlyChanges)
{
    CCheckBox Box(Base::CCRCString("Box"));
    CCheckedLog Log;
    Box.RegisterToEventCheckedChanged(&Log);

    // A real click: over, press, release inside.
    Box.SetAbsoluteSize(Maths::CSize2f(20, 20));
    Engine::CMouse Mouse;
    // The point lies inside the 20 x 20 box, so the move, the press and the release all hit it.
    Mouse.SetPosition(Maths::CFloat2(10, 10));
    Maths::C2DVector<float> Movement(1, 1);
    Box.OnMouseMove(Mouse, Movement);
    EXPECT_TRUE(Box.OnMouseButtonDown(Mouse, Engine::MouseButton::LeftButton));
    EXPECT_TRUE(Box.OnMouseButtonUp(Mouse, Engine::MouseButton::LeftButton));
    EXPECT_TRUE(Box.IsChecked());
    EXPECT_TRUE(Box.GetState() & WindowState::Checked);

    // The second click unchecks the box again, hence true, then false.
    Box.OnClick();
    EXPECT_EQ(Log.m_States, (std::vector<bool>{true, false}));
    // Five calls add two entries: the box is already unchecked for Uncheck, and already checked
    // for the second Check and for SetChecked(true).
    Box.Uncheck();
    Box.Check();
    Box.Check();
    Box.SetChecked(true);
    Box.SetChecked(false);
    EXPECT_EQ(Log.m_States, (std::vector<bool>{true, false, true, false}));
}

TEST_F(ToggleButtonTest, RadioButtonsOfOneParentFormOneGroup)
{
    CFrame First(Base::CCRCString("First"));
    CFrame Second(Base::CCRCString("Second"));
    auto* pA = new CRadioButton(Base::CCRCString("A"));
    auto* pB = new CRadioButton(Base::CCRCString("B"));
    auto* pC = new CRadioButton(Base::CCRCString("C"));
    auto* pOther = new CRadioButton(Base::CCRCString("D"));
    First.AddChildOnEnd(pA);
    // A plain window between the radios shows that a group passes over siblings that are not radio
    // buttons.
    First.AddChildOnEnd(new CWindow(Base::CCRCString("Label")));
    First.AddChildOnEnd(pB);
    First.AddChildOnEnd(pC);
    Second.AddChildOnEnd(pOther);
    CRadioLog Log;
    Log.Watch(*pA, "A");
    Log.Watch(*pB, "B");
    Log.Watch(*pC, "C");
    Log.Watch(*pOther, "D");

    // D is selected first, so the later clicks in the other frame would expose any reach across
    // parents.
    pOther->OnClick();
    pB->OnClick();
    pC->OnClick();
    pC->OnClick();
    // Four clicks give four entries. B has nobody to unselect, C unselects B before it reports
    // itself, and the second click on C changes nothing.
    EXPECT_EQ(Log.m_Calls,
              (std::vector<std::string>{"D selected", "B selected", "B unselected", "C selected"}));
    EXPECT_TRUE(pC->IsSelected());
    EXPECT_FALSE(pB->IsSelected());
    EXPECT_TRUE(pOther->IsSelected()) << "another parent, another group";

    // Unselect may leave a group with no selection. The second call adds no entry, so the count is
    // 4 + 1 = 5.
    pC->Unselect();
    pC->Unselect();
    EXPECT_EQ(Log.m_Calls.back(), "C unselected");
    EXPECT_EQ(Log.m_Calls.size(), 5u);
}

TEST_F(ToggleButtonTest, UrlButtonOpensOnlyHttpAddressesAndRaisesNoClick)
{
    auto* pSystem = new CRecordingSystem();
    // The fixture's application goes first, and m_pApplication then points to the new one, so
    // TearDown detaches the GUI manager from the right object.
    Engine::CApplication::DestroyInstance();
    m_pApplication = CApplicationWithSystem::Create(pSystem);
    m_pApplication->SetGuiManager(m_pGui.get());

    CURLButton Button(Base::CCRCString("Link"));
    CClickCount Clicks;
    Button.RegisterToEventClick(&Clicks);
    Button.OnClick();
    EXPECT_TRUE(pSystem->m_Opened.empty()) << "no address, nothing opened";

    // The capture has to exist before SetURL, since it keeps only the lines written while it
    // lives.
    UiTest::CLogCapture Log;
    Button.SetURL("https://x");
    EXPECT_EQ(Log.Count("[Warning] Invalid URL \"https://x\""), 1u);
    EXPECT_EQ(Button.GetURL(), "");
    Button.SetURL("http://x");
    Button.SetURL("ftp://x");
    EXPECT_EQ(Button.GetURL(), "http://x") << "a refused address keeps the previous one";
    Button.OnClick();
    EXPECT_EQ(pSystem->m_Opened, std::vector<std::string>{"http://x"});
    // OnClick ran twice, once without and once with an address, and neither call reached the click
    // subscriber.
    EXPECT_EQ(Clicks.m_iClicks, 0);
    delete pSystem;
}
