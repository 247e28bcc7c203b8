/*
 * Logs resource messages under one category, which a function-local static registers on the first
 * call and then reuses.
 */
#include "engine/resources/ResourceLog.h"

namespace Engine
{
uint32_t GetResourceLogCategory()
{
    static const uint32_t s_uCategory = Base::CLogger::GetInstance().RegisterCategory("Resources");
    return s_uCategory;
}

void LogResource(const Base::CString& _strText, uint32_t _uLevel)
{
    Base::CLogger::GetInstance().Log(_strText, _uLevel, GetResourceLogCategory());
}
} // namespace Engine
