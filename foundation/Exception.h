#pragma once

// Base::CException: the engine's one exception type, thrown where the run
// cannot go on but the program can still end in order. Making one reports it
// like a failed assertion (so it is in the log before it leaves); the program
// entry catches it, shows its message and ends with its exit code:
// FailureExitCode (data the program cannot use), or CannotStartExitCode for
// one made by CannotStart (the place the program was started in cannot run it:
// no display, no OpenGL, no data folder), which is logged as its message
// alone, with no place of the program's own.

#include "foundation/String.h"

#include <exception>
#include <source_location>
#include <string_view>

namespace Base
{
class CException : public std::exception
{
public:
    // Stores the texts, then reports them like a failed check of the place
    // (the thrower's unless given).
    CException(std::string_view _Expression, std::string_view _Message,
               const std::source_location& _Where = std::source_location::current());

    static constexpr int FailureExitCode = 1;
    static constexpr int CannotStartExitCode = 2;

    // The program cannot start here; the message says why and what to do.
    static CException CannotStart(std::string_view _Message);

    const CString& GetMessage() const { return m_strMessage; }
    int GetExitCode() const { return m_iExitCode; }
    const CString& GetExpression() const { return m_strExpression; }
    const char* what() const noexcept override { return m_strMessage.c_str(); }

private:
    struct SUnreported
    {
    };
    CException(SUnreported, std::string_view _Message, int _iExitCode);

    CString m_strMessage;
    CString m_strExpression;
    int m_iExitCode = FailureExitCode;
};
} // namespace Base
