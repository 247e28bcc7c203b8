// The "tvklevel", "tvkbarn" and "tvkship" formats through the resource manager,
// with fake loaders for the templates and engine resources a level names
// (deferred loading on: none of those files exists).

#include "towerdefense/field/MapData.h"
#include "towerdefense/formats/BarnData.h"
#include "towerdefense/formats/CowTemplate.h"
#include "towerdefense/formats/CreepTemplate.h"
#include "towerdefense/formats/LevelData.h"
#include "towerdefense/formats/ObstacleTemplate.h"
#include "towerdefense/formats/ShipData.h"
#include "towerdefense/formats/TDActorFromDeckTemplate.h"
#include "towerdefense/formats/TowerTemplate.h"
#include "towerdefense/formats/TvkLevelLoader.h"
#include "towerdefense/formats/ZapperTemplate.h"

#include "engine/animation/Animation.h"
#include "engine/animation/RtcData.h"
#include "engine/animation/VfxData.h"
#include "engine/resources/LocalizedTexts.h"
#include "engine/resources/Localizer.h"
#include "engine/resources/ResourcePack.h"
#include "engine/sound/SoundMixData.h"

#include "tests/support/BareGame.h"
#include "tests/support/FakeLoaders.h"
#include "tests/towerdefense/formats/TDFormatTest.h"

using Engine::CTypedResourceHandle;

namespace
{
// Texts reach the level format in two ways here. Read parses a string and hands the tree straight
// to the level reader, while the round trips save a resource to a file and load it again, so the
// manager and the saver take part too. Templates and engine resources named by a level are only
// handles under a path, made by Ref or by the reader, and the checks compare their names through
// Name. LevelText and Key build the texts, so a test spells out just the lines it is about.
class LevelFormatTest : public TDTest::CTDFormatTest
{
protected:
    // The base fixture goes first, because the fake loaders are registered on its m_pManager.
    void SetUp() override
    {
        CTDFormatTest::SetUp();
        TestSupport::RegisterFakeLoaders(*m_pManager);
    }

    // A level text: the two required keys, then the given lines.
    static std::string LevelText(const std::string& _strLines)
    {
        // The given lines land inside the root block, after the two keys. They must carry their
        // own leading tab and closing \r\n, or they run into the brace that ends the block. An
        // empty string gives the smallest level the reader accepts.
        return "ROOT \r\n{\r\n\tMap Data\\Field.tvkmap\r\n\tCowTemplate Data\\Cow.tvkcowtemplate\r\n" +
               _strLines + "}\r\n";
    }

    // Reads the text into a level data named "Read.tvklevel".
    CTypedResourceHandle<TD::CLevelData> Read(const std::string& _strText,
                                              const char* _pName = "Read.tvklevel")
    {
        // The level is made by name alone, with no file behind it. The same name goes to
        // ReadLevel, which puts it in front of its error messages, as in "Bad.tvklevel: the key
        // ...".
        CTypedResourceHandle<TD::CLevelData> data = m_pManager->GetResource<TD::CLevelData>(_pName);
        // The document owns the tree that ReadLevel takes by reference, so it has to live until
        // that call is over.
        auto pDocument = TDTest::Parse(_strText);
        TD::CTvkLevelLoader::ReadLevel(*pDocument->GetRoot(), *data, _pName);
        return data;
    }

    // The resource of the path, made without loading it.
    template <class T> CTypedResourceHandle<T> Ref(const char* _pPath)
    {
        CTypedResourceHandle<T> handle = m_pManager->GetResource<T>(_pPath);
        // Name and file name get the same path, so the text written for this handle is the same
        // whichever of the two a saver uses.
        handle->SetFileName(Base::CFileName(_pPath));
        return handle;
    }

    // A wave entry's text.
    static std::string Key(const char* _pTime, const char* _pEntrance, const char* _pTemplate)
    {
        // The three values are passed as text and not as numbers, so a test can give one entrance
        // two spellings, "-1" and "4294967295". The tabs place the entry two blocks below "Waves".
        return std::string("\t\t\tKey \r\n\t\t\t{\r\n\t\t\t\tTime ") + _pTime + "\r\n\t\t\t\tEntranceID " +
               _pEntrance + "\r\n\t\t\t\tTemplateID " + _pTemplate + "\r\n\t\t\t}\r\n";
    }

    static std::string Name(const Engine::CResourceHandle& _Handle)
    {
        // An invalid handle becomes the text "(none)", so a missing resource shows up as a failed
        // comparison and is not dereferenced.
        return _Handle.IsValid() ? std::string(_Handle.Get()->GetName()) : std::string("(none)");
    }
};

// Fixes the values a level has when its file is silent. An untouched level is saved with "DeckSize
// 4" in OptionalKeysAreLeftOutWhenEmpty, so the 4 belongs to the level data and is not put in by
// the reader.
TEST_F(LevelFormatTest, MapAndCowTemplateAloneGiveTheDefaults)
{
    const Base::CFileName file = WriteTD("Small.tvklevel", LevelText(""));
    // The second argument is true where the files named by the text do not exist, and false in the
    // tests where everything can be loaded at once.
    CTypedResourceHandle<TD::CLevelData> data = Load<TD::CLevelData>(file, true);
    ASSERT_TRUE(data.IsValid());
    // The handle is valid and carries the path as its name, although there is no such file.
    EXPECT_EQ(Name(data->GetMapData()), "Data\\Field.tvkmap");
    EXPECT_EQ(Name(data->GetCowTemplate()), "Data\\Cow.tvkcowtemplate");
    EXPECT_EQ(data->GetDeckSize(), 4);
    EXPECT_EQ(data->GetStartingCogsCount(), 0);
    // The assault count is 1 even though the level has no wave at all.
    EXPECT_EQ(data->GetAssaultCount(), 1);
    EXPECT_EQ(data->GetWaveCount(), 0u);
    EXPECT_TRUE(data->GetAvailableElements().empty());
    // The four skills share one check: it fails as soon as one of them is on, without telling
    // which.
    EXPECT_FALSE(data->GetZapperAvailability() || data->GetCowBellAvailability() ||
                 data->GetBuildTowerAvailability() || data->GetScrapperAvailability());
    EXPECT_FALSE(data->IsFrostEnabled());
    EXPECT_FALSE(data->GetBarnData().IsValid());
    EXPECT_FALSE(data->GetShipData().IsValid());
    EXPECT_FALSE(data->GetHaystackTemplate().IsValid());
    EXPECT_FALSE(data->GetAdditionalResources().IsValid());
    EXPECT_FALSE(data->GetMusic().IsValid());
}

// Text other than "true" counts as false and is not refused, so "yes" and "1" silently leave frost
// off. Case does not matter.
TEST_F(LevelFormatTest, FrostIsEnabledOnlyByTrueInAnyCase)
{
    const std::pair<const char*, bool> cases[] = {{"TRUE", true},  {"true", true}, {"tRuE", true},
                                                  {"yes", false},  {"1", false},   {"", false},
                                                  {"false", false}};
    for (const auto& [pValue, bExpected] : cases)
    {
        // For the empty value the line is "FrostEnabled" followed by a space and the line end: the
        // key is there, its value is not.
        CTypedResourceHandle<TD::CLevelData> data =
            Read(LevelText(std::string("\tFrostEnabled ") + pValue + "\r\n"));
        EXPECT_EQ(data->IsFrostEnabled(), bExpected) << pValue;
    }
}

TEST_F(LevelFormatTest, WavesTakeTheirTemplatesByNameAndSortTheirEntries)
{
    // The name of a child of "AlienTemplates" is the id that entries use, not its place in the
    // list: B stands first but is named 1, so "TemplateID 1" gives B and "TemplateID 0" gives A.
    // The names of the waves themselves play no part: "Composition", "Second" and "Empty" are all
    // read as waves.
    CTypedResourceHandle<TD::CLevelData> data = Read(LevelText(
        "\tAlienTemplates \r\n\t{\r\n\t\t1 Data\\B.tvkalientemplate\r\n\t\t0 Data\\A.tvkalientemplate\r\n"
        "\t\t2 Data\\C.tvkalientemplate\r\n\t}\r\n"
        "\tWaves \r\n\t{\r\n\t\tComposition \r\n\t\t{\r\n" +
        Key("5", "0", "0") + Key("2", "-1", "1") + Key("2", "1", "2") + Key("2", "0", "0") +
        "\t\t}\r\n\t\tSecond \r\n\t\t{\r\n" + Key("3", "4294967295", "0") + Key("3", "-1", "1") +
        "\t\t}\r\n\t\tEmpty \r\n\t}\r\n"));

    // The childless "Empty" counts as a wave too.
    ASSERT_EQ(data->GetWaveCount(), 3u);
    const TD::CCreepWaveInfo& first = data->GetWave(0);
    ASSERT_EQ(first.GetEntryCount(), 4u);
    // (5, 0), (2, -1), (2, 1), (2, 0) come out as (2, 0), (2, 1), (2, -1), (5, 0).
    const std::tuple<float, int32_t, const char*> expected[] = {{2.0f, 0, "Data\\A.tvkalientemplate"},
                                                                {2.0f, 1, "Data\\C.tvkalientemplate"},
                                                                {2.0f, -1, "Data\\B.tvkalientemplate"},
                                                                {5.0f, 0, "Data\\A.tvkalientemplate"}};
    // Time decides first, then the entrance, with -1 after 0 and 1. That is the order of an
    // unsigned comparison, where -1 is 4294967295. A signed comparison would put the -1 entry at
    // the front of the three with time 2.
    for (uint32_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(first.GetEntry(i).m_fTime, std::get<0>(expected[i])) << i;
        EXPECT_EQ(first.GetEntry(i).m_iEntrance, std::get<1>(expected[i])) << i;
        EXPECT_EQ(Name(first.GetEntry(i).m_CreepTemplate), std::get<2>(expected[i])) << i;
    }
    // Equal time and entrance: the entry read later stands first.
    const TD::CCreepWaveInfo& second = data->GetWave(1);
    // "4294967295" and "-1" are two spellings of the same entrance, -1, so these two entries tie
    // on time and entrance and only the reading order is left to separate them.
    ASSERT_EQ(second.GetEntryCount(), 2u);
    // B comes from the second "Key" of the wave, A from the first.
    EXPECT_EQ(Name(second.GetEntry(0).m_CreepTemplate), "Data\\B.tvkalientemplate");
    EXPECT_EQ(Name(second.GetEntry(1).m_CreepTemplate), "Data\\A.tvkalientemplate");
    // An empty wave keeps its index instead of being dropped, so the waves after it would not move
    // up.
    EXPECT_EQ(data->GetWave(2).GetEntryCount(), 0u);
}

// Builds a level in code, saves it, checks the text and then loads that text. Checking both halves
// matters: a saver and a reader that shared the same mistake would still agree with each other.
TEST_F(LevelFormatTest, AWrittenLevelReadsBackTheSame)
{
    const Base::CFileName file = FileOf("Full.tvklevel");
    {
        // The level is made under the name "Built" and its handles end with this scope, so the
        // values compared further down have to come from the file.
        CTypedResourceHandle<TD::CLevelData> data = m_pManager->GetResource<TD::CLevelData>("Built");
        data->SetMapData(m_pManager->GetResource<TD::CMapData>("Data\\Field.tvkmap"));
        data->SetCowTemplate(Ref<TD::CCowTemplate>("Data\\Cow.tvkcowtemplate"));
        data->SetBarnData(Ref<TD::CBarnData>("Data\\Barn.tvkbarn"));
        data->SetBarnIdentifier("FARM_BARN");
        data->SetShipData(Ref<TD::CShipData>("Data\\Ship.tvkship"));
        data->SetRockTemplate(Ref<TD::CObstacleTemplate>("Data\\Rock.tvkobstacletemplate"));
        data->SetPortalTemplate(Ref<TD::CObstacleTemplate>("Data\\Portal.tvkobstacletemplate"));
        data->SetTowerTemplate(Ref<TD::CTowerTemplate>("Data\\Tower.tvktowertemplate"));
        data->SetZapperTemplate(Ref<TD::CZapperTemplate>("Data\\Zapper.tvkzappertemplate"));
        // Frost, deck size and cogs get values other than the defaults false, 4 and 0, since a key
        // lost on the way would otherwise go unnoticed.
        data->SetFrostEnabled(true);
        data->SetDeckSize(6);
        data->SetStartingCogsCount(250);
        // Two skills are switched on and two stay off, so mixing up a set skill with an unset one
        // shows in the text and after reading.
        data->SetZapperAvailability(true);
        data->SetScrapperAvailability(true);
        data->SetMusic(Base::CFileName("Data\\Sounds\\Farm.ogg"));
        data->SetScriptProjectFileName(Base::CFileName("Data\\Scripts\\Level1.pvkproj"));
        data->SetSoundMix(Ref<Engine::CSoundMixData>("Data\\Level.tvksoundmixdata"));
        data->SetWeatherEffect(Ref<Engine::CVfxData>("Data\\Rain.tvkvfx"));
        // Deck elements are held by a common type, so a tower template and an object template can
        // stand in the same list. Their order is kept.
        data->AddAvailableElement(Ref<TD::CTDActorFromDeckTemplate>("Data\\Cannon.tvktowertemplate"));
        data->AddAvailableElement(Ref<TD::CTDActorFromDeckTemplate>("Data\\Bomb.tvkobjecttemplate"));
        CTypedResourceHandle<Engine::CResourcePack> pack =
            m_pManager->GetResource<Engine::CResourcePack>("BuiltExtraData");
        // The pack needs at least one handle to be written at all, as
        // OptionalKeysAreLeftOutWhenEmpty shows.
        pack->AddHandle(Ref<Engine::CAnimation>("Data\\Extra.tvkanimation"));
        data->SetAdditionalResources(pack);

        // Waves using A, B, A: the table is {A, B} and the ids 0, 1, 0.
        const auto a = Ref<TD::CCreepTemplate>("Data\\A.tvkalientemplate");
        const auto b = Ref<TD::CCreepTemplate>("Data\\B.tvkalientemplate");
        TD::CCreepWaveInfo wave;
        // Entrance -1 is written as 4294967295 and has to come back as -1. The times 1.5 and 2.25
        // are exact both as floats and in six decimals, so they can be compared without a
        // tolerance.
        wave.AddEntry(TD::CCreepWaveKey{1.5f, -1, a});
        wave.AddEntry(TD::CCreepWaveKey{2.25f, 1, b});
        data->AddWave(wave);
        // The same object is emptied and filled again for the second wave. This relies on AddWave
        // having taken a copy: wave 0 must still have its two entries afterwards.
        wave.Clear();
        wave.AddEntry(TD::CCreepWaveKey{30.0f, 0, a});
        data->AddWave(wave);
        m_pManager->SaveResource(data, file);
    }

    const std::string strText = TDTest::DataPart(ReadFile(file));
    // The part before "AvailableElements" is compared as a whole, so the order of the keys counts
    // and an extra key fails. The order is the saver's and not that of the setter calls: the
    // skills come before "CowTemplate". Templates that were not set, such as the haystack, have no
    // line. If "AvailableElements" were missing, find would give npos, substr the whole text, and
    // the comparison would fail on the rest.
    EXPECT_EQ(strText.substr(0, strText.find("\tAvailableElements")),
              "ROOT \r\n{\r\n"
              "\tMap Data\\Field.tvkmap\r\n"
              "\tBarn Data\\Barn.tvkbarn\r\n"
              "\tBarnIdentifier FARM_BARN\r\n"
              "\tShip Data\\Ship.tvkship\r\n"
              "\tDeckSize 6\r\n"
              "\tStartingCogsCount 250\r\n"
              "\tSkills \r\n\t{\r\n\t\tBuildTower false\r\n\t\tUseCowBell false\r\n\t\tUseScrapper true\r\n"
              "\t\tUseZapper true\r\n\t}\r\n"
              "\tCowTemplate Data\\Cow.tvkcowtemplate\r\n"
              "\tRockTemplate Data\\Rock.tvkobstacletemplate\r\n"
              "\tPortalTemplate Data\\Portal.tvkobstacletemplate\r\n"
              "\tTowerTemplate Data\\Tower.tvktowertemplate\r\n"
              "\tZapperTemplate Data\\Zapper.tvkzappertemplate\r\n"
              "\tFrostEnabled true\r\n"
              "\tMusic Data\\Sounds\\Farm.ogg\r\n"
              "\tScriptProjectFileName Data\\Scripts\\Level1.pvkproj\r\n"
              "\tMixFile Data\\Level.tvksoundmixdata\r\n"
              "\tWeatherEffect Data\\Rain.tvkvfx\r\n");
    // The second part runs to the closing brace, so nothing may follow "AdditionalResource". The
    // deck elements are written as child names with empty values, which is why the saver has to be
    // strict about their paths. The template table lists a creep once, in order of first use: A
    // gets 0, B gets 1, and the second wave refers to A by 0 again.
    EXPECT_NE(
        strText.find("\tAvailableElements \r\n\t{\r\n\t\tData\\Cannon.tvktowertemplate \r\n"
                     "\t\tData\\Bomb.tvkobjecttemplate \r\n\t}\r\n"
                     "\tAlienTemplates \r\n\t{\r\n\t\t0 Data\\A.tvkalientemplate\r\n"
                     "\t\t1 Data\\B.tvkalientemplate\r\n\t}\r\n"
                     "\tWaves \r\n\t{\r\n\t\tComposition \r\n\t\t{\r\n"
                     "\t\t\tKey \r\n\t\t\t{\r\n\t\t\t\tTime 1.500000\r\n\t\t\t\tEntranceID 4294967295\r\n"
                     "\t\t\t\tTemplateID 0\r\n\t\t\t}\r\n"
                     "\t\t\tKey \r\n\t\t\t{\r\n\t\t\t\tTime 2.250000\r\n\t\t\t\tEntranceID 1\r\n"
                     "\t\t\t\tTemplateID 1\r\n\t\t\t}\r\n\t\t}\r\n"
                     "\t\tComposition \r\n\t\t{\r\n"
                     "\t\t\tKey \r\n\t\t\t{\r\n\t\t\t\tTime 30.000000\r\n\t\t\t\tEntranceID 0\r\n"
                     "\t\t\t\tTemplateID 0\r\n\t\t\t}\r\n\t\t}\r\n\t}\r\n"
                     "\tAdditionalResource \r\n\t{\r\n\t\tResource Data\\Extra.tvkanimation\r\n\t}\r\n}\r\n"),
        std::string::npos)
        << strText;

    CTypedResourceHandle<TD::CLevelData> read = Load<TD::CLevelData>(file, true);
    EXPECT_EQ(Name(read->GetMapData()), "Data\\Field.tvkmap");
    EXPECT_EQ(Name(read->GetCowTemplate()), "Data\\Cow.tvkcowtemplate");
    EXPECT_EQ(Name(read->GetBarnData()), "Data\\Barn.tvkbarn");
    EXPECT_EQ(read->GetBarnIdentifier(), "FARM_BARN") << "no texts table: the identifier is only kept";
    EXPECT_EQ(Name(read->GetShipData()), "Data\\Ship.tvkship");
    // A template without a line in the file stays an invalid handle after reading. The same holds
    // for the mushrooms and Barney below.
    EXPECT_FALSE(read->GetHaystackTemplate().IsValid());
    EXPECT_EQ(Name(read->GetRockTemplate()), "Data\\Rock.tvkobstacletemplate");
    EXPECT_EQ(Name(read->GetPortalTemplate()), "Data\\Portal.tvkobstacletemplate");
    EXPECT_FALSE(read->GetMushroomsTemplate().IsValid());
    EXPECT_EQ(Name(read->GetTowerTemplate()), "Data\\Tower.tvktowertemplate");
    EXPECT_FALSE(read->GetBarneyTemplate().IsValid());
    EXPECT_EQ(Name(read->GetZapperTemplate()), "Data\\Zapper.tvkzappertemplate");
    EXPECT_TRUE(read->IsFrostEnabled());
    EXPECT_EQ(read->GetDeckSize(), 6);
    EXPECT_EQ(read->GetStartingCogsCount(), 250);
    EXPECT_TRUE(read->GetZapperAvailability());
    EXPECT_TRUE(read->GetScrapperAvailability());
    EXPECT_FALSE(read->GetCowBellAvailability());
    EXPECT_FALSE(read->GetBuildTowerAvailability());
    EXPECT_EQ(read->GetMusic().GetFullFileName(), "Data\\Sounds\\Farm.ogg");
    EXPECT_EQ(read->GetScriptProjectFileName().GetFullFileName(), "Data\\Scripts\\Level1.pvkproj");
    EXPECT_EQ(Name(read->GetSoundMix()), "Data\\Level.tvksoundmixdata");
    EXPECT_EQ(Name(read->GetWeatherEffect()), "Data\\Rain.tvkvfx");
    ASSERT_EQ(read->GetAvailableElements().size(), 2u);
    EXPECT_EQ(Name(read->GetAvailableElements()[1]), "Data\\Bomb.tvkobjecttemplate");
    ASSERT_TRUE(read->GetAdditionalResources().IsValid());
    // The reader names the pack after the level it reads, plus "ExtraData". The name
    // "BuiltExtraData" used while building is not in the file and does not come back.
    EXPECT_EQ(read->GetAdditionalResources()->GetName(), read->GetName() + "ExtraData");
    ASSERT_EQ(read->GetAdditionalResources()->GetHandles().size(), 1u);
    EXPECT_EQ(Name(read->GetAdditionalResources()->GetHandles()[0]), "Data\\Extra.tvkanimation");
    ASSERT_EQ(read->GetWaveCount(), 2u);
    ASSERT_EQ(read->GetWave(0).GetEntryCount(), 2u);
    // The text holds 4294967295 here, and the reader turns it back into -1.
    EXPECT_EQ(read->GetWave(0).GetEntry(0).m_iEntrance, -1);
    EXPECT_EQ(read->GetWave(0).GetEntry(1).m_fTime, 2.25f);
    EXPECT_EQ(Name(read->GetWave(0).GetEntry(1).m_CreepTemplate), "Data\\B.tvkalientemplate");
    // Both waves share one template table, so id 0 in the second wave is A just as in the first.
    EXPECT_EQ(Name(read->GetWave(1).GetEntry(0).m_CreepTemplate), "Data\\A.tvkalientemplate");
}

// Shows which keys a level with only a map and a cow template still gets. An extra or a missing
// line fails the test, as the whole text is compared.
TEST_F(LevelFormatTest, OptionalKeysAreLeftOutWhenEmpty)
{
    CTypedResourceHandle<TD::CLevelData> data = m_pManager->GetResource<TD::CLevelData>("Lean");
    data->SetMapData(m_pManager->GetResource<TD::CMapData>("Data\\Field.tvkmap"));
    data->SetCowTemplate(Ref<TD::CCowTemplate>("Data\\Cow.tvkcowtemplate"));
    // An empty pack is not written.
    data->SetAdditionalResources(m_pManager->GetResource<Engine::CResourcePack>("LeanExtraData"));
    const Base::CFileName file = FileOf("Lean.tvklevel");
    m_pManager->SaveResource(data, file);
    // Deck size, cogs, skills and frost are written even at their defaults, and
    // "ScriptProjectFileName", "AvailableElements", "AlienTemplates" and "Waves" even when empty.
    // Barn, ship, music, sound mix, weather effect and the optional templates vanish with their
    // keys.
    EXPECT_EQ(
        TDTest::DataPart(ReadFile(file)),
        "ROOT \r\n{\r\n\tMap Data\\Field.tvkmap\r\n\tDeckSize 4\r\n\tStartingCogsCount 0\r\n"
        "\tSkills \r\n\t{\r\n\t\tBuildTower false\r\n\t\tUseCowBell false\r\n\t\tUseScrapper false\r\n"
        "\t\tUseZapper false\r\n\t}\r\n\tCowTemplate Data\\Cow.tvkcowtemplate\r\n\tFrostEnabled false\r\n"
        "\tScriptProjectFileName \r\n\tAvailableElements \r\n\tAlienTemplates \r\n\tWaves \r\n}\r\n");
}

// The same text is read twice, first without and then with a texts table. The identifier replaces
// the barn named by the file only in the second case.
TEST_F(LevelFormatTest, ABarnIdentifierNamesTheLocalizedBarnOnlyWithATextsTable)
{
    const std::string strText = LevelText("\tBarn Data\\Barn.tvkbarn\r\n\tBarnIdentifier FARM_BARN\r\n"
                                          "\tShip Data\\Ship.tvkship\r\n\tShipIdentifier \r\n");
    TestSupport::CBareGame game;
    {
        // Without a table the identifier cannot be looked up. That is no error: the barn of the
        // "Barn" key stays and the identifier is just stored.
        CTypedResourceHandle<TD::CLevelData> data = Read(strText, "NoTable.tvklevel");
        EXPECT_EQ(Name(data->GetBarnData()), "Data\\Barn.tvkbarn");
        EXPECT_EQ(data->GetBarnIdentifier(), "FARM_BARN");
    }

    CTypedResourceHandle<Engine::CLocalizedTexts> texts =
        m_pManager->GetResource<Engine::CLocalizedTexts>("Texts");
    // The table links the identifier to another barn file, with a path that differs from the one
    // in the level text, so the name of the barn tells which of the two won.
    texts->AddResource(Engine::CLocalizedResourceEntry(Engine::Language::French, "FARM_BARN",
                                                       Base::CFileName("Data\\Local.tvkbarn")));
    // The table is filled by hand and not by a loader, so the notice that it is loaded has to be
    // given here.
    texts->NotifyLoaded();
    game.UseLocalizer().SetLocalizedTexts(texts);

    // A second name keeps this level apart from the one read without the table.
    CTypedResourceHandle<TD::CLevelData> data = Read(strText, "Table.tvklevel");
    EXPECT_EQ(Name(data->GetBarnData()), "Data\\Local.tvkbarn");
    // The identifier survives the replacement, so it can be written again when the level is saved.
    EXPECT_EQ(data->GetBarnIdentifier(), "FARM_BARN");
    // An empty identifier keeps the file's ship.
    EXPECT_EQ(Name(data->GetShipData()), "Data\\Ship.tvkship");
    EXPECT_EQ(data->GetShipIdentifier(), "");
    // Written with the localized barn and the identifier.
    data->SetMapData(m_pManager->GetResource<TD::CMapData>("Data\\Field.tvkmap"));
    const Base::CFileName file = FileOf("Local.tvklevel");
    m_pManager->SaveResource(data, file);
    // The file now names the localized barn, so a later reading without a table gives
    // Local.tvkbarn and no longer Barn.tvkbarn. "DeckSize" follows the ship directly: an empty
    // ship identifier gets no line.
    EXPECT_NE(TDTest::DataPart(ReadFile(file))
                  .find("\tBarn Data\\Local.tvkbarn\r\n\tBarnIdentifier FARM_BARN\r\n"
                        "\tShip Data\\Ship.tvkship\r\n\tDeckSize"),
              std::string::npos);
    // Once there is a table, an identifier it does not know is refused, although the same text
    // would pass without one.
    EXPECT_CHECK_FAILS(Read(LevelText("\tBarnIdentifier OTHER\r\n"), "Unknown.tvklevel"),
                       "Unknown.tvklevel: the BarnIdentifier \"OTHER\" names no file in the texts table");
    // Setting an empty handle takes the table out of the localizer again, so the localizer does
    // not hold on to it when the test ends.
    game.UseLocalizer().SetLocalizedTexts(CTypedResourceHandle<Engine::CLocalizedTexts>());
}

// Runs broken level texts through the reader and expects a message with the file name first and
// then the cause. Errors inside a wave also give the wave and the entry, counted from 0.
TEST_F(LevelFormatTest, MalformedLevelsAreRefusedWithTheFileAndTheKey)
{
    const std::string strTemplates = "\tAlienTemplates \r\n\t{\r\n\t\t0 Data\\A.tvkalientemplate\r\n\t}\r\n";
    // Wraps the lines of one entry into a single wave with a single entry, which is why the
    // messages below speak of "wave 0, entry 0".
    auto Waves = [](const std::string& _strEntry)
    {
        return "\tWaves \r\n\t{\r\n\t\tComposition \r\n\t\t{\r\n\t\t\tKey \r\n\t\t\t{\r\n" + _strEntry +
               "\t\t\t}\r\n\t\t}\r\n\t}\r\n";
    };
    struct SCase
    {
        std::string m_strText;
        // Only a part of the message is needed: the case of deck size -1 stops at "from 0", while
        // the one before it goes on to "2147483647".
        const char* m_pMessage;
    };
    // An id must be below the number of templates: with one template 0 passes and 1 fails, with
    // none even 0 fails. Template names must run from 0 without a gap, so children 0 and 2 fail on
    // the missing "1". A "nan" needs care in a range check, because its comparisons with both
    // limits are false: a test for "below 0 or above 1000000" would let it through.
    const SCase cases[] = {
        {"ROOT \r\n{\r\n\tMap Data\\Field.tvkmap\r\n}\r\n", "the key \"CowTemplate\" is missing"},
        {"ROOT \r\n{\r\n\tCowTemplate Data\\Cow.tvkcowtemplate\r\n}\r\n", "the key \"Map\" is missing"},
        {"ROOT \r\n{\r\n\tMap \r\n\tCowTemplate Data\\Cow.tvkcowtemplate\r\n}\r\n",
         "the key \"Map\" is empty"},
        {LevelText(strTemplates + Waves("\t\t\t\tEntranceID 0\r\n\t\t\t\tTemplateID 0\r\n")),
         "wave 0, entry 0: no \"Time\""},
        {LevelText(strTemplates + Waves("\t\t\t\tTime 1\r\n\t\t\t\tTemplateID 0\r\n")),
         "wave 0, entry 0: no \"EntranceID\""},
        {LevelText(strTemplates + Waves("\t\t\t\tTime 1\r\n\t\t\t\tEntranceID 0\r\n")),
         "wave 0, entry 0: no \"TemplateID\""},
        {LevelText(strTemplates +
                   Waves("\t\t\t\tTime 1\r\n\t\t\t\tEntranceID 0\r\n\t\t\t\tTemplateID 1\r\n")),
         "wave 0, entry 0: \"TemplateID\" 1 is not below the 1 \"AlienTemplates\""},
        {LevelText(Waves("\t\t\t\tTime 1\r\n\t\t\t\tEntranceID 0\r\n\t\t\t\tTemplateID 0\r\n")),
         "wave 0, entry 0: \"TemplateID\" 0 is not below the 0 \"AlienTemplates\""},
        {LevelText("\tAlienTemplates \r\n\t{\r\n\t\t0 Data\\A.tvkalientemplate\r\n\t\t2 "
                   "Data\\B.tvkalientemplate\r\n"
                   "\t}\r\n"),
         "\"AlienTemplates\" has no child \"1\" (its 2 children must be named 0 to 1)"},
        {LevelText("\tAlienTemplates \r\n\t{\r\n\t\t1 Data\\A.tvkalientemplate\r\n\t}\r\n"),
         "\"AlienTemplates\" has no child \"0\""},
        {LevelText("\tScriptProjectFileName Data\\Scripts\\\r\n"),
         "\"ScriptProjectFileName\" \"Data\\Scripts\\\" is not a valid file name"},
        // Values the game cannot keep: a deck of -1 slots, a count cut to 32 bits.
        {LevelText("\tDeckSize 4294967295\r\n"),
         "the key \"DeckSize\" holds \"4294967295\", not a whole number from 0 to 2147483647"},
        {LevelText("\tDeckSize -1\r\n"), "the key \"DeckSize\" holds \"-1\", not a whole number from 0"},
        {LevelText("\tStartingCogsCount 99999999999\r\n"),
         "the key \"StartingCogsCount\" holds \"99999999999\", not a whole number"},
        {LevelText("\tStartingCogsCount 20 cogs\r\n"),
         "the key \"StartingCogsCount\" holds \"20 cogs\", not a whole number"},
        // Times that send every creep at once, or never.
        {LevelText(strTemplates + Waves("\t\t\t\tTime nan\r\n\t\t\t\tEntranceID 0\r\n\t\t\t\tTemplateID 0\r\n")),
         "wave 0, entry 0: the key \"Time\" holds \"nan\", not a number of seconds from 0 to 1000000"},
        {LevelText(strTemplates + Waves("\t\t\t\tTime -1e38\r\n\t\t\t\tEntranceID 0\r\n\t\t\t\tTemplateID 0\r\n")),
         "wave 0, entry 0: the key \"Time\" holds \"-1e38\""},
        {LevelText(strTemplates + Waves("\t\t\t\tTime 1e30\r\n\t\t\t\tEntranceID 0\r\n\t\t\t\tTemplateID 0\r\n")),
         "wave 0, entry 0: the key \"Time\" holds \"1e30\""},
    };
    for (const SCase& testCase : cases)
    {
        SCOPED_TRACE(testCase.m_pMessage);
        // The prefix is the name passed to Read, so this also checks that the reader passes on the
        // name it was given.
        EXPECT_CHECK_FAILS(Read(testCase.m_strText, "Bad.tvklevel"),
                           std::string("Bad.tvklevel: ") + testCase.m_pMessage);
    }
}

// The saver must stop at a level that its own reader would refuse or read differently. The cases
// start from a valid level and spoil one thing.
TEST_F(LevelFormatTest, TheSaverRefusesWhatWouldNotReadBack)
{
    struct SCase
    {
        // A std::function is used because some cases capture this to call Ref, which a plain
        // function pointer could not do.
        std::function<void(TD::CLevelData&)> m_Change;
        const char* m_pMessage;
    };
    // A deck element's path is written as the name of a child. A space would end that name early
    // and braces mark blocks, so "Big Tower" and "{Tower}" are refused, as are a leading
    // underscore and the empty path of an invalid handle. The same paths would not be a problem as
    // values.
    const SCase cases[] = {
        {[](TD::CLevelData& _Data) { _Data.SetMapData({}); }, "\"Map\" names no map"},
        {[](TD::CLevelData& _Data) { _Data.SetCowTemplate({}); }, "\"CowTemplate\" names no template"},
        {[](TD::CLevelData& _Data)
         {
             TD::CCreepWaveInfo wave;
             wave.AddEntry(TD::CCreepWaveKey{1.0f, -1, {}});
             _Data.AddWave(wave);
         },
         "\"Waves\" wave 0, entry 0 has no creep template"},
        {[this](TD::CLevelData& _Data) {
             _Data.AddAvailableElement(Ref<TD::CTDActorFromDeckTemplate>("Data\\Big Tower.tvktowertemplate"));
         },
         "the \"AvailableElements\" path \"Data\\Big Tower.tvktowertemplate\" cannot be written as a name"},
        {[this](TD::CLevelData& _Data)
         { _Data.AddAvailableElement(Ref<TD::CTDActorFromDeckTemplate>("Data\\{Tower}.tvktowertemplate")); },
         "cannot be written as a name"},
        {[this](TD::CLevelData& _Data)
         { _Data.AddAvailableElement(Ref<TD::CTDActorFromDeckTemplate>("_Towers\\Tower.tvktowertemplate")); },
         "cannot be written as a name"},
        {[](TD::CLevelData& _Data) { _Data.AddAvailableElement({}); }, "the \"AvailableElements\" path \"\""},
    };
    int iCase = 0;
    for (const SCase& testCase : cases)
    {
        SCOPED_TRACE(testCase.m_pMessage);
        // The counter gives a new level name per case, "Refused0", "Refused1" and so on, so that
        // the change made by one case does not reach the next.
        CTypedResourceHandle<TD::CLevelData> data =
            m_pManager->GetResource<TD::CLevelData>("Refused" + std::to_string(iCase++));
        data->SetMapData(m_pManager->GetResource<TD::CMapData>("Data\\Field.tvkmap"));
        data->SetCowTemplate(Ref<TD::CCowTemplate>("Data\\Cow.tvkcowtemplate"));
        testCase.m_Change(*data);
        Engine::CTvkDocument document;
        // The level is written into a document in memory. No file is needed, as the refusal comes
        // from WriteLevel itself.
        EXPECT_CHECK_FAILS(TD::CTvkLevelSaver::WriteLevel(*data, *document.GetRoot()), testCase.m_pMessage);
    }
}

// Covers the two small formats next to the level. Both hold an "Rtc" scene and a "Size", and both
// keys may be missing when read.
TEST_F(LevelFormatTest, BarnsAndShipsKeepTheirSceneAndSize)
{
    // Scenes that exist, so that everything loads at once.
    const Game::SLoaderRow rtcRow = {"tvkrtc", "tvk", "rtc", Engine::ResourceEncoding::Text, true, nullptr};
    const Base::CFileName barnRtc = FileOf("Barn.tvkrtc");
    const Base::CFileName shipRtc = FileOf("Ship.tvkrtc");
    // A bare "ROOT" line is enough for a scene file. It has to be on disk because the barns and
    // the ship below are loaded with false, that is at once.
    ASSERT_TRUE(Game::WriteTextResource(Base::CString("ROOT \r\n"), rtcRow, barnRtc));
    ASSERT_TRUE(Game::WriteTextResource(Base::CString("ROOT \r\n"), rtcRow, shipRtc));

    // Size only: no scene; Rtc only: the size stays as it was.
    const Base::CFileName sizeOnly = WriteTD("SizeOnly.tvkbarn", "ROOT \r\n{\r\n\tSize 300 200\r\n}\r\n");
    CTypedResourceHandle<TD::CBarnData> barn = Load<TD::CBarnData>(sizeOnly, false);
    EXPECT_FALSE(barn->GetRtc().IsValid());
    EXPECT_EQ(barn->GetSize(), Maths::CFloat2(300.0f, 200.0f));
    const Base::CFileName rtcOnly =
        WriteTD("RtcOnly.tvkbarn", "ROOT \r\n{\r\n\tRtc " + barnRtc.GetFullFileName() + "\r\n}\r\n");
    CTypedResourceHandle<TD::CBarnData> rtcBarn = Load<TD::CBarnData>(rtcOnly, false);
    EXPECT_EQ(Name(rtcBarn->GetRtc()), barnRtc.GetFullFileName());
    // Without a "Size" key the reader leaves the size alone, and a new barn has 0 by 0.
    EXPECT_EQ(rtcBarn->GetSize(), Maths::CFloat2(0.0f, 0.0f));

    // A ship round trip keeps its scene and its size to six decimals.
    const Base::CFileName file = FileOf("Ship.tvkship");
    {
        CTypedResourceHandle<TD::CShipData> ship = m_pManager->GetResource<TD::CShipData>("Built.tvkship");
        ship->SetRtc(m_pManager->LoadResource(shipRtc));
        // 512.25 is exact in six decimals. 0.1f is not an exact 0.1, but "0.100000" reads back to
        // the same float, so the equality below holds. A size such as 0.0000001 would be written
        // as 0.000000 and be lost.
        ship->SetSize(Maths::CFloat2(512.25f, 0.1f));
        m_pManager->SaveResource(ship, file);
    }
    EXPECT_EQ(TDTest::DataPart(ReadFile(file)),
              "ROOT \r\n{\r\n\tRtc " + shipRtc.GetFullFileName() + "\r\n\tSize 512.250000 0.100000\r\n}\r\n");
    CTypedResourceHandle<TD::CShipData> ship = Load<TD::CShipData>(file, false);
    EXPECT_EQ(Name(ship->GetRtc()), shipRtc.GetFullFileName());
    EXPECT_EQ(ship->GetSize(), Maths::CFloat2(512.25f, 0.1f));

    // Without a scene, "Rtc" is left out.
    CTypedResourceHandle<TD::CShipData> bare = m_pManager->GetResource<TD::CShipData>("Bare.tvkship");
    m_pManager->SaveResource(bare, FileOf("Bare.tvkship"));
    // The size is written even when it is 0 by 0, unlike the scene.
    EXPECT_EQ(TDTest::DataPart(ReadFile(FileOf("Bare.tvkship"))),
              "ROOT \r\n{\r\n\tSize 0.000000 0.000000\r\n}\r\n");
}
} // namespace
