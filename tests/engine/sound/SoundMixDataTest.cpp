// The sound mix format: the loader's defaults and type names, the saver's
// order and number format, and a round trip through files.

#include "engine/sound/SoundMixData.h"
#include "engine/resources/ResourceInfo.h"
#include "engine/resources/ResourceLoaderManager.h"
#include "engine/resources/ResourceSaverManager.h"
#include "engine/resources/TvkDocument.h"
#include "engine/sound/SoundType.h"
#include "engine/sound/TvkSoundMixDataLoader.h"
#include "engine/sound/TvkSoundMixDataSaver.h"
#include "foundation/StreamWriter.h"
#include "tests/engine/sound/SoundTestSupport.h"

using namespace SoundTest;
using Engine::CSoundMixData;
using Engine::CSoundMixEntry;
using Engine::SoundType::Type;

namespace
{
// Reads a text tree (without resource header) into a mix.
CSoundMixData::EntryMap ReadMix(const std::string& _strText)
{
    Base::CBuffer text;
    // The length is passed explicitly, so the buffer holds just the text, without a terminating
    // zero.
    text.Append(_strText.data(), uint32_t(_strText.size()));
    Base::CStreamReader reader(text);
    Engine::CTvkDocument document;
    document.Read(reader);
    CSoundMixData mix;
    // The static function is called directly, which tests the reading of the tree without a
    // resource manager or a file. The entries are returned by value because the mix ends with this
    // function.
    Engine::CTvkSoundMixDataLoader::ReadSoundMix(document, mix);
    return mix.GetEntries();
}

// The counterpart of ReadMix: it runs only the saver's tree building and the document's writer, so
// the result has no resource header either.
std::string WriteMix(const CSoundMixData& _Mix)
{
    Engine::CTvkDocument document;
    Engine::CTvkSoundMixDataSaver::WriteSoundMix(_Mix, document);
    Base::CBuffer text;
    {
        Base::CStreamWriter writer(text);
        // The writer's block ends before the buffer is turned into a string, so the text is taken
        // only once the writer is gone.
        EXPECT_TRUE(document.Write(writer));
    }
    return std::string(reinterpret_cast<const char*>(text.GetData()), text.GetSize());
}
} // namespace

TEST(SoundTypeTest, TextForms)
{
    EXPECT_EQ(Engine::SoundTypeFromString("FX"), Engine::SoundType::FX);
    EXPECT_EQ(Engine::SoundTypeFromString("Music"), Engine::SoundType::Music);
    EXPECT_EQ(Engine::SoundTypeFromString("Jingle"), Engine::SoundType::Jingle);
    EXPECT_EQ(Engine::SoundTypeFromString("Voice"), Engine::SoundType::Voice);
    // The match is exact: other case, a trailing space, an empty text or an unknown word all fall
    // back to FX instead of failing.
    for (const char* pOther : {"music", "MUSIC", "", "Music ", "Sfx"})
        EXPECT_EQ(Engine::SoundTypeFromString(pOther), Engine::SoundType::FX) << pOther;
    EXPECT_EQ(Engine::SoundTypeToString(Engine::SoundType::FX), "FX");
    EXPECT_EQ(Engine::SoundTypeToString(Engine::SoundType::Music), "Music");
    EXPECT_EQ(Engine::SoundTypeToString(Engine::SoundType::Jingle), "Jingle");
    EXPECT_EQ(Engine::SoundTypeToString(Engine::SoundType::Voice), "Voice");
    // A value outside the enumeration is written as FX, which the reader then takes as FX, so both
    // directions share one fallback.
    EXPECT_EQ(Engine::SoundTypeToString(Type(7)), "FX");
}

TEST(SoundMixDataTest, LoaderReadsEachSoundWithItsDefaults)
{
    // Four nodes cover the cases: a sound without a block, one with every key, one whose first
    // word is not Sound and whose volume sits a level deeper, and the first path once more with a
    // type.
    const CSoundMixData::EntryMap entries = ReadMix("ROOT \r\n{\r\n"
                                                    "\tSound Data\\Sounds\\Empty.wav\r\n"
                                                    "\tSound Data\\Sounds\\Full.ogg\r\n\t{\r\n"
                                                    "\t\tVolume 0.25\r\n\t\tMinPitchRatio 0.9\r\n"
                                                    "\t\tMaxPitchRatio 1.1\r\n\t\tPriority 2\r\n"
                                                    "\t\tMaxInstance 0\r\n\t\tType Music\r\n\t}\r\n"
                                                    "\tAnything Data\\Sounds\\Lower.ogg\r\n\t{\r\n"
                                                    "\t\tType music\r\n\t\tSettings\r\n\t\t{\r\n"
                                                    "\t\t\tVolume 0.5\r\n\t\t}\r\n\t}\r\n"
                                                    "\tSound Data\\Sounds\\Empty.wav\r\n\t{\r\n"
                                                    "\t\tType Voice\r\n\t}\r\n"
                                                    "}\r\n");
    // Four nodes but three entries, since Empty.wav appears twice and the path is the key.
    ASSERT_EQ(entries.size(), 3u);

    // Named twice: the entry read last.
    CSoundMixEntry voice;
    // Only the type differs from a default entry, so the comparison also holds the other five
    // settings to their defaults.
    voice.m_eType = Engine::SoundType::Voice;
    EXPECT_EQ(entries.at("Data\\Sounds\\Empty.wav"), voice);

    const CSoundMixEntry& full = entries.at("Data\\Sounds\\Full.ogg");
    EXPECT_FLOAT_EQ(full.m_fVolume, 0.25f);
    EXPECT_FLOAT_EQ(full.m_fMinPitchRatio, 0.9f);
    EXPECT_FLOAT_EQ(full.m_fMaxPitchRatio, 1.1f);
    EXPECT_EQ(full.m_uPriority, 2u);
    // A written 0 is kept and not taken for a missing key, which would give 5. The difference
    // matters to the player, which never starts a sound with a limit of 0.
    EXPECT_EQ(full.m_uMaxInstance, 0u);
    EXPECT_EQ(full.m_eType, Engine::SoundType::Music);

    // "music" is not a type name; keys are found below the sound's node too.
    const CSoundMixEntry& lower = entries.at("Data\\Sounds\\Lower.ogg");
    EXPECT_EQ(lower.m_eType, Engine::SoundType::FX);
    EXPECT_FLOAT_EQ(lower.m_fVolume, 0.5f);
    // Neither key is in the text, so the defaults of 5 remain.
    EXPECT_EQ(lower.m_uMaxInstance, 5u);
    EXPECT_EQ(lower.m_uPriority, 5u);
}

TEST(SoundMixDataTest, SaverWritesByteOrderWithSixDecimals)
{
    CSoundMixData mix;
    CSoundMixEntry entry;
    entry.m_fVolume = 0.5f;
    entry.m_eType = Engine::SoundType::Jingle;
    // Set in the order b, a, B but expected as B, a, b: bytes are compared, and upper case letters
    // (B is 0x42) come before lower case ones (a is 0x61).
    mix.SetEntry("b", entry);
    mix.SetEntry("a", CSoundMixEntry());
    mix.SetEntry("B", CSoundMixEntry());
    // The exact text matters: default values are written out too, every line ends in CR LF, and
    // ROOT is followed by a space.
    EXPECT_EQ(
        WriteMix(mix),
        "ROOT \r\n{\r\n"
        "\tSound B\r\n\t{\r\n\t\tVolume 1.000000\r\n\t\tMinPitchRatio 1.000000\r\n"
        "\t\tMaxPitchRatio 1.000000\r\n\t\tPriority 5\r\n\t\tMaxInstance 5\r\n\t\tType FX\r\n\t}\r\n"
        "\tSound a\r\n\t{\r\n\t\tVolume 1.000000\r\n\t\tMinPitchRatio 1.000000\r\n"
        "\t\tMaxPitchRatio 1.000000\r\n\t\tPriority 5\r\n\t\tMaxInstance 5\r\n\t\tType FX\r\n\t}\r\n"
        "\tSound b\r\n\t{\r\n\t\tVolume 0.500000\r\n\t\tMinPitchRatio 1.000000\r\n"
        "\t\tMaxPitchRatio 1.000000\r\n\t\tPriority 5\r\n\t\tMaxInstance 5\r\n\t\tType Jingle\r\n\t}\r\n"
        "}\r\n");
}

using SoundMixFileTest = CResourceTest;

TEST_F(SoundMixFileTest, RoundTripThroughFilesKeepsEverySetting)
{
    const Engine::CResourceInfo* pLoader =
        m_pManager->GetLoaderManager()->GetResourceInfo(Base::CCRCString("tvksoundmixdata"));
    const Engine::CResourceInfo* pSaver =
        m_pManager->GetSaverManager()->GetResourceInfo(Base::CCRCString("tvksoundmixdata"));
    // Loader and saver are looked up in separate managers, and each entry must also carry its
    // object, so all four pointers are checked before any file is written.
    ASSERT_TRUE(pLoader && pLoader->m_pLoader && pSaver && pSaver->m_pSaver);
    // The files of this test carry a resource header, which the texts of ReadMix and WriteMix
    // leave out.
    EXPECT_TRUE(pLoader->HasHeader());

    const std::string strDir = TestSupport::MakeTempDir("mix");
    const Base::CFileName first(Base::CString(strDir + "/first.tvksoundmixdata"));
    const Base::CFileName second(Base::CString(strDir + "/second.tvksoundmixdata"));
    // The order is volume, lowest and highest pitch, priority, instance limit and type. All the
    // fractions are exact in binary and need at most three decimals, so six decimals lose nothing
    // and the entries can be compared with ==. A value such as 1/3 would come back changed.
    CSoundMixEntry music{0.75f, 0.5f, 2.0f, 9, 1, Engine::SoundType::Music};
    CSoundMixEntry voice{0.125f, 1.0f, 1.25f, 0, 12, Engine::SoundType::Voice};
    {
        // The mix is made in memory under a plain name, filled and saved, and its handle ends with
        // the block, so the checks that follow use only what LoadResource returns.
        Engine::CTypedResourceHandle<CSoundMixData> mix = m_pManager->GetResource<CSoundMixData>("mix");
        mix->SetEntry("Data\\Music\\Theme.ogg", music);
        mix->SetEntry("Data\\Sounds\\Hello.wav", voice);
        m_pManager->SaveResource(mix, first);
    }
    {
        Engine::CTypedResourceHandle<CSoundMixData> loaded = m_pManager->LoadResource(first);
        ASSERT_TRUE(loaded.IsValid());
        ASSERT_EQ(loaded->GetEntries().size(), 2u);
        EXPECT_EQ(loaded->GetEntries().at("Data\\Music\\Theme.ogg"), music);
        EXPECT_EQ(loaded->GetEntries().at("Data\\Sounds\\Hello.wav"), voice);
        // Saving what was loaded makes the comparison below cover the header and the formatting as
        // well, not just the settings the entries hold.
        m_pManager->SaveResource(loaded, second);
    }
    // Read back and saved again: the same file.
    EXPECT_EQ(ReadFileBytes(first.GetFullFileName()), ReadFileBytes(second.GetFullFileName()));
}
