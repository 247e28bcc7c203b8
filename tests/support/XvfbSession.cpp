#include "tests/support/XvfbSession.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// SDL's D-Bus connection (input methods, screen saver) keeps memory that
// libdbus frees only on a shutdown SDL 2.26 does not ask for.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}

namespace TestSupport
{
namespace
{
std::string FindProgram(const std::string& _strName)
{
    const char* pPath = std::getenv("PATH");
    std::stringstream path(pPath ? pPath : "/usr/bin:/bin");
    std::string strDir;
    while (std::getline(path, strDir, ':'))
    {
        const std::string strCandidate = strDir + "/" + _strName;
        if (!strDir.empty() && access(strCandidate.c_str(), X_OK) == 0)
            return strCandidate;
    }
    return "";
}

// A child process with its standard output on a pipe.
struct SChild
{
    pid_t m_Pid = -1;
    int m_iOutput = -1;
};

// The tools read their arguments as UTF-8 (xdotool's typed text) whatever
// locale the game under test is given: their environment is the process's
// with LC_ALL set to C.UTF-8.
SChild Spawn(const std::vector<std::string>& _Arguments, bool _bCaptureOutput)
{
    std::vector<char*> argv;
    for (const std::string& strArgument : _Arguments)
        argv.push_back(const_cast<char*>(strArgument.c_str()));
    argv.push_back(nullptr);
    std::string strUtf8 = "LC_ALL=C.UTF-8";
    std::vector<char*> envp;
    for (char** ppEntry = environ; *ppEntry; ++ppEntry)
        if (std::strncmp(*ppEntry, "LC_ALL=", 7) != 0)
            envp.push_back(*ppEntry);
    envp.push_back(strUtf8.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int pipeFds[2] = {-1, -1};
    if (_bCaptureOutput && pipe(pipeFds) == 0)
    {
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    SChild child;
    if (posix_spawn(&child.m_Pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        child.m_Pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    if (pipeFds[1] >= 0)
        close(pipeFds[1]);
    child.m_iOutput = pipeFds[0];
    return child;
}

// How long a tool may take before it counts as hung: Xvfb, openbox and
// xdotool answer in well under a second, and in seconds on a machine loaded
// many times over; a wait that reaches this only ever catches a hang.
constexpr std::chrono::minutes HangLimit{5};

// Reads what the child writes until it ends (or hangs).
std::string ReadAll(int _iFd, bool _bLineIsEnough = false)
{
    std::string strText;
    const auto deadline = std::chrono::steady_clock::now() + HangLimit;
    while (std::chrono::steady_clock::now() < deadline)
    {
        pollfd fd{_iFd, POLLIN, 0};
        if (poll(&fd, 1, 50) <= 0)
            continue;
        char buffer[256];
        const ssize_t iRead = read(_iFd, buffer, sizeof(buffer));
        if (iRead <= 0)
            break;
        strText.append(buffer, size_t(iRead));
        if (_bLineIsEnough && strText.find('\n') != std::string::npos)
            break;
    }
    return strText;
}

// Mesa's software GL driver keeps caches reachable only from its own statics.
// It is unloaded when the X display closes, and LeakSanitizer then reports
// those caches as leaks without a stack. Loaded once more here and never
// unloaded, the driver keeps them reachable for the life of the process.
void KeepSoftwareGLDriverLoaded()
{
    static bool s_bDone = false;
    if (s_bDone)
        return;
    s_bDone = true;
    std::vector<std::string> folders;
    if (const char* pPath = std::getenv("LIBGL_DRIVERS_PATH"))
    {
        std::stringstream path(pPath);
        std::string strDir;
        while (std::getline(path, strDir, ':'))
            folders.push_back(strDir);
    }
    for (const char* pFolder : {"/usr/lib/x86_64-linux-gnu/dri", "/usr/lib/aarch64-linux-gnu/dri",
                                "/usr/lib64/dri", "/usr/lib/dri"})
        folders.push_back(pFolder);
    for (const std::string& strFolder : folders)
    {
        const std::string strDriver = strFolder + "/swrast_dri.so";
        if (access(strDriver.c_str(), R_OK) == 0 && dlopen(strDriver.c_str(), RTLD_LAZY | RTLD_NODELETE))
            return;
    }
}
} // namespace

CXvfbSession::~CXvfbSession()
{
    Stop();
}

std::string CXvfbSession::FindTools()
{
    m_strXvfb = FindProgram("Xvfb");
    m_strXdotool = FindProgram("xdotool");
    if (m_strXvfb.empty() || m_strXdotool.empty())
        return "Xvfb and xdotool are needed for this test (Debian packages xvfb and xdotool; "
               "scripts/test.sh installs them when run as root)";
    return "";
}

bool CXvfbSession::Start(std::string& _strError)
{
    if (m_XvfbPid > 0)
        return true;
    _strError = FindTools();
    if (!_strError.empty())
        return false;

    // Xvfb picks a free display and writes its number to the pipe.
    int displayFds[2];
    if (pipe(displayFds) != 0)
    {
        _strError = "no pipe for Xvfb";
        return false;
    }
    // -noreset: an X server resets when its last client leaves, and a client
    // that connects during the reset is refused (a test that starts the game
    // twice would see "x11 not available" at the second start).
    SChild xvfb = Spawn({m_strXvfb, "-displayfd", std::to_string(displayFds[1]), "-screen", "0",
                         m_strScreen, "-nolisten", "tcp", "-noreset"},
                        false);
    close(displayFds[1]);
    m_XvfbPid = xvfb.m_Pid;
    const std::string strDisplay =
        m_XvfbPid > 0 ? ReadAll(displayFds[0], true) : std::string();
    close(displayFds[0]);
    if (strDisplay.empty())
    {
        _strError = "Xvfb did not start";
        Stop();
        return false;
    }
    // Built in place: GCC 12's optimiser warns (-Wrestrict) on ":" + a temporary.
    m_strDisplay = strDisplay.substr(0, strDisplay.find('\n'));
    m_strDisplay.insert(0, 1, ':');
    KeepSoftwareGLDriverLoaded();
    SetEnvironment("DISPLAY", m_strDisplay.c_str());
    SetEnvironment("WAYLAND_DISPLAY", nullptr);
    SetEnvironment("SDL_VIDEODRIVER", "x11");
    SetEnvironment("QUILLMOOR_WINDOWED", "1");
    SetEnvironment("QUILLMOOR_HEADLESS", "1");
    // Typed text is read as UTF-8 (xdotool's arguments, the X input method),
    // whatever locale the caller's environment has (or none).
    SetEnvironment("LC_ALL", "C.UTF-8");
    return true;
}

std::string CXvfbSession::StartWindowManager()
{
    const std::string strOpenbox = FindProgram("openbox");
    if (strOpenbox.empty())
        return "openbox is needed for this test (Debian package openbox; scripts/test.sh installs it when "
               "run "
               "as root)";
    if (m_XvfbPid <= 0)
        return "Xvfb is not running";
    // openbox runs its start-up command once it manages the display.
    const std::string strReady =
        (std::filesystem::temp_directory_path() /
         ("quillmoor-openbox-" + std::to_string(getpid()) + "-" + m_strDisplay.substr(1)))
            .string();
    unlink(strReady.c_str());
    SChild child = Spawn({strOpenbox, "--sm-disable", "--startup", "touch " + strReady}, false);
    m_WindowManagerPid = child.m_Pid;
    const auto deadline = std::chrono::steady_clock::now() + HangLimit;
    while (m_WindowManagerPid > 0 && access(strReady.c_str(), F_OK) != 0 &&
           waitpid(m_WindowManagerPid, nullptr, WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline)
        usleep(20000);
    const bool bReady = access(strReady.c_str(), F_OK) == 0;
    unlink(strReady.c_str());
    return bReady ? "" : "openbox did not start";
}

void CXvfbSession::Stop()
{
    if (m_WindowManagerPid > 0)
    {
        kill(m_WindowManagerPid, SIGTERM);
        waitpid(m_WindowManagerPid, nullptr, 0);
        m_WindowManagerPid = -1;
    }
    if (m_XvfbPid > 0)
    {
        kill(m_XvfbPid, SIGTERM);
        waitpid(m_XvfbPid, nullptr, 0);
        m_XvfbPid = -1;
    }
    for (auto it = m_SavedEnvironment.rbegin(); it != m_SavedEnvironment.rend(); ++it)
    {
        if (it->second)
            setenv(it->first.c_str(), it->second->c_str(), 1);
        else
            unsetenv(it->first.c_str());
    }
    m_SavedEnvironment.clear();
    m_strDisplay.clear();
}

void CXvfbSession::SetEnvironment(const char* _pName, const char* _pValue)
{
    const char* pPrevious = std::getenv(_pName);
    m_SavedEnvironment.emplace_back(_pName, pPrevious ? std::optional<std::string>(pPrevious) : std::nullopt);
    if (_pValue)
        setenv(_pName, _pValue, 1);
    else
        unsetenv(_pName);
}

std::string CXvfbSession::Query(const std::vector<std::string>& _Arguments) const
{
    std::vector<std::string> arguments = {m_strXdotool};
    arguments.insert(arguments.end(), _Arguments.begin(), _Arguments.end());
    SChild child = Spawn(arguments, true);
    if (child.m_Pid <= 0)
        return "";
    const std::string strOutput = ReadAll(child.m_iOutput);
    close(child.m_iOutput);
    waitpid(child.m_Pid, nullptr, 0);
    return strOutput;
}

bool CXvfbSession::Inject(const std::vector<std::string>& _Arguments, const std::function<void()>& _Tick,
                          int _iFramesAfter) const
{
    std::vector<std::string> arguments = {m_strXdotool};
    arguments.insert(arguments.end(), _Arguments.begin(), _Arguments.end());
    SChild child = Spawn(arguments, false);
    if (child.m_Pid <= 0)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + HangLimit;
    int iStatus = 0;
    while (waitpid(child.m_Pid, &iStatus, WNOHANG) == 0)
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            kill(child.m_Pid, SIGKILL);
            waitpid(child.m_Pid, nullptr, 0);
            return false;
        }
        _Tick();
    }
    for (int i = 0; i < _iFramesAfter; ++i)
    {
        _Tick();
        usleep(5000);
    }
    return true;
}
} // namespace TestSupport
