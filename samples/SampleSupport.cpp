/*
 * Gives the samples their shared run: options are parsed, the start-up is ticked to its end,
 * frames are run, and the last frame is written as a reference or compared with one to give the
 * exit code. Both tick loops advance one stepped clock, which the application reads only when a
 * frame count was given. The rest makes a bitmap font from a glyph table, in memory or as files,
 * and writes text resources into a temporary folder. RunStartUp has to come before RunFrames,
 * because it installs that clock.
 */
#include "samples/SampleSupport.h"

#include "samples/PictureRule.h"

#include "engine/app/InitAction.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/PixelFormat.h"
#include "engine/render/PngDecoder.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Texture.h"
#include "engine/resources/ResourceHeader.h"
#include "engine/resources/ResourceInfo.h"
#include "engine/resources/ResourceManager.h"

#include "foundation/Buffer.h"
#include "foundation/CRC32.h"
#include "foundation/File.h"
#include "foundation/StreamWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace Samples
{
namespace
{
// 5 x 7 glyphs, one byte a row (bit 4 the leftmost pixel), in the order of
// PixelFontCharacters after the blank.
const uint8_t g_Glyphs[][7] = {
    {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}, {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}, // A B
    {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}, {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}, // C D
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}, {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}, // E F
    {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}, {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}, // G H
    {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}, {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}, // I K
    {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}, {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}, // L M
    {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}, {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, // N O
    {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}, {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}, // P Q
    {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}, {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}, // R S
    {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}, {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, // T U
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}, {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}, // V W
    {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}, {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}, // Y 0
    {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}, {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}, // 1 2
    {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}, {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}, // 3 4
    {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}, {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}, // 5 6
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}, {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}, // 7 8
    {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},                                             // 9
};

// Each font pixel is Scale x Scale texels, so that a text drawn at a few
// times the font's size is magnified by little and keeps sharp edges under
// the renderer's linear filtering. A character's cell is 6 x 8 font pixels,
// the glyph in its middle (half a pixel of margin on each side); cells lie a
// transparent texel apart, the first at (1, 1), so that no sample near a
// cell's edge reaches into a neighbour and texel (0, 0) stays transparent.
constexpr uint32_t Scale = 4;
// 24 x 32 texels: a glyph of 20 x 28 with a margin of 2 on every side.
constexpr uint32_t CellWidth = 6 * Scale;
constexpr uint32_t CellHeight = 8 * Scale;
constexpr uint32_t Margin = Scale / 2;
constexpr uint32_t Gap = 1;
constexpr uint32_t Columns = 16;
constexpr uint32_t TextureWidth = 512;
constexpr uint32_t TextureHeight = 128;
// With the present values, 1 + 16 * 25 = 401 of 512 texels across and 1 + 3 * 33 = 100 of 128
// down. Three rows give 48 cells, of which the blank and 33 glyphs take 34; a fourth row would
// need a taller texture and a new check here.
static_assert(Gap + Columns * (CellWidth + Gap) <= TextureWidth);
static_assert(Gap + 3 * (CellHeight + Gap) <= TextureHeight);

// _uIndex is a position in PixelFontCharacters, counted along the rows. Index 17 is column 1 of
// row 1, so its cell starts at (26, 34).
uint32_t CellLeft(size_t _uIndex)
{
    return Gap + uint32_t(_uIndex % Columns) * (CellWidth + Gap);
}

uint32_t CellTop(size_t _uIndex)
{
    return Gap + uint32_t(_uIndex / Columns) * (CellHeight + Gap);
}

// The glyphs white on transparent white, as the game's baked fonts are: the
// filter that blends a glyph's edge with the texels around it blends white
// into white, so no dark halo rings the text. Cell 0 (the blank) stays empty.
std::vector<uint8_t> GlyphPixels()
{
    std::vector<uint8_t> pixels(TextureWidth * TextureHeight * 4, 0xFF);
    // Clears only the alpha bytes, every fourth from index 3, and leaves the colour white.
    for (size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 0;
    for (size_t i = 0; i < std::size(g_Glyphs); ++i)
    {
        // The table has no entry for the blank, so glyph i belongs in cell i + 1. AddGlyphs relies
        // on the same numbering.
        const uint32_t uLeft = CellLeft(i + 1) + Margin;
        const uint32_t uTop = CellTop(i + 1) + Margin;
        // Walks the glyph in texels; dividing by Scale finds the font pixel. The top row of A,
        // 0x0E, has its middle three bits set, so texels 4 to 15 of its 20 become opaque.
        for (uint32_t y = 0; y < 7 * Scale; ++y)
            for (uint32_t x = 0; x < 5 * Scale; ++x)
                if (g_Glyphs[i][y / Scale] & (0x10 >> (x / Scale)))
                    std::memset(&pixels[((uTop + y) * TextureWidth + uLeft + x) * 4], 0xFF, 4);
    }
    return pixels;
}

// Registers the whole cell, margin included, as each character's rectangle, so all characters are
// equally wide. The blank is registered too, with its empty cell.
void AddGlyphs(Engine::CZKFont& _Font)
{
    for (uint32_t i = 0; PixelFontCharacters[i]; ++i)
    {
        Engine::CFontCharacter character;
        character.m_cCharacter = PixelFontCharacters[i];
        character.m_uLeft = CellLeft(i);
        character.m_uTop = CellTop(i);
        character.m_uRight = character.m_uLeft + CellWidth;
        character.m_uBottom = character.m_uTop + CellHeight;
        _Font.AddCharacter(character);
    }
}

// The stepped clock of a run with --frames: a frame lasts 1/60 s whatever
// the machine's speed, so that the last frame is the same from run to run.
uint64_t g_uSteppedNow = 1000000;

// The time changes only in the loops of RunStartUp and RunFrames, so however often it is read
// during one tick, the answer is the same.
uint64_t SteppedNow()
{
    return g_uSteppedNow;
}

bool ReadFileBytes(const std::string& _strPath, Base::CBuffer& _Bytes)
{
    std::ifstream file(_strPath, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A file that could not be opened leaves the stream in a failed state and is refused here; an
    // empty one is refused by the return below.
    if (!file.good() && !file.eof())
        return false;
    _Bytes.Append(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()));
    return !bytes.empty();
}

// The last frame against the reference picture (or written as it); the
// program's exit code.
int CheckLastFrame(Engine::CApplication& _Application, const SOptions& _Options)
{
    auto* pRenderer = Base::DynamicCast<Engine::CGLRenderer>(_Application.GetRenderer(), false);
    Base::CBuffer rgba;
    uint32_t uWidth = 0;
    uint32_t uHeight = 0;
    // Fails as well when the application's renderer is not a CGLRenderer, since only that type is
    // read back here.
    if (!pRenderer || !pRenderer->ReadBackBuffer(rgba, uWidth, uHeight))
    {
        std::fprintf(stderr, "no back buffer to read\n");
        return 1;
    }
    // Writing a reference takes precedence: when both options are given, no comparison is made and
    // a successful write ends with 0.
    if (!_Options.m_strWriteReference.empty())
    {
        // Reduced with no shift; CompareFrame tries the shifts on the frame's side only.
        const SPicture picture = ReducePicture(rgba.GetData(), uWidth, uHeight);
        if (!Engine::CPngWriter::Save(_Options.m_strWriteReference, picture.m_Rgb.data(), picture.m_uWidth,
                                      picture.m_uHeight, 3))
        {
            std::fprintf(stderr, "cannot write %s\n", _Options.m_strWriteReference.c_str());
            return 1;
        }
        std::printf("reference written: %s\n", _Options.m_strWriteReference.c_str());
        return 0;
    }
    if (_Options.m_strReference.empty())
        return 0;

    Base::CBuffer file;
    Engine::CPngImage image;
    // Only format 1 is accepted, because the pixel bytes are copied unchanged into SPicture, which
    // holds three bytes a pixel.
    if (!ReadFileBytes(_Options.m_strReference, file) ||
        Engine::CPngDecoder::Decode(file, image) != Engine::PngResult::Ok || image.m_uFormat != 1)
    {
        std::fprintf(stderr, "cannot read the reference picture %s (an RGB PNG)\n", _Options.m_strReference.c_str());
        return 1;
    }
    SPicture reference;
    reference.m_uWidth = image.m_uWidth;
    reference.m_uHeight = image.m_uHeight;
    // The sizes need no check here: CompareFrame tests width, height and byte count before it
    // reads a pixel, and reports a mismatch in its summary.
    reference.m_Rgb.assign(image.m_Pixels.GetData(), image.m_Pixels.GetData() + image.m_Pixels.GetSize());
    const SComparison comparison = CompareFrame(rgba.GetData(), uWidth, uHeight, reference);
    std::printf("against %s: %s\n", _Options.m_strReference.c_str(), comparison.m_strSummary.c_str());
    if (comparison.m_bMatches)
        return 0;
    // RunFrames has saved the screenshot before this check, so the path can be named here.
    if (!_Options.m_strScreenshot.empty())
        std::fprintf(stderr, "the last frame is in %s\n", _Options.m_strScreenshot.c_str());
    return 1;
}
} // namespace

// The order ties three things together: a character's index is its cell in the texture, and its
// glyph is g_Glyphs[index - 1]. A new character needs its glyph at the matching place in the
// table. J, X and Z are absent.
const char* const PixelFontCharacters = " ABCDEFGHIKLMNOPQRSTUVWY0123456789";

SOptions ParseOptions(int _iArgc, char** _ppArgv)
{
    SOptions options;
    // Stops one short of the end, so an option in last place without a value is ignored. Unknown
    // arguments are skipped one at a time, and a repeated option keeps its last value.
    for (int i = 1; i + 1 < _iArgc; ++i)
    {
        const std::string strValue = _ppArgv[i + 1];
        // Text that is not a number reads as 0 and a negative count is raised to 0; both mean
        // running until the window closes.
        if (std::strcmp(_ppArgv[i], "--frames") == 0)
            options.m_iFrames = std::max(0, std::atoi(strValue.c_str()));
        else if (std::strcmp(_ppArgv[i], "--screenshot") == 0)
            options.m_strScreenshot = strValue;
        else if (std::strcmp(_ppArgv[i], "--reference") == 0)
            options.m_strReference = strValue;
        else if (std::strcmp(_ppArgv[i], "--write-reference") == 0)
            options.m_strWriteReference = strValue;
        else if (std::strcmp(_ppArgv[i], "--data") == 0)
            options.m_strData = strValue;
        else
            continue;
        // Steps over the value, so that it is not read as an option itself.
        ++i;
    }
    return options;
}

bool RunStartUp(Engine::CApplication& _Application, const SOptions& _Options)
{
    // Set before the first tick, so that the start-up runs on the stepped clock as well.
    if (_Options.m_iFrames > 0)
        _Application.SetTimeSource(&SteppedNow);
    _Application.QueueInitActions();
    for (int i = 0; i < 300 && !Engine::CApplication::IsQuitting(); ++i)
    {
        // The start-up counts as finished once the main actor is the root actor. Testing before
        // the tick means that no extra frame runs after that.
        if (_Application.GetMainActor() == _Application.GetRootActor())
            return true;
        // Moved on before the tick, so that each tick finds exactly one frame more on the clock
        // than the last. On the real clock this value is not read.
        g_uSteppedNow += FrameMicroseconds;
        _Application.Tick();
    }
    std::fprintf(stderr, "the start-up did not end\n");
    return false;
}

int RunFrames(Engine::CApplication& _Application, const SOptions& _Options, const std::function<void(int)>& _OnFrame)
{
    // With a count of 0 only quitting ends the loop. _OnFrame receives 0 to N - 1, so a sample can
    // place its actions by frame number.
    for (int i = 0; !Engine::CApplication::IsQuitting() && (_Options.m_iFrames == 0 || i < _Options.m_iFrames); ++i)
    {
        if (_OnFrame)
            _OnFrame(i);
        g_uSteppedNow += FrameMicroseconds;
        _Application.Tick();
    }
    // Saved before the check, so that the picture is there to look at when the comparison fails.
    if (!_Options.m_strScreenshot.empty())
        if (auto* pRenderer = Base::DynamicCast<Engine::CGLRenderer>(_Application.GetRenderer(), false))
            pRenderer->SaveScreenshot(_Options.m_strScreenshot);
    // Without a frame count the reference options have no effect and the result is 0.
    return _Options.m_iFrames > 0 ? CheckLastFrame(_Application, _Options) : 0;
}

// Starts at index 1 to pass over the blank, which has no glyph: B stands at index 2 and returns
// g_Glyphs[1]. The pointer leads into a static table, so the caller does not free it.
const uint8_t* PixelFontGlyph(char _cCharacter)
{
    for (size_t i = 1; _cCharacter != 0 && PixelFontCharacters[i]; ++i)
        if (PixelFontCharacters[i] == _cCharacter)
            return g_Glyphs[i - 1];
    return nullptr;
}

Engine::CTypedResourceHandle<Engine::CZKFont> MakePixelFont(Engine::CResourceManager& _Manager,
                                                            const std::string& _strName)
{
    const std::vector<uint8_t> pixels = GlyphPixels();
    Base::CBuffer buffer;
    buffer.Append(pixels.data(), uint32_t(pixels.size()));
    // Built from the bottom up: the texture gets its size and format before its pixels, the
    // material then takes the texture, and the font takes the material.
    auto texture = _Manager.GetResource<Engine::CTexture>(_strName + ".png");
    texture->SetWidth(TextureWidth);
    texture->SetHeight(TextureHeight);
    texture->SetFormat(Engine::PixelFormat::ARGB32);
    texture->Create(buffer);
    auto material = _Manager.GetResource<Engine::CMaterial>(_strName + ".tvkmaterial");
    // The material covers the whole texture, from 0 to 1 both ways, while AddGlyphs gives its
    // rectangles in texels of that texture.
    material->SetUVTopLeft(Maths::CFloat2(0.0f, 0.0f));
    material->SetUVBottomRight(Maths::CFloat2(1.0f, 1.0f));
    material->SetTexture(texture);
    auto font = _Manager.GetResource<Engine::CZKFont>(_strName + ".tvkfont");
    font->SetMaterial(material);
    AddGlyphs(*font);
    // Comes last, when the font has both its material and its characters.
    font->NotifyLoaded();
    return font;
}

bool WritePixelFont(Engine::CResourceManager& _Manager, const std::string& _strFolder, const std::string& _strName)
{
    const std::string strBase = _strFolder + "/" + _strName;
    const std::vector<uint8_t> pixels = GlyphPixels();
    // The picture is written directly from the pixels; the two saves below write only the material
    // and the font.
    if (!Engine::CPngWriter::Save(strBase + ".png", pixels.data(), TextureWidth, TextureHeight, 4))
        return false;
    // The font made in memory under the files' names, saved as the content tool would.
    Engine::CTypedResourceHandle<Engine::CZKFont> font = MakePixelFont(_Manager, strBase);
    // The resources were made under strBase, so their names in the manager equal the paths they
    // are saved to.
    _Manager.SaveResource(font->GetMaterial(), Base::CFileName(strBase + ".tvkmaterial"));
    _Manager.SaveResource(font, Base::CFileName(strBase + ".tvkfont"));
    // The saves' outcome is judged by whether the files exist. That needs a folder without earlier
    // files of these names, such as a new one from MakeSampleFolder.
    return std::filesystem::exists(strBase + ".tvkfont") && std::filesystem::exists(strBase + ".tvkmaterial");
}

bool WriteTextResource(const std::string& _strPath, const char* _pType, const std::string& _strText)
{
    const Engine::CResourceInfo info(Engine::ResourceEncoding::Text, "tvk", _pType, 1, true, nullptr, nullptr);
    Base::CBuffer file;
    {
        // The writer lives in its own block, so it is flushed and gone before the buffer is handed
        // to ReplaceFile.
        Base::CStreamWriter writer(file);
        Engine::CResourceHeader header(false);
        header.Fill(info);
        // Length and checksum must be taken from the very bytes written after the header, and set
        // before the header is written.
        header.SetDataLength(uint32_t(_strText.size()));
        header.SetDataCRC(Base::CCRC32(_strText.data(), uint32_t(_strText.size())));
        header.Write(writer);
        writer.Write(reinterpret_cast<const uint8_t*>(_strText.data()), uint32_t(_strText.size()));
        writer.Flush();
    }
    return Base::ReplaceFile(_strPath, file.GetData(), file.GetSize());
}

std::string MakeSampleFolder(const std::string& _strSample)
{
    std::string strTemplate = (std::filesystem::temp_directory_path() / ("quillmoor-" + _strSample + "-XXXXXX")).string();
    // mkdtemp replaces the six X characters in place, so it needs the string's own writable
    // buffer, and it creates the folder as well. On failure it returns null, which becomes an
    // empty string for the caller to test. Removing the folder is left to the caller.
    const char* pFolder = mkdtemp(strTemplate.data());
    return pFolder ? std::string(pFolder) : std::string();
}
} // namespace Samples
