#include "samples/SampleSupport.h"

#include "engine/app/InitAction.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/PixelFormat.h"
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
#include <set>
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

constexpr uint32_t CellWidth = 6;
constexpr uint32_t CellHeight = 8;
constexpr uint32_t Columns = 16;
constexpr uint32_t TextureWidth = 128;
constexpr uint32_t TextureHeight = 32;

// The glyphs' cells, white on transparent; cell 0 (the blank) stays empty, so
// texel (0, 0) is transparent as fonts need.
std::vector<uint8_t> GlyphPixels()
{
    std::vector<uint8_t> pixels(TextureWidth * TextureHeight * 4, 0);
    for (size_t i = 0; i < std::size(g_Glyphs); ++i)
    {
        const uint32_t uLeft = uint32_t((i + 1) % Columns) * CellWidth;
        const uint32_t uTop = uint32_t((i + 1) / Columns) * CellHeight;
        for (uint32_t y = 0; y < 7; ++y)
            for (uint32_t x = 0; x < 5; ++x)
                if (g_Glyphs[i][y] & (0x10 >> x))
                    std::memset(&pixels[((uTop + y) * TextureWidth + uLeft + x) * 4], 0xFF, 4);
    }
    return pixels;
}

void AddGlyphs(Engine::CZKFont& _Font)
{
    for (uint32_t i = 0; PixelFontCharacters[i]; ++i)
    {
        Engine::CFontCharacter character;
        character.m_cCharacter = PixelFontCharacters[i];
        character.m_uLeft = (i % Columns) * CellWidth;
        character.m_uTop = (i / Columns) * CellHeight;
        character.m_uRight = character.m_uLeft + CellWidth;
        character.m_uBottom = character.m_uTop + CellHeight;
        _Font.AddCharacter(character);
    }
}

// More than one colour in the back buffer.
int CheckBackBuffer(Engine::CApplication& _Application)
{
    auto* pRenderer = Base::DynamicCast<Engine::CGLRenderer>(_Application.GetRenderer(), false);
    Base::CBuffer rgba;
    uint32_t uWidth = 0;
    uint32_t uHeight = 0;
    if (!pRenderer || !pRenderer->ReadBackBuffer(rgba, uWidth, uHeight))
    {
        std::fprintf(stderr, "no back buffer to read\n");
        return 1;
    }
    std::set<uint32_t> colours;
    for (uint32_t i = 0; i + 4 <= rgba.GetSize() && colours.size() < 1000; i += 4)
    {
        uint32_t uColour = 0;
        std::memcpy(&uColour, rgba.GetData() + i, 4);
        colours.insert(uColour);
    }
    std::printf("back buffer %ux%u: %zu colours\n", uWidth, uHeight, colours.size());
    return colours.size() > 1 ? 0 : 1;
}
} // namespace

const char* const PixelFontCharacters = " ABCDEFGHIKLMNOPQRSTUVWY0123456789";

SOptions ParseOptions(int _iArgc, char** _ppArgv)
{
    SOptions options;
    for (int i = 1; i + 1 < _iArgc; ++i)
    {
        if (std::strcmp(_ppArgv[i], "--frames") == 0)
            options.m_iFrames = std::max(0, std::atoi(_ppArgv[i + 1]));
        else if (std::strcmp(_ppArgv[i], "--screenshot") == 0)
            options.m_strScreenshot = _ppArgv[i + 1];
    }
    return options;
}

bool RunStartUp(Engine::CApplication& _Application)
{
    _Application.QueueInitActions();
    for (int i = 0; i < 300 && !Engine::CApplication::IsQuitting(); ++i)
    {
        if (_Application.GetMainActor() == _Application.GetRootActor())
            return true;
        _Application.Tick();
    }
    std::fprintf(stderr, "the start-up did not end\n");
    return false;
}

int RunFrames(Engine::CApplication& _Application, const SOptions& _Options, const std::function<void(int)>& _OnFrame)
{
    for (int i = 0; !Engine::CApplication::IsQuitting() && (_Options.m_iFrames == 0 || i < _Options.m_iFrames); ++i)
    {
        if (_OnFrame)
            _OnFrame(i);
        _Application.Tick();
    }
    if (!_Options.m_strScreenshot.empty())
        if (auto* pRenderer = Base::DynamicCast<Engine::CGLRenderer>(_Application.GetRenderer(), false))
            pRenderer->SaveScreenshot(_Options.m_strScreenshot);
    return _Options.m_iFrames > 0 ? CheckBackBuffer(_Application) : 0;
}

Engine::CTypedResourceHandle<Engine::CZKFont> MakePixelFont(Engine::CResourceManager& _Manager,
                                                            const std::string& _strName)
{
    const std::vector<uint8_t> pixels = GlyphPixels();
    Base::CBuffer buffer;
    buffer.Append(pixels.data(), uint32_t(pixels.size()));
    auto texture = _Manager.GetResource<Engine::CTexture>(_strName + ".png");
    texture->SetWidth(TextureWidth);
    texture->SetHeight(TextureHeight);
    texture->SetFormat(Engine::PixelFormat::ARGB32);
    texture->Create(buffer);
    auto material = _Manager.GetResource<Engine::CMaterial>(_strName + ".tvkmaterial");
    material->SetUVTopLeft(Maths::CFloat2(0.0f, 0.0f));
    material->SetUVBottomRight(Maths::CFloat2(1.0f, 1.0f));
    material->SetTexture(texture);
    auto font = _Manager.GetResource<Engine::CZKFont>(_strName + ".tvkfont");
    font->SetMaterial(material);
    AddGlyphs(*font);
    font->NotifyLoaded();
    return font;
}

bool WritePixelFont(Engine::CResourceManager& _Manager, const std::string& _strFolder, const std::string& _strName)
{
    const std::string strBase = _strFolder + "/" + _strName;
    const std::vector<uint8_t> pixels = GlyphPixels();
    if (!Engine::CPngWriter::Save(strBase + ".png", pixels.data(), TextureWidth, TextureHeight, 4))
        return false;
    // The font made in memory under the files' names, saved as the content tool would.
    Engine::CTypedResourceHandle<Engine::CZKFont> font = MakePixelFont(_Manager, strBase);
    _Manager.SaveResource(font->GetMaterial(), Base::CFileName(strBase + ".tvkmaterial"));
    _Manager.SaveResource(font, Base::CFileName(strBase + ".tvkfont"));
    return std::filesystem::exists(strBase + ".tvkfont") && std::filesystem::exists(strBase + ".tvkmaterial");
}

bool WriteTextResource(const std::string& _strPath, const char* _pType, const std::string& _strText)
{
    const Engine::CResourceInfo info(Engine::ResourceEncoding::Text, "tvk", _pType, 1, true, nullptr, nullptr);
    Base::CBuffer file;
    {
        Base::CStreamWriter writer(file);
        Engine::CResourceHeader header(false);
        header.Fill(info);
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
    const char* pFolder = mkdtemp(strTemplate.data());
    return pFolder ? std::string(pFolder) : std::string();
}
} // namespace Samples
