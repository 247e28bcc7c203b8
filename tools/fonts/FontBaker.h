#pragma once

// The content tool's bitmap fonts: FreeType rasterises a TrueType face at a
// pixel size, with light hinting and 8-bit coverage, into an atlas of one
// cell per character, and the engine's savers write the font, its material
// and the atlas:
//
//   Data/Fonts/<Name>.png          white texels, the coverage in alpha
//   Data/Fonts/<Name>.tvkmaterial  the whole atlas
//   Data/Fonts/<Name>.tvkfont      a texel rectangle per character
//
// The characters are the Latin-1 codes 32-126 and 160-255, each taken as the
// Unicode code point of the same number. A character's cell is its advance
// wide (rounded to whole pixels, since the engine's layout adds no spacing)
// and one line high: every cell spans the face's band from its ascender to
// its descender, with the glyph drawn at its bearings inside, so the baseline
// is one row for all of them and the font's line height (the tallest
// rectangle) is that band. Ink outside the cell is cut off. Cells are packed
// by Base::C2DBinPacker with a transparent texel around each; texel (0, 0)
// stays transparent (the engine's line-break entries sample it).

#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{
class CResourceManager;
}

namespace Tools::Fonts
{
struct SFontSpec
{
    // "Title": the font's name and its files' bare name.
    std::string m_strName;
    // The TrueType file.
    std::string m_strFace;
    uint32_t m_uPixels = 0;
    bool m_bBold = false;
};

// The content set's fonts: Title (DejaVu Sans Bold, 28 px), Body (DejaVu Sans,
// 18 px) and Small (DejaVu Sans, 12 px), from Debian's fonts-dejavu-core.
const std::vector<SFontSpec>& GetContentFonts();
// Where Debian keeps the DejaVu faces and their licence.
extern const char* const DejaVuFolder;
extern const char* const DejaVuLicence;

// The character codes a font holds, ascending.
std::vector<uint8_t> GetCharacterCodes();

struct SCell
{
    uint8_t m_uCode = 0;
    uint32_t m_uLeft = 0;
    uint32_t m_uTop = 0;
    uint32_t m_uRight = 0;
    uint32_t m_uBottom = 0;
};

struct SBakedFont
{
    uint32_t m_uWidth = 0;
    uint32_t m_uHeight = 0;
    // RGBA, top row first.
    std::vector<uint8_t> m_Rgba;
    // One per code of GetCharacterCodes, in that order.
    std::vector<SCell> m_Cells;
    uint32_t m_uLineHeight = 0;
};

// Rasterises the font. False, with the reason in _strError, when FreeType
// cannot open the face or render a character.
bool Bake(const SFontSpec& _Spec, SBakedFont& _Font, std::string& _strError);

// Writes the atlas, the material and the font under _strFolder ("Data/Fonts")
// through the manager's savers. False, with the reason, on a failed write.
bool Save(const SFontSpec& _Spec, const SBakedFont& _Font, Engine::CResourceManager& _Manager,
          const std::string& _strFolder, std::string& _strError);
} // namespace Tools::Fonts
