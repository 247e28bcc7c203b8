#pragma once

// Engine::CSystemFont: the font of "ttf" resources (CTTFontLoader). The game
// draws every text with bitmap fonts, so this font only keeps its style: it
// draws nothing and says so once in the log.

#include "engine/render/Font.h"

namespace Engine
{
class CSystemFont : public CFont
{
    ZK_DECLARE_TYPE(CSystemFont, CFont)

    CSystemFont() = default;
    ~CSystemFont() override = default;

    // Draws nothing (the alignment and size are not used either).
    void DrawText(const Maths::CRect& _Rect, const Base::CString& _strText, uint32_t _uAlignment, float _fSize,
                  const Maths::CColor& _Color, CRenderer& _Renderer) override;
};
} // namespace Engine
