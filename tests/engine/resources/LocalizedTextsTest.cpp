// Localized texts and the localizer: how identifiers get their shared index,
// what lookups answer when a language lacks an entry, the section format both
// ways, and the "tvklocalizedtexts" loader through the resource manager.

#include "engine/app/EngineResourceRows.h"
#include "engine/resources/LocalizedTexts.h"
#include "engine/resources/Language.h"
#include "engine/resources/Localizer.h"
#include "engine/resources/ResourceInfo.h"
#include "engine/resources/ResourceLoaderManager.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/TvkDocument.h"
#include "engine/resources/TvkNode.h"
#include "foundation/Buffer.h"
#include "foundation/Logger.h"
#include "foundation/StreamReader.h"
#include "tests/engine/resources/LocalizedTextsFile.h"
#include "tests/support/CheckFailure.h"

#include <gtest/gtest.h>

using namespace Engine;
using Texts = std::vector<CLocalizedTextEntry>;
using Resources = std::vector<CLocalizedResourceEntry>;

namespace
{
constexpr int French = Language::French;
constexpr int English = Language::English;
constexpr int Spanish = Language::Spanish;

void AddAll(CLocalizedTexts& _Table, const Texts& _Texts)
{
    for (const CLocalizedTextEntry& entry : _Texts)
        _Table.AddText(entry);
}

// The warnings logged while it lives.
class CWarningLines : public Base::CLogger::LineSubscriber
{
public:
    CWarningLines() { Base::CLogger::GetInstance().SubscribeToLines(this); }
    ~CWarningLines() override { Base::CLogger::GetInstance().UnsubscribeFromLines(this); }
    void operator()(const Base::CString& _strLine) override
    {
        if (_strLine.find("[Warning]") != std::string::npos)
            m_Lines.push_back(_strLine.c_str());
    }
    std::vector<std::string> m_Lines;
};

// Parses the text of a section (the language blocks under the root).
void Parse(const std::string& _strText, Texts* _pTexts, Resources* _pResources)
{
    Base::CBuffer buffer;
    buffer.Assign(_strText.data(), uint32_t(_strText.size()));
    Base::CStreamReader reader(buffer);
    CTvkDocument document;
    document.Read(reader);
    ReadLocalizedTexts(*document.GetRoot(), _pTexts, _pResources);
}
} // namespace

TEST(LocalizedTextsTest, ShorterLanguagesFallBackToTheirUntranslatedText)
{
    CLocalizedTexts table;
    AddAll(table, {{French, "A", "a-fr"},
                   {French, "B", "b-fr"},
                   {French, "C", "c-fr"},
                   {English, "A", "a-en"},
                   {English, "B", "b-en"}});
    EXPECT_EQ(table.GetText(French, "C"), "c-fr");
    EXPECT_EQ(table.GetText(English, "B"), "b-en");
    EXPECT_EQ(table.GetText(English, "C"), "Untranslated text");
    EXPECT_EQ(table.GetText(Spanish, "A"), "Texto no traducido");
    EXPECT_EQ(table.GetText(French, "D"), "Texte non traduit");
    EXPECT_EQ(table.GetText(English, 2), "Untranslated text");
    EXPECT_EQ(table.GetText(English, -1), "Untranslated text");
    EXPECT_EQ(table.GetText(7, "A"), "");

    // The same texts again (a file read twice, or a later file): replaced in place.
    EXPECT_EQ(table.AddText({English, "B", "b-en2"}), 1);
    EXPECT_EQ(table.GetText(English, "B"), "b-en2");
    EXPECT_EQ(table.GetTexts(English).size(), 2u);

    // Letter case makes two identifiers.
    EXPECT_EQ(table.AddText({French, "a", "small a"}), 3);
    EXPECT_EQ(table.GetText(French, "A"), "a-fr");
    EXPECT_EQ(table.GetText(French, "a"), "small a");

    // An empty table answers with the untranslated texts.
    CLocalizedTexts empty;
    EXPECT_EQ(empty.GetText(French, "A"), "Texte non traduit");
    EXPECT_EQ(empty.GetResource(English, "A"), Base::CFileName::Null());
}

TEST(LocalizedTextsTest, IdentifiersShareIndicesAsTheirLanguagesFixThem)
{
    // C first met in English, whose list is shorter: it takes index 0, which A
    // already holds; for each language the text written last wins for both.
    CLocalizedTexts table;
    EXPECT_EQ(table.AddText({French, "A", "a-fr"}), 0);
    EXPECT_EQ(table.AddText({French, "B", "b-fr"}), 1);
    EXPECT_EQ(table.AddText({English, "C", "c-en"}), 0);
    EXPECT_EQ(table.GetText(English, "A"), "c-en");
    EXPECT_EQ(table.GetText(English, "C"), "c-en");
    EXPECT_EQ(table.GetText(French, "C"), "a-fr");

    // An index past a language's end (names in another order): the list is
    // padded with that language's untranslated text and the entry is kept.
    CLocalizedTexts padded;
    AddAll(padded, {{French, "A", "a"}, {French, "B", "b"}, {French, "C", "c"}});
    EXPECT_EQ(padded.AddText({Spanish, "C", "c-es"}), 2);
    EXPECT_EQ(padded.GetText(Spanish, "C"), "c-es");
    EXPECT_EQ(padded.GetText(Spanish, "A"), "Texto no traducido");
    EXPECT_EQ(padded.GetTexts(Spanish).size(), 3u);
    EXPECT_EQ(padded.AddText({Spanish, "A", "a-es"}), 0);
    EXPECT_EQ(padded.GetText(Spanish, "A"), "a-es");

    // A language outside the three is refused.
    EXPECT_EQ(padded.AddText({3, "D", "d"}), -1);
    EXPECT_EQ(padded.GetTextIndex("D"), -1);
    padded.AddResource({-1, "R", Base::CFileName("Data/r.png")});
    EXPECT_EQ(padded.GetResourceIndex("R"), -1);
}

TEST(LocalizedTextsTest, ResourcesAndTranslations)
{
    CLocalizedTexts table;
    table.AddResource({French, "Logo", Base::CFileName("Data/Logo_fr.png")});
    table.AddResource({English, "Logo", Base::CFileName("Data/Logo_en.png")});
    table.AddResource({French, "Intro", Base::CFileName("Data/Intro_fr.ogg")});
    EXPECT_EQ(table.GetResource(English, "Logo").GetFullFileName(), "Data\\Logo_en.png");
    // Text and resource indices are separate.
    EXPECT_EQ(table.AddText({French, "Title", "Titre"}), 0);
    EXPECT_EQ(table.GetResourceIndex("Intro"), 1);
    // A language that lacks the file, an unknown identifier, an index out of range: the empty name.
    EXPECT_EQ(table.GetResource(English, "Intro"), Base::CFileName::Null());
    EXPECT_EQ(table.GetResource(French, "Outro"), Base::CFileName::Null());
    EXPECT_EQ(table.GetResource(French, 5), Base::CFileName::Null());

    table.AddText({English, "Title", "Title"});
    table.AddText({French, "Play", "Jouer"});
    Texts translations;
    table.GetTranslations(0, translations);
    EXPECT_EQ(translations, (Texts{{French, "Title", "Titre"},
                                   {English, "Title", "Title"},
                                   {Spanish, "Title", "Texto no traducido"}}));
    translations.clear();
    table.GetTranslations(9, translations);
    EXPECT_EQ(translations, (Texts{{French, "", "Texte non traduit"},
                                   {English, "", "Untranslated text"},
                                   {Spanish, "", "Texto no traducido"}}));
}

TEST(LocalizedTextsTest, LocalizerFollowsItsLanguage)
{
    CLocalizer localizer;
    EXPECT_EQ(localizer.GetLanguage(), French);
    // No table: untranslated texts, empty names, nothing available.
    EXPECT_EQ(localizer.LocalizeText("A"), "Texte non traduit");
    EXPECT_EQ(localizer.LocalizeText(0), "Texte non traduit");
    EXPECT_EQ(localizer.LocalizeResource("Logo"), Base::CFileName::Null());
    EXPECT_EQ(localizer.LocalizeResource(0), Base::CFileName::Null());
    EXPECT_FALSE(localizer.AreTextsAvailable());

    localizer.SetLanguage(Spanish);
    EXPECT_EQ(localizer.LocalizeText("A"), "Texto no traducido");
    // Values outside the three are refused; the language stays.
    localizer.SetLanguage(3);
    localizer.SetLanguage(-1);
    EXPECT_EQ(localizer.GetLanguage(), Spanish);
}

TEST(LocalizedTextsTest, LanguageNames)
{
    EXPECT_EQ(LanguageToString(French), "French");
    EXPECT_EQ(LanguageToString(Spanish), "Spanish");
    EXPECT_EQ(StringToLanguage("English"), English);
    EXPECT_EQ(StringToLanguage("english"), -1);
    EXPECT_CHECK_FAILS(LanguageToString(3), "One Enum of language type is not handle in string conversion");
}

TEST(LocalizedTextsTest, SectionIsWrittenByLanguageAndReadBack)
{
    const Texts texts = {{French, "A", "Un"}, {Spanish, "A", "Uno"}, {French, "B", "Deux"}};
    const Resources resources = {{Spanish, "Logo", Base::CFileName("Data\\Logo_es.png")},
                                 {English, "Logo", Base::CFileName("Data\\Logo_en.png")}};
    const std::string strText = LocalizerTest::SectionText(texts, resources);

    CTvkDocument document;
    WriteLocalizedTexts(*document.GetRoot(), texts, resources);
    std::vector<std::string> blocks;
    for (const CTvkNode* pBlock = document.GetRoot()->GetFirstChild(); pBlock;
         pBlock = pBlock->GetNextSibling())
        blocks.push_back(pBlock->GetName() + " " + pBlock->GetValue());
    // Languages in order of first appearance: texts first, then resources.
    EXPECT_EQ(blocks, (std::vector<std::string>{"Language French", "Language Spanish", "Language English"}));
    const CTvkNode* pFrench = document.GetRoot()->GetFirstChild();
    ASSERT_EQ(pFrench->GetChildCount(), 2u);
    EXPECT_EQ(pFrench->GetFirstChild()->GetName(), "LocalizedText");
    EXPECT_EQ(pFrench->GetFirstChild()->FindChild("Value")->GetValue(), "Un");

    // Read back: the same entries, grouped by language.
    Texts readTexts;
    Resources readResources;
    Parse(strText, &readTexts, &readResources);
    EXPECT_EQ(readTexts, (Texts{{French, "A", "Un"}, {French, "B", "Deux"}, {Spanish, "A", "Uno"}}));
    EXPECT_EQ(readResources, resources);

    // Nothing to write: no block.
    CTvkDocument none;
    WriteLocalizedTexts(*none.GetRoot(), {}, {});
    EXPECT_EQ(none.GetRoot()->GetChildCount(), 0u);
}

TEST(LocalizedTextsTest, ReadingSkipsWhatItDoesNotKnow)
{
    const std::string strText =
        "ROOT \r\n{\r\n"
        "\tLanguage Klingon\r\n\t{\r\n"
        "\t\tLocalizedText \r\n\t\t{\r\n\t\t\tIdentifier A\r\n\t\t\tValue Qapla\r\n\t\t}\r\n"
        "\t}\r\n"
        "\tBlock English\r\n\t{\r\n"
        "\t\tComment ignored\r\n"
        "\t\tLocalizedText \r\n\t\t{\r\n\t\t\tValue no identifier\r\n\t\t}\r\n"
        "\t\tLocalizedText \r\n\t\t{\r\n\t\t\tWrapper \r\n\t\t\t{\r\n"
        "\t\t\t\tIdentifier Deep\r\n\t\t\t}\r\n\t\t}\r\n"
        "\t\tLocalizedResource \r\n\t\t{\r\n\t\t\tIdentifier Logo\r\n"
        "\t\t\tValue Data/Logo.png\r\n\t\t}\r\n"
        "\t}\r\n"
        "}\r\n";
    Texts texts;
    Resources resources;
    Parse(strText, &texts, &resources);
    // The unknown language's block is skipped; the block's own name is not examined.
    EXPECT_EQ(texts, (Texts{{English, "", "no identifier"}, {English, "Deep", ""}}));
    EXPECT_EQ(resources, (Resources{{English, "Logo", Base::CFileName("Data\\Logo.png")}}));

    // A list left out skips its kind.
    Texts onlyTexts;
    Parse(strText, &onlyTexts, nullptr);
    EXPECT_EQ(onlyTexts.size(), 2u);
    Resources onlyResources;
    Parse(strText, nullptr, &onlyResources);
    EXPECT_EQ(onlyResources.size(), 1u);
}

TEST(LocalizedTextsTest, LoaderFillsTheTableThroughTheResourceManager)
{
    CResourceManager manager{GetEngineResourceRows()};
    ASSERT_TRUE(manager.Start());
    const CResourceInfo* pInfo =
        manager.GetLoaderManager()->GetResourceInfo(Base::CCRCString("tvklocalizedtexts"));
    ASSERT_NE(pInfo, nullptr);
    ASSERT_NE(pInfo->m_pLoader, nullptr);

    const std::string strFile = TestSupport::MakeTempDir("localized") + "/Texts.tvklocalizedtexts";
    LocalizerTest::WriteTextsFile(
        strFile, LocalizerTest::SectionText(
                     {{French, "Play", "Jouer"}, {French, "Quit", "Quitter"}, {English, "Play", "Play"}},
                     {{English, "Logo", Base::CFileName("Data/Logo_en.png")}}));
    manager.SetDeferredLoading(false);
    {
        CTypedResourceHandle<CLocalizedTexts> texts(manager.LoadResource(Base::CFileName(strFile)));
        ASSERT_TRUE(texts.IsValid());
        EXPECT_TRUE(texts->IsLoaded());
        CLocalizer localizer;
        localizer.SetLocalizedTexts(texts);
        EXPECT_TRUE(localizer.AreTextsAvailable());
        EXPECT_EQ(localizer.LocalizeText("Quit"), "Quitter");
        localizer.SetLanguage(English);
        EXPECT_EQ(localizer.LocalizeText("Play"), "Play");
        EXPECT_EQ(localizer.LocalizeText(1), "Untranslated text");
        EXPECT_EQ(localizer.LocalizeResource("Logo").GetFullFileName(), "Data\\Logo_en.png");

        // A text the loaded table lacks in the language shows untranslated and
        // is logged once, by its identifier (a misspelt one alike).
        CWarningLines warnings;
        EXPECT_EQ(localizer.LocalizeText("Quit"), "Untranslated text");
        EXPECT_EQ(localizer.LocalizeText("Quit"), "Untranslated text");
        EXPECT_EQ(localizer.LocalizeText("Plya"), "Untranslated text");
        EXPECT_EQ(localizer.LocalizeText("Play"), "Play");
        localizer.SetLanguage(French);
        EXPECT_EQ(localizer.LocalizeText("Quit"), "Quitter");
        ASSERT_EQ(warnings.m_Lines.size(), 2u);
        EXPECT_NE(warnings.m_Lines[0].find("[Warning] The text \"Quit\" has no English translation: \"Untranslated "
                                           "text\" shows in its place"),
                  std::string::npos)
            << warnings.m_Lines[0];
        EXPECT_NE(warnings.m_Lines[1].find("The text \"Plya\" has no English translation"), std::string::npos);
    }
    manager.Stop();
}
