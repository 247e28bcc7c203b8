#include "foundation/Assert.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Base
{
namespace
{
FailedCheckHandler g_FailedCheckHandler = nullptr;

[[noreturn]] void DefaultStop(const char*)
{
    std::_Exit(EXIT_FAILURE);
}
} // namespace

void FormatAssert(char (&buffer)[4096], std::string_view expression, std::string_view message, std::string_view file,
                  int line)
{
    std::snprintf(buffer, sizeof(buffer), "%.*s failed\n %.*s \nin %.*s at line %i", int(expression.size()),
                  expression.data(), int(message.size()), message.data(), int(file.size()), file.data(), line);
}

// The logger takes over these reports once it exists; until then they go to stderr.
void ReportAssert(bool bCondition, std::string_view expression, std::string_view message, std::string_view file,
                  int line)
{
    if (bCondition)
        return;
    char buffer[4096];
    FormatAssert(buffer, expression, message, file, line);
    std::fprintf(stderr, "[][Error] %s\n", buffer);
}

void ReportAssert(bool bCondition, std::string_view expression, std::string_view file, int line)
{
    ReportAssert(bCondition, expression, std::string_view(), file, line);
}

void ReportAssertWithMessageBox(bool bCondition, std::string_view expression, std::string_view message,
                                std::string_view file, int line)
{
    ReportAssert(bCondition, expression, message, file, line);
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
