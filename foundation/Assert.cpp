#include "foundation/Assert.h"

#include "foundation/Logger.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace Base
{
namespace
{
FailedCheckHandler g_FailedCheckHandler = nullptr;
ErrorMessageHandler g_ErrorMessageHandler = nullptr;

// The orderly stop: the report is in the log already; it also goes to stderr
// (the log file may not be known yet), then the process ends at once.
[[noreturn]] void DefaultStop(const char* report)
{
    std::fprintf(stderr, "[][Error] %s\n", report);
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}
} // namespace

void FormatAssert(char (&buffer)[4096], std::string_view expression, std::string_view message,
                  std::string_view file, int line)
{
    std::snprintf(buffer, sizeof(buffer), "%.*s failed\n %.*s \nin %.*s at line %i", int(expression.size()),
                  expression.data(), int(message.size()), message.data(), int(file.size()), file.data(),
                  line);
}

void ReportAssert(bool bCondition, std::string_view expression, std::string_view message,
                  std::string_view file, int line)
{
    if (bCondition)
        return;
    char buffer[4096];
    FormatAssert(buffer, expression, message, file, line);
    // Level "Error", the unnamed category (mask 1).
    CLogger::GetInstance().Log(buffer, LogLevel::Error, 1);
}

void ReportAssert(bool bCondition, std::string_view expression, std::string_view file, int line)
{
    ReportAssert(bCondition, expression, std::string_view(), file, line);
}

void ReportAssertWithMessageBox(bool bCondition, std::string_view expression, std::string_view message,
                                std::string_view file, int line)
{
    if (bCondition)
        return;
    char buffer[4096];
    FormatAssert(buffer, expression, message, file, line);
    ShowErrorMessage(buffer);
}

void ShowErrorMessage(std::string_view text)
{
    std::fprintf(stderr, "Error: %.*s\n", int(text.size()), text.data());
    std::fflush(stderr);
    if (g_ErrorMessageHandler)
    {
        const std::string strText(text);
        g_ErrorMessageHandler(strText.c_str());
    }
}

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

void FailCheck(std::string_view expression, std::string_view message)
{
    ReportAssert(false, expression, message, "", 0);
    char report[4096];
    FormatAssert(report, expression, message, "", 0);
    if (g_FailedCheckHandler)
        g_FailedCheckHandler(report);
    DefaultStop(report);
}
} // namespace Base
