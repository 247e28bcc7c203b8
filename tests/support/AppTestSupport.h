#pragma once

// An application for tests: the null system (no window), a renderer that
// records the frame's calls by name, an input manager whose pump runs a test's
// input, a clock the test moves, and hooks around Update and OnInitialized.

#include "engine/app/Application.h"
#include "engine/app/IGuiManager.h"
#include "engine/app/InitAction.h"
#include "engine/platform/InputManager.h"
#include "engine/platform/NullSystem.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/resources/ResourceManager.h"
#include "engine/sound/SoundPlayer.h"
#include "foundation/Actor.h"
#include "foundation/Logger.h"

#include <functional>
#include <string>
#include <vector>

namespace AppTest
{
// The frame's renderer calls, by name.
inline std::vector<std::string>& RenderCalls()
{
    static std::vector<std::string> s_Calls;
    return s_Calls;
}

inline int& PresentCount()
{
    static int s_iCount = 0;
    return s_iCount;
}

class CTestRenderer : public Engine::CRecordingRenderer
{
public:
    void SetDefaultRenderStates() override
    {
        RenderCalls().push_back("states");
        CRecordingRenderer::SetDefaultRenderStates();
    }
    void Clear(const Engine::CViewport& _Viewport) override
    {
        RenderCalls().push_back("clear");
        CRecordingRenderer::Clear(_Viewport);
    }
    void BeginScene(const Engine::CViewport& _Viewport) override
    {
        RenderCalls().push_back("begin");
        CRecordingRenderer::BeginScene(_Viewport);
    }
    void SetProjectionMatrix(const Maths::CMatrix4x4& _Matrix) override
    {
        RenderCalls().push_back("projection");
        CRecordingRenderer::SetProjectionMatrix(_Matrix);
    }
    void EndScene() override
    {
        RenderCalls().push_back("end");
        CRecordingRenderer::EndScene();
    }
    void Present() override
    {
        RenderCalls().push_back("present");
        ++PresentCount();
        CRecordingRenderer::Present();
    }
    bool IsFrameDue() const override { return s_bFrameDue; }
    // What IsFrameDue answers (a display that would pace the frame: false).
    static inline bool s_bFrameDue = true;
    // The back buffer and the part of it the picture fills.
    void SetBackBuffer(uint32_t _uWidth, uint32_t _uHeight, const Engine::CViewport& _Viewport)
    {
        SetBackBufferSize(_uWidth, _uHeight);
        SetViewport(_Viewport);
    }
    void SetBackBuffer(uint32_t _uWidth, uint32_t _uHeight)
    {
        SetBackBuffer(_uWidth, _uHeight, Engine::CViewport(0, 0, int32_t(_uWidth), int32_t(_uHeight)));
    }
};

// An input manager whose pump runs the test's input.
class CTestInputManager : public Engine::CInputManager
{
public:
    std::function<void(CTestInputManager&)> m_Pump;
    int m_iPumps = 0;

protected:
    void PumpMessages() override
    {
        ++m_iPumps;
        if (m_Pump)
            m_Pump(*this);
    }
};

class CTestSystem : public Engine::CNullSystem
{
public:
    Engine::CRenderer* CreateRenderer() override
    {
        auto* pRenderer = new CTestRenderer();
        pRenderer->SetDeviceAvailable(s_bDeviceAvailable);
        return pRenderer;
    }
    Engine::CInputManager* CreateInputManager() override { return new CTestInputManager(); }
    const Base::CDirName& GetAppDataFolder() override { return s_AppDataFolder; }

    static inline bool s_bDeviceAvailable = true;
    static inline Base::CDirName s_AppDataFolder;
};

// Counts its updates and its live instances.
class CCountingActor : public Base::CActor
{
public:
    CCountingActor() { ++LiveCount(); }
    ~CCountingActor() override { --LiveCount(); }
    bool Update(float _fDt) override
    {
        ++m_iUpdates;
        return CActor::Update(_fDt);
    }
    static int& LiveCount()
    {
        static int s_iLive = 0;
        return s_iLive;
    }
    int m_iUpdates = 0;
};

// A sound player without a device (it makes no tracks). It records the name
// of every sound that Play reached it with.
class CTestSoundPlayer : public Engine::CSoundPlayer
{
public:
    CTestSoundPlayer() { ++LiveCount(); }
    ~CTestSoundPlayer() override { --LiveCount(); }
    Engine::CSoundTrack* CreateTrack(const Engine::CTypedResourceHandle<Engine::CSound>& _Sound) override
    {
        m_PlayedSounds.push_back(_Sound->GetName());
        return nullptr;
    }
    std::vector<std::string> m_PlayedSounds;
    static int& LiveCount()
    {
        static int s_iLive = 0;
        return s_iLive;
    }
};

class CTestApplication : public Engine::CApplication
{
public:
    static CTestApplication* Create()
    {
        Engine::CApplication::ResetQuit();
        RenderCalls().clear();
        PresentCount() = 0;
        auto* pApplication = new CTestApplication();
        SetInstance(pApplication);
        pApplication->SetTimeSource(&Now);
        pApplication->m_PreviousLogFile = Base::CLogger::GetInstance().GetFileName();
        return pApplication;
    }
    // The start-up gave the log a file in the test's user folder: the next
    // test keeps its records in memory again.
    ~CTestApplication() override { Base::CLogger::GetInstance().SetFileName(m_PreviousLogFile); }

    Engine::CSystem* CreateSystem() override { return new CTestSystem(); }
    void OnInitialized() override { ++m_iInitialized; }
    Engine::CSoundPlayer* CreateSoundPlayer() override
    {
        return m_bWithSoundPlayer ? new CTestSoundPlayer() : nullptr;
    }
    void Update(float _fDt) override
    {
        m_Steps.push_back(_fDt);
        CApplication::Update(_fDt);
        if (m_OnUpdate)
            m_OnUpdate(_fDt);
    }

    // Init with the game's values.
    bool InitDefault() { return Init("Quillmoor test", "Quillmoor", 200, 100, 1024, 768); }
    // Runs the queued start-up actions to the end (one frame each).
    int RunStartUp()
    {
        QueueInitActions();
        int iFrames = 0;
        while (GetMainActor() != GetRootActor() && iFrames < 100 && !IsQuitting())
        {
            Tick();
            ++iFrames;
        }
        return iFrames;
    }

    void SetGuiManager(Engine::IGuiManager* _pGuiManager) { m_pGuiManager = _pGuiManager; }
    // Puts another (not started) resource manager in place of the one Init made.
    void ReplaceResourceManager(Engine::CResourceManager* _pManager)
    {
        delete m_pResourceManager;
        m_pResourceManager = _pManager;
    }
    CTestRenderer* GetTestRenderer() const { return static_cast<CTestRenderer*>(GetRenderer()); }
    CTestInputManager* GetTestInputManager() const
    {
        return static_cast<CTestInputManager*>(GetInputManager());
    }
    using Engine::CApplication::ConvertMousePosition;

    // The clock (microseconds) the application reads.
    static uint64_t Now() { return s_uNow; }
    static inline uint64_t s_uNow = 1000000;

    int m_iInitialized = 0;
    bool m_bWithSoundPlayer = false;
    std::vector<float> m_Steps;
    std::function<void(float)> m_OnUpdate;
    Base::CFileName m_PreviousLogFile;
};

// Shuts the services down (whatever exists of them), deletes the application
// and clears the quit request its run raised.
inline void DestroyApplication()
{
    if (Engine::CApplication* pApplication = Engine::CApplication::GetInstance())
        pApplication->Shutdown();
    Engine::CApplication::DestroyInstance();
    Engine::CApplication::ResetQuit();
}
} // namespace AppTest
