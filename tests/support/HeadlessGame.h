#pragma once

// TestSupport::CHeadlessGame: the game (TD::CTD) for tests, benchmarks and the
// headless level harness, on the seams of TestGame.h: the null system with
// the recording test renderer, a clock the test moves (each frame a fixed
// step), the window focused, a sound player without device
// (Engine::CNullSoundPlayer) whose tracks are real, the user folder of
// QUILLMOOR_USER_DIR (a temporary one), the check level of "-unsafe"
// (none) unless a test sets another before Init, and a script time limit
// that only a hang reaches unless the test set one before Create
// (HangOnlyScriptLimit.h).
//
// Two start-ups:
// - InitDefault (the actor layers' tests, the harness): the engine's actions,
//   the game layer's loaders and the game's actions 19, 20, 18 and 27 only:
//   no GUI manager (unless m_bWithGuiManager is set), component commands,
//   script compiler, game scripts, debug module or network manager;
//   parameters and resource paths come from memory (SetGameParams,
//   SetGameResourcePaths in ActorBuilders.h).
// - InitFull: the game's own Init, every action. The game scripts are read
//   from the data root ("Data/Scripts/VUN.pvkproj"), compiled by the
//   AngelScript compiler, or, after UseFakeScripts, by a fake compiler whose
//   programs run C++ callbacks.
//
// The data root (SetDataRoot) is the working folder while the game lives; the
// one before comes back when it goes.
//
//     TestSupport::CHeadlessGame* pGame = TestSupport::CHeadlessGame::Create();
//     pGame->InitDefault();
//     pGame->RunStartUp();
//     TD::CLevel* pLevel = pGame->StartLevel(levelInfo);   // in-memory data
//     pGame->RunFrames(10);
//     TestSupport::DestroyHeadlessGame();
//
// Every resource handle a test holds must be released before the game goes
// (the resource manager checks that none is left).

#include "tests/support/FakeScriptProgram.h"
#include "tests/support/HangOnlyScriptLimit.h"
#include "tests/support/TestGame.h"

#include "towerdefense/level/TD.h"

#include "scripting/AngelScriptCompiler.h"

#include "engine/resources/ScriptCompiler.h"

#include <cstdint>
#include <functional>
#include <string>

namespace TD
{
class CLevel;
class CTDLevelInfo;
} // namespace TD

namespace TestSupport
{
// A script compiler whose programs are CFakeScriptProgram, compiled as soon
// as they are made; OnProgram sees each new one (to give it its callbacks,
// m_Main for the level program). It is the script library's compiler all the
// same, so that the game registers its script API on its engine; it builds
// nothing.
class CFakeScriptCompiler : public Scripting::CAngelScriptCompiler
{
public:
    ZK_DECLARE_TYPE(CFakeScriptCompiler, Scripting::CAngelScriptCompiler)

    bool Init() override { return !m_bInitFails && Scripting::CAngelScriptCompiler::Init(); }
    void Build(Engine::CProgram* /*_pProgram*/) override {}
    Engine::CProgram* CreateProgram(const Base::CString& _strName,
                                    const Base::CString& _strEntryPoint) override;

    std::function<void(CFakeScriptProgram&)> m_OnProgram;
    bool m_bInitFails = false;
};

class CHeadlessGame : public TD::CTD
{
public:
    // The time step of a frame, in microseconds.
    static constexpr uint64_t FrameStep = 16667;

    // Makes the game the application instance (the quit flag cleared). There
    // must be no application.
    static CHeadlessGame* Create();
    // Restores the log file name and the working folder of before.
    ~CHeadlessGame() override;

    // The test system; its renderer is the recording test renderer, or
    // Engine::CNullRenderer when m_bNullRenderer is set before Init.
    Engine::CSystem* CreateSystem() override;
    Engine::CSoundPlayer* CreateSoundPlayer() override;
    // The fake compiler after UseFakeScripts; otherwise the game's.
    Engine::CScriptCompiler* CreateScriptCompiler() override;

    // See the file comment.
    bool InitDefault();
    bool InitFull();
    // The game scripts and level programs are made by a fake compiler (the
    // game owns it once action 22 has run); call before the start-up runs.
    CFakeScriptCompiler& UseFakeScripts();
    // The working folder for the game's relative paths ("Data/...").
    void SetDataRoot(const std::string& _strFolder);

    // Runs the queued start-up actions, one per frame, until the main actor
    // runs (at most 100 frames) or the game quits; the number of frames.
    int RunStartUp();
    // One frame (the clock moves by the step first).
    void RunFrame(uint64_t _uMicroseconds = FrameStep);
    void RunFrames(int _iCount, uint64_t _uMicroseconds = FrameStep);
    // Frames until the condition holds (checked before each frame); false when
    // it still does not after the count.
    bool RunUntil(const std::function<bool()>& _Condition, int _iMaxFrames = 1000,
                  uint64_t _uMicroseconds = FrameStep);

    // Makes the level of the info current (SetCurrentLevel) and runs frames
    // until it is set up (or 100 frames); the level, or null.
    TD::CLevel* StartLevel(TD::CTDLevelInfo* _pLevelInfo);

    void SetFocus(bool _bFocus) { m_bHasFocus = _bFocus; }
    // The sound player to make instead of the null one (set before Init).
    std::function<Engine::CSoundPlayer*()> m_MakeSoundPlayer;
    // Puts another (not started) resource manager in place of the one Init
    // made, with its check level and master file name.
    void ReplaceResourceManager(Engine::CResourceManager* _pManager);
    // The recording test renderer (null with m_bNullRenderer).
    AppTest::CTestRenderer* GetTestRenderer() const
    {
        return dynamic_cast<AppTest::CTestRenderer*>(GetRenderer());
    }

    // The renderer keeps nothing (the harness, the benchmarks).
    bool m_bNullRenderer = false;

    // The clock (microseconds) the application reads.
    static uint64_t Now() { return s_uNow; }
    static inline uint64_t s_uNow = 1000000;

    // InitDefault keeps the GUI manager's action (16).
    bool m_bWithGuiManager = false;

protected:
    // The partial start-up queues only 19, 20, 18 and 27.
    void QueueGameInitActions() override;

private:
    CHeadlessGame() = default;

    std::string m_strPreviousFolder;
    Base::CFileName m_PreviousLogFile;
    CFakeScriptCompiler* m_pFakeCompiler = nullptr;
    bool m_bFullStartUp = false;
    CHangOnlyScriptLimit m_ScriptLimit;
};

// Shuts the game down (whatever exists of it) and deletes it.
void DestroyHeadlessGame();
} // namespace TestSupport
