#pragma once

// Base::CException: the engine's one exception type, thrown where the run
// cannot go on but the program can still end in order. Making one reports it
// like a failed assertion (so it is in the log before it leaves); the program
// entry catches it and shows its message.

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

    const CString& GetMessage() const { return m_strMessage; }
    const CString& GetExpression() const { return m_strExpression; }
    const char* what() const noexcept override { return m_strMessage.c_str(); }

private:
    CString m_strMessage;
    CString m_strExpression;
};
} // namespace Base
