// The program entry: runs the engine application in its 1024 x 768 window.
//
//     quillmoor [-unsafe]
//
// The working folder must hold the game's Data folder. Closing the window ends
// the program with the exit code -1; a start-up failure shows its message and
// also ends with -1. "-unsafe" switches off the checks of resource files.

#include "engine/app/Application.h"
#include "engine/platform/Keyboard.h"
#include "engine/platform/MessageBox.h"
#include "engine/resources/ResourceManager.h"
#include "engine/sound/OpenALSoundPlayer.h"
#include "engine/sound/Sound.h"
#include "engine/swf/import/SwfImporter.h"
#include "foundation/FileSystem.h"
#include "foundation/Assert.h"
#include "foundation/Exception.h"
#include "foundation/Logger.h"

#include <cstring>

namespace
{
// The engine application with the OpenAL sound player: the game is heard when
// the machine has an audio device, and runs silent otherwise.
class CProgramApplication : public Engine::CApplication
{
public:
    static CProgramApplication* CreateInstance()
    {
        auto* pApplication = new CProgramApplication();
        SetInstance(pApplication);
        return pApplication;
    }

    Engine::CSoundPlayer* CreateSoundPlayer() override { return Engine::COpenALSoundPlayer::Create(); }

    // Once started, the start chime plays (when the sound player and the file exist).
    void OnInitialized() override
    {
        Engine::CSoundPlayer* pPlayer = GetSoundPlayer();
        Engine::CResourceManager* pResources = GetResourceManager();
        const Base::CFileName startSound("Data\\Sounds\\Start.ogg");
        if (!pPlayer || !pResources)
            return;
        if (!Base::GetFileSystem().GetFile(startSound).GetFileName().IsValid())
        {
            Base::CLogger::GetInstance().Log("No start chime: " + startSound.GetFullFileName() + " is missing",
                                             Base::LogLevel::Warning);
            return;
        }
        m_StartSound = pResources->LoadResource(startSound);
        pPlayer->Play(m_StartSound, false, 0.0f);
    }

    void Shutdown() override
    {
        m_StartSound = Engine::CTypedResourceHandle<Engine::CSound>();
        Engine::CApplication::Shutdown();
    }

private:
    Engine::CTypedResourceHandle<Engine::CSound> m_StartSound;
};

// Left Alt + Return switches between windowed and full screen.
class CFullScreenToggle : public Engine::CApplication::KeySubscriber
{
public:
    explicit CFullScreenToggle(Engine::CApplication& _Application) : m_Application(_Application) {}

    bool operator()(const Engine::CKeyboard& _Keyboard, Engine::KeyScanCode::Value _eKey,
                    bool /*_bHandled*/) override
    {
        if (_eKey != Engine::KeyScanCode::Return || !_Keyboard.IsKeyDown(Engine::KeyScanCode::LeftAlt))
            return false;
        m_Application.SetFullScreen(!m_Application.IsFullScreen());
        return true;
    }

private:
    Engine::CApplication& m_Application;
};
} // namespace

int main(int argc, char** argv)
{
    Engine::InstallErrorMessageBox();
    Engine::InstallSwfImporter();
    Base::CLogger::GetInstance().Log("WinMain starting Application");

    bool bUnsafe = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-unsafe") == 0)
            bUnsafe = true;

    try
    {
        Engine::CApplication* pApplication = CProgramApplication::CreateInstance();
        if (!pApplication->Init("Quillmoor v1.0.1", "Quillmoor", 0, 0, 1024, 768))
            Engine::CApplication::Quit(-1);
        if (Engine::CResourceManager* pResources = pApplication->GetResourceManager())
            pResources->SetCheckLevel(bUnsafe ? Engine::ResourceCheck::None
                                              : Engine::ResourceCheck::UseMasterFile);

        CFullScreenToggle toggle(*pApplication);
        pApplication->RegisterToEventKeyDown(&toggle);
        const int32_t iExitCode = pApplication->Run();
        pApplication->UnregisterFromEventKeyDown(&toggle);
        if (iExitCode == 0)
            Engine::CApplication::DestroyInstance();
        return iExitCode;
    }
    catch (const Base::CException& exception)
    {
        Base::ShowErrorMessage(exception.GetMessage());
        return -1;
    }
    catch (...)
    {
        return -1;
    }
}
