/*
 * Reports each exception as it is built: the public constructor goes through ReportAssert, while
 * CannotStart uses the private one, which logs the message alone.
 */
#include "foundation/Exception.h"

#include "foundation/Assert.h"
#include "foundation/Logger.h"

namespace Base
{
CException::CException(std::string_view _Expression, std::string_view _Message,
                       const std::source_location& _Where)
    : m_strMessage(_Message), m_strExpression(_Expression)
{
    ReportAssert(false, _Expression, _Message, _Where);
}

// m_strExpression stays empty on this route, and the given code replaces FailureExitCode.
CException::CException(SUnreported, std::string_view _Message, int _iExitCode)
    : m_strMessage(_Message), m_iExitCode(_iExitCode)
{
    CLogger::GetInstance().Log(m_strMessage, LogLevel::Error);
}

CException CException::CannotStart(std::string_view _Message)
{
    return CException(SUnreported(), _Message, CannotStartExitCode);
}
} // namespace Base
