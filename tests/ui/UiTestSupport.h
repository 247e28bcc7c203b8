#pragma once

// Helpers of the GUI tests: a fixture with a started resource manager, an
// active recording renderer and a test application holding a GUI manager
// with the reference size 1024 x 768; a bitmap font made in code; style
// classes made in code; a capture of the log lines.

#include "ui/Button.h"
#include "ui/GuiManager.h"
#include "ui/Style.h"
#include "ui/StyleClass.h"
#include "ui/StyleStateClass.h"

#include "engine/app/EngineResourceRows.h"
#include "engine/app/InitAction.h"
#include "engine/render/Material.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Viewport.h"
#include "engine/render/ZKFont.h"
#include "engine/resources/ResourceManager.h"
#include "foundation/Logger.h"
#include "tests/support/AppTestSupport.h"
#include "tests/support/CheckFailure.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace UiTest
{
// The synthetic font: 64 x 64 texels. From (1, 1), cells of 6 x 8 texels in
// rows of 10 hold, in this order, 'A'..'Z', 'a'..'z' without 'q', '0'..'9',
// then the blank; each glyph is the opaque white 5 x 7 block at its cell's
// top-left corner (the blank's block is transparent). Everything else is
// transparent, texel (0, 0) included. 'q' has no record. Line height 7.
constexpr uint32_t FontTextureSize = 64;
constexpr uint32_t GlyphWidth = 5;
constexpr uint32_t GlyphHeight = 7;

// A pixel read back from a GL frame (R, G, B).
struct SPixel
{
    int r, g, b;
};

inline std::string FontCharacters()
{
    std::string strCharacters;
    for (char c = 'A'; c <= 'Z'; ++c)
        strCharacters += c;
    for (char c = 'a'; c <= 'z'; ++c)
        if (c != 'q')
            strCharacters += c;
    for (char c = '0'; c <= '9'; ++c)
        strCharacters += c;
    strCharacters += ' ';
    return strCharacters;
}

// The texel rectangle of a character of the synthetic font.
inline Engine::CFontCharacter GlyphOf(char _cCharacter)
{
    const std::string strCharacters = FontCharacters();
    const uint32_t uIndex = uint32_t(strCharacters.find(_cCharacter));
    Engine::CFontCharacter character;
    character.m_cCharacter = _cCharacter;
    character.m_uLeft = 1 + (uIndex % 10) * 6;
    character.m_uTop = 1 + (uIndex / 10) * 8;
    character.m_uRight = character.m_uLeft + GlyphWidth;
    character.m_uBottom = character.m_uTop + GlyphHeight;
    return character;
}

// The synthetic font's atlas: R, G, B, A bytes, top row first.
inline std::vector<uint8_t> SyntheticFontPixels()
{
    std::vector<uint8_t> Pixels(FontTextureSize * FontTextureSize * 4, 0);
    for (char c : FontCharacters())
    {
        if (c == ' ')
            continue;
        const Engine::CFontCharacter glyph = GlyphOf(c);
        for (uint32_t y = glyph.m_uTop; y < glyph.m_uBottom; ++y)
            for (uint32_t x = glyph.m_uLeft; x < glyph.m_uRight; ++x)
                for (uint32_t i = 0; i < 4; ++i)
                    Pixels[(y * FontTextureSize + x) * 4 + i] = 0xFF;
    }
    return Pixels;
}

// Builds the font "<name>.tvkfont" with its material and texture, loaded.
inline Engine::CTypedResourceHandle<Engine::CZKFont>
MakeSyntheticFont(Engine::CResourceManager& _Manager, const std::string& _strName = "synthetic")
{
    const std::vector<uint8_t> Pixels = SyntheticFontPixels();
    Base::CBuffer Buffer;
    Buffer.Append(Pixels.data(), uint32_t(Pixels.size()));
    auto Texture = _Manager.GetResource<Engine::CTexture>(_strName + ".png");
    Texture->SetWidth(FontTextureSize);
    Texture->SetHeight(FontTextureSize);
    Texture->SetFormat(Engine::PixelFormat::ARGB32);
    EXPECT_TRUE(Texture->Create(Buffer));
    auto Material = _Manager.GetResource<Engine::CMaterial>(_strName + ".tvkmaterial");
    Material->SetUVTopLeft(Maths::CFloat2(0.0f, 0.0f));
    Material->SetUVBottomRight(Maths::CFloat2(1.0f, 1.0f));
    Material->SetTexture(Texture);
    auto Font = _Manager.GetResource<Engine::CZKFont>(_strName + ".tvkfont");
    Font->SetMaterial(Material);
    for (char c : FontCharacters())
        Font->AddCharacter(GlyphOf(c));
    Font->NotifyLoaded();
    return Font;
}

// A material of one solid colour over a 4 x 4 texture, loaded.
inline Engine::CTypedResourceHandle<Engine::CMaterial> MakeSolidMaterial(Engine::CResourceManager& _Manager,
                                                                         const std::string& _strName,
                                                                         uint8_t _r, uint8_t _g, uint8_t _b,
                                                                         uint8_t _a = 255)
{
    std::vector<uint8_t> Pixels;
    for (int i = 0; i < 16; ++i)
        Pixels.insert(Pixels.end(), {_b, _g, _r, _a});
    Base::CBuffer Buffer;
    Buffer.Append(Pixels.data(), uint32_t(Pixels.size()));
    auto Texture = _Manager.GetResource<Engine::CTexture>(_strName + ".png");
    Texture->SetWidth(4);
    Texture->SetHeight(4);
    Texture->SetFormat(Engine::PixelFormat::ARGB32);
    EXPECT_TRUE(Texture->Create(Buffer));
    auto Material = _Manager.GetResource<Engine::CMaterial>(_strName + ".tvkmaterial");
    Material->SetUVTopLeft(Maths::CFloat2(0.0f, 0.0f));
    Material->SetUVBottomRight(Maths::CFloat2(1.0f, 1.0f));
    Material->SetTexture(Texture);
    return Material;
}

// A style class added to the style (which owns it).
inline GUI::CStyleClass* AddClass(GUI::CStyle& _Style, const char* _pName)
{
    auto* pClass = new GUI::CStyleClass(Base::CCRCString(_pName));
    _Style.AddClass(pClass);
    return pClass;
}

// A state class added to the class (which owns it).
inline GUI::CStyleStateClass* AddStateClass(GUI::CStyleClass& _Class, uint32_t _uStates)
{
    auto* pState = new GUI::CStyleStateClass(_Class.GetName(), _uStates);
    _Class.AddStateClass(pState);
    return pState;
}

// Links the child to the parent at an absolute position and size that the
// parent's resizing leaves alone.
inline void Place(GUI::CWindow& _Child, GUI::CWindow& _Parent, float _x, float _y, float _fWidth,
                  float _fHeight)
{
    _Child.SetResizeWithParent(false);
    _Parent.AddChildOnEnd(&_Child);
    _Child.SetAbsolutePosition(Maths::CFloat2(_x, _y));
    _Child.SetAbsoluteSize(Maths::CSize2f(_fWidth, _fHeight));
}

// Counts the clicks of the buttons it is subscribed to.
class CClickCount : public GUI::CButton::ClickSubscriber
{
public:
    void operator()(GUI::CButton* /*_pButton*/) override { ++m_iClicks; }
    int m_iClicks = 0;
};

// An application whose system, renderer and GUI manager the test sets (the
// SDL window under Xvfb).
class CSdlApplication : public Engine::CApplication
{
public:
    static CSdlApplication* Create()
    {
        Engine::CApplication::ResetQuit();
        auto* pApplication = new CSdlApplication();
        SetInstance(pApplication);
        return pApplication;
    }
    void SetGuiManager(Engine::IGuiManager* _pGuiManager) { m_pGuiManager = _pGuiManager; }
};

// Keeps the log lines written while it lives.
class CLogCapture : public Base::CLogger::LineSubscriber
{
public:
    CLogCapture() { Base::CLogger::GetInstance().SubscribeToLines(this); }
    ~CLogCapture() override { Base::CLogger::GetInstance().UnsubscribeFromLines(this); }
    void operator()(const Base::CString& _strLine) override { m_Lines.push_back(_strLine); }
    size_t Count(const std::string& _strText) const
    {
        size_t uCount = 0;
        for (const std::string& strLine : m_Lines)
            uCount += strLine.find(_strText) != std::string::npos ? 1 : 0;
        return uCount;
    }
    std::vector<std::string> m_Lines;
};

// The GUI's surroundings: resource manager, renderer, application and GUI
// manager (reference size 1024 x 768). Tests release their handles and delete
// their windows before TearDown; the default style handle is released there.
class CUiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Manager.Start());
        m_Manager.SetDeferredLoading(false);
        ASSERT_TRUE(m_Renderer.Init(1024, 768));
        m_pApplication = AppTest::CTestApplication::Create();
        m_pGui = std::make_unique<GUI::CGuiManager>();
        m_pGui->SetReferenceSize(Engine::CViewport(0, 0, 1024, 768));
        m_pApplication->SetGuiManager(m_pGui.get());
    }

    void TearDown() override
    {
        GUI::GetDefaultStyle().Release();
        m_Style.Release();
        if (m_pApplication)
            m_pApplication->SetGuiManager(nullptr);
        Engine::CApplication::DestroyInstance();
        m_pApplication = nullptr;
        m_pGui.reset();
        m_Renderer.Shutdown();
        m_Manager.Stop();
    }

    // The fixture's style "test.tvkzkiss" (made on first use, loaded).
    GUI::CStyle& Style()
    {
        if (!m_Style.IsValid())
        {
            m_Style = m_Manager.GetResource<GUI::CStyle>("test.tvkzkiss");
            m_Style->NotifyLoaded();
        }
        return *m_Style;
    }

    Engine::CResourceManager m_Manager{Engine::GetEngineResourceRows()};
    Engine::CRecordingRenderer m_Renderer;
    AppTest::CTestApplication* m_pApplication = nullptr;
    std::unique_ptr<GUI::CGuiManager> m_pGui;
    Engine::CTypedResourceHandle<GUI::CStyle> m_Style;
};
} // namespace UiTest
