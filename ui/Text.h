#pragma once

// GUI::CText: a window that draws a text with a bitmap font (Engine::CZKFont),
// a colour, a size and an alignment, all taken from the applied style class.
// A class whose font is not a bitmap font (a "ttf" system font, say) gives the
// text no font: it draws nothing, and one Warning per class says why.
//
// Drawing: when the font and its material have finished loading, the font
// lays the text out word by word in the window's rectangle, clips the glyphs
// to the clipped rectangle and draws them in the colour; then the visible
// children (also for an empty text). A size of -1 (no style) draws at the
// font's own line height.

#include "ui/TextAlign.h"
#include "ui/Window.h"

#include "engine/render/ZKFont.h"
#include "foundation/Color.h"

namespace GUI
{
class CText : public CWindow
{
    ZK_DECLARE_TYPE(CText, CWindow)

    explicit CText(const Base::CCRCString& _Name);
    ~CText() override;

    void ApplyStyle() override;
    void Render(Engine::CRenderer& _Renderer) override;

    void SetText(const Base::CString& _strText) { m_strText = _strText; }
    const Base::CString& GetText() const { return m_strText; }
    void SetColor(const Maths::CColor& _Color) { m_Color = _Color; }
    const Maths::CColor& GetColor() const { return m_Color; }
    void SetTextAlign(uint32_t _uAlign) { m_uTextAlign = _uAlign; }
    uint32_t GetTextAlign() const { return m_uTextAlign; }
    const Engine::CTypedResourceHandle<Engine::CZKFont>& GetFont() const { return m_Font; }
    void SetFont(const Engine::CTypedResourceHandle<Engine::CZKFont>& _Font) { m_Font = _Font; }
    float GetFontSize() const { return m_fFontSize; }

    // The font and its material have finished loading.
    bool IsFontReady() const;

    // Measures for windows that fit their text (a dialog's, say). Each needs a
    // ready font: without one the text counts as shown whole, its height as
    // the window's, and nothing is broken.
    // Every character the font draws finds a place in the window's rectangle.
    bool ShowsWholeText() const;
    // The least height, at the window's width, that shows every line of the
    // text (a line only begins where the rectangle has room for all of it).
    float GetHeightForWholeText() const;
    // A word wider than the window is broken with line breaks: after the last
    // '/' or '\\' that fits on the line (a folder stays readable), else after
    // the last character that fits.
    void BreakLongWords();

private:
    Engine::CTypedResourceHandle<Engine::CZKFont> m_Font;
    Base::CString m_strText;
    Maths::CColor m_Color{0.0f, 0.0f, 0.0f, 1.0f};
    uint32_t m_uTextAlign = TextAlign::LeftAligned;
    float m_fFontSize = -1.0f;
};
} // namespace GUI
