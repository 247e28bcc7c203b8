#include "foundation/Exception.h"

#include "foundation/Assert.h"

namespace Base
{
CException::CException(std::string_view _Expression, std::string_view _Message,
                       const std::source_location& _Where)
    : m_strMessage(_Message), m_strExpression(_Expression)
{
    ReportAssert(false, _Expression, _Message, _Where);
}
} // namespace Base
