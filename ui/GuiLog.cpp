/*
 * Sends interface log text to the engine's logger under one category, registered once and then
 * cached.
 */
#include "ui/GuiLog.h"

namespace GUI
{
uint32_t GetGuiLogCategory()
{
    static const uint32_t s_uCategory = Base::CLogger::GetInstance().RegisterCategory("GUI");
    return s_uCategory;
}

void LogGui(const Base::CString& _strText, uint32_t _uLevel)
{
    Base::CLogger::GetInstance().Log(_strText, _uLevel, GetGuiLogCategory());
}
} // namespace GUI
