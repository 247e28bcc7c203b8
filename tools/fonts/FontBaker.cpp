/*
 * Turns a TrueType face into an atlas with one cell per character and writes it out as engine
 * resources. Bake renders every glyph first, because the packer needs all the advances, then packs
 * the cells and copies the coverage into them. Save takes that result and writes the picture, the
 * material that shows it and the font that uses the material, in that order. Glyphs, cells and
 * packer items share one index, the position in GetCharacterCodes.
 */
#include "tools/fonts/FontBaker.h"

#include "engine/render/Material.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Texture.h"
#include "engine/render/ZKFont.h"
#include "engine/resources/ResourceManager.h"

#include "foundation/2DBinPacker.h"
#include "foundation/CRC32.h"
#include "foundation/FileName.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <filesystem>

namespace Tools::Fonts
{
// The extern declarations in the header give these two external linkage; a const at namespace
// scope would otherwise be local to this file.
const char* const DejaVuFolder = "/usr/share/fonts/truetype/dejavu";
const char* const DejaVuLicence = "/usr/share/doc/fonts-dejavu-core/copyright";

namespace
{
constexpr uint32_t MaxAtlasSide = 1024;

// 26.6 fixed point to whole pixels, rounded.
int32_t Pixels(FT_Pos _Value)
{
    // 32 is half of 64, the units in a pixel: 416 (6.5 pixels) gives 448 >> 6 = 7, and -416 gives
    // -384 >> 6 = -6, so halves round upwards.
    return int32_t((_Value + 32) >> 6);
}

// FreeType's library and face, released in any case.
class CFace
{
public:
    ~CFace()
    {
        // The face goes first: FT_Done_FreeType also destroys the library's faces, and m_Face
        // would then dangle.
        if (m_Face)
            FT_Done_Face(m_Face);
        if (m_Library)
            FT_Done_FreeType(m_Library);
    }

    bool Open(const SFontSpec& _Spec, std::string& _strError)
    {
        if (FT_Init_FreeType(&m_Library) != 0)
        {
            m_Library = nullptr;
            _strError = "FreeType does not start";
            return false;
        }
        if (FT_New_Face(m_Library, _Spec.m_strFace.c_str(), 0, &m_Face) != 0)
        {
            // Null tells the destructor that there is no face to release; the library is still
            // released.
            m_Face = nullptr;
            _strError = "FreeType cannot open " + _Spec.m_strFace + " (Debian package fonts-dejavu-core)";
            return false;
        }
        // A width of 0 means the same as the height.
        if (FT_Set_Pixel_Sizes(m_Face, 0, _Spec.m_uPixels) != 0)
        {
            _strError = _Spec.m_strFace + " has no size of " + std::to_string(_Spec.m_uPixels) + " pixels";
            return false;
        }
        return true;
    }

    // Renders the character with light hinting into an 8-bit coverage bitmap.
    bool Render(uint8_t _uCode, std::string& _strError) const
    {
        // FreeType selects a Unicode character map by default, so the code is looked up as a code
        // point. A character the face lacks gives index 0, the face's missing-glyph picture, and
        // is no error.
        const FT_UInt uIndex = FT_Get_Char_Index(m_Face, _uCode);
        // A glyph without ink, such as the space, may have no buffer, so the pixel mode is checked
        // only when there is one.
        if (FT_Load_Glyph(m_Face, uIndex, FT_LOAD_TARGET_LIGHT) != 0 ||
            FT_Render_Glyph(m_Face->glyph, FT_RENDER_MODE_LIGHT) != 0 ||
            (m_Face->glyph->bitmap.buffer && m_Face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY))
        {
            _strError = "FreeType cannot render the character " + std::to_string(_uCode);
            return false;
        }
        return true;
    }

    FT_Face Get() const { return m_Face; }

private:
    FT_Library m_Library = nullptr;
    FT_Face m_Face = nullptr;
};

// A copy of what FreeType's glyph slot holds, since the next Render overwrites the slot.
struct SGlyph
{
    int32_t m_iAdvance = 0;
    int32_t m_iLeft = 0;
    int32_t m_iTop = 0;
    uint32_t m_uWidth = 0;
    uint32_t m_uRows = 0;
    std::vector<uint8_t> m_Coverage;
};

bool Saved(Engine::CResourceManager& _Manager, const Engine::CResourceHandle& _Handle,
           const std::string& _strPath, std::string& _strError)
{
    // A null checksum alone is no failure; it counts as one only when no file stands at the path.
    if (_Manager.SaveResource(_Handle, Base::CFileName(_strPath.c_str())) != Base::CCRC32::Null() ||
        std::filesystem::exists(_strPath))
        return true;
    _strError = "cannot write " + _strPath;
    return false;
}
} // namespace

const std::vector<SFontSpec>& GetContentFonts()
{
    static const std::vector<SFontSpec> fonts = {
        {"Title", std::string(DejaVuFolder) + "/DejaVuSans-Bold.ttf", 28, true},
        {"Body", std::string(DejaVuFolder) + "/DejaVuSans.ttf", 18, false},
        {"Small", std::string(DejaVuFolder) + "/DejaVuSans.ttf", 12, false},
    };
    return fonts;
}

std::vector<uint8_t> GetCharacterCodes()
{
    std::vector<uint8_t> codes;
    for (uint32_t uCode = 32; uCode <= 126; ++uCode)
        codes.push_back(uint8_t(uCode));
    // The counter is wider than the codes: a uint8_t would wrap from 255 to 0 and the loop would
    // not end.
    for (uint32_t uCode = 160; uCode <= 255; ++uCode)
        codes.push_back(uint8_t(uCode));
    return codes;
}

bool Bake(const SFontSpec& _Spec, SBakedFont& _Font, std::string& _strError)
{
    CFace face;
    if (!face.Open(_Spec, _strError))
        return false;

    // The band of a line: the face's ascender to its descender.
    const std::vector<uint8_t> codes = GetCharacterCodes();
    std::vector<SGlyph> glyphs;
    const int32_t iAscent = Pixels(face.Get()->size->metrics.ascender);
    // FreeType gives the descender as negative below the baseline; negated, it is a depth that
    // adds to the ascent.
    const int32_t iDescent = -Pixels(face.Get()->size->metrics.descender);
    for (uint8_t uCode : codes)
    {
        if (!face.Render(uCode, _strError))
            return false;
        const FT_GlyphSlot pSlot = face.Get()->glyph;
        SGlyph glyph;
        // At least one pixel, so that no cell is empty in width.
        glyph.m_iAdvance = std::max<int32_t>(1, Pixels(pSlot->advance.x));
        glyph.m_iLeft = pSlot->bitmap_left;
        glyph.m_iTop = pSlot->bitmap_top;
        glyph.m_uWidth = pSlot->bitmap.width;
        glyph.m_uRows = pSlot->bitmap.rows;
        for (uint32_t y = 0; y < glyph.m_uRows; ++y)
        {
            // Rows lie pitch bytes apart, which can be more than the width. Only the width is
            // copied, so m_Coverage is tightly packed and texel (x, y) is at y * width + x.
            const uint8_t* pRow = pSlot->bitmap.buffer + ptrdiff_t(y) * pSlot->bitmap.pitch;
            glyph.m_Coverage.insert(glyph.m_Coverage.end(), pRow, pRow + glyph.m_uWidth);
        }
        glyphs.push_back(std::move(glyph));
    }
    const uint32_t uLine = uint32_t(iAscent + iDescent);

    // The cells packed with a transparent texel around each (texel (0, 0)
    // stays transparent).
    Base::C2DBinPacker packer(64, 64);
    packer.SetPadding(Base::BinPadding::Everywhere, 1, 1);
    packer.SetMaxSize(MaxAtlasSide, MaxAtlasSide);
    // The item's id is its index in codes; GetItemRect below asks for the cell by the same id.
    for (size_t i = 0; i < codes.size(); ++i)
        packer.Add(int(i), uint32_t(glyphs[i].m_iAdvance), uLine);
    // Cells that do not fit within MaxAtlasSide spill into a further bin, but a font has a single
    // atlas.
    if (packer.GetBinCount() != 1)
    {
        _strError = _Spec.m_strFace + " at " + std::to_string(_Spec.m_uPixels) + " pixels does not fit one atlas";
        return false;
    }
    const Base::C2DBinSize size = packer.GetBinSize(0);
    const uint32_t uAtlasWidth = size.m_uWidth;
    const uint32_t uHeight = size.m_uHeight;
    _Font.m_Cells.clear();
    for (size_t i = 0; i < codes.size(); ++i)
    {
        Base::C2DBinRect place;
        packer.GetBin(0)->GetItemRect(int(i), &place);
        _Font.m_Cells.push_back(SCell{codes[i], place.m_uX0, place.m_uY0, place.m_uX1, place.m_uY1});
    }
    _Font.m_uWidth = uAtlasWidth;
    _Font.m_uHeight = uHeight;
    _Font.m_uLineHeight = uLine;
    _Font.m_Rgba.assign(size_t(uAtlasWidth) * uHeight * 4, 0);
    for (size_t i = 0; i < codes.size(); ++i)
    {
        const SGlyph& glyph = glyphs[i];
        const SCell& cell = _Font.m_Cells[i];
        for (uint32_t y = 0; y < glyph.m_uRows; ++y)
        {
            // The bitmap's top row lies m_iTop above the baseline, and the baseline lies iAscent
            // below the cell's top: with an ascent of 26 and a top of 20, row 0 lands on cell row
            // 6.
            const int32_t iCellY = iAscent - glyph.m_iTop + int32_t(y);
            for (uint32_t x = 0; x < glyph.m_uWidth; ++x)
            {
                const int32_t iCellX = glyph.m_iLeft + int32_t(x);
                // A negative bearing or a wide glyph can reach past the cell. Without this test
                // its ink would land in a neighbour's cell, or a negative position would wrap in
                // the unsigned casts below.
                if (iCellX < 0 || iCellX >= glyph.m_iAdvance || iCellY < 0 || iCellY >= int32_t(uLine))
                    continue;
                uint8_t* pTexel = &_Font.m_Rgba[(size_t(cell.m_uTop + uint32_t(iCellY)) * uAtlasWidth +
                                                 cell.m_uLeft + uint32_t(iCellX)) *
                                                4];
                pTexel[0] = pTexel[1] = pTexel[2] = 255;
                pTexel[3] = glyph.m_Coverage[size_t(y) * glyph.m_uWidth + x];
            }
        }
    }
    return true;
}

bool Save(const SFontSpec& _Spec, const SBakedFont& _Font, Engine::CResourceManager& _Manager,
          const std::string& _strFolder, std::string& _strError)
{
    std::error_code error;
    // The error is not looked at here: without the folder, writing the atlas fails and reports it.
    std::filesystem::create_directories(_strFolder, error);
    const std::string strBase = _strFolder + "/" + _Spec.m_strName;
    const std::string strPng = strBase + ".png";
    if (!Engine::CPngWriter::Save(strPng.c_str(), _Font.m_Rgba.data(), _Font.m_uWidth, _Font.m_uHeight, 4))
    {
        _strError = "cannot write " + strPng;
        return false;
    }

    const std::string strMaterial = strBase + ".tvkmaterial";
    Engine::CTypedResourceHandle<Engine::CMaterial> material =
        _Manager.GetResource<Engine::CMaterial>(strMaterial.c_str());
    // The texture is requested by path, so the atlas has to be on disk by now.
    material->SetTexture(_Manager.GetResource<Engine::CTexture>(strPng.c_str()));
    material->SetUVTopLeft(Maths::CFloat2(0.0f, 0.0f));
    material->SetUVBottomRight(Maths::CFloat2(1.0f, 1.0f));
    if (!Saved(_Manager, material, strMaterial, _strError))
        return false;

    const std::string strFont = strBase + ".tvkfont";
    Engine::CTypedResourceHandle<Engine::CZKFont> font =
        _Manager.GetResource<Engine::CZKFont>(strFont.c_str());
    font->SetMaterial(material);
    // The size is passed as one byte, so m_uPixels must stay at 255 or below.
    font->Create(false, _Spec.m_bBold, uint8_t(_Spec.m_uPixels));
    for (const SCell& cell : _Font.m_Cells)
    {
        Engine::CFontCharacter character;
        character.m_uLeft = cell.m_uLeft;
        character.m_uTop = cell.m_uTop;
        character.m_uRight = cell.m_uRight;
        character.m_uBottom = cell.m_uBottom;
        // Codes from 160 up turn negative where char is signed (233 becomes -23); the bits stay
        // the same, so a cast back to uint8_t restores the code.
        character.m_cCharacter = char(cell.m_uCode);
        font->AddCharacter(character);
    }
    return Saved(_Manager, font, strFont, _strError);
}
} // namespace Tools::Fonts
