// The game layer's text formats through the real resource manager: modifiers
// (the exact default file, a round trip, the value rules), game parameters and
// resource paths, and progressions.

#include "game/GameParamsManager.h"
#include "game/ModifierData.h"
#include "game/ProgressionData.h"
#include "game/TvkProgressionStepLoader.h"

#include "engine/resources/ResourceInfo.h"
#include "engine/resources/ResourceLoaderManager.h"

#include "foundation/Buffer.h"
#include "foundation/StreamReader.h"

#include "tests/game/GameResourceTest.h"

using Engine::CTypedResourceHandle;
using GameTestSupport::CGameResourceTest;

namespace
{
// The data part of a text resource file: what follows the header's eight lines.
std::string DataPart(const std::string& _strFile)
{
    // Each step moves uPos just past the next line end, so after eight the data starts there. The
    // text must hold at least eight CRLFs: a failed find returns npos, and npos + 2 wraps round to
    // 1.
    size_t uPos = 0;
    for (int i = 0; i < 8; ++i)
        uPos = _strFile.find("\r\n", uPos) + 2;
    return _strFile.substr(uPos);
}
} // namespace

// Empty on purpose: GoogleTest groups tests by fixture class, so each format gets its own suite
// name while the manager and the file helpers come from the base.
class ModifierFormatTest : public CGameResourceTest
{
};

// The resource is saved without a setter having been called, so the expected text also pins down
// the default values of the data object.
TEST_F(ModifierFormatTest, TheDefaultModifierIsWrittenExactly)
{
    CTypedResourceHandle<Game::CModifierData> data = m_pManager->GetResource<Game::CModifierData>("Default");
    const Base::CFileName file = FileOf("Default.tvkmodifier");
    m_pManager->SaveResource(data, file);
    const std::string strFile = ReadFile(file);
    // 18 characters are the first three header lines without the last line end: 3 + 2 + 3 + 2 + 8.
    // The other header lines are not compared.
    EXPECT_EQ(strFile.substr(0, 18), "ZKA\r\ntvk\r\nmodifier");
    // The comparison is byte for byte: key order, one tab, six decimals, CRLF, and the space that
    // follows a key even when its value is empty, as after ROOT and Type.
    EXPECT_EQ(DataPart(strFile), "ROOT \r\n{\r\n"
                                 "\tDuration -1.000000\r\n"
                                 "\tModifier 0.000000\r\n"
                                 "\tPermanent false\r\n"
                                 "\tBenefic false\r\n"
                                 "\tAbsolute false\r\n"
                                 "\tOnBaseStat true\r\n"
                                 "\tType \r\n"
                                 "\tSubtype 0\r\n"
                                 "}\r\n");
}

// Every value set here differs from its default, so a key that was not written or not read back
// would show up as the default. The round trip runs once for each way of loading.
TEST_F(ModifierFormatTest, EightValuesComeBack)
{
    for (bool bDeferred : {false, true})
    {
        // A name of its own for each pass keeps the second pass off the resource and the file of
        // the first.
        const std::string strName = bDeferred ? "Deferred" : "AtOnce";
        CTypedResourceHandle<Game::CModifierData> data = m_pManager->GetResource<Game::CModifierData>(strName);
        data->SetDuration(2.5f);
        data->SetFactor(0.1f);
        data->SetPermanent(true);
        data->SetBenefic(true);
        data->SetAbsolute(true);
        data->SetOnBaseStat(false);
        data->SetType("Speed Debuff  x");
        data->SetSubtype(-2);
        const Base::CFileName file = FileOf(strName + ".tvkmodifier");
        m_pManager->SaveResource(data, file);
        // The subtype is signed in memory but written as an unsigned 32-bit number: -2 becomes
        // 4294967296 - 2 = 4294967294, and reading must turn it back into -2.
        EXPECT_NE(ReadFile(file).find("\tSubtype 4294967294\r\n"), std::string::npos);
        EXPECT_NE(ReadFile(file).find("\tModifier 0.100000\r\n"), std::string::npos);
        // The handle is given up before the load, so the test no longer holds the object it filled
        // when it reads the file.
        data.Release();

        CTypedResourceHandle<Game::CModifierData> read = Load<Game::CModifierData>(file, bDeferred);
        EXPECT_EQ(read->GetDuration(), 2.5f);
        // Exact comparison works because the six decimals "0.100000" parse to the same float as
        // 0.1f. A value that needs more decimals would not come back equal.
        EXPECT_EQ(read->GetFactor(), 0.1f);
        EXPECT_TRUE(read->IsPermanent());
        EXPECT_TRUE(read->IsBenefic());
        EXPECT_TRUE(read->IsAbsolute());
        EXPECT_FALSE(read->IsOnBaseStat());
        EXPECT_EQ(read->GetType(), "Speed Debuff  x") << "a text runs to the end of its line";
        EXPECT_EQ(read->GetSubtype(), -2);
    }
}

// Each row is one small file with the four values expected from it. A key that is absent or has no
// usable value must not disturb the others, so every row checks all four.
TEST_F(ModifierFormatTest, ValuesFollowTheCommonRules)
{
    struct SCase
    {
        // The lines between the root's braces, each with its own tabs and CRLF; the loop adds ROOT
        // and the braces.
        const char* m_pData;
        bool m_bPermanent;
        int32_t m_iSubtype;
        float m_fDuration;
        bool m_bOnBaseStat;
    };
    // Only the word true, in any case, sets a flag; 1 and yes do not. Numbers are read up to the
    // first character that does not fit, so 12abc gives 12, 1,5 gives 1 and abc gives 0. The
    // oversized subtype comes out as -1, the signed reading of 4294967295: it stops at the top of
    // the unsigned range, whereas wrapping round would give 1215752191.
    const SCase cases[] = {
        {"", false, 0, -1.0f, true}, // only the root: the defaults
        {"\tPermanent TRUE\r\n", true, 0, -1.0f, true},
        {"\tPermanent True\r\n", true, 0, -1.0f, true},
        {"\tPermanent tRuE\r\n", true, 0, -1.0f, true},
        {"\tPermanent 1\r\n", false, 0, -1.0f, true},
        {"\tPermanent yes\r\n", false, 0, -1.0f, true},
        {"\tPermanent \r\n", false, 0, -1.0f, true},
        {"\tSubtype -1\r\n", false, -1, -1.0f, true},
        {"\tSubtype 12abc\r\n", false, 12, -1.0f, true},
        {"\tSubtype abc\r\n", false, 0, -1.0f, true},
        {"\tSubtype 99999999999\r\n", false, -1, -1.0f, true},
        {"\tDuration 1,5\r\n", false, 0, 1.0f, true},
        {"\tOnBaseStat false\r\n", false, 0, -1.0f, false},
        // Keys are found anywhere below the root; the earlier one wins.
        {"\tBlock \r\n\t{\r\n\t\tPermanent true\r\n\t}\r\n", true, 0, -1.0f, true},
        {"\tSubtype 3\r\n\tSubtype 4\r\n", false, 3, -1.0f, true},
    };
    // Counts on through both passes: 15 rows give Case0 to Case14, then Case15 to Case29. Starting
    // again at 0 would reuse the paths of the first pass, and a path already known can return the
    // resource that is already there.
    int iCase = 0;
    for (bool bDeferred : {false, true})
    {
        for (const SCase& test : cases)
        {
            const std::string strData = std::string("ROOT \r\n{\r\n") + test.m_pData + "}\r\n";
            const Base::CFileName file = Write("Case" + std::to_string(iCase++) + ".tvkmodifier", strData);
            CTypedResourceHandle<Game::CModifierData> data = Load<Game::CModifierData>(file, bDeferred);
            EXPECT_EQ(data->IsPermanent(), test.m_bPermanent) << test.m_pData;
            EXPECT_EQ(data->GetSubtype(), test.m_iSubtype) << test.m_pData;
            EXPECT_EQ(data->GetDuration(), test.m_fDuration) << test.m_pData;
            EXPECT_EQ(data->IsOnBaseStat(), test.m_bOnBaseStat) << test.m_pData;
            // No row sets Modifier or Type, so both must stay at their defaults whatever else the
            // file holds.
            EXPECT_EQ(data->GetFactor(), 0.0f);
            EXPECT_EQ(data->GetType(), "");
        }
    }
}

TEST_F(ModifierFormatTest, WrittenResourcesPassTheDataCheck)
{
    const Base::CFileName file = Write("Checked.tvkmodifier", "ROOT \r\n{\r\n\tSubtype 2\r\n}\r\n");
    // The level is raised after the file is written and before it is loaded, so the check applies
    // to this load. A mismatch in the subtype does not end the test, as EXPECT_EQ carries on, so
    // the level is still set back below.
    m_pManager->SetCheckLevel(Engine::ResourceCheck::DataCRC);
    EXPECT_EQ(Load<Game::CModifierData>(file, false)->GetSubtype(), 2);
    m_pManager->SetCheckLevel(Engine::ResourceCheck::None);
}

class ParamsFormatTest : public CGameResourceTest
{
};

// Ids are positions among the root's direct children: Speed 0, Nested 1, the second Speed 2, Comma
// 3. Unlike the modifier's keys, nested ones are not found, and a repeated name keeps an id of its
// own.
TEST_F(ParamsFormatTest, EntriesAreTheRootsChildrenInFileOrder)
{
    const Base::CFileName file = Write("Params.tvkgameparams", "ROOT \r\n{\r\n"
                                                               "\tSpeed 2.0\r\n"
                                                               "\tNested 1.5\r\n"
                                                               "\t{\r\n\t\tInner 9\r\n\t}\r\n"
                                                               "\tSpeed 5.0\r\n"
                                                               "\tComma 0,75\r\n"
                                                               "}\r\n");
    Game::CGameParamsManager manager(Load<Game::CGameParamsData>(file, true));
    ASSERT_EQ(manager.GetCount(), 4u);
    EXPECT_EQ(manager.GetParam(1), 1.5f);
    EXPECT_EQ(manager.GetParam(2), 5.0f);
    EXPECT_EQ(manager.GetParam(3), 0.0f) << "a comma is no decimal separator";
    EXPECT_EQ(manager.GetParamByName("Speed"), 2.0f) << "the first entry of a name wins";
    // Names are compared with case. An unknown name quietly gives 1.0, while an unknown id fails a
    // check.
    EXPECT_EQ(manager.GetParamByName("speed"), 1.0f);
    EXPECT_EQ(manager.GetParamByName("Inner"), 1.0f) << "a nested node is no entry";
    // With four entries the valid ids are 0 to 3, so 4 is the first one refused.
    EXPECT_CHECK_FAILS(manager.GetParam(4), "No game parameter of id 4 (4 entries)");
    manager.SetParam(0, 3.0f);
    EXPECT_EQ(manager.GetParam(0), 3.0f);

    // A root without braces is a valid file with no entries, so even id 0 is out of range.
    const Base::CFileName empty = Write("Empty.tvkgameparams", "ROOT \r\n");
    Game::CGameParamsManager none(Load<Game::CGameParamsData>(empty, false));
    EXPECT_EQ(none.GetCount(), 0u);
    EXPECT_CHECK_FAILS(none.GetParam(0), "No game parameter of id 0 (0 entries)");
}

// Ids follow the file order here too: Shield 0, Unused 1, Bolt 2, the second Shield 3. Dropping
// the empty entry would shift every id after it.
TEST_F(ParamsFormatTest, PathsKeepTheirIdsAndRefuseInvalidNames)
{
    const Base::CFileName file = Write("Paths.tvkgameresourcepaths", "ROOT \r\n{\r\n"
                                                                     "\tShield Data\\Shield.tvkmodifier\r\n"
                                                                     "\tUnused \r\n"
                                                                     "\tBolt Data/Bolt.png\r\n"
                                                                     "\tShield Data\\Other.tvkmodifier\r\n"
                                                                     "}\r\n");
    Game::CGameResourcePathManager manager(Load<Game::CGameResourcePathsData>(file, false));
    ASSERT_EQ(manager.GetCount(), 4u);
    EXPECT_FALSE(manager.GetPath(1).IsValid()) << "an empty value keeps its id";
    // The file has a forward slash; the path comes back with a backslash.
    EXPECT_EQ(manager.GetPath(2).GetFullFileName(), "Data\\Bolt.png");
    EXPECT_EQ(manager.GetPathByName("Shield").GetFullFileName(), "Data\\Shield.tvkmodifier");
    // An unknown name gives an invalid path and a warning in the log, not a failed check.
    EXPECT_FALSE(manager.GetPathByName("Missing").IsValid());
    EXPECT_TRUE(LoggedAt("No game resource path named Missing", "Warning"));
    EXPECT_CHECK_FAILS(manager.GetPath(4), "No game resource path of id 4");

    const Base::CFileName bad = Write("Bad.tvkgameresourcepaths", "ROOT \r\n{\r\n\tA bad?name.png\r\n}\r\n");
    // With deferred loading the file could be parsed after LoadResource returns, outside the macro
    // that expects the failed check. Loading at once makes the failure happen inside the call;
    // deferred loading is then switched on again.
    m_pManager->SetDeferredLoading(false);
    EXPECT_CHECK_FAILS(m_pManager->LoadResource(bad), "\"bad?name.png\" is an invalid file name");
    m_pManager->SetDeferredLoading(true);
}

class ProgressionFormatTest : public CGameResourceTest
{
};

// One.tvkprogressionstep and one.tvkprogressionstep differ only in case and name the same
// resource, yet the list keeps both entries: three steps, two resources.
TEST_F(ProgressionFormatTest, StepsAreRequestedInOrderAndShared)
{
    const Base::CFileName file = Write("Story.tvkprogression", "ROOT \r\n{\r\n\tSteps \r\n\t{\r\n"
                                                               "\t\tStep Data\\One.tvkprogressionstep\r\n"
                                                               "\t\tStep Data\\one.tvkprogressionstep\r\n"
                                                               "\t\tStep Data\\Two.tvkprogressionstep\r\n"
                                                               "\t}\r\n}\r\n");
    CTypedResourceHandle<Game::CProgressionData> data = Load<Game::CProgressionData>(file, true);
    ASSERT_EQ(data->GetCount(), 3u);
    EXPECT_EQ(data->Get(0), data->Get(1)) << "one step file, one shared resource";
    EXPECT_NE(data->Get(0), data->Get(2));
    EXPECT_FALSE(data->Get(0)->IsLoaded()) << "the step files are only queued";

    // A second load into data that holds steps reads nothing.
    Engine::CResourceLoader* pLoader =
        m_pManager->GetLoaderManager()->GetResourceInfo("tvkprogression")->m_pLoader;
    // The loader is called directly here, without the manager, so the buffer holds only the data
    // text and no header lines.
    Base::CBuffer text;
    const std::string strMore = "ROOT \r\n{\r\n\tSteps \r\n\t{\r\n\t\tStep Data\\Three.tvkprogressionstep\r\n\t}\r\n}\r\n";
    text.Append(strMore.data(), uint32_t(strMore.size()));
    Base::CStreamReader reader(text);
    pLoader->Load(data, reader, text.GetSize());
    // Still 3: the new step is neither added, which would give 4, nor put in place of the old
    // ones, which would give 1.
    EXPECT_EQ(data->GetCount(), 3u);
}

// Three kinds of file: an empty Steps node is a valid empty progression and logs no warning, a
// missing one gives no steps and a warning, and an entry of another type is left out with an error
// while the rest still load.
TEST_F(ProgressionFormatTest, OddFilesGiveFewerStepsWithAMessage)
{
    const Base::CFileName empty = Write("Empty.tvkprogression", "ROOT \r\n{\r\n\tSteps \r\n}\r\n");
    EXPECT_EQ(Load<Game::CProgressionData>(empty, true)->GetCount(), 0u);
    EXPECT_FALSE(LoggedAt("Empty.tvkprogression", "Warning"));

    // The step sits directly under the root. It is not picked up, as only children of Steps count.
    const Base::CFileName none = Write("None.tvkprogression", "ROOT \r\n{\r\n\tStep Data\\One.tvkprogressionstep\r\n}\r\n");
    EXPECT_EQ(Load<Game::CProgressionData>(none, true)->GetCount(), 0u);
    EXPECT_TRUE(LoggedAt("No \"Steps\" in the progression " + none.GetFullFileName(), "Warning"));

    const Base::CFileName wrong = Write("Wrong.tvkprogression", "ROOT \r\n{\r\n\tSteps \r\n\t{\r\n"
                                                                "\t\tStep Data\\Buff.tvkmodifier\r\n"
                                                                "\t\tStep Data\\One.tvkprogressionstep\r\n"
                                                                "\t}\r\n}\r\n");
    CTypedResourceHandle<Game::CProgressionData> data = Load<Game::CProgressionData>(wrong, true);
    ASSERT_EQ(data->GetCount(), 1u);
    // The refused entry leaves no gap: the second line of the file becomes step 0, so an index
    // here need not match the position in the file.
    EXPECT_EQ(data->Get(0)->GetName(), "Data\\One.tvkprogressionstep");
    EXPECT_TRUE(LoggedAt("The step Data\\Buff.tvkmodifier of the progression " + wrong.GetFullFileName() +
                             " is not a progression step",
                         "Error"));
}

// The two references are kept differently: StepFileName stays a plain file name, while Preview
// becomes a resource handle.
TEST_F(ProgressionFormatTest, AStepFileFillsItsData)
{
    const Base::CFileName file = Write("Step.tvkprogressionstep", "ROOT \r\n{\r\n"
                                                                  "\tNameIdentifier LEVEL_1\r\n"
                                                                  "\tDescriptionIdentifier LEVEL_1_DESC\r\n"
                                                                  "\tStepFileName Data\\Levels\\One.tvklevel\r\n"
                                                                  "\tPreview Data\\Menus\\One.tvkmaterial\r\n"
                                                                  "\tAdditionnalTexts \r\n\t{\r\n"
                                                                  "\t\tLanguage English\r\n\t}\r\n"
                                                                  "}\r\n");
    CTypedResourceHandle<Game::CProgressionStepData> data = Load<Game::CProgressionStepData>(file, true);
    EXPECT_EQ(data->GetNameIdentifier(), "LEVEL_1");
    EXPECT_EQ(data->GetDescriptionIdentifier(), "LEVEL_1_DESC");
    EXPECT_EQ(data->GetStepFileName().GetFullFileName(), "Data\\Levels\\One.tvklevel");
    // A valid handle shows that the material was requested under this name, not that its file has
    // been read; the test writes no such file.
    ASSERT_TRUE(data->GetPreview().IsValid());
    EXPECT_EQ(data->GetPreview()->GetName(), "Data\\Menus\\One.tvkmaterial");
}
