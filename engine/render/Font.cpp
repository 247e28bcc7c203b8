/*
 * Stores a font's style and chooses the concrete font for a new resource, falling back to
 * CSystemFont also when no renderer is active.
 */
#include "engine/render/Font.h"

#include "engine/render/Renderer.h"
#include "engine/render/SystemFont.h"

namespace Engine
{
bool CFont::Create(bool _bItalic, bool _bBold, uint8_t _uSize)
{
    m_bItalic = _bItalic;
    m_bBold = _bBold;
    m_uSize = _uSize;
    return true;
}

CFont* CFont::CreateResource()
{
    if (CRenderer* pRenderer = CRenderer::GetActive())
        if (CFont* pFont = pRenderer->CreateFont())
            return pFont;
    return new CSystemFont();
}
} // namespace Engine
