/*
 * Turns failed checks into text and sends it to the log, stderr and the program's error box. The
 * reporting functions return to their caller, while FailCheck and FailCheckIn log the report,
 * offer it to the installed handler and then end the process. Two texts are built from one
 * failure: a full report with expression and source place, and a shorter one for the player. Both
 * can name the file being read, taken from the innermost CReadScope of the calling thread.
 */
#include "foundation/Assert.h"

#include "foundation/Logger.h"
#include "foundation/NativePath.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace Base
{
namespace
{
FailedCheckHandler g_FailedCheckHandler = nullptr;
std::atomic<FailedCheckDiverter> g_FailedCheckDiverter{nullptr};
ErrorMessageHandler g_ErrorMessageHandler = nullptr;
// Head of this thread's chain of open read scopes, linked through m_pOuter, so a report never
// names a file another thread is reading.
thread_local CReadScope* t_pReadScope = nullptr;

// The category of the reports: the built-in "Assert".
constexpr uint32_t AssertCategory = 2;

// The orderly stop: the report is in the log already; it also goes to stderr
// (the log file may not be known yet), the player's text to the error box
// when the program has one, the log's last line says how the program ended,
// then the process ends at once with the status 1.
[[noreturn]] void DefaultStop(const char* report, const std::string& shown)
{
    std::fprintf(stderr, "[Assert][Error] %s\n", ToLogText(report).c_str());
    std::fflush(stderr);
    if (g_ErrorMessageHandler)
        g_ErrorMessageHandler(shown.c_str());
    CLogger& logger = CLogger::GetInstance();
    logger.LogLastLine("Application ended by a failed check (exit code 1)", LogLevel::Error,
                       logger.RegisterCategory("System"));
    // _Exit runs no static destructors or atexit functions, so everything worth keeping must be
    // written before this line.
    std::_Exit(EXIT_FAILURE);
}

// The file's path in the repository. The build maps the source folder away
// (-fmacro-prefix-map); what a build without that mapping leaves in front of
// a relative path ("./", "../") goes here.
std::string_view RepositoryPath(std::string_view file)
{
    // Loops because prefixes can be stacked: "../.././foundation/Actor.cpp" becomes
    // "foundation/Actor.cpp". The result is a view into the caller's text.
    for (;;)
    {
        if (file.substr(0, 2) == "./")
            file.remove_prefix(2);
        else if (file.substr(0, 3) == "../")
            file.remove_prefix(3);
        else
            return file;
    }
}

// The report, followed by " (reading <path>)" while a file is being read
// whose path the message does not name already.
std::string FormatReport(std::string_view expression, std::string_view message, std::string_view file,
                         int line)
{
    std::string report = FormatAssert(expression, message, file, line);
    const std::string_view path = CReadScope::GetCurrentPath();
    if (!path.empty() && message.find(path) == std::string_view::npos)
        report += " (reading " + std::string(path) + ")";
    return report;
}

std::string_view Trimmed(std::string_view text)
{
    constexpr std::string_view Blanks = " \t\r\n";
    const size_t uFirst = text.find_first_not_of(Blanks);
    // Blank text must leave here, as substr throws when given npos as its start.
    if (uFirst == std::string_view::npos)
        return {};
    // For "  ab " the first kept index is 2 and the last is 3, so the length is 3 - 2 + 1 = 2.
    return text.substr(uFirst, text.find_last_not_of(Blanks) - uFirst + 1);
}

void Report(std::string_view expression, std::string_view message, std::string_view file, int line)
{
    CLogger::GetInstance().Log(FormatReport(expression, message, file, line), LogLevel::Error,
                               AssertCategory);
}
} // namespace

CReadScope::CReadScope(std::string_view path) : m_strPath(ToNativePath(CString(path))), m_pOuter(t_pReadScope)
{
    t_pReadScope = this;
}

CReadScope::~CReadScope()
{
    // Restores the outer scope without checking that this one is the head, so scopes must end in
    // the reverse order of their creation, as local objects do.
    t_pReadScope = m_pOuter;
}

std::string_view CReadScope::GetCurrentPath()
{
    return t_pReadScope ? std::string_view(t_pReadScope->m_strPath) : std::string_view();
}

std::string FormatAssert(std::string_view expression, std::string_view message, std::string_view file,
                         int line)
{
    return std::string(expression) + " failed\n " + std::string(message) + " \nin " +
           std::string(RepositoryPath(file)) + " at line " + std::to_string(line);
}

void ReportAssert(bool bCondition, std::string_view expression, std::string_view message,
                  const std::source_location& where)
{
    if (!bCondition)
        Report(expression, message, where.file_name(), int(where.line()));
}

void ReportAssert(bool bCondition, std::string_view expression, std::string_view message,
                  std::string_view file, int line)
{
    if (!bCondition)
        Report(expression, message, file, line);
}

// Returns to the caller after telling the user. The full report goes to stderr and the shorter
// text to the error box; unlike ReportAssert, it makes no log entry itself.
void ReportAssertWithMessageBox(bool bCondition, std::string_view expression, std::string_view message,
                                const std::source_location& where)
{
    if (bCondition)
        return;
    const std::string report = FormatReport(expression, message, where.file_name(), int(where.line()));
    std::fprintf(stderr, "Error: %s\n", ToLogText(report).c_str());
    std::fflush(stderr);
    if (g_ErrorMessageHandler)
        g_ErrorMessageHandler(FormatShownError(message, {}, where.file_name(), int(where.line())).c_str());
}

std::string FormatShownError(std::string_view message, std::string_view place, std::string_view file,
                             int line)
{
    std::string text(Trimmed(message));
    if (text.empty())
    {
        // Nothing meant for the player: the program's own place, for a report.
        file = RepositoryPath(file);
        text = "An internal check failed in " + std::string(file) + " at line " + std::to_string(line) + ".";
    }
    const std::string_view path = CReadScope::GetCurrentPath();
    // A place given by the caller wins over the path being read, so at most one pair of
    // parentheses is added.
    if (!place.empty())
        text += " (" + std::string(place) + ")";
    else if (!path.empty() && message.find(path) == std::string_view::npos)
        text += " (reading " + std::string(path) + ")";
    return text;
}

void ShowErrorMessage(std::string_view text)
{
    std::fprintf(stderr, "Error: %s\n", ToLogText(CString(text)).c_str());
    std::fflush(stderr);
    if (g_ErrorMessageHandler)
    {
        // The handler takes a zero-terminated string, which a string_view does not promise, hence
        // the copy.
        const std::string strText(text);
        g_ErrorMessageHandler(strText.c_str());
    }
}

// Returns the previous handler so that a caller can put it back. The pointer is not atomic, so it
// must not be changed while another thread may be reporting.
ErrorMessageHandler SetErrorMessageHandler(ErrorMessageHandler handler)
{
    ErrorMessageHandler previous = g_ErrorMessageHandler;
    g_ErrorMessageHandler = handler;
    return previous;
}

FailedCheckHandler SetFailedCheckHandler(FailedCheckHandler handler)
{
    FailedCheckHandler previous = g_FailedCheckHandler;
    g_FailedCheckHandler = handler;
    return previous;
}

// For failures whose place is not a C++ source line: the caller's text heads the report instead of
// a file and line. The diverter is not consulted and no read path is added.
void FailCheckIn(std::string_view place, std::string_view expression, std::string_view message,
                 std::string_view shown)
{
    const std::string report =
        std::string(place) + "\n" + std::string(expression) + " failed\n " + std::string(message) + " ";
    CLogger::GetInstance().Log(report, LogLevel::Error, AssertCategory);
    // A handler that returns does not prevent the stop; one that throws leaves before DefaultStop.
    if (g_FailedCheckHandler)
        g_FailedCheckHandler(report.c_str());
    DefaultStop(report.c_str(), std::string(shown.empty() ? Trimmed(message) : Trimmed(shown)));
}

FailedCheckDiverter SetFailedCheckDiverter(FailedCheckDiverter diverter)
{
    return g_FailedCheckDiverter.exchange(diverter);
}

void FailCheck(std::string_view expression, std::string_view message, const std::source_location& where)
{
    // Loaded once, so the pointer tested is the one called even if another thread swaps it in
    // between. The diverter runs before anything is formatted or logged: if it throws, this
    // failure leaves no report here; if it returns, the normal stop follows.
    if (FailedCheckDiverter diverter = g_FailedCheckDiverter.load())
        diverter(expression, message);
    const std::string report = FormatReport(expression, message, where.file_name(), int(where.line()));
    CLogger::GetInstance().Log(report, LogLevel::Error, AssertCategory);
    if (g_FailedCheckHandler)
        g_FailedCheckHandler(report.c_str());
    DefaultStop(report.c_str(), FormatShownError(message, {}, where.file_name(), int(where.line())));
}
} // namespace Base
