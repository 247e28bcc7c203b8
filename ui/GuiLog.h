#pragma once

// The log of the user interface: records go to the category "GUI".

#include "foundation/Logger.h"
#include "foundation/String.h"

namespace GUI
{
// The bit mask of the category "GUI" (registered on first use).
uint32_t GetGuiLogCategory();
void LogGui(const Base::CString& _strText, uint32_t _uLevel = Base::LogLevel::Information);
} // namespace GUI
