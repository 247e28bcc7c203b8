// The program entry: creates the game, starts it in its 1024 x 768 window and
// runs it.
//
//     quillmoor [-unsafe]
//
// Standard descriptors closed at start are opened on /dev/null first
// (StandardStreams.h). The working folder must hold the game's Data folder.
// Unless an argument is exactly "-unsafe", every resource file is checked
// against the master file "Data/MasterFile.pvkmasterfile". The exit code
// tells how the run ended, one for each kind of end:
//   0  the menu's Quit, after the game was shut down in order (the only end
//      after which the game is destroyed);
//   1  the game stopped on an error: a failed check (data the game cannot use,
//      a script error) or a file refused while it runs; its report is shown
//      ("Error") and the log's last line says so;
//   2  the game cannot start here: no display, no OpenGL 3.3, or no Data
//      folder in the working folder; the message says why;
//   -1 the window closed, or SIGTERM, SIGINT or SIGHUP taken as a quit
//      (QuitSignals.h), or the display lost (XWindowGuard.h);
// and a process ended by a signal (a quit signal not taken in time, a fault)
// has that signal's status, after the log's last line.

#include "towerdefense/level/TD.h"

#include "engine/platform/MessageBox.h"
#include "engine/platform/QuitSignals.h"
#include "engine/platform/StandardStreams.h"
#include "engine/platform/System.h"
#include "engine/swf/import/SwfImporter.h"

#include "foundation/Assert.h"
#include "foundation/DirName.h"
#include "foundation/Exception.h"
#include "foundation/FileSystem.h"
#include "foundation/Logger.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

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
    Engine::OpenClosedStandardStreams();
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
        if (!Base::CFileSystem::GetInstance().DoesFolderExist(Base::CDirName("Data")))
        {
            std::error_code error;
            const std::string strFolder = std::filesystem::current_path(error).string();
            throw Base::CException::CannotStart(
                "Quillmoor cannot find its Data folder" + (strFolder.empty() ? "" : " in " + strFolder) +
                ".\nStart the game from the folder that holds its Data folder.");
        }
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
        return exception.GetExitCode();
    }
    catch (const std::exception& exception)
    {
        Base::CLogger::GetInstance().Log(Base::CString("Unexpected exception: ") + exception.what(),
                                         Base::LogLevel::Error);
        std::fprintf(stderr, "quillmoor: unexpected exception: %s\n", exception.what());
        return Base::CException::FailureExitCode;
    }
    catch (...)
    {
        Base::CLogger::GetInstance().Log("Unexpected exception of an unknown type", Base::LogLevel::Error);
        std::fprintf(stderr, "quillmoor: unexpected exception of an unknown type\n");
        return Base::CException::FailureExitCode;
    }
}
