// The common keys of every actor template ("tvkactortemplate") and the deck
// element keys ("tvkobjecttemplate").

#include "towerdefense/formats/DeckObjectTemplate.h"
#include "towerdefense/formats/TDActorTemplate.h"

#include "engine/resources/ResourcePack.h"

#include "tests/towerdefense/formats/TemplateFormatTest.h"

using Engine::CTypedResourceHandle;
using FormatsTest::CTemplateFormatTest;

namespace
{
using Lines = std::vector<std::string>;

// Checks how actor and deck templates are read from indented key files and written back. A typical
// test writes a file, loads it through the fixture, checks the getters, then compares the saved
// text with the expected lines. Input is often deliberately out of order or loosely named, so that
// the saved text shows the writer's own order and names. Some tests load the saved file again to
// show that nothing was lost. Localized texts take one of two routes, depending on whether a text
// table is in use when the template is loaded.
class ActorTemplateFormatTest : public CTemplateFormatTest
{
};

TEST_F(ActorTemplateFormatTest, AClassNameAloneGivesAnEmptyTemplate)
{
    CTypedResourceHandle<TD::CTDActorTemplate> data =
        Load<TD::CTDActorTemplate>(Write("Only.tvkactortemplate", {"ClassName Grunt"}));
    EXPECT_EQ(data->GetClassName(), "Grunt");
    EXPECT_FALSE(data->GetSkin().IsValid());
    EXPECT_FALSE(data->GetGeneratedActorTemplate().IsValid());
    EXPECT_FALSE(data->GetCollisionData().IsValid());
    EXPECT_FALSE(data->GetExtraData().IsValid());
    EXPECT_TRUE(data->GetAnimations().empty());
    EXPECT_TRUE(data->GetSounds().empty());
    EXPECT_TRUE(data->GetTextIndices().empty());
    EXPECT_TRUE(data->GetTextEntries().empty());
    // No skin: "Skin" is left out; "Animations" is always written.
    EXPECT_EQ(Save(data, "Saved.tvkactortemplate"), Tree({"ClassName Grunt", "Animations "}));
    // Optional keys may be absent without a warning; a file lacking "ClassName" does get one, as a
    // later test shows.
    EXPECT_EQ(CountWarnings("is missing"), 0u);
}

// The input order differs from the writer's on purpose: a writer that merely echoed the file would
// fail the comparison at the end.
TEST_F(ActorTemplateFormatTest, CommonKeysAreReadAndWrittenInTheirOrders)
{
    const std::string strSkin = Touch("Grunt.tvkskin");
    const std::string strIdle = Touch("Idle.tvkanimation");
    const std::string strWalk1 = Touch("Walk1.tvkanimation");
    const std::string strWalk2 = Touch("Walk2.tvkanimation");
    const std::string strHit = Touch("Hit.wav");
    const std::string strHum = Touch("Hum.wav");
    const std::string strMixed = Touch("Mixed.wav");
    const std::string strCollision = Touch("Grunt.tvk2dcollision");
    const std::string strExtra1 = Touch("Extra.tvkskin");
    const std::string strExtra2 = Touch("Extra.wav");
    // This file has to exist before Grunt is loaded, because the class name "Shield" expected
    // below can only come from its content.
    Write("Spawned.tvkactortemplate", {"ClassName Shield"});
    const Base::CFileName file =
        Write("Grunt.tvkactortemplate", {
                                            "Skin " + strSkin,
                                            "GeneratedActorTemplate " + PathOf("Spawned.tvkactortemplate"),
                                            "Animations ",
                                            "{",
                                            "\tWalk " + strWalk1,
                                            "\tIdle " + strIdle,
                                            "\tWalk " + strWalk2, // the later one wins
                                            "}",
                                            "SFX ",
                                            "{",
                                            "\tA Hit",
                                            "\t{",
                                            "\t\tFileName " + strHit, // no Loop: not looped
                                            "\t}",
                                            "\tB Hum",
                                            "\t{",
                                            "\t\tFileName " + strHum,
                                            "\t\tLoop TRUE",
                                            "\t}",
                                            "\tC Mixed",
                                            "\t{",
                                            "\t\tLoop tRuE",
                                            "\t\tFileName " + strMixed,
                                            "\t}",
                                            "\tD Silent", // no FileName: skipped
                                            "\t{",
                                            "\t\tLoop true",
                                            "\t}",
                                            "}",
                                            "Nested ", // a key inside another block is found
                                            "{",
                                            "\tClassName Grunt",
                                            "}",
                                            "CollisionData " + strCollision,
                                            "AdditionalResource ",
                                            "{",
                                            "\tResource " + strExtra1,
                                            "\tAnyName " + strExtra2,
                                            "}",
                                        });
    CTypedResourceHandle<TD::CTDActorTemplate> data = Load<TD::CTDActorTemplate>(file);
    EXPECT_EQ(data->GetClassName(), "Grunt");
    ASSERT_TRUE(data->GetSkin().IsValid());
    EXPECT_EQ(data->GetSkin()->GetFileName().GetFullFileName(), strSkin);
    ASSERT_TRUE(data->GetGeneratedActorTemplate().IsValid());
    EXPECT_EQ(data->GetGeneratedActorTemplate()->GetClassName(), "Shield");
    // Three lines give two entries: animations are keyed by name, so the second "Walk" replaces
    // the path of the first instead of adding to it.
    ASSERT_EQ(data->GetAnimations().size(), 2u);
    EXPECT_EQ(data->GetAnimations().at("Walk")->GetFileName().GetFullFileName(), strWalk2);
    // The key is the second word of each header, "Hit" in "A Hit"; the first word is free. Four
    // blocks give three sounds because "Silent" has no file.
    ASSERT_EQ(data->GetSounds().size(), 3u);
    EXPECT_FALSE(data->GetSounds().at("Hit").m_bLoop);
    EXPECT_TRUE(data->GetSounds().at("Hum").m_bLoop);
    // "tRuE" counts as true, and "Loop" may stand before "FileName", so neither letter case nor
    // order inside a sound block matters.
    EXPECT_TRUE(data->GetSounds().at("Mixed").m_bLoop);
    EXPECT_EQ(data->GetSounds().at("Mixed").m_Sound->GetFileName().GetFullFileName(), strMixed);
    EXPECT_TRUE(data->GetCollisionData().IsValid());
    // The pack is named after the template with "ExtraData" right behind.
    ASSERT_TRUE(data->GetExtraData().IsValid());
    EXPECT_EQ(data->GetExtraData()->GetName(), data->GetName() + "ExtraData");
    // Both entries are taken although their first words differ and one is a skin and the other a
    // sound. The pack holds mixed resource types, and only the path matters.
    EXPECT_EQ(data->GetExtraData()->GetHandles().size(), 2u);

    // The saved text is normalised. "ClassName" moves to the top and leaves its "Nested" block,
    // "Idle" comes before "Walk" although it was read after it, and the free words A, B and C
    // become "Sound". "Loop" is spelled out even when false, so a sound read without that key
    // gains a line. Changing any of this changes every file that is saved again.
    EXPECT_EQ(Save(data, "Saved.tvkactortemplate"),
              Tree({
                  "ClassName Grunt",
                  "Skin " + strSkin,
                  "GeneratedActorTemplate " + PathOf("Spawned.tvkactortemplate"),
                  "Animations ",
                  "{",
                  "\tIdle " + strIdle,
                  "\tWalk " + strWalk2,
                  "}",
                  "SFX ",
                  "{",
                  "\tSound Hit",
                  "\t{",
                  "\t\tFileName " + strHit,
                  "\t\tLoop false",
                  "\t}",
                  "\tSound Hum",
                  "\t{",
                  "\t\tFileName " + strHum,
                  "\t\tLoop true",
                  "\t}",
                  "\tSound Mixed",
                  "\t{",
                  "\t\tFileName " + strMixed,
                  "\t\tLoop true",
                  "\t}",
                  "}",
                  "CollisionData " + strCollision,
                  "AdditionalResource ",
                  "{",
                  "\tResource " + strExtra1,
                  "\tResource " + strExtra2,
                  "}",
              }));
}

TEST_F(ActorTemplateFormatTest, AnEmptyResourceBlockMakesAnEmptyPackThatIsNotWritten)
{
    CTypedResourceHandle<TD::CTDActorTemplate> data = Load<TD::CTDActorTemplate>(
        Write("Bare.tvkactortemplate", {"ClassName Mook", "AdditionalResource ", "{", "}"}));
    // A present but empty block differs from an absent one: here the handle is valid and the pack
    // empty, while a template without the block has no valid handle at all.
    ASSERT_TRUE(data->GetExtraData().IsValid());
    EXPECT_TRUE(data->GetExtraData()->IsEmpty());
    // The difference between an empty pack and none is lost on saving, since neither leaves a
    // block in the text.
    EXPECT_EQ(Save(data, "Saved.tvkactortemplate"), Tree({"ClassName Mook", "Animations "}));
}

// Shared input for the two text tests, which append a copy to their own lines. The second word of
// a block header selects the language, so "AnyName French" works as well as "Language English".
// All three blocks use the same identifier, which lets the tests see whether languages are kept
// apart under one name.
const Lines& TwoLanguageTexts()
{
    static const Lines s_Lines = {
        "AdditionnalTexts ",
        "{",
        "\tLanguage English",
        "\t{",
        "\t\tLocalizedText ",
        "\t\t{",
        "\t\t\tIdentifier MookName",
        "\t\t\tValue Mook",
        "\t\t}",
        "\t}",
        "\tAnyName French",
        "\t{",
        "\t\tLocalizedText ",
        "\t\t{",
        "\t\t\tIdentifier MookName",
        "\t\t\tValue Sbire",
        "\t\t}",
        "\t}",
        "\tLanguage Klingon", // skipped with a warning
        "\t{",
        "\t\tLocalizedText ",
        "\t\t{",
        "\t\t\tIdentifier MookName",
        "\t\t\tValue Qagh",
        "\t\t}",
        "\t}",
        "}",
    };
    return s_Lines;
}

TEST_F(ActorTemplateFormatTest, TextsWithoutATableAreKeptAsRead)
{
    // The key lines go first and the text block is appended at the same level, so it is read as
    // part of the same template.
    Lines lines = {"ClassName Mook"};
    lines.insert(lines.end(), TwoLanguageTexts().begin(), TwoLanguageTexts().end());
    CTypedResourceHandle<TD::CTDActorTemplate> data =
        Load<TD::CTDActorTemplate>(Write("Mook.tvkactortemplate", lines));
    // No text table was set up in this test, so there is nothing to index and the texts stay in
    // the template itself.
    EXPECT_TRUE(data->GetTextIndices().empty());
    // Entries keep the order of the file, and the skipped language leaves no gap or placeholder
    // between them.
    EXPECT_EQ(data->GetTextEntries(), (std::vector<Engine::CLocalizedTextEntry>{
                                          {Engine::Language::English, "MookName", "Mook"},
                                          {Engine::Language::French, "MookName", "Sbire"},
                                      }));
    EXPECT_EQ(CountWarnings("Klingon"), 1u);

    const std::string strSaved = Save(data, "Saved.tvkactortemplate");
    // The writer puts the block one tab deeper than the input had it, and lines end in CR LF. Only
    // this excerpt is searched for, so the match does not depend on what surrounds the block. The
    // reload below shows that the reader accepts the deeper level.
    EXPECT_NE(strSaved.find(
                  "\tAdditionnalTexts \r\n\t{\r\n\t\tLanguage English\r\n\t\t{\r\n\t\t\tLocalizedText \r\n"
                  "\t\t\t{\r\n\t\t\t\tIdentifier MookName\r\n\t\t\t\tValue Mook\r\n\t\t\t}\r\n\t\t}\r\n"
                  "\t\tLanguage French\r\n"),
              std::string::npos)
        << strSaved;
    // The first handle is given up before the saved file is loaded into a new one, so the count
    // below speaks for the saved text.
    data.Release();
    CTypedResourceHandle<TD::CTDActorTemplate> read =
        Load<TD::CTDActorTemplate>(FileOf("Saved.tvkactortemplate"));
    EXPECT_EQ(read->GetTextEntries().size(), 2u);
}

TEST_F(ActorTemplateFormatTest, TextsGoIntoTheTableAndComeBackFromIt)
{
    // The table has to be in use before the load, because that is when the texts go either into
    // the table or into the template's own entries.
    Engine::CLocalizedTexts& table = UseTextTable();
    // This entry takes index 0, which pushes "MookName" to index 1. Without it the expected
    // indices would be 0, and a value that was never set could pass for a correct one.
    table.AddText({Engine::Language::English, "Other", "Other"});
    Lines lines = {"ClassName Mook"};
    lines.insert(lines.end(), TwoLanguageTexts().begin(), TwoLanguageTexts().end());
    CTypedResourceHandle<TD::CTDActorTemplate> data =
        Load<TD::CTDActorTemplate>(Write("Mook.tvkactortemplate", lines));
    // One identifier in two languages: its index twice.
    EXPECT_EQ(data->GetTextIndices(), (std::vector<uint32_t>{1, 1}));
    // The two stores exclude each other here: once the texts are in the table, the template keeps
    // only indices.
    EXPECT_TRUE(data->GetTextEntries().empty());
    EXPECT_EQ(table.GetText(Engine::Language::French, "MookName"), "Sbire");
    EXPECT_EQ(table.GetTexts(Engine::Language::Spanish).size(), 0u) << "the unknown language added nothing";

    // Written from the table, each index once, in the languages it holds.
    const std::string strSaved = Save(data, "Saved.tvkactortemplate");
    EXPECT_NE(strSaved.find("\t\tLanguage French\r\n"), std::string::npos) << strSaved;
    EXPECT_NE(strSaved.find("\t\tLanguage English\r\n"), std::string::npos) << strSaved;
    // Spanish holds no text for this identifier, so it must not appear even as an empty block.
    EXPECT_EQ(strSaved.find("Spanish"), std::string::npos) << strSaved;
    // Equal first and last positions mean the French text is not repeated. Writing once per stored
    // index would produce it twice, since the indices are 1 and 1.
    EXPECT_EQ(strSaved.find("Sbire"), strSaved.rfind("Sbire")) << strSaved;
    data.Release();
    CTypedResourceHandle<TD::CTDActorTemplate> read =
        Load<TD::CTDActorTemplate>(FileOf("Saved.tvkactortemplate"));
    // The table still holds "MookName" at this point, so reading it again must reuse index 1.
    // Appending a new identifier would give 2 instead.
    EXPECT_EQ(read->GetTextIndices(), (std::vector<uint32_t>{1, 1}));
}

// The missing key does not stop the load: the handle is usable and the class name is simply empty.
TEST_F(ActorTemplateFormatTest, AMissingClassNameIsWarnedAbout)
{
    const Base::CFileName file = Write("Nameless.tvkactortemplate", {"Skin " + Touch("A.tvkskin")});
    CTypedResourceHandle<TD::CTDActorTemplate> data = Load<TD::CTDActorTemplate>(file);
    EXPECT_EQ(data->GetClassName(), "");
    // The warning has to carry the full path of the file as well as the key, and it must come
    // exactly once.
    EXPECT_EQ(CountWarnings(file.GetFullFileName() + ": the key \"ClassName\" is missing"), 1u);
}

// Adds nothing to the shared fixture; it exists so that the deck tests form a suite of their own.
class DeckTemplateFormatTest : public CTemplateFormatTest
{
};

TEST_F(DeckTemplateFormatTest, ADefaultDeckObjectIsWrittenExactly)
{
    // The template is requested from the manager without writing a file first, so what gets saved
    // are the values it starts out with.
    CTypedResourceHandle<TD::CDeckObjectTemplate> data =
        m_pManager->GetResource<TD::CDeckObjectTemplate>("Default.tvkobjecttemplate");
    // Some empty values still get a line, with a blank after the key: the class name, the
    // animations and both flag sets. The preview, the modifiers and the identifiers are left out
    // when empty. The duration is written with six decimals.
    EXPECT_EQ(Save(data, "Default.tvkobjecttemplate"), Tree({
                                                           "ClassName ",
                                                           "Animations ",
                                                           "Cost 0",
                                                           "CoolDownDuration 1.000000",
                                                           "CanBeBuiltOn ",
                                                           "CannotBeBuiltOn ",
                                                           "BuiltOnEmptyTile true",
                                                       }));
    data.Release();

    // Read back: the same defaults.
    CTypedResourceHandle<TD::CDeckObjectTemplate> read =
        Load<TD::CDeckObjectTemplate>(FileOf("Default.tvkobjecttemplate"));
    EXPECT_EQ(read->GetCost(), 0u);
    // Exact comparison is fine here, as 1.0 survives the trip through its decimal text unchanged.
    EXPECT_EQ(read->GetCoolDownDuration(), 1.0f);
    EXPECT_FALSE(read->GetDeckPreview().IsValid());
    EXPECT_EQ(read->GetCanBeBuiltOn().GetValue(), 0u);
    EXPECT_EQ(read->GetCannotBeBuiltOn().GetValue(), 0u);
    // A deck object may stand on an empty tile unless its file says otherwise, so the default is
    // true and not the usual false.
    EXPECT_TRUE(read->IsBuiltOnEmptyTile());
    EXPECT_TRUE(read->GetModifiersToPlace().empty());
    EXPECT_EQ(read->GetNameIdentifier(), "");
}

TEST_F(DeckTemplateFormatTest, DeckKeysAreReadAndWritten)
{
    const std::string strPreview = Touch("Bomb.tvkmaterial");
    const std::string strModifier1 = Touch("Slow.tvkmodifier");
    const std::string strModifier2 = Touch("Burn.tvkmodifier");
    // Flags already held are kept: the file's are added.
    CTypedResourceHandle<TD::CDeckObjectTemplate> data =
        m_pManager->GetResource<TD::CDeckObjectTemplate>(PathOf("Bomb.tvkobjecttemplate"));
    // The flag is set on the resource under the same path that is loaded next. Tower appears
    // nowhere in the file, so finding it afterwards proves that loading adds to the held flags.
    data->AddCannotBeBuiltOn(TD::GetTileFlagTower());
    data = Load<TD::CDeckObjectTemplate>(
        Write("Bomb.tvkobjecttemplate", {
                                            "ClassName Bomb",
                                            "CoolDownDuration 2.5",
                                            "Cost 12",
                                            "DeckPreview " + strPreview,
                                            "CanBeBuiltOn Path|Buildable",
                                            "BuiltOnEmptyTile FALSE",
                                            "CannotBeBuiltOn Rock| Haystack|Nope",
                                            "ModifiersToPlace ",
                                            "{",
                                            "\tA " + strModifier1,
                                            "\tB " + strModifier2,
                                            "}",
                                            "NameIdentifier BombName",
                                            "CostIdentifier BombCost",
                                        }));
    EXPECT_EQ(data->GetCoolDownDuration(), 2.5f);
    EXPECT_EQ(data->GetCost(), 12u);
    EXPECT_TRUE(data->GetDeckPreview().IsValid());
    // Path is 2 and Buildable is 1, so the order in the text makes no difference to the sum of 3.
    EXPECT_EQ(data->GetCanBeBuiltOn().GetValue(), 3u);
    // The result is 16640: Tower from before the load plus Rock from the file. " Haystack" keeps
    // its leading blank and "Nope" is unknown, so neither adds a bit.
    EXPECT_EQ(data->GetCannotBeBuiltOn().GetValue(), 16384u | 256u) << "a blank beside \"|\" names no flag";
    EXPECT_FALSE(data->IsBuiltOnEmptyTile());
    ASSERT_EQ(data->GetModifiersToPlace().size(), 2u);
    // Modifiers form a list in file order, and the words "A" and "B" before the paths are not
    // kept.
    EXPECT_EQ(data->GetModifiersToPlace()[1]->GetFileName().GetFullFileName(), strModifier2);
    EXPECT_EQ(data->GetNameIdentifier(), "BombName");
    EXPECT_EQ(data->GetCostIdentifier(), "BombCost");
    // An identifier the file does not mention stays empty, without affecting the ones that were
    // read.
    EXPECT_EQ(data->GetRangeIdentifier(), "");

    // Flags come out in bit order, so "Path|Buildable" is saved as "Buildable|Path", and Tower is
    // now part of the text although the file never had it. "Cost" precedes the duration whatever
    // the input order, both modifiers get the same first word, and the empty range identifier has
    // no line.
    EXPECT_EQ(Save(data, "Saved.tvkobjecttemplate"), Tree({
                                                         "ClassName Bomb",
                                                         "Animations ",
                                                         "Cost 12",
                                                         "CoolDownDuration 2.500000",
                                                         "DeckPreview " + strPreview,
                                                         "CanBeBuiltOn Buildable|Path",
                                                         "CannotBeBuiltOn Rock|Tower",
                                                         "BuiltOnEmptyTile false",
                                                         "ModifiersToPlace ",
                                                         "{",
                                                         "\tModifier " + strModifier1,
                                                         "\tModifier " + strModifier2,
                                                         "}",
                                                         "NameIdentifier BombName",
                                                         "CostIdentifier BombCost",
                                                     }));
}

// An empty block and a missing one both lead to an empty list, so leaving the block out of the
// saved file loses nothing.
TEST_F(DeckTemplateFormatTest, AnEmptyModifierBlockIsNotWrittenBack)
{
    CTypedResourceHandle<TD::CDeckObjectTemplate> data = Load<TD::CDeckObjectTemplate>(
        Write("Empty.tvkobjecttemplate", {"ClassName Mine", "ModifiersToPlace ", "{", "}"}));
    EXPECT_TRUE(data->GetModifiersToPlace().empty());
    // Searching for the bare key covers the whole text, so the block may not turn up at any level.
    EXPECT_EQ(Save(data, "Saved.tvkobjecttemplate").find("ModifiersToPlace"), std::string::npos);
}
} // namespace
