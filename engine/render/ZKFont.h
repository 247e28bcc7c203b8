#pragma once

// Engine::CZKFont: a bitmap font: a material whose texture holds the glyphs and
// a texel rectangle per character. It lays a string out in a rectangle (word
// wrapping, line breaks, alignment), optionally clips the result to a second
// rectangle, and draws it as one textured triangle strip: one geometry and one
// draw call per string. Read from "tvkfont" files (TvkFontLoader.h).
//
// Layout entries form a continuous chain: every entry's left edge is the
// previous entry's right edge, blanks and line breaks included, so that the
// triangles joining two quads of the strip are degenerate. A line break's
// entry spans the band between two lines with texture coordinates (0, 0):
// font textures keep their texel (0, 0) transparent.

#include "engine/render/Font.h"
#include "engine/render/Material.h"

#include <map>
#include <vector>

namespace Engine
{
// One character of the font: its rectangle in the texture, in texels.
class CFontCharacter
{
public:
    uint32_t m_uLeft = 0;
    uint32_t m_uTop = 0;
    uint32_t m_uRight = 0;
    uint32_t m_uBottom = 0;
    char m_cCharacter = 0;
};

// One laid-out entry: screen rectangle, texture coordinates, character.
class CGlyph
{
public:
    float m_fLeft = 0.0f;
    float m_fTop = 0.0f;
    float m_fRight = 0.0f;
    float m_fBottom = 0.0f;
    float m_fUL = 0.0f;
    float m_fVT = 0.0f;
    float m_fUR = 0.0f;
    float m_fVB = 0.0f;
    char m_cCharacter = 0;
};

using GlyphList = std::vector<CGlyph>;

class CZKFont : public CFont
{
    ZK_DECLARE_TYPE(CZKFont, CFont)

    // Ordered by the character as a signed byte (codes 128 to 255 first).
    using CharacterMap = std::map<int8_t, CFontCharacter>;

    CZKFont() = default;
    ~CZKFont() override = default;

    void SetMaterial(const CTypedResourceHandle<CMaterial>& _Material) { m_Material = _Material; }
    const CTypedResourceHandle<CMaterial>& GetMaterial() const { return m_Material; }

    // Stores the character, replacing an earlier record of it; the line height
    // becomes the tallest character's height.
    void AddCharacter(const CFontCharacter& _Character);
    uint32_t GetCharacterCount() const { return uint32_t(m_Characters.size()); }
    // The record at _uIndex in key order; it must exist.
    const CFontCharacter& GetCharacter(uint32_t _uIndex) const;
    // True for a blank; otherwise true when the character has a record of
    // non-zero area.
    bool HasCharacter(char _cCharacter) const;
    // The line height (-1 before the first character).
    float GetLineHeight() const { return GetHeight(); }

    // Nothing when the text is empty or the font has no height; else Layout
    // and DrawGlyphs.
    void DrawText(const Maths::CRect& _Rect, const Base::CString& _strText, uint32_t _uAlignment, float _fSize,
                  const Maths::CColor& _Color, CRenderer& _Renderer) override;
    // The same with ClipGlyphs between the two.
    virtual void DrawTextClipped(const Maths::CRect& _Rect, const Maths::CRect& _Clip, const Base::CString& _strText,
                                 uint32_t _uAlignment, float _fSize, const Maths::CColor& _Color,
                                 CRenderer& _Renderer);
    // One triangle-strip geometry of four vertices per entry, drawn with the
    // font's material.
    virtual void DrawGlyphs(const GlyphList& _Glyphs, const Maths::CColor& _Color, CRenderer& _Renderer);
    // Lays the text out in the rectangle (appending to _Glyphs). Words that do
    // not fit are not carried over: the layout stops at the first glyph that
    // does not fit. A material without a loaded texture lays out nothing.
    virtual void Layout(const Maths::CRect& _Rect, const Base::CString& _strText, uint32_t _uAlignment, float _fSize,
                        GlyphList& _Glyphs);

    // Removes the entries of non-zero area that do not touch the clip rectangle
    // and cuts the others to it, moving their texture coordinates in proportion.
    static void ClipGlyphs(const Maths::CRect& _Clip, GlyphList& _Glyphs);
    // Aligns the entries whose top is _fLineY in a free width of _fFreeWidth,
    // keeping the chain continuous.
    static void AlignLine(GlyphList& _Glyphs, uint32_t _uAlignment, float _fLineY, float _fFreeWidth);

    static CZKFont* CreateResource() { return new CZKFont(); }

private:
    // The character's record when it has one of non-zero area, else null.
    const CFontCharacter* FindDrawable(char _cCharacter) const;

    CharacterMap m_Characters;
    CTypedResourceHandle<CMaterial> m_Material;
};
} // namespace Engine
