#include "foundation/Exception.h"

#include "foundation/Assert.h"

namespace Base
{
CException::CException(std::string_view _Expression, std::string_view _Message, std::string_view _File,
                       int _iLine)
    : m_strMessage(_Message), m_strExpression(_Expression)
{
    ReportAssert(false, _Expression, _Message, _File, _iLine);
}
} // namespace Base
