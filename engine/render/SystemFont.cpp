/*
 * Stands in for text drawing with a single log warning. The flag is shared by all system fonts, so
 * only the first one asked to draw is named in the log.
 */
#include "engine/render/SystemFont.h"

#include "engine/render/Renderer.h"

#include "foundation/Logger.h"

namespace Engine
{
void CSystemFont::DrawText(const Maths::CRect& /*_Rect*/, const Base::CString& /*_strText*/,
                           uint32_t /*_uAlignment*/, float /*_fSize*/, const Maths::CColor& /*_Color*/,
                           CRenderer& /*_Renderer*/)
{
    static bool s_bLogged = false;
    if (s_bLogged)
        return;
    s_bLogged = true;
    Base::CLogger::GetInstance().Log("System font " + GetName() + " draws nothing: texts need a bitmap font",
                                     Base::LogLevel::Warning);
}
} // namespace Engine
