/*
 * Checks the text form of a font in both directions: text is parsed into a font, and a font built
 * in code is written back to text. The fixture's Read() and Write() call the loader and saver
 * directly on memory buffers, so these tests see the bare tree without a file header. The round
 * trip sends one font through both of them and then through a real file and the resource manager.
 * A font refers to its material by name, so the material file has to exist before the font text is
 * read.
 */
#include "engine/render/TvkFontLoader.h"

#include "engine/render/ZKFont.h"
#include "tests/engine/resources/ResourceTestSupport.h"

using namespace Engine;

namespace
{
class TvkFontFormatTest : public ResourceTest::CResourceManagerTest
{
protected:
    void SetUp() override
    {
        // The base class has to run first, as m_pManager is used on the next line.
        CResourceManagerTest::SetUp();
        // With deferred loading off, a resource has finished loading when the call returns, so the
        // tests can check it at once.
        m_pManager->SetDeferredLoading(false);
    }

    // Reads a font from the text tree (unchecked header of the saver's kind).
    CTypedResourceHandle<CZKFont> Read(const std::string& _strName, const std::string& _strTree)
    {
        CTvkFontLoader loader;
        CTypedResourceHandle<CZKFont> font = loader.CreateHandle(_strName);
        Base::CBuffer buffer;
        buffer.Append(_strTree.data(), uint32_t(_strTree.size()));
        Base::CStreamReader reader(buffer);
        // The reader works on the local buffer, so the whole parse has to be done when Load()
        // returns. Errors therefore show up inside Read().
        loader.Load(font, reader, buffer.GetSize());
        return font;
    }

    static std::string Write(const CTypedResourceHandle<CZKFont>& _Font)
    {
        Base::CBuffer buffer;
        {
            Base::CStreamWriter writer(buffer);
            CTvkFontSaver().Save(_Font, writer);
            // The text must be in the buffer before it is turned into a string, hence the flush
            // and the end of the writer's scope ahead of the return.
            writer.Flush();
        }
        return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetSize());
    }
};
} // namespace

TEST_F(TvkFontFormatTest, ValuesAndDefaults)
{
    CTypedResourceHandle<CZKFont> font = Read("a.tvkfont", "ROOT \n{\n\tBold tRuE\n\tItalic 1\n\tSize 300\n\tChars \n\t{\n"
                                                           "\t\tChar 321\n\t\t{\n\t\t\tRectMin 1 2\n\t\t\tRectMax 11 22\n\t\t}\n"
                                                           "\t\tGlyph 200\n\t\t{\n\t\t\tRectMax 5\n\t\t}\n"
                                                           "\t\tChar 65\n\t\t{\n\t\t\tRectMin 0 0\n\t\t\tRectMax 4 4\n\t\t}\n"
                                                           "\t}\n}\n");
    // "tRuE" counts as true whatever its case, but "1" does not. Size is kept in one byte: 300 -
    // 256 = 44. The text has no Material line, so the handle stays empty.
    EXPECT_TRUE(font->IsBold());
    EXPECT_FALSE(font->IsItalic());
    EXPECT_EQ(font->GetSize(), 44);
    EXPECT_FALSE(font->GetMaterial().IsValid());
    // Three blocks give two characters: 321 - 256 = 65 has the same code as the last block. The
    // block called Glyph is read like a Char.
    ASSERT_EQ(font->GetCharacterCount(), 2u);
    // 200 comes first (signed order); its RectMax lacks y, read as 0.
    const CFontCharacter& accented = font->GetCharacter(0);
    EXPECT_EQ(uint8_t(accented.m_cCharacter), 200);
    EXPECT_EQ(accented.m_uRight, 5u);
    EXPECT_EQ(accented.m_uBottom, 0u);
    // 321 gave 65, replaced by the later 65; the line height stays 20.
    const CFontCharacter& a = font->GetCharacter(1);
    EXPECT_EQ(a.m_cCharacter, 'A');
    EXPECT_EQ(a.m_uRight, 4u);
    EXPECT_FLOAT_EQ(font->GetLineHeight(), 20.0f);

    CTypedResourceHandle<CZKFont> plain = Read("b.tvkfont", "ROOT \n{\n\tChars \n\t{\n\t\tChar 66\n\t}\n}\n");
    // Without a Size line the size is 10, and a Char without a block of its own still adds a
    // character.
    EXPECT_EQ(plain->GetSize(), 10);
    EXPECT_FALSE(plain->IsBold());
    EXPECT_EQ(plain->GetCharacterCount(), 1u);
}

TEST_F(TvkFontFormatTest, AFontCutShortFailsItsCheckNamingFileAndBlock)
{
    // The text stops with three blocks open, and the message names the innermost. The path goes in
    // with backslashes and is reported with forward slashes.
    EXPECT_CHECK_FAILS(Read("Data\\Fonts\\cut.tvkfont",
                            "ROOT \n{\n\tSize 12\n\tChars \n\t{\n\t\tChar 65\n\t\t{\n\t\t\tRectMin 1"),
                       "Data/Fonts/cut.tvkfont: the text ends inside the block of \"Char 65\"");
}

TEST_F(TvkFontFormatTest, SaverOrdersCodesAsSignedBytesAndWritesAnEmptyMaterial)
{
    CTypedResourceHandle<CZKFont> font = m_pManager->GetResource<CZKFont>("c.tvkfont");
    CFontCharacter a;
    a.m_cCharacter = 'A';
    a.m_uRight = 3;
    a.m_uBottom = 4;
    CFontCharacter accented;
    // As a signed byte 200 is -56 and sorts before 65, yet the saver writes it as 200.
    accented.m_cCharacter = char(200);
    accented.m_uLeft = 7;
    font->AddCharacter(a);
    font->AddCharacter(accented);
    const std::string strText = Write(font);
    // Size is 0 because Create() was not called. The saver ends its lines with CR LF, while the
    // loader also accepts the plain LF used in the tests above.
    EXPECT_EQ(strText, "ROOT \r\n{\r\n\tMaterial \r\n\tBold false\r\n\tItalic false\r\n\tSize 0\r\n\tChars \r\n\t{\r\n"
                       "\t\tChar 200\r\n\t\t{\r\n\t\t\tRectMin 7 0\r\n\t\t\tRectMax 0 0\r\n\t\t}\r\n"
                       "\t\tChar 65\r\n\t\t{\r\n\t\t\tRectMin 0 0\r\n\t\t\tRectMax 3 4\r\n\t\t}\r\n\t}\r\n}\r\n");
}

TEST_F(TvkFontFormatTest, RoundTripThroughFiles)
{
    // The material, saved so that the font's reference to it loads.
    CTypedResourceHandle<CMaterial> material =
        m_pManager->GetResource<CMaterial>(FileOf("glyphs.tvkmaterial").GetFullFileName());
    m_pManager->SaveResource(material, FileOf("glyphs.tvkmaterial"));
    CTypedResourceHandle<CZKFont> font = m_pManager->GetResource<CZKFont>("source");
    font->SetMaterial(material);
    // The first argument is italic and the second bold, as the checks on the loaded font show.
    font->Create(true, false, 12);
    // 233 is negative as a signed byte, so the stored order is 233, 65, 66 and not the order of
    // adding. The heights are 3, 3 and 4; for 66 the bottom is 66 % 7 + 2 = 5 and the top 1.
    for (int iCode : {65, 66, 233})
    {
        CFontCharacter character;
        character.m_cCharacter = char(iCode);
        character.m_uLeft = uint32_t(iCode);
        character.m_uTop = 1;
        character.m_uRight = uint32_t(iCode + 5);
        character.m_uBottom = uint32_t(iCode % 7 + 2);
        font->AddCharacter(character);
    }
    const std::string strText = Write(font);
    m_pManager->SaveResource(font, FileOf("saved.tvkfont"));

    CTypedResourceHandle<CZKFont> loaded = Read("copy.tvkfont", strText);
    // Compares the handles: the name in the text must lead back to the material already held here,
    // not to a second copy.
    EXPECT_EQ(loaded->GetMaterial(), material);
    EXPECT_TRUE(loaded->IsItalic());
    EXPECT_FALSE(loaded->IsBold());
    EXPECT_EQ(loaded->GetSize(), 12);
    ASSERT_EQ(loaded->GetCharacterCount(), 3u);
    for (uint32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(loaded->GetCharacter(i).m_cCharacter, font->GetCharacter(i).m_cCharacter);
        EXPECT_EQ(loaded->GetCharacter(i).m_uLeft, font->GetCharacter(i).m_uLeft);
        EXPECT_EQ(loaded->GetCharacter(i).m_uBottom, font->GetCharacter(i).m_uBottom);
    }
    EXPECT_FLOAT_EQ(loaded->GetLineHeight(), font->GetLineHeight());

    // The saved file (with its header) loads through the registry.
    CTypedResourceHandle<CZKFont> fromFile = m_pManager->LoadResource(FileOf("saved.tvkfont"));
    EXPECT_EQ(fromFile->GetCharacterCount(), 3u);
    EXPECT_EQ(fromFile->GetMaterial(), material);
}
