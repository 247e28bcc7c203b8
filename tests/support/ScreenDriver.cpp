/*
 * Turns a test's calls into input steps and matches them with what the game logs. Most input
 * methods only append a closure to m_Steps; Pump, called by the test input manager, takes one from
 * the front each time, so steps run in the order of the calls. Press is different: it runs frames
 * itself before it queues anything. Log lines arrive through the subscription into m_Lines, where
 * WaitFor moves forward with m_uNextLine as its cursor.
 */
#include "tests/support/ScreenDriver.h"

#include "tests/support/AppTestSupport.h"
#include "tests/support/HeadlessGame.h"

#include "ui/FadeForm.h"
#include "ui/Form.h"
#include "ui/GuiManager.h"
#include "ui/GuiModule.h"
#include "ui/Window.h"

#include "engine/platform/HandlesMouseEvents.h"
#include "engine/platform/Keyboard.h"
#include "engine/platform/Mouse.h"

#include "foundation/CRCString.h"

#include <algorithm>

namespace TestSupport
{
CScreenDriver::CScreenDriver(CHeadlessGame& _Game) : m_Game(_Game)
{
    // Lines are collected from here on, so a driver made before the start-up also keeps what the
    // start-up logs.
    Base::CLogger::GetInstance().SubscribeToLines(this);
}

void CScreenDriver::InstallPump()
{
    auto* pInput = static_cast<AppTest::CTestInputManager*>(m_Game.GetInputManager());
    // Without an input manager nothing happens and the next Flush tries again. A pump already in
    // place is kept, so a game takes one driver at a time.
    if (pInput && !pInput->m_Pump)
        pInput->m_Pump = [this](AppTest::CTestInputManager& _Manager) { Pump(_Manager); };
}

CScreenDriver::~CScreenDriver()
{
    // The pump captures this driver and would be called on a dead object if it stayed. The game is
    // used here, so it must outlive the driver.
    if (Engine::CInputManager* pInput = m_Game.GetInputManager())
        static_cast<AppTest::CTestInputManager*>(pInput)->m_Pump = nullptr;
    Base::CLogger::GetInstance().UnsubscribeFromLines(this);
}

void CScreenDriver::Pump(AppTest::CTestInputManager& _Manager)
{
    if (m_Steps.empty())
        return;
    // The step leaves the queue before it runs, so it may queue further steps itself.
    const auto step = std::move(m_Steps.front());
    m_Steps.pop_front();
    step(_Manager);
}

void CScreenDriver::Move(float _fX, float _fY)
{
    m_Steps.push_back([_fX, _fY](AppTest::CTestInputManager& _Manager)
                      { _Manager.GetMouse()->SetPosition(Maths::C2DVector<float>(_fX, _fY)); });
}

void CScreenDriver::Press(float _fX, float _fY)
{
    // A fade covers the screen and takes every press: a player waits for it.
    Flush();
    // The steps queued earlier go first because one of them may start a fade. If the fade is still
    // visible after 120 frames, the move and the press are queued all the same. The fade form must
    // exist by now.
    m_Game.RunUntil([] { return !GUI::GetFadeForm()->IsVisible(); }, 120);
    Move(_fX, _fY);
    m_Steps.push_back([](AppTest::CTestInputManager& _Manager)
                      { _Manager.GetMouse()->Press(Engine::MouseButton::LeftButton); });
}

void CScreenDriver::Release()
{
    m_Steps.push_back([](AppTest::CTestInputManager& _Manager)
                      { _Manager.GetMouse()->Release(Engine::MouseButton::LeftButton); });
}

void CScreenDriver::Click(float _fX, float _fY)
{
    Press(_fX, _fY);
    Release();
}

void CScreenDriver::Click(const GUI::CWindow& _Window)
{
    // The rectangle is read now, before steps still in the queue have run. Call Flush first when
    // one of them opens or moves the window. A window from x 100 to 300 is clicked at 200.
    const Maths::CRect rect = _Window.GetRect();
    Click((rect.m_Min.x + rect.m_Max.x) * 0.5f, (rect.m_Min.y + rect.m_Max.y) * 0.5f);
}

void CScreenDriver::Key(uint32_t _uScanCode)
{
    m_Steps.push_back([_uScanCode](AppTest::CTestInputManager& _Manager)
                      { _Manager.GetKeyboard()->Press(_uScanCode); });
    m_Steps.push_back([_uScanCode](AppTest::CTestInputManager& _Manager)
                      { _Manager.GetKeyboard()->Release(_uScanCode); });
}

void CScreenDriver::Key(uint32_t _uHeld, uint32_t _uScanCode)
{
    // Four steps in all: held key down, key down, key up, held key up. The held key thus encloses
    // the whole stroke.
    m_Steps.push_back([_uHeld](AppTest::CTestInputManager& _Manager) { _Manager.GetKeyboard()->Press(_uHeld); });
    Key(_uScanCode);
    m_Steps.push_back([_uHeld](AppTest::CTestInputManager& _Manager) { _Manager.GetKeyboard()->Release(_uHeld); });
}

void CScreenDriver::Type(const std::string& _strText)
{
    for (char cCharacter : _strText)
        m_Steps.push_back([cCharacter](AppTest::CTestInputManager& _Manager)
                          { _Manager.AddCharacter(static_cast<uint8_t>(cCharacter)); });
}

bool CScreenDriver::Flush(int _iMaxFrames)
{
    InstallPump();
    // Steps left over stay queued for the next call. Typing 250 characters with the default 200
    // frames leaves 50 of them and returns false.
    return m_Game.RunUntil([this] { return m_Steps.empty(); }, _iMaxFrames);
}

bool CScreenDriver::WaitFor(const std::string& _strText, int _iMaxFrames)
{
    Flush();
    // A match moves the cursor past its line, and lines skipped on the way are not looked at
    // again. With the lines A, B, A, the first wait for A takes index 0 and the second takes index
    // 2; a wait for B then needs a new line. A failed wait leaves the cursor where it was.
    // RunUntil stops at the first true, so the cursor moves once per wait.
    const auto find = [&]
    {
        for (size_t i = m_uNextLine; i < m_Lines.size(); ++i)
            if (m_Lines[i].find(_strText) != std::string::npos)
            {
                m_uNextLine = i + 1;
                return true;
            }
        return false;
    };
    return m_Game.RunUntil(find, _iMaxFrames);
}

int CScreenDriver::Count(const std::string& _strText) const
{
    // Looks at all lines kept, whatever the cursor of WaitFor, and counts a line once even if it
    // holds the text twice.
    return int(std::count_if(m_Lines.begin(), m_Lines.end(),
                             [&](const std::string& _strLine)
                             { return _strLine.find(_strText) != std::string::npos; }));
}

GUI::CForm* CScreenDriver::Form(const std::string& _strModule, const std::string& _strForm)
{
    GUI::CGuiManager* pGui = GUI::GetGuiManager();
    // A missing GUI manager or module gives null like a missing form, so this can be asked before
    // the GUI exists.
    GUI::CGuiModule* pModule = pGui ? pGui->GetModule(Base::CCRCString(_strModule.c_str())) : nullptr;
    return pModule ? pModule->GetForm(Base::CCRCString(_strForm.c_str())) : nullptr;
}

GUI::CForm* CScreenDriver::Dialog(const std::string& _strName)
{
    GUI::CGuiManager* pGui = GUI::GetGuiManager();
    return pGui ? pGui->GetSystemModule()->GetForm(Base::CCRCString(_strName.c_str())) : nullptr;
}

GUI::CWindow* CScreenDriver::Child(const GUI::CForm* _pForm, const std::string& _strName)
{
    return _pForm ? _pForm->GetChild(Base::CCRCString(_strName.c_str())) : nullptr;
}
} // namespace TestSupport
