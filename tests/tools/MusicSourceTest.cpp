// The level music's songs as text: a song reads into its tempo, chords and
// parts, and a faulty line is named by its file and line.

#include "tools/sounds/MusicSource.h"

#include <gtest/gtest.h>

namespace ToolTest
{
namespace
{
// Feeds Tools::Kinds::ParseSongs one song held in a string, so the path passed along serves only
// to name places. One test compares the fields that come out; the other edits a copy of the song
// once per case and looks for path, line and message in the error text. Both share this constant,
// and the lines they expect count from its first line, so a line added or moved here shifts them.
const char* const Song = "# a song\n"
                         "Level9\n"
                         "    tempo 90\n"
                         "    bars 8      # the loop\n"
                         "    chords 45 57 60 64, 41 57 60\n"
                         "    arpeggio 3 - 2 0\n"
                         "    octave 2\n"
                         "    lead bell\n"
                         "    bass 0 4\n"
                         "    pad 0.5\n";
} // namespace

TEST(MusicSourceTest, ASongReadsIntoItsParts)
{
    std::vector<Tools::Kinds::SSong> songs;
    std::string strError;
    ASSERT_TRUE(Tools::Kinds::ParseSongs(Song, "Kinds/Sounds/Music.txt", songs, strError)) << strError;
    ASSERT_EQ(songs.size(), 1u);
    const Tools::Kinds::SSong& song = songs[0];
    EXPECT_EQ(song.m_strPath, "Data/Music/Level9.ogg");
    EXPECT_EQ(song.m_iLine, 2);
    EXPECT_EQ(song.m_fBpm, 90.0);
    EXPECT_EQ(song.m_iBars, 8);
    EXPECT_EQ(song.m_Chords, (std::vector<std::vector<int>>{{45, 57, 60, 64}, {41, 57, 60}}));
    // The dash takes a step of its own and reads as -1, so "3 - 2 0" gives four steps.
    EXPECT_EQ(song.m_Arpeggio, (std::vector<int>{3, -1, 2, 0}));
    EXPECT_EQ(song.m_iArpeggioOctave, 2);
    EXPECT_EQ(song.m_iLead, 1);
    EXPECT_EQ(song.m_Bass, (std::vector<int>{0, 4}));
    EXPECT_EQ(song.m_fPad, 0.5);
}

TEST(MusicSourceTest, AFaultIsNamedByItsFileAndLine)
{
    const auto replaced = [](const std::string& _strFrom, const std::string& _strTo)
    {
        // Only the first match changes. _strFrom must occur in Song: otherwise find gives npos and
        // replace throws std::out_of_range.
        std::string strText = Song;
        strText.replace(strText.find(_strFrom), _strFrom.size(), _strTo);
        return strText;
    };
    const std::pair<std::string, const char*> Cases[] = {
        {replaced("tempo 90", "tempo fast"), ":3: tempo is one number of beats a minute"},
        {replaced("tempo 90", "tmepo 90"), ":3: \"tmepo\" is no key of a song"},
        {replaced("bars 8", "bars 0"), ":4: bars is one whole number, 1 to 64"},
        {replaced("41 57 60", "41"), ":5: chords are separated by commas, each 2 to 8 midi notes"},
        {replaced("3 - 2 0", "3 x 2 0"), ":6: arpeggio is up to 8 steps"},
        {replaced("lead bell", "lead flute"), ":8: lead is pluck or bell"},
        {replaced("bass 0 4", "bass 0 8"), ":9: bass is up to 8 eighths of the bar, each 0 to 7"},
        {replaced("    pad 0.5\n", ""), ":2: the song says no pad"},
        {replaced("    pad 0.5\n", "    pad 0.5\n    pad 1\n"), ":11: the song says pad twice"},
        {replaced("Level9", "Level9.ogg"), ":2: a song starts with its name under Data/Music"},
        {std::string(Song) + Song, ":12: Level9 is made twice (line 2)"},
        {"    tempo 90\n", ":1: an indented line before the first song"},
    };
    for (const auto& [strText, pFault] : Cases)
    {
        std::vector<Tools::Kinds::SSong> songs;
        std::string strError;
        EXPECT_FALSE(Tools::Kinds::ParseSongs(strText, "Kinds/Sounds/Music.txt", songs, strError)) << pFault;
        EXPECT_NE(strError.find(std::string("Kinds/Sounds/Music.txt") + pFault), std::string::npos)
            << pFault << " in " << strError;
    }
}
} // namespace ToolTest
