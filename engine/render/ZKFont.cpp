/*
 * Stores a bitmap font's characters and draws text with them. Drawing first lays the text out as a
 * list of glyph rectangles with texture coordinates, breaking and aligning lines inside a
 * rectangle, then optionally cuts that list to a clip rectangle, and at last turns it into one
 * triangle strip. Blanks and line breaks have entries in the list too: they join neighbouring
 * glyphs in the strip and let a line be aligned after it is laid out. Character rectangles are in
 * texels, and Layout scales them by the wanted size over the font's line height.
 */
#include "engine/render/ZKFont.h"

#include "engine/render/Geometry.h"
#include "engine/render/Renderer.h"

#include "foundation/Assert.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
namespace
{
constexpr char Blank = ' ';
constexpr char NewLine = '\n';
constexpr float ClipTolerance = 1e-6f;

float Width(const CFontCharacter& _Character)
{
    // The right edge must not be less than the left: the difference is unsigned and would wrap to
    // a huge width. Height has the same rule for top and bottom.
    return float(uint32_t(_Character.m_uRight - _Character.m_uLeft));
}

float Height(const CFontCharacter& _Character)
{
    return float(uint32_t(_Character.m_uBottom - _Character.m_uTop));
}
} // namespace

void CZKFont::AddCharacter(const CFontCharacter& _Character)
{
    // The signed key puts codes 128 to 255 before the others and gives at most 256 entries; a
    // character added again replaces the earlier one.
    m_Characters[int8_t(_Character.m_cCharacter)] = _Character;
    const float fHeight = Height(_Character);
    // The line height only grows here, so replacing the tallest character by a smaller one leaves
    // it as it was.
    if (fHeight > GetHeight())
        SetHeight(fHeight);
}

// Walks the map from its start, so a call costs time in proportion to the index. The reference
// points into the map, and adding the same code again changes what it shows.
const CFontCharacter& CZKFont::GetCharacter(uint32_t _uIndex) const
{
    ZK_CHECK(_uIndex < m_Characters.size(), "Font character index out of range");
    auto it = m_Characters.begin();
    std::advance(it, _uIndex);
    return it->second;
}

// Gives null for an unknown character and for one whose rectangle has no width or no height, so
// callers can skip both in the same way.
const CFontCharacter* CZKFont::FindDrawable(char _cCharacter) const
{
    auto it = m_Characters.find(int8_t(_cCharacter));
    if (it == m_Characters.end())
        return nullptr;
    const CFontCharacter& character = it->second;
    return character.m_uRight != character.m_uLeft && character.m_uBottom != character.m_uTop ? &character
                                                                                               : nullptr;
}

bool CZKFont::HasCharacter(char _cCharacter) const
{
    // A blank needs no entry in the font, because Layout gives it a width of its own.
    return _cCharacter == Blank || FindDrawable(_cCharacter) != nullptr;
}

void CZKFont::DrawText(const Maths::CRect& _Rect, const Base::CString& _strText, uint32_t _uAlignment, float _fSize,
                       const Maths::CColor& _Color, CRenderer& _Renderer)
{
    // Written as a negated comparison so that a NaN height is refused as well; Layout divides by
    // the height.
    if (_strText.IsEmpty() || !(GetHeight() > 0.0f))
        return;
    GlyphList glyphs;
    Layout(_Rect, _strText, _uAlignment, _fSize, glyphs);
    DrawGlyphs(glyphs, _Color, _Renderer);
}

void CZKFont::DrawTextClipped(const Maths::CRect& _Rect, const Maths::CRect& _Clip, const Base::CString& _strText,
                              uint32_t _uAlignment, float _fSize, const Maths::CColor& _Color, CRenderer& _Renderer)
{
    if (_strText.IsEmpty() || !(GetHeight() > 0.0f))
        return;
    GlyphList glyphs;
    Layout(_Rect, _strText, _uAlignment, _fSize, glyphs);
    // Clipping comes after layout, so the clip rectangle has no influence on line breaks or
    // alignment.
    ClipGlyphs(_Clip, glyphs);
    DrawGlyphs(glyphs, _Color, _Renderer);
}

// Draws the whole list as one strip, four vertices a glyph. The strip also forms triangles between
// one entry and the next; as Layout makes them, neighbours normally meet at the same x, so these
// joining triangles have no area. That is why separators stay in the list.
void CZKFont::DrawGlyphs(const GlyphList& _Glyphs, const Maths::CColor& _Color, CRenderer& _Renderer)
{
    if (_Glyphs.empty())
        return;
    const uint32_t uCount = uint32_t(_Glyphs.size()) * 4;
    CGeometry geometry(CGeometryFormat(uCount, uCount, true, true, false, PrimitiveType::TriangleStrip), &_Renderer);
    const uint32_t uColor = CRenderer::PackColor(_Color);
    uint32_t uVertex = 0;
    for (const CGlyph& glyph : _Glyphs)
    {
        // Left top, left bottom, right top, right bottom: in this order a strip covers the
        // rectangle with two triangles.
        const float corners[4][4] = {{glyph.m_fLeft, glyph.m_fTop, glyph.m_fUL, glyph.m_fVT},
                                     {glyph.m_fLeft, glyph.m_fBottom, glyph.m_fUL, glyph.m_fVB},
                                     {glyph.m_fRight, glyph.m_fTop, glyph.m_fUR, glyph.m_fVT},
                                     {glyph.m_fRight, glyph.m_fBottom, glyph.m_fUR, glyph.m_fVB}};
        for (const auto& corner : corners)
        {
            geometry.SetPosition(uVertex, corner[0], corner[1], 0.0f);
            geometry.SetColor(uVertex, uColor);
            geometry.SetUV(uVertex, corner[2], corner[3]);
            geometry.SetIndex(uVertex, uVertex);
            ++uVertex;
        }
    }
    _Renderer.DrawGeometry(geometry, m_Material);
}

// Appends entries word by word from the rectangle's top left. The cursor holds the place of the
// next glyph, and after each word the separator decides whether to go on, break the line or stop.
// Nothing is appended when the texture, the line height or the text gives nothing to draw.
void CZKFont::Layout(const Maths::CRect& _Rect, const Base::CString& _strText, uint32_t _uAlignment, float _fSize,
                     GlyphList& _Glyphs)
{
    // Texture coordinates divide by the texture's size: no loaded texture, no text.
    const CMaterial* pMaterial = m_Material.Get();
    const CTexture* pTexture = pMaterial ? pMaterial->GetTexture().Get() : nullptr;
    if (!pTexture || !pTexture->IsLoaded() || pTexture->GetWidth() == 0 || pTexture->GetHeight() == 0)
        return;
    const float fLineHeight = GetHeight();
    if (!(fLineHeight > 0.0f))
        return;
    const float fTexelU = 1.0f / float(pTexture->GetWidth());
    const float fTexelV = 1.0f / float(pTexture->GetHeight());
    Maths::CFloat2 cursor = _Rect.m_Min;

    // Stops early for a text without a blank or a drawable character, such as one made of line
    // breaks alone.
    if (std::none_of(_strText.begin(), _strText.end(), [this](char _cChar) { return HasCharacter(_cChar); }))
        return;

    float fHeight = _fSize > 0.0f ? _fSize : fLineHeight;
    // The size is limited to the rectangle's height: size 20 in a rectangle 12 high is drawn at
    // 12. A size of 0 or less has already been replaced by the font's own line height.
    fHeight = std::min(fHeight, _Rect.m_Max.y - _Rect.m_Min.y);
    const float fScale = fHeight / fLineHeight;
    const float fLine = fLineHeight * fScale;
    const float fBlankWidth = 0.4f * fLine;

    // The end of the word starting at _uStart, and its width in texels.
    const size_t uLength = _strText.size();
    // Characters that cannot be drawn add no width, matching the loop below, which skips them. A
    // second separator in a row gives an empty word of width 0.
    const auto findWordEnd = [&](size_t _uStart, float& _fTexels) {
        _fTexels = 0.0f;
        size_t uEnd = _uStart;
        for (; uEnd < uLength && _strText[uEnd] != Blank && _strText[uEnd] != NewLine; ++uEnd)
            if (const CFontCharacter* pCharacter = FindDrawable(_strText[uEnd]))
                _fTexels += Width(*pCharacter);
        return uEnd;
    };

    bool bStopped = false;
    bool bTrailingBlank = false;
    float fWordTexels = 0.0f;
    size_t uStart = 0;
    size_t uEnd = findWordEnd(uStart, fWordTexels);
    for (;;)
    {
        for (size_t i = uStart; i < uEnd && !bStopped && cursor.y < _Rect.m_Max.y; ++i)
        {
            const CFontCharacter* pCharacter = FindDrawable(_strText[i]);
            if (!pCharacter)
                continue;
            const float fWidth = Width(*pCharacter) * fScale;
            const float fGlyphHeight = Height(*pCharacter) * fScale;
            // A word is not broken between its characters: the first glyph that would pass the
            // right edge ends the whole text.
            if (cursor.x + fWidth > _Rect.m_Max.x)
            {
                bStopped = true;
                break;
            }
            CGlyph glyph;
            glyph.m_fLeft = cursor.x;
            glyph.m_fTop = cursor.y;
            glyph.m_fRight = cursor.x + fWidth;
            glyph.m_fBottom = cursor.y + fGlyphHeight;
            glyph.m_fUL = float(pCharacter->m_uLeft) * fTexelU;
            glyph.m_fVT = float(pCharacter->m_uTop) * fTexelV;
            glyph.m_fUR = float(pCharacter->m_uRight) * fTexelU;
            glyph.m_fVB = float(pCharacter->m_uBottom) * fTexelV;
            glyph.m_cCharacter = _strText[i];
            _Glyphs.push_back(glyph);
            cursor.x += fWidth;
        }
        if (bStopped || uEnd >= uLength)
            break;

        // The separator, with the next word measured.
        const char cSeparator = _strText[uEnd];
        uStart = uEnd + 1;
        // The next word is measured before the separator is handled, because a blank becomes a
        // line break when that word would not fit after it.
        uEnd = findWordEnd(uStart, fWordTexels);
        const Maths::CFloat2 before = cursor;
        bool bBreak = false;
        if (cSeparator == Blank)
        {
            // Breaks only if another full line fits below, with room to spare. With lines of 24 in
            // a rectangle from 0 to 60, a break is possible at y 0 (48 is less than 60) but not at
            // 24 (72); the word then stays on the last line and is cut there.
            if (_Rect.m_Max.y > cursor.y + 2.0f * fLine &&
                (cursor.x + fBlankWidth >= _Rect.m_Max.x ||
                 cursor.x + fBlankWidth + fScale * fWordTexels >= _Rect.m_Max.x))
            {
                bBreak = true;
            }
            else
            {
                bTrailingBlank = true;
                if (cursor.x + fBlankWidth <= _Rect.m_Max.x)
                    cursor.x += fBlankWidth;
                else
                    bStopped = true;
            }
        }
        else if (_Rect.m_Max.y >= cursor.y + 2.0f * fLine)
        {
            // Here an exact fit is enough: two lines of 24 in a height of 48 allow a line feed to
            // break, while a blank would not.
            bBreak = true;
        }
        else
        {
            bTrailingBlank = true;
            // No room for another line, so the text ends at this line feed.
            bStopped = true;
        }
        if (bBreak)
        {
            // The finished line is aligned before the cursor moves, since its free width is
            // measured from the cursor to the right edge.
            AlignLine(_Glyphs, _uAlignment, cursor.y, _Rect.m_Max.x - cursor.x);
            cursor.x = _Rect.m_Min.x;
            cursor.y += fLine;
        }
        if (bStopped)
            break;
        CGlyph separator;
        // After a break the previous entry may have been shifted by AlignLine, so its right edge
        // is used rather than the cursor saved earlier.
        separator.m_fLeft = _Glyphs.size() <= 1 ? before.x : _Glyphs.back().m_fRight;
        separator.m_fTop = before.y;
        separator.m_fRight = cursor.x;
        // For a blank without a break top and bottom are equal, so the entry has no area. For a
        // line break it spans from the old line's top to the new one's, and from the line's end
        // back to the left edge.
        separator.m_fBottom = cursor.y;
        separator.m_cCharacter = cSeparator;
        _Glyphs.push_back(separator);
    }

    if (bTrailingBlank && !_Glyphs.empty() && _Glyphs.back().m_cCharacter == Blank)
    {
        // Gives back the width of one blank at the end, so that right-aligned or centred text is
        // placed by its visible part.
        cursor.x -= _Glyphs.back().m_fRight - _Glyphs.back().m_fLeft;
        _Glyphs.pop_back();
    }
    AlignLine(_Glyphs, _uAlignment, cursor.y, _Rect.m_Max.x - cursor.x);
}

// Moves the entries of one line, found by comparing their top with _fLineY. The comparison is
// exact, so the caller must pass the very cursor.y the entries were made with. Left-aligned text
// matches neither branch and stays in place.
void CZKFont::AlignLine(GlyphList& _Glyphs, uint32_t _uAlignment, float _fLineY, float _fFreeWidth)
{
    if (_uAlignment == TextAlign::RightAligned || _uAlignment == TextAlign::Centered)
    {
        // With 40 units free, right-aligned text moves by 40 and centred text by 20.
        const float fShift = _uAlignment == TextAlign::RightAligned ? _fFreeWidth : _fFreeWidth * 0.5f;
        size_t uFirst = _Glyphs.size();
        for (size_t i = 0; i < _Glyphs.size(); ++i)
        {
            if (_Glyphs[i].m_fTop != _fLineY)
                continue;
            if (uFirst == _Glyphs.size())
                uFirst = i;
            _Glyphs[i].m_fLeft += fShift;
            _Glyphs[i].m_fRight += fShift;
        }
        // The entry before the line is the break leading to it, whose top belongs to the line
        // above. Its right edge follows the moved first glyph so that the strip stays joined.
        if (uFirst != _Glyphs.size() && uFirst > 0)
            _Glyphs[uFirst - 1].m_fRight = _Glyphs[uFirst].m_fLeft;
    }
    else if (_uAlignment == TextAlign::Justified)
    {
        const auto blanks = std::count_if(_Glyphs.begin(), _Glyphs.end(), [&](const CGlyph& _Glyph) {
            return _Glyph.m_fTop == _fLineY && _Glyph.m_cCharacter == Blank;
        });
        // A line of one word cannot be stretched, and the division below needs at least one blank.
        if (blanks == 0)
            return;
        const float fStep = _fFreeWidth / float(blanks);
        float fPassed = 0.0f;
        for (CGlyph& glyph : _Glyphs)
        {
            if (glyph.m_fTop != _fLineY)
                continue;
            // Each entry moves by one step for every blank before it, and a blank also widens by
            // one step. With 30 units free and two blanks the step is 15: the second word moves by
            // 15, the third by 30.
            glyph.m_fLeft += fStep * fPassed;
            if (glyph.m_cCharacter == Blank)
            {
                glyph.m_fRight += fStep * (fPassed + 1.0f);
                fPassed += 1.0f;
            }
            else
            {
                glyph.m_fRight += fStep * fPassed;
            }
        }
    }
}

// Cuts the laid-out entries to the clip rectangle in place, dropping those wholly outside it and
// shortening the texture coordinates of those partly inside.
void CZKFont::ClipGlyphs(const Maths::CRect& _Clip, GlyphList& _Glyphs)
{
    for (auto it = _Glyphs.begin(); it != _Glyphs.end();)
    {
        CGlyph& glyph = *it;
        const float fWidth = glyph.m_fRight - glyph.m_fLeft;
        const float fHeight = glyph.m_fBottom - glyph.m_fTop;
        // Entries without area, such as blanks, are kept wherever they lie.
        if (fWidth * fHeight == 0.0f)
        {
            ++it;
            continue;
        }
        // Touching edges count as overlapping.
        const float fMinX = std::min(glyph.m_fLeft, glyph.m_fRight);
        // The edges are sorted first because a line break's entry has its right edge left of its
        // left edge.
        const float fMaxX = std::max(glyph.m_fLeft, glyph.m_fRight);
        const float fMinY = std::min(glyph.m_fTop, glyph.m_fBottom);
        const float fMaxY = std::max(glyph.m_fTop, glyph.m_fBottom);
        if (fMaxX < _Clip.m_Min.x || fMinX > _Clip.m_Max.x || fMaxY < _Clip.m_Min.y || fMinY > _Clip.m_Max.y)
        {
            it = _Glyphs.erase(it);
            continue;
        }
        // A line break's entry runs backwards over the band between two lines;
        // it is kept whole (its texture coordinates are all 0).
        if (fWidth > 0.0f && fHeight > 0.0f)
        {
            const float fLeft = std::max(glyph.m_fLeft, _Clip.m_Min.x);
            const float fTop = std::max(glyph.m_fTop, _Clip.m_Min.y);
            const float fRight = std::min(glyph.m_fRight, _Clip.m_Max.x);
            const float fBottom = std::min(glyph.m_fBottom, _Clip.m_Max.y);
            // An entry that the clip moves by less than the tolerance on all sides is left
            // untouched.
            if (std::fabs(fLeft - glyph.m_fLeft) >= ClipTolerance || std::fabs(fTop - glyph.m_fTop) >= ClipTolerance ||
                std::fabs(fRight - glyph.m_fRight) >= ClipTolerance ||
                std::fabs(fBottom - glyph.m_fBottom) >= ClipTolerance)
            {
                const float fU = glyph.m_fUR - glyph.m_fUL;
                const float fV = glyph.m_fVB - glyph.m_fVT;
                // The copy keeps the uncut edges and coordinates while the entry is overwritten.
                const CGlyph old = glyph;
                // Each side moves in the texture by the share of the glyph cut away there. A glyph
                // from x 10 to 30 with U from 0.2 to 0.4, clipped at 15, loses 5 of 20 units, so
                // its left U becomes 0.25.
                glyph.m_fUL = old.m_fUL + (fLeft - old.m_fLeft) / fWidth * fU;
                glyph.m_fVT = old.m_fVT + (fTop - old.m_fTop) / fHeight * fV;
                glyph.m_fUR = old.m_fUR - (old.m_fRight - fRight) / fWidth * fU;
                glyph.m_fVB = old.m_fVB - (old.m_fBottom - fBottom) / fHeight * fV;
                glyph.m_fLeft = fLeft;
                glyph.m_fTop = fTop;
                glyph.m_fRight = fRight;
                glyph.m_fBottom = fBottom;
            }
        }
        ++it;
    }
}
} // namespace Engine
