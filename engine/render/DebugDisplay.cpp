/*
 * Keeps the debug panel's text as a growing vector whose indices are the line numbers, so Stop,
 * which empties it, makes the numbers AddLine returned earlier stale.
 */
#include "engine/render/DebugDisplay.h"

namespace Engine
{
void CDebugDisplay::Render(CRenderer& /*_Renderer*/) {}

bool CDebugDisplay::Start()
{
    return true;
}

void CDebugDisplay::Stop()
{
    m_Lines.clear();
}

uint32_t CDebugDisplay::AddLine(const Base::CString& _strText)
{
    m_Lines.push_back(_strText);
    return uint32_t(m_Lines.size() - 1);
}

void CDebugDisplay::SetLine(const Base::CString& _strText, uint32_t _uLine)
{
    if (_uLine < m_Lines.size())
        m_Lines[_uLine] = _strText;
    else
        m_Lines.push_back(_strText);
}
} // namespace Engine
