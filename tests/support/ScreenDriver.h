#pragma once

// TestSupport::CScreenDriver: plays a headless game's screens as a player
// would. Mouse moves, presses and releases, key presses and typed characters
// go in through the test input manager's pump, one step a frame (a press and
// its release always fall in different frames); the log's lines are kept, so
// a test waits for a line ("Screen MainMenuForm") within a number of frames
// instead of sleeping.
//
//     TestSupport::CScreenDriver driver(*pGame);
//     ASSERT_TRUE(driver.WaitFor("Screen VunInputBox"));
//     driver.Type("Ann");
//     driver.Click(*driver.Dialog("InputBox")->GetChild(Base::CCRCString("Ok")));
//     ASSERT_TRUE(driver.WaitFor("Screen MainMenuForm"));
//
// Windows are found by name: a form of a module ("MainMenu", "MainMenuForm")
// or a dialog of the GUI's system module ("InputBox", "MessageBox").

#include "foundation/Logger.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace AppTest
{
class CTestInputManager;
}

namespace GUI
{
class CForm;
class CWindow;
} // namespace GUI

namespace TestSupport
{
class CHeadlessGame;

class CScreenDriver : public Base::CLogger::LineSubscriber
{
public:
    explicit CScreenDriver(CHeadlessGame& _Game);
    ~CScreenDriver() override;
    CScreenDriver(const CScreenDriver&) = delete;
    CScreenDriver& operator=(const CScreenDriver&) = delete;

    void operator()(const Base::CString& _strLine) override { m_Lines.push_back(_strLine.c_str()); }

    // Queue input steps; Flush (and every wait) runs them.
    void Move(float _fX, float _fY);
    // A move to the point and a press of the left button, once no fade
    // covers the screen; Release lets the button go.
    void Press(float _fX, float _fY);
    void Release();
    // Press, then Release.
    void Click(float _fX, float _fY);
    // A click at the centre of the window.
    void Click(const GUI::CWindow& _Window);
    // A press and a release of the key (a scan code).
    void Key(uint32_t _uScanCode);
    // The same while another key is held (Alt+Return, say).
    void Key(uint32_t _uHeld, uint32_t _uScanCode);
    // One character a frame (single bytes, as the game reads them).
    void Type(const std::string& _strText);

    // Runs frames until every queued step has run (at most _iMaxFrames);
    // false when some are left.
    bool Flush(int _iMaxFrames = 200);
    // Runs the queued steps, then frames until a line holding the text comes
    // after the last line a wait found (at most _iMaxFrames); that line is
    // found then. False when it does not come.
    bool WaitFor(const std::string& _strText, int _iMaxFrames = 600);
    // The lines holding the text.
    int Count(const std::string& _strText) const;
    const std::vector<std::string>& GetLines() const { return m_Lines; }

    // A form of a module, or null.
    static GUI::CForm* Form(const std::string& _strModule, const std::string& _strForm);
    // A form of the GUI's system module (a dialog), or null.
    static GUI::CForm* Dialog(const std::string& _strName);
    // The child of the form, or null.
    static GUI::CWindow* Child(const GUI::CForm* _pForm, const std::string& _strName);

private:
    // The pump goes in once the game has its input manager (at its start-up).
    void InstallPump();
    void Pump(AppTest::CTestInputManager& _Manager);

    CHeadlessGame& m_Game;
    std::deque<std::function<void(AppTest::CTestInputManager&)>> m_Steps;
    std::vector<std::string> m_Lines;
    size_t m_uNextLine = 0;
};
} // namespace TestSupport
