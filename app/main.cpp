// The program entry: creates the game, starts it in its 1024 x 768 window and
// runs it.
//
//     quillmoor [-unsafe]
//
// The working folder must hold the game's Data folder. Unless an argument is
// exactly "-unsafe", every resource file is checked against the master file
// "Data/MasterFile.pvkmasterfile". Closing the window ends the program with
// the exit code -1, and so does SIGTERM, SIGINT or SIGHUP (QuitSignals.h); a
// start-up failure shows its message ("Error") and also ends with -1. A failed
// check (data the game cannot use, a script error) shows its report ("Error")
// and ends with the exit code 1, the log's last line then "Application ended
// by a failed check (exit code 1)". The game is shut down and destroyed
// only after a quit with 0.

#include "towerdefense/level/TD.h"

#include "engine/platform/MessageBox.h"
#include "engine/platform/QuitSignals.h"
#include "engine/platform/System.h"
#include "engine/swf/import/SwfImporter.h"

#include "foundation/Assert.h"
#include "foundation/Exception.h"
#include "foundation/Logger.h"

#include <cstdio>
#include <cstring>
#include <exception>

namespace
{
void ShowCursor()
{
    TD::CTD* pGame = TD::CTD::GetInstance();
    if (Engine::CSystem* pSystem = pGame ? pGame->GetSystem() : nullptr)
        pSystem->ShowCursor();
}
} // namespace

int main(int argc, char** argv)
{
    Engine::CQuitSignals::Install();
    Engine::InstallErrorMessageBox();
    Engine::InstallSwfImporter();
    Base::CLogger::GetInstance().Log("WinMain starting Application");

    bool bUnsafe = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-unsafe") == 0)
            bUnsafe = true;

    try
    {
        TD::CTD* pGame = TD::CTD::CreateInstance();
        if (!bUnsafe)
            pGame->SetResourceCheck(Engine::ResourceCheck::UseMasterFile);
        if (!pGame->Init("Quillmoor v1.0.1", "Quillmoor", 0, 0, 1024, 768))
            Engine::CApplication::Quit(-1);
        const int32_t iExitCode = pGame->Run();
        if (iExitCode == 0)
            TD::CTD::DestroyInstance();
        return iExitCode;
    }
    catch (const Base::CException& exception)
    {
        ShowCursor();
        Base::ShowErrorMessage(exception.GetMessage());
        return -1;
    }
    catch (const std::exception& exception)
    {
        Base::CLogger::GetInstance().Log(Base::CString("Unexpected exception: ") + exception.what(),
                                         Base::LogLevel::Error);
        std::fprintf(stderr, "quillmoor: unexpected exception: %s\n", exception.what());
        return -1;
    }
    catch (...)
    {
        Base::CLogger::GetInstance().Log("Unexpected exception of an unknown type", Base::LogLevel::Error);
        std::fprintf(stderr, "quillmoor: unexpected exception of an unknown type\n");
        return -1;
    }
}
