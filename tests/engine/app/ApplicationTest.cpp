// The application: start-up one action per frame with its log, the frame
// clamp, quitting with 0 and -1, the ordered shutdown, focus, input
// forwarding with the mouse conversion, the render order, the debug display's
// lines and the localized texts.

#include "engine/animation/AnimationMessageHandler.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/animation/RtcPlayer.h"
#include "engine/animation/VfxManager.h"
#include "engine/app/InitAction.h"
#include "engine/platform/Keyboard.h"
#include "engine/platform/Mouse.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDisplay.h"
#include "engine/render/DisplayTree.h"
#include "engine/render/Viewport.h"
#include "engine/resources/Localizer.h"
#include "engine/sound/NullSoundPlayer.h"
#include "engine/sound/SoundPlayer.h"
#include "foundation/CommandInterpreter.h"
#include "foundation/Exception.h"
#include "foundation/FileSystem.h"
#include "foundation/Logger.h"
#include "tests/support/AppTestSupport.h"
#include "tests/engine/resources/LocalizedTextsFile.h"
#include "tests/support/CheckFailure.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace Engine;
using AppTest::CCountingActor;
using AppTest::CTestApplication;
using Lines = std::vector<std::string>;

namespace
{
// Runs the whole application against test versions of its system, renderer, input manager and
// sound player, and checks frame steps, services, log lines and render calls. The fixture makes a
// new application for each test, which then queues the start-up actions and ticks, calls
// RunStartUp, or hands over to Run. Tests act inside a frame through two hooks, m_OnUpdate and the
// input manager's m_Pump. Switches of the test classes and the user folder variable outlive an
// application, so TearDown puts them back. Log checks read event.log from the folder that variable
// names.
std::string UserDir()
{
    const char* pDir = std::getenv("QUILLMOOR_USER_DIR");
    return pDir ? pDir : "";
}

// The lines of the run's event.log that carry the given text.
Lines LogLines(const std::string& _strFilter, const std::string& _strDir = UserDir())
{
    // The default folder is looked up again at each call, so it follows the environment of that
    // moment. A file that cannot be opened gives an empty list.
    std::ifstream file(_strDir + "/event.log", std::ios::binary);
    Lines lines;
    std::string strLine;
    while (std::getline(file, strLine))
    {
        // The file is read in binary, so a Windows line end leaves its carriage return here;
        // without it the lines compare equal on every platform.
        if (!strLine.empty() && strLine.back() == '\r')
            strLine.pop_back();
        if (strLine.find(_strFilter) != std::string::npos)
            lines.push_back(strLine);
    }
    return lines;
}

// Its start fails each time it is asked, which keeps the start-up action for the resource manager
// from finishing.
class CFailingResourceManager : public CResourceManager
{
public:
    bool Start() override { return false; }
};

// A GUI manager that records what it is offered and answers m_bTake.
class CTestGui : public IGuiManager
{
public:
    // Writes to the same list as the test renderer, camera and renderables, so the place of the
    // GUI in the frame can be read from one sequence.
    void Render(CRenderer& /*_Renderer*/) override { AppTest::RenderCalls().push_back("gui"); }
    bool OnMouseButtonDown(CMouse& _Mouse, MouseButton::Type _eButton) override
    {
        return Record("down " + std::to_string(_eButton) + At(_Mouse));
    }
    bool OnMouseButtonUp(CMouse& _Mouse, MouseButton::Type _eButton) override
    {
        return Record("up " + std::to_string(_eButton) + At(_Mouse));
    }
    bool OnMouseMove(CMouse& _Mouse, Maths::C2DVector<float>& _Movement) override
    {
        std::ostringstream text;
        // Streamed because a stream prints 640 and 51.2 in short form, as the expected lines have
        // them; std::to_string would add zeros up to six decimals.
        text << "move " << _Movement.x << " " << _Movement.y << At(_Mouse);
        return Record(text.str());
    }
    bool OnMouseWheel(CMouse& /*_Mouse*/, float _fDelta) override
    {
        return Record("wheel " + std::to_string(int(_fDelta)));
    }
    bool OnKeyDown(CKeyboard& /*_Keyboard*/, KeyScanCode::Value _eKey) override
    {
        return Record("key down " + std::to_string(_eKey));
    }
    bool OnKeyUp(CKeyboard& /*_Keyboard*/, KeyScanCode::Value _eKey) override
    {
        return Record("key up " + std::to_string(_eKey));
    }
    bool OnKeyHeld(CKeyboard& /*_Keyboard*/, KeyScanCode::Value _eKey) override
    {
        return Record("key held " + std::to_string(_eKey));
    }
    bool OnChar(CKeyboard& /*_Keyboard*/, uint8_t _uCharacter) override
    {
        return Record("char " + std::to_string(_uCharacter));
    }

    // Adds the position as the GUI sees it at the time of the call, which shows whether it had
    // been converted by then.
    static std::string At(const CMouse& _Mouse)
    {
        std::ostringstream text;
        text << " at " << _Mouse.GetPosition().x << " " << _Mouse.GetPosition().y;
        return text.str();
    }
    // The return value is the GUI's answer to the application: true says that it took the input.
    bool Record(const std::string& _strText)
    {
        m_Records.push_back(_strText);
        return m_bTake;
    }

    Lines m_Records;
    bool m_bTake = false;
};

class CRecordingRenderable : public IRenderable
{
public:
    // Only the pointer is kept, so the name has to outlive the object; the test passes a literal.
    explicit CRecordingRenderable(const char* _pName) : m_pName(_pName) {}
    void Render(CRenderer& /*_Renderer*/) override { AppTest::RenderCalls().push_back(m_pName); }

private:
    const char* m_pName;
};

class CRecordingCamera : public CCamera
{
public:
    // Leaves the renderer alone and just notes that the scene camera's turn came.
    void Apply(const CViewport& /*_Viewport*/, CRenderer* /*_pRenderer*/) override
    {
        AppTest::RenderCalls().push_back("scene camera");
    }
};

// A subscriber of a mouse event that records the position and the handled flag.
template <class... TArgs>
class CEventRecorder : public Base::CEventSubscriber<bool(const CMouse&, TArgs..., bool)>
{
public:
    // The event's own arguments sit between the mouse and the handled flag, and TArgs fills them
    // in. An empty pack would fit an event with none.
    bool operator()(const CMouse& _Mouse, TArgs... /*_Args*/, bool _bHandled) override
    {
        std::ostringstream text;
        text << _Mouse.GetPosition().x << " " << _Mouse.GetPosition().y << (_bHandled ? " handled" : "");
        m_Records.push_back(text.str());
        return true;
    }
    Lines m_Records;
};

class CKeyRecorder : public CApplication::KeySubscriber
{
public:
    // Answers true on every call, so a test with two recorders can show that such an answer does
    // not stop the next one.
    bool operator()(const CKeyboard& /*_Keyboard*/, KeyScanCode::Value _eKey, bool _bHandled) override
    {
        m_Records.push_back(std::to_string(_eKey) + (_bHandled ? " handled" : ""));
        return true;
    }
    Lines m_Records;
};

class ApplicationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saved before a test can change or unset the variable; TearDown writes this value back.
        m_strUserDir = UserDir();
        m_pApplication = CTestApplication::Create();
        ASSERT_TRUE(m_pApplication->InitDefault());
    }
    // Runs even after a fatal check in the test, so the switches are restored here and not at the
    // end of the tests that set them. The application goes first, before its surroundings change.
    void TearDown() override
    {
        AppTest::DestroyApplication();
        AppTest::CTestSystem::s_bDeviceAvailable = true;
        AppTest::CTestRenderer::s_bFrameDue = true;
        AppTest::CTestSystem::s_AppDataFolder = Base::CDirName();
        setenv("QUILLMOOR_USER_DIR", m_strUserDir.c_str(), 1);
    }

    CTestApplication* m_pApplication = nullptr;
    std::string m_strUserDir;
};

// The start-up's lines about where the program found its folders.
Lines FolderLines(const std::string& _strUserFolder)
{
    Lines lines = {"[System][Information] User folder: " + _strUserFolder + "/",
                   "[System][Information] Working folder: " + std::filesystem::current_path().string()};
    // Whether this warning is logged depends on the folder the tests run in, so the expectation
    // looks at the same folder instead of assuming one.
    if (!std::filesystem::is_directory("Data"))
        lines.push_back("[System][Warning] No Data folder in the working folder: the game's files will not be found");
    return lines;
}
} // namespace

TEST_F(ApplicationTest, StartUpRunsOneActionPerFrameAndLogsIt)
{
    // Queueing hands the application's own actions to the initializer, so the application's list
    // is empty afterwards and all 14 are counted as the initializer's states.
    m_pApplication->QueueInitActions();
    CAppInitializer* pInitializer = m_pApplication->GetInitializer();
    EXPECT_TRUE(m_pApplication->GetInitActions().empty());
    ASSERT_EQ(pInitializer->GetStateCount(), 14u);
    // The initializer is the main actor until its last action is done. After frame 1 there are 13
    // states left, after frame 14 none.
    for (size_t uFrame = 1; uFrame <= 14; ++uFrame)
    {
        EXPECT_EQ(m_pApplication->GetMainActor(), pInitializer);
        m_pApplication->Tick();
        EXPECT_EQ(pInitializer->GetStateCount(), 14u - uFrame) << "frame " << uFrame;
    }
    EXPECT_EQ(m_pApplication->GetMainActor(), m_pApplication->GetRootActor());
    EXPECT_EQ(m_pApplication->m_iInitialized, 1);
    m_pApplication->Tick();
    // An extra frame after the start-up must not report it as finished a second time.
    EXPECT_EQ(m_pApplication->m_iInitialized, 1);

    Lines expected = {"[System][Information] Starting System"};
    for (const std::string& strLine : FolderLines(UserDir()))
        expected.push_back(strLine);
    // Two services differ from the usual pair of lines: the Rtc Player logs no end of its start,
    // and the sound player logs a warning instead.
    for (const char* pLine : {
        "[System][Information] System Started",
        "[System][Information] Creating Main Window",
        "[System][Information] Main Window Created",
        "[System][Information] Starting Renderer",
        "[System][Information] Renderer Started",
        "[System][Information] Starting Input Manager",
        "[System][Information] Input Manager Started",
        "[System][Information] Starting ResourceManager",
        "[System][Information] ResourceManager Started",
        "[System][Information] Starting Animation Player",
        "[System][Information] Animation Player Started",
        "[System][Information] Starting Rtc Player",
        "[System][Information] Starting Localizer",
        "[System][Information] Localizer Started",
        "[System][Information] Starting Sound player",
        "[System][Warning] Cannot start sound player",
        "[System][Information] Starting Command Interpreter",
        "[System][Information] Command Interpreter Started",
        "[System][Information] Starting Debug Display",
        "[System][Information] Debug Display Started",
        "[System][Information] Application Started OK"})
        expected.push_back(pLine);
    // Comparing whole lists also catches a line too many or one out of order, not just a missing
    // one.
    EXPECT_EQ(LogLines("[System]"), expected);

    // What the actions made.
    EXPECT_EQ(m_pApplication->GetUserFolder(), CSystem::MakeDirName(UserDir().c_str()).GetString());
    auto* pSystem = Base::DynamicCast<AppTest::CTestSystem>(m_pApplication->GetSystem(), true);
    EXPECT_NE(pSystem->GetConsole(), nullptr);
    EXPECT_EQ(pSystem->GetWindowTitle(), "Quillmoor test");
    EXPECT_EQ(pSystem->GetCursorCounter(), -1);
    EXPECT_EQ(m_pApplication->GetRenderer()->GetReferenceWidth(), 1024u);
    EXPECT_EQ(m_pApplication->GetRenderer()->GetReferenceHeight(), 768u);
    EXPECT_TRUE(m_pApplication->GetInputManager()->IsActive());
    EXPECT_EQ(m_pApplication->GetInputManager()->GetMouse()->GetListeners(),
              std::vector<IHandlesMouseEvents*>{m_pApplication});
    // No device: a silent player in its place, with a mixer that keeps volumes.
    CSoundPlayer* pSilent = m_pApplication->GetSoundPlayer();
    // Fatal, because the checks below call into the player and its mixer.
    ASSERT_NE(pSilent, nullptr);
    EXPECT_TRUE(pSilent->IsKindOf(CNullSoundPlayer::StaticTypeId()));
    EXPECT_EQ(pSilent->GetParent(), m_pApplication->GetRootActor());
    EXPECT_TRUE(pSilent->IsActive());
    ASSERT_NE(pSilent->GetSoundMixer(), nullptr);
    pSilent->GetSoundMixer()->SetGeneralVolume(SoundType::Music, 0.25f);
    EXPECT_FLOAT_EQ(pSilent->GetSoundMixer()->GetGeneralVolume(SoundType::Music), 0.25f);
    EXPECT_EQ(m_pApplication->GetLocalizer()->GetLanguage(), Language::French);
    EXPECT_NE(m_pApplication->GetDebugDisplay(), nullptr);
    CAnimationPlayer* pPlayer = m_pApplication->GetAnimationPlayer();
    ASSERT_EQ(pPlayer->GetMessageHandlerCount(), 5u);
    const char* const handlers[] = {"PlaySound", "Import", "SetAnimation", "DoEvent", "Destroy"};
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(pPlayer->GetMessageHandler(i)->GetName(), handlers[i]);
    // A type number is not a place in the handler list: Destroy stands at index 4 there but has
    // type number 3.
    EXPECT_EQ(pPlayer->GetMessageTypeID("Destroy"), 3);
    EXPECT_CHECK_FAILS(pPlayer->GetMessageTypeID("PlayVunVfx"), "'PlayVunVfx' is an unknown messageType");

    // The service actors under the main actor, active, in creation order.
    std::vector<Base::CActor*> children;
    // Walks the sibling chain, so the comparison covers the order of the children and would notice
    // an extra one.
    for (Base::CActor* pChild = m_pApplication->GetRootActor()->GetFirstChild(); pChild;
         pChild = pChild->GetNextSibling())
        children.push_back(pChild);
    EXPECT_EQ(children, (std::vector<Base::CActor*>{pPlayer, m_pApplication->GetRtcPlayer(),
                                                    m_pApplication->GetVfxManager(),
                                                    m_pApplication->GetSoundPlayer(),
                                                    m_pApplication->GetCommandInterpreter()}));
    EXPECT_TRUE(pPlayer->IsActive() && m_pApplication->GetRtcPlayer()->IsActive() &&
                m_pApplication->GetVfxManager()->IsActive());
}

TEST_F(ApplicationTest, UserFolderUnderTheAppDataFolder)
{
    const std::string strAppData = TestSupport::MakeTempDir("app-data");
    AppTest::CTestSystem::s_AppDataFolder = CSystem::MakeDirName(strAppData.c_str());
    const char* pOverride = std::getenv("QUILLMOOR_USER_DIR");
    // Copied into a string before unsetenv, since the pointer from getenv need not stay valid once
    // the environment changes.
    const std::string strOverride = pOverride ? pOverride : "";
    // While the variable is set it decides the user folder; only without it does the system's
    // application data folder come into play.
    unsetenv("QUILLMOOR_USER_DIR");

    m_pApplication->QueueInitActions();
    // One frame is enough, as the first action starts the system and with it settles the user
    // folder. The variable is set again right after it.
    m_pApplication->Tick();
    setenv("QUILLMOOR_USER_DIR", strOverride.c_str(), 1);

    const std::string strFolder = strAppData + "/Corvale Studio/Quillmoor";
    EXPECT_EQ(m_pApplication->GetUserFolder(), CSystem::MakeDirName(strFolder.c_str()).GetString());
    // Neither of the two nested folders existed in the fresh temporary folder, so the start-up had
    // to create both.
    EXPECT_TRUE(std::filesystem::is_directory(strFolder));
    Lines expected = {"[System][Information] Starting System"};
    for (const std::string& strLine : FolderLines(strFolder))
        expected.push_back(strLine);
    expected.push_back("[System][Information] System Started");
    // The folder is passed in because UserDir already points back to the usual place. Only the
    // first action's lines are there after one frame.
    EXPECT_EQ(LogLines("[System]", strFolder), expected);
}

TEST_F(ApplicationTest, UserFolderThatCannotBeMadeSendsTheLogToStandardError)
{
    const std::string strDir = TestSupport::MakeTempDir("blocked-app-data");
    // A plain file stands where a parent folder is needed, so creating the folders below it must
    // fail. The temporary stream closes the file at the end of the statement.
    std::ofstream(strDir + "/file") << "not a folder";
    AppTest::CTestSystem::s_AppDataFolder = CSystem::MakeDirName((strDir + "/file").c_str());
    unsetenv("QUILLMOOR_USER_DIR");
    Base::CLogger& logger = Base::CLogger::GetInstance();
    // Written before the log has a place to go, to see that earlier records are kept and come out
    // later.
    logger.Log("Before the start");

    m_pApplication->QueueInitActions();
    // The capture spans just the two frames and ends before the checks, so messages of failing
    // checks still reach the console.
    testing::internal::CaptureStderr();
    m_pApplication->Tick();
    m_pApplication->Tick();
    const std::string strError = testing::internal::GetCapturedStderr();
    // The start-up goes on; the log has no file, and nothing waits in memory:
    // the records so far and those after go to stderr.
    EXPECT_EQ(m_pApplication->GetInitializer()->GetStateCount(), 12u);
    EXPECT_FALSE(logger.GetFileName().IsValid());
    EXPECT_TRUE(logger.GetLogs().empty());
    // Each text is searched for by itself, since other log lines may stand between them.
    for (const char* pLine : {"[Information] Before the start\n", "[System][Warning] Cannot create the folder ",
                              "[System][Information] System Started\n",
                              "[System][Information] Main Window Created\n"})
        EXPECT_NE(strError.find(pLine), std::string::npos) << pLine << " in:\n" << strError;
}

TEST_F(ApplicationTest, ResourceManagerThatCannotStartHoldsTheStartUp)
{
    // Swapped in before the actions are queued, so the first try already meets the failing
    // manager.
    m_pApplication->ReplaceResourceManager(new CFailingResourceManager());
    m_pApplication->QueueInitActions();
    for (int i = 0; i < 7; ++i)
        m_pApplication->Tick();
    // Four actions ran (system, window, renderer, input), then three failed tries.
    EXPECT_EQ(m_pApplication->GetInitializer()->GetStateCount(), 10u);
    // The parentheses make a list of three equal lines, one for each failed try. The action stays
    // at the front of the queue and runs again in the next frame.
    EXPECT_EQ(LogLines("Cannot start resource manager"),
              Lines(3, "[System][Critical Error] Cannot start resource manager"));
    // Later actions wait for the failed one and are not skipped ahead to.
    EXPECT_TRUE(LogLines("Starting Animation Player").empty());
}

TEST_F(ApplicationTest, RendererThatCannotStartThrows)
{
    AppTest::CTestSystem::s_bDeviceAvailable = false;
    m_pApplication->QueueInitActions();
    // The first two frames start the system and the window; the third reaches the renderer, the
    // only step that needs the device.
    m_pApplication->Tick();
    m_pApplication->Tick();
    try
    {
        m_pApplication->Tick();
        // Reached only when Tick returns normally. The try block is written out so that the
        // message of the exception can be checked as well.
        ADD_FAILURE() << "no exception";
    }
    catch (const Base::CException& exception)
    {
        EXPECT_EQ(exception.GetMessage(), "Cannot start Renderer");
    }

    // Through Run, the error leaves it after the sound player went and the
    // end of the run was logged.
    AppTest::DestroyApplication();
    // A fresh application, as the first one stopped in the middle of its start-up. The device
    // switch is still off, so this one fails at the same step, and TearDown destroys it through
    // the same pointer.
    m_pApplication = CTestApplication::Create();
    ASSERT_TRUE(m_pApplication->InitDefault());
    m_pApplication->m_bWithSoundPlayer = true;
    EXPECT_THROW(m_pApplication->Run(), Base::CException);
    EXPECT_EQ(m_pApplication->GetSoundPlayer(), nullptr);
    EXPECT_EQ(LogLines("Application ended"),
              Lines{"[System][Error] Application ended by an error (exit code 1) without Shutdown"});
}

TEST_F(ApplicationTest, FrameStepIsClampedAndTheFirstFrameGets16Microseconds)
{
    // Entry n is the time that frame n takes, so it shows up as the step of the frame after it:
    // 200000 is cut to 0.0667 s and 50000 passes as 0.05 s.
    const uint64_t durations[] = {200000, 50000, 10000, 0, 70000};
    size_t uFrame = 0;
    // Moves the test clock during the update, so the frames take exactly these times. Five entries
    // allow five ticks; a sixth would read past the array.
    m_pApplication->m_OnUpdate = [&](float) { CTestApplication::s_uNow += durations[uFrame++]; };
    for (int i = 0; i < 5; ++i)
        m_pApplication->Tick();
    ASSERT_EQ(m_pApplication->m_Steps.size(), 5u);
    // Written as the same float division so that the comparison can be exact.
    EXPECT_EQ(m_pApplication->m_Steps[0], float(16) / 1000000.0f);
    EXPECT_EQ(m_pApplication->m_Steps[1], 0.0667f);
    EXPECT_FLOAT_EQ(m_pApplication->m_Steps[2], 0.05f);
    EXPECT_FLOAT_EQ(m_pApplication->m_Steps[3], 0.01f);
    EXPECT_EQ(m_pApplication->m_Steps[4], 0.0f);
    // The real durations are added up, not the clamped steps: 200000 + 50000 + 10000 + 0 + 70000 =
    // 330000 microseconds.
    EXPECT_EQ(m_pApplication->GetRunTime(), 330000u);
    EXPECT_EQ(m_pApplication->GetFrameCount(), 5u);
    // The last entry gave no step to a later frame, but it is already known as the duration of the
    // frame that took it.
    EXPECT_EQ(m_pApplication->GetLastFrameDuration(), 70000);

    // Raising works upward only: 100 lies below the current time and changes nothing, while 400000
    // replaces it.
    m_pApplication->RaiseRunTime(100);
    EXPECT_EQ(m_pApplication->GetRunTime(), 330000u);
    m_pApplication->RaiseRunTime(400000);
    EXPECT_EQ(m_pApplication->GetRunTime(), 400000u);
}

TEST_F(ApplicationTest, QuitWithZeroRendersTheFrameThenShutsDown)
{
    int iFramesAfterStart = 0;
    int iPresentsAtQuit = -1;
    CCountingActor* pLevel = nullptr;
    m_pApplication->m_OnUpdate = [&](float)
    {
        // Updates also run during the start-up, when the services are not all there, so the hook
        // waits for its end.
        if (!m_pApplication->m_iInitialized)
            return;
        // Made once, with a child, and given to the tree. The test does not delete either; the
        // live count below shows that the shutdown does.
        if (!pLevel)
        {
            // The game's actors live under the main actor too.
            pLevel = new CCountingActor();
            pLevel->Activate();
            pLevel->AddChild(new CCountingActor());
            m_pApplication->GetRootActor()->AddChild(pLevel);
        }
        if (++iFramesAfterStart == 3)
        {
            // Counted before this frame is drawn, so one more present afterwards means that the
            // quitting frame was still rendered and no other followed.
            iPresentsAtQuit = AppTest::PresentCount();
            CApplication::Quit(0);
        }
    };
    EXPECT_EQ(m_pApplication->Run(), 0);
    EXPECT_EQ(AppTest::PresentCount(), iPresentsAtQuit + 1);

    // Every service is gone, and the actors under the main actor with it.
    EXPECT_EQ(CCountingActor::LiveCount(), 0);
    // The application object itself is still there after Run, which is why it can be asked for its
    // services; TearDown destroys it.
    EXPECT_EQ(m_pApplication->GetRenderer(), nullptr);
    EXPECT_EQ(m_pApplication->GetSystem(), nullptr);
    EXPECT_EQ(m_pApplication->GetInputManager(), nullptr);
    EXPECT_EQ(m_pApplication->GetRootActor(), nullptr);
    EXPECT_EQ(m_pApplication->GetInitializer(), nullptr);
    EXPECT_EQ(m_pApplication->GetResourceManager(), nullptr);
    EXPECT_EQ(m_pApplication->GetCommandInterpreter(), nullptr);
    EXPECT_EQ(m_pApplication->GetAnimationPlayer(), nullptr);
    EXPECT_EQ(m_pApplication->GetMainActor(), nullptr);
    // The order is fixed by the comparison: localizer and debug display go before the resource
    // manager.
    EXPECT_EQ(LogLines("Stopping"), (Lines{"[System][Information] Stopping Application (Release)",
                                           "[System][Information] Stopping Localizer",
                                           "[System][Information] Stopping DebugDisplay",
                                           "[System][Information] Stopping Resource Manager",
                                           "[System][Information] Stopping Application (Release) OK"}));
}

TEST_F(ApplicationTest, SoundPlayerRunsUnderTheMainActorUntilShutdown)
{
    m_pApplication->m_bWithSoundPlayer = true;
    CSoundPlayer* pPlayer = nullptr;
    m_pApplication->m_OnUpdate = [&](float)
    {
        if (!m_pApplication->m_iInitialized)
            return;
        pPlayer = m_pApplication->GetSoundPlayer();
        ASSERT_NE(pPlayer, nullptr);
        EXPECT_EQ(pPlayer->GetParent(), m_pApplication->GetRootActor());
        EXPECT_TRUE(pPlayer->IsActive());
        CApplication::Quit(0);
    };
    EXPECT_EQ(m_pApplication->Run(), 0);
    // The player is deleted by now. The pointer is only compared, to prove that the hook got as
    // far as seeing it, and must not be followed.
    EXPECT_NE(pPlayer, nullptr);
    EXPECT_EQ(AppTest::CTestSoundPlayer::LiveCount(), 0);
    EXPECT_EQ(m_pApplication->GetSoundPlayer(), nullptr);
    // The warning from the start without a device must be absent when a player could be made.
    EXPECT_TRUE(LogLines("Cannot start sound player").empty());
}

TEST_F(ApplicationTest, QuitWithMinusOneEndsWithoutShutdown)
{
    m_pApplication->m_OnUpdate = [&](float)
    {
        if (m_pApplication->m_iInitialized)
            CApplication::Quit(-1);
    };
    m_pApplication->m_bWithSoundPlayer = true;
    EXPECT_EQ(m_pApplication->Run(), -1);
    // Renderer and actor tree survive Run with this exit code; they go when TearDown destroys the
    // application.
    EXPECT_NE(m_pApplication->GetRenderer(), nullptr);
    EXPECT_NE(m_pApplication->GetRootActor(), nullptr);
    EXPECT_TRUE(LogLines("Stopping").empty());
    // Only the sound player went, closing its device.
    EXPECT_EQ(m_pApplication->GetSoundPlayer(), nullptr);
    // The live count shows that the player was really destroyed and not merely detached from the
    // application.
    EXPECT_EQ(AppTest::CTestSoundPlayer::LiveCount(), 0);
    EXPECT_EQ(LogLines("Application ended"),
              Lines{"[System][Information] Application ended with exit code -1 without Shutdown"});
}

TEST_F(ApplicationTest, QuitDuringStartUpShutsDownWhatExists)
{
    m_pApplication->m_OnUpdate = [&](float)
    {
        // The input manager comes with the fourth action, so this quits while most of the start-up
        // is still to run and later services do not exist.
        if (m_pApplication->GetInputManager())
            CApplication::Quit(0);
    };
    EXPECT_EQ(m_pApplication->Run(), 0);
    EXPECT_EQ(m_pApplication->GetSystem(), nullptr);
    // Which services log a stop depends on how far the start-up got, so only the last line is
    // fixed: the shutdown must reach its end.
    const Lines stopping = LogLines("Stopping");
    ASSERT_FALSE(stopping.empty());
    EXPECT_EQ(stopping.back(), "[System][Information] Stopping Application (Release) OK");
    EXPECT_EQ(LogLines("Application ended"),
              Lines{"[System][Information] Application ended with exit code 0 after Shutdown"});
}

TEST_F(ApplicationTest, WithoutFocusOnlyTheRunningActorStandsStill)
{
    m_pApplication->RunStartUp();
    auto* pActor = new CCountingActor();
    pActor->Activate();
    m_pApplication->GetRootActor()->AddChild(pActor);
    AppTest::CTestInputManager* pInput = m_pApplication->GetTestInputManager();

    // This load is queued before the focus goes, as work for the resource manager to finish in the
    // unfocused frames.
    const std::string strFile = TestSupport::MakeTempDir("focus") + "/Texts.tvklocalizedtexts";
    LocalizerTest::WriteTextsFile(strFile, LocalizerTest::SectionText({{Language::French, "A", "Bonjour"}}));
    m_pApplication->LoadLocalizedTexts(Base::CFileName(strFile));

    // The focus is lost inside the input step of a frame. The actor has no update after that frame
    // either, so input comes before the actors within it.
    pInput->m_Pump = [](AppTest::CTestInputManager& _Manager) { _Manager.NotifyFocusLost(); };
    const int iPumps = pInput->m_iPumps;
    const int iPresents = AppTest::PresentCount();
    m_pApplication->Tick();
    // The second frame gets no focus message: the state has to last until the focus is gained
    // again.
    pInput->m_Pump = nullptr;
    m_pApplication->Tick();
    EXPECT_FALSE(m_pApplication->HasFocus());
    EXPECT_EQ(pActor->m_iUpdates, 0);
    // Input must go on without focus, or the message that brings the focus back would not be
    // noticed.
    EXPECT_EQ(pInput->m_iPumps, iPumps + 2);
    EXPECT_EQ(AppTest::PresentCount(), iPresents + 2);
    // The resource manager served the queued load meanwhile.
    EXPECT_TRUE(m_pApplication->GetLocalizer()->AreTextsAvailable());

    // The gain counts within the same frame, so a single tick gives the actor its first update.
    pInput->m_Pump = [](AppTest::CTestInputManager& _Manager) { _Manager.NotifyFocusGained(); };
    m_pApplication->Tick();
    EXPECT_TRUE(m_pApplication->HasFocus());
    EXPECT_EQ(pActor->m_iUpdates, 1);
}

TEST_F(ApplicationTest, MousePositionsAreConvertedOnceToRenderCoordinates)
{
    m_pApplication->RunStartUp();
    CTestGui gui;
    m_pApplication->SetGuiManager(&gui);
    CEventRecorder<MouseButton::Type> downs;
    CEventRecorder<const Maths::C2DVector<float>&> moves;
    m_pApplication->RegisterToEventMouseButtonDown(&downs);
    m_pApplication->RegisterToEventMouseMove(&moves);
    // A back buffer of 1280 by 960 against the reference size of 1024 by 768 gives a factor of 0.8
    // on both axes.
    m_pApplication->GetTestRenderer()->SetBackBuffer(1280, 960);

    // A click at window pixel (640, 480) through the input manager: the GUI
    // and the event see (512, 384); the movement of the same frame is not
    // scaled again (the click converted the position first).
    AppTest::CTestInputManager* pInput = m_pApplication->GetTestInputManager();
    // Pressing and moving in one pump makes one frame with two events, so the conversion meets the
    // same mouse twice. Position (640, 480) must become (512, 384) and not be multiplied by 0.8
    // again.
    pInput->m_Pump = [](AppTest::CTestInputManager& _Manager)
    {
        _Manager.GetMouse()->Press(MouseButton::LeftButton);
        _Manager.GetMouse()->SetPosition({640.0f, 480.0f});
    };
    m_pApplication->Tick();
    EXPECT_EQ(gui.m_Records, (Lines{"down 1 at 512 384", "move 640 480 at 512 384"}));
    EXPECT_EQ(downs.m_Records, (Lines{"512 384"}));
    gui.m_Records.clear();

    // A movement that its handler sees first is scaled with the position.
    pInput->m_Pump = [](AppTest::CTestInputManager& _Manager) {
        _Manager.GetMouse()->SetPosition({704.0f, 528.0f});
    };
    m_pApplication->Tick();
    // The movement is taken between window positions, 704 - 640 = 64 and 528 - 480 = 48, and then
    // scaled to 51.2 and 38.4. The position becomes 704 x 0.8 = 563.2 and 528 x 0.8 = 422.4.
    EXPECT_EQ(gui.m_Records, (Lines{"move 51.2 38.4 at 563.2 422.4"}));
    // The recorder also holds the movement of the first frame, so only its newest entry is
    // compared.
    EXPECT_EQ(moves.m_Records.back(), "563.2 422.4");
    gui.m_Records.clear();
    pInput->m_Pump = nullptr;

    // Full screen on a wider desktop: the picture is a centred 4:3 part of
    // the back buffer, and positions are mapped through it.
    m_pApplication->GetTestRenderer()->SetBackBuffer(1920, 1080, CViewport(240, 0, 1440, 1080));
    struct SCase
    {
        float m_fX, m_fY, m_fExpectedX, m_fExpectedY;
    };
    // The viewport starts at x = 240 and is 1440 wide, so 960 maps to (960 - 240) x 1024 / 1440 =
    // 512. A point in the left bar goes below zero, to -170.6667; it is not clamped to the
    // picture.
    for (const SCase& test : {SCase{960, 540, 512, 384}, SCase{240, 0, 0, 0}, SCase{1680, 1080, 1024, 768},
                              SCase{0, 0, -170.6667f, 0}})
    {
        // A new mouse for each case, because a position is converted once and a mouse already
        // marked would keep its old coordinates.
        CMouse wide;
        wide.SetPosition({test.m_fX, test.m_fY});
        m_pApplication->OnMouseButtonUp(wide, MouseButton::LeftButton);
        // Compared with a tolerance because -170.6667 is itself a rounded value.
        EXPECT_NEAR(wide.GetPosition().x, test.m_fExpectedX, 0.001f) << test.m_fX;
        EXPECT_NEAR(wide.GetPosition().y, test.m_fExpectedY, 0.001f) << test.m_fY;
    }
    gui.m_Records.clear();

    // A back buffer without size (minimised window): positions stay as they are.
    m_pApplication->GetTestRenderer()->SetBackBuffer(0, 0);
    CMouse mouse;
    mouse.SetPosition({100.0f, 50.0f});
    Maths::C2DVector<float> movement(4.0f, 2.0f);
    // With a size of zero there is no factor to scale by. Position and movement stay in window
    // pixels and the mouse is not marked as converted.
    m_pApplication->OnMouseMove(mouse, movement);
    EXPECT_EQ(mouse.GetPosition().x, 100.0f);
    EXPECT_EQ(mouse.GetPosition().y, 50.0f);
    EXPECT_EQ(movement.x, 4.0f);
    EXPECT_FALSE(mouse.IsConverted());

    // The recorders and the GUI are locals, while the application lives on until TearDown. They
    // are taken out here so that it keeps no pointer to them.
    m_pApplication->UnregisterFromEventMouseButtonDown(&downs);
    m_pApplication->UnregisterFromEventMouseMove(&moves);
    m_pApplication->SetGuiManager(nullptr);
}

TEST_F(ApplicationTest, InputGoesToTheGuiFirstThenToEverySubscriber)
{
    m_pApplication->RunStartUp();
    CKeyboard& keyboard = *m_pApplication->GetInputManager()->GetKeyboard();
    CKeyRecorder first;
    CKeyRecorder second;
    m_pApplication->RegisterToEventKeyDown(&first);
    m_pApplication->RegisterToEventKeyDown(&second);

    // No GUI: not handled.
    EXPECT_FALSE(m_pApplication->OnKeyDown(keyboard, KeyScanCode::A));
    CTestGui gui;
    gui.m_bTake = true;
    m_pApplication->SetGuiManager(&gui);
    // Now the GUI takes the key, and the result follows its answer. In the call before, both
    // recorders answered true and the result was still false.
    EXPECT_TRUE(m_pApplication->OnKeyDown(keyboard, KeyScanCode::Return));
    // Characters reach the GUI only.
    EXPECT_TRUE(m_pApplication->OnChar(keyboard, 'x'));
    // Return has scan code 28 and the character x is 120. The first key came before the GUI was
    // set and is missing here.
    EXPECT_EQ(gui.m_Records, (Lines{"key down 28", "char 120"}));
    // Every subscriber is called, whatever the first answered.
    EXPECT_EQ(first.m_Records, (Lines{"30", "28 handled"}));
    EXPECT_EQ(second.m_Records, first.m_Records);

    m_pApplication->UnregisterFromEventKeyDown(&first);
    m_pApplication->UnregisterFromEventKeyDown(&second);
    m_pApplication->SetGuiManager(nullptr);
}

TEST_F(ApplicationTest, RenderOrder)
{
    m_pApplication->RunStartUp();
    CRecordingCamera camera;
    CRecordingRenderable scene("display tree");
    CTestGui gui;
    m_pApplication->SetSceneCamera(&camera);
    // The renderable goes in as the value of the tree's root node, so drawing the display tree
    // calls it.
    m_pApplication->GetDisplayTree()->GetRoot()->SetValue(&scene);
    m_pApplication->SetGuiManager(&gui);
    // The frames of the start-up have left entries in the shared list too; without this the
    // comparison would include them.
    AppTest::RenderCalls().clear();
    m_pApplication->Render();
    // The scene is drawn with its camera between begin and the projection call, and the GUI after
    // it, so the scene camera does not place the GUI.
    EXPECT_EQ(AppTest::RenderCalls(), (Lines{"states", "clear", "begin", "scene camera", "display tree",
                                             "projection", "gui", "end", "present"}));
    m_pApplication->GetDisplayTree()->GetRoot()->SetValue(nullptr);
    m_pApplication->SetSceneCamera(nullptr);
    m_pApplication->SetGuiManager(nullptr);
}

// While start-up actions run or loads are queued, frames the display would
// pace are not drawn; the work and the input go on every frame.
TEST_F(ApplicationTest, BusyFramesAreDrawnOnlyWhenDue)
{
    // The renderer now reports that no frame is due, which is the case in which a busy application
    // skips the drawing.
    AppTest::CTestRenderer::s_bFrameDue = false;
    const int iFrames = m_pApplication->RunStartUp();
    ASSERT_GT(iFrames, 2);
    // The renderer exists from the third action on; only the last frame,
    // whose action handed the loop to the main actor, drew.
    EXPECT_EQ(AppTest::PresentCount(), 1);
    // With the start-up done and no load queued the application is idle, and idle frames are drawn
    // even though none is due.
    EXPECT_FALSE(m_pApplication->IsBusy());
    // PresentCount hands out a reference, so the count can restart at zero for the second part.
    AppTest::PresentCount() = 0;

    // Two loads queued: the frame that serves the first one stays undrawn,
    // the one that serves the last is drawn.
    const std::string strDir = TestSupport::MakeTempDir("busy");
    CResourceManager* pManager = m_pApplication->GetResourceManager();
    std::vector<CResourceHandle> handles;
    // All four files are written now, but only two are loaded here; the others serve the last
    // part.
    for (const char* pName : {"/A", "/B", "/C", "/D"})
        LocalizerTest::WriteTextsFile(strDir + pName + ".tvklocalizedtexts",
                                      LocalizerTest::SectionText({{Language::French, "A", "Bonjour"}}));
    for (const char* pName : {"/A", "/B"})
        handles.push_back(pManager->LoadResource(Base::CFileName(strDir + pName + ".tvklocalizedtexts")));
    ASSERT_TRUE(m_pApplication->IsBusy());
    AppTest::CTestInputManager* pInput = m_pApplication->GetTestInputManager();
    const int iPumps = pInput->m_iPumps;
    // One frame serves one load. A is loaded and B still waits, so the frame counts as busy when
    // it comes to drawing.
    m_pApplication->Tick();
    EXPECT_EQ(AppTest::PresentCount(), 0);
    EXPECT_EQ(pInput->m_iPumps, iPumps + 1);
    EXPECT_TRUE(handles[0].Get()->IsLoaded());
    EXPECT_FALSE(handles[1].Get()->IsLoaded());
    m_pApplication->Tick();
    EXPECT_TRUE(handles[1].Get()->IsLoaded());
    EXPECT_FALSE(m_pApplication->IsBusy());
    // Whether the application is busy is judged after the load was served: B empties the queue in
    // this frame, so it is drawn although none is due.
    EXPECT_EQ(AppTest::PresentCount(), 1);

    // A busy frame that is due is drawn.
    handles.push_back(pManager->LoadResource(Base::CFileName(strDir + "/C.tvklocalizedtexts")));
    // Two loads are needed, as a single one would be served in the coming frame and leave it idle
    // before the drawing.
    handles.push_back(pManager->LoadResource(Base::CFileName(strDir + "/D.tvklocalizedtexts")));
    AppTest::CTestRenderer::s_bFrameDue = true;
    m_pApplication->Tick();
    EXPECT_TRUE(m_pApplication->IsBusy());
    // The count was 1, and the single busy but due frame adds one.
    EXPECT_EQ(AppTest::PresentCount(), 2);
    handles.clear();
}

TEST_F(ApplicationTest, DebugDisplayKeepsItsTwoLines)
{
    m_pApplication->RunStartUp();
    CDebugDisplay* pDisplay = m_pApplication->GetDebugDisplay();
    // Hidden: no line.
    m_pApplication->m_OnUpdate = [](float) { CTestApplication::s_uNow += 50000; };
    // The hook adds 50000 microseconds per frame, a steady 20 frames a second, so the display
    // would have a rate to show if it were visible.
    for (int i = 0; i < 5; ++i)
        m_pApplication->Tick();
    EXPECT_TRUE(pDisplay->GetLines().empty());

    pDisplay->Show();
    // 40 frames of 0.05 s are two seconds of running, enough for the smoothed rate to settle.
    for (int i = 0; i < 40; ++i)
        m_pApplication->Tick();
    ASSERT_EQ(pDisplay->GetLines().size(), 2u);
    EXPECT_EQ(m_pApplication->GetFrameLine(), 0);
    EXPECT_EQ(m_pApplication->GetFPSLine(), 1);
    // A search backwards from position 0 can match only at the start, so this tests how the line
    // begins; the number after it is left open.
    EXPECT_EQ(pDisplay->GetLines()[0].rfind("Frame # ", 0), 0u);
    // 20 frames a second for two seconds: the smoothed rate has nearly reached it.
    const int iRate = std::stoi(pDisplay->GetLines()[1].substr(5));
    EXPECT_EQ(pDisplay->GetLines()[1].rfind("FPS: ", 0), 0u);
    // The bounds allow for smoothing that still lags a little below 20, but not for a rate above
    // the true one.
    EXPECT_GE(iRate, 18);
    EXPECT_LE(iRate, 20);
}

TEST_F(ApplicationTest, LocalizedTextsTakeTheSystemLanguage)
{
    m_pApplication->RunStartUp();
    const std::string strFile = TestSupport::MakeTempDir("texts") + "/Texts.tvklocalizedtexts";
    LocalizerTest::WriteTextsFile(strFile,
                                  LocalizerTest::SectionText({{Language::French, "Hello", "Bonjour"},
                                                              {Language::English, "Hello", "Hello!"}}));
    const char* pOld = std::getenv("LC_ALL");
    // Kept as a copy because setenv may make the old pointer invalid. Afterwards pOld only tells
    // whether the variable had been set.
    const std::string strOld = pOld ? pOld : "";
    // LC_ALL takes precedence over the other locale variables, so the machine's own language does
    // not matter for the test.
    setenv("LC_ALL", "en_GB.UTF-8", 1);
    // The language is taken within this call, so the variable can be put back directly after it,
    // before the file itself is loaded.
    m_pApplication->LoadLocalizedTexts(Base::CFileName(strFile));
    pOld ? setenv("LC_ALL", strOld.c_str(), 1) : unsetenv("LC_ALL");

    CLocalizer* pLocalizer = m_pApplication->GetLocalizer();
    // The start-up had left the localizer at French; the change to English comes from the
    // environment alone.
    EXPECT_EQ(pLocalizer->GetLanguage(), Language::English);
    // Still queued: untranslated, not available.
    EXPECT_FALSE(pLocalizer->AreTextsAvailable());
    // Until the texts are there a lookup answers with a fixed text and does not fail.
    EXPECT_EQ(pLocalizer->LocalizeText("Hello"), "Untranslated text");
    m_pApplication->Tick();
    EXPECT_TRUE(pLocalizer->AreTextsAvailable());
    EXPECT_EQ(pLocalizer->LocalizeText("Hello"), "Hello!");
    // Both languages came with the one file, so the switch takes effect at once, without a further
    // load or frame.
    pLocalizer->SetLanguage(Language::French);
    EXPECT_EQ(pLocalizer->LocalizeText("Hello"), "Bonjour");
}
