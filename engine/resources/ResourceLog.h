#pragma once

// The log of the resource system: records go to the category "Resources".

#include "foundation/Logger.h"
#include "foundation/String.h"

namespace Engine
{
// The bit mask of the category "Resources" (registered on first use).
uint32_t GetResourceLogCategory();
void LogResource(const Base::CString& _strText, uint32_t _uLevel = Base::LogLevel::Information);
} // namespace Engine
