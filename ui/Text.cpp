/*
 * Draws a string in the look of the applied style class and measures how it fits its rectangle.
 * ApplyStyle copies font, colour, size and alignment from the class; drawing and measuring then
 * use those copies, and do nothing with the font until IsFontReady agrees. The measuring methods
 * run the font's own layout and draw their conclusions from the glyphs it returns. BreakLongWords
 * goes further and rewrites the text itself.
 */
#include "ui/Text.h"

#include "ui/GuiLog.h"
#include "ui/StyleClass.h"

#include <algorithm>
#include <cmath>

namespace GUI
{
CText::CText(const Base::CCRCString& _Name) : CWindow(_Name) {}

CText::~CText() = default;

void CText::ApplyStyle()
{
    const CStyleClass* pClass = GetAppliedStyleClass();
    if (!pClass)
        return;
    const Engine::CTypedResourceHandle<Engine::CFont>& Font = pClass->GetFont();
    // Only a CZKFont may pass, as the branch retypes the handle by way of the untyped one.
    if (Font.IsValid() && Font->IsKindOf(Engine::CZKFont::StaticTypeId()))
    {
        m_Font =
            Engine::CTypedResourceHandle<Engine::CZKFont>(static_cast<const Engine::CResourceHandle&>(Font));
    }
    else
    {
        // Drops the font of an earlier style, so that it is not used with the new colour and size.
        m_Font.Release();
        // TakeFontReport uses up the single report of the class, so it must come after the
        // validity test.
        if (Font.IsValid() && pClass->TakeFontReport())
        {
            LogGui("The font \"" + Font->GetName() +
                       "\" of a style class is not a bitmap font: texts of that class show nothing",
                   Base::LogLevel::Warning);
        }
    }
    m_Color = pClass->GetForeColor();
    m_fFontSize = pClass->GetFontSize();
    m_uTextAlign = pClass->GetTextAlign();
}

bool CText::IsFontReady() const
{
    if (!m_Font.IsValid() || !m_Font->IsLoaded())
        return false;
    // A loaded font whose material is not loaded counts as not ready.
    const Engine::CTypedResourceHandle<Engine::CMaterial>& Material = m_Font->GetMaterial();
    return Material.IsValid() && Material->IsLoaded();
}

namespace
{
// Room below the layout's rectangles: tall enough for any text of the game.
constexpr float MeasureHeight = 100000.0f;

bool IsSeparator(char _cCharacter)
{
    return _cCharacter == ' ' || _cCharacter == '\n';
}
} // namespace

bool CText::ShowsWholeText() const
{
    if (!IsFontReady() || m_strText.IsEmpty())
        return true;
    Engine::GlyphList Glyphs;
    m_Font->Layout(GetRect(), m_strText, m_uTextAlign, m_fFontSize, Glyphs);
    // Separators are left out of both counts, so it does not matter whether the layout gives them
    // glyphs. Characters the font lacks are left out of the second, or they would make a complete
    // text look cut off.
    const auto Drawn = std::count_if(Glyphs.begin(), Glyphs.end(),
                                     [](const Engine::CGlyph& _Glyph) { return !IsSeparator(_Glyph.m_cCharacter); });
    const auto Drawable = std::count_if(m_strText.begin(), m_strText.end(), [this](char _cCharacter)
                                        { return !IsSeparator(_cCharacter) && m_Font->HasCharacter(_cCharacter); });
    return Drawn >= Drawable;
}

float CText::GetHeightForWholeText() const
{
    if (!IsFontReady() || m_strText.IsEmpty())
        return GetAbsoluteHeight();
    const Maths::CRect Rect = GetRect();
    Engine::GlyphList Glyphs;
    // The width is the real one, so lines wrap as when drawn. Starting at y = 0 makes each glyph's
    // top an offset from the first line.
    m_Font->Layout(Maths::CRect(Rect.m_Min.x, 0.0f, Rect.m_Max.x, MeasureHeight), m_strText, m_uTextAlign,
                   m_fFontSize, Glyphs);
    // A size of zero or less, such as the class default of -1, stands for the font's own line
    // height.
    const float fLine = m_fFontSize > 0.0f ? m_fFontSize : m_Font->GetLineHeight();
    float fLastTop = 0.0f;
    for (const Engine::CGlyph& Glyph : Glyphs)
        fLastTop = std::max(fLastTop, Glyph.m_fTop);
    // With lines of 20 and the lowest glyph top at 40, this gives 2 + 1 = 3 lines, and the result
    // is 61.
    const float fLines = std::round(fLastTop / fLine) + 1.0f;
    // The layout starts a line only where the rectangle is taller than the
    // lines so far and that one: a pixel more than the lines themselves.
    return std::ceil(fLines * fLine) + 1.0f;
}

// The breaks become part of the text, so widening the window later does not take them out again.
void CText::BreakLongWords()
{
    if (!IsFontReady() || m_strText.IsEmpty())
        return;
    const Maths::CRect Rect = GetRect();
    const float fWidth = Rect.m_Max.x - Rect.m_Min.x;
    Base::CString strBroken;
    size_t uStart = 0;
    const size_t uLength = m_strText.size();
    while (uStart < uLength)
    {
        if (IsSeparator(m_strText[uStart]))
        {
            strBroken.push_back(m_strText[uStart++]);
            continue;
        }
        size_t uEnd = uStart;
        while (uEnd < uLength && !IsSeparator(m_strText[uEnd]))
            ++uEnd;
        // The word's pieces, each as long as one line takes.
        while (uStart < uEnd)
        {
            const Base::CString strRest = m_strText.substr(uStart, uEnd - uStart);
            Engine::GlyphList Glyphs;
            // Left alignment is enough here, since only the number of characters that fit matters.
            m_Font->Layout(Maths::CRect(0.0f, 0.0f, fWidth, MeasureHeight), strRest, TextAlign::LeftAligned,
                           m_fFontSize, Glyphs);
            // The characters the line took: every one the font draws got a glyph.
            size_t uDrawn = 0;
            size_t uFits = 0;
            for (; uFits < strRest.size(); ++uFits)
            {
                // A character the font lacks has no glyph to match, so it passes uncounted. For
                // "ab?cd" without a "?" in the font and with 3 glyphs, the loop stops at "d" with
                // uFits = 4.
                if (!m_Font->HasCharacter(strRest[uFits]))
                    continue;
                if (uDrawn == Glyphs.size())
                    break;
                ++uDrawn;
            }
            if (uFits >= strRest.size())
            {
                strBroken += strRest;
                break;
            }
            size_t uBreak = uFits;
            // Prefers to break just after the last slash or backslash that fits: "Fonts/Main" with
            // uFits = 8 is split into "Fonts/" and "Main".
            for (size_t i = uFits; i > 0; --i)
                if (strRest[i - 1] == '/' || strRest[i - 1] == '\\')
                {
                    uBreak = i;
                    break;
                }
            // At least one character a line, so that the walk ends.
            uBreak = std::max<size_t>(uBreak, 1);
            strBroken += strRest.substr(0, uBreak);
            strBroken.push_back('\n');
            uStart += uBreak;
        }
        // Leaving the loop with a rest that fits does not advance uStart, so the word is stepped
        // over here.
        uStart = uEnd;
    }
    m_strText = strBroken;
}

void CText::Render(Engine::CRenderer& _Renderer)
{
    if (!IsVisible())
        return;
    if (IsFontReady() && !IsClippedAway())
        m_Font->DrawTextClipped(GetRect(), GetClippedRect(), m_strText, m_uTextAlign, m_fFontSize, m_Color,
                                _Renderer);
    // The base class renders even when the text itself was not drawn.
    CWindow::Render(_Renderer);
}
} // namespace GUI
