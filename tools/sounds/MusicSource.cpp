/*
 * Turns the text of the songs into a list of SSong and stops at the first fault. ReadSongs loads
 * the file and hands its text to ParseSongs, which goes line by line: an unindented line starts a
 * song, an indented one goes to ReadLine, which fills the song started last. The keys said so far
 * are kept beside that song, so doubled and missing ones are caught. After a false the list may
 * end in a half-filled song and should be dropped.
 */
#include "tools/sounds/MusicSource.h"

#include "tools/core/SourcePlace.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

namespace Tools::Kinds
{
namespace
{
std::string SongFault(const std::string& _strName, int _iLine, const std::string& _strFault)
{
    return SourceText(SSourcePlace{_strName, _iLine}) + ": " + _strFault;
}

std::vector<std::string> Words(const std::string& _strText)
{
    // Splits on any white space, so the carriage return left at the end of a Windows line vanishes
    // here.
    std::vector<std::string> words;
    std::istringstream stream(_strText);
    for (std::string strWord; stream >> strWord;)
        words.push_back(strWord);
    return words;
}

// The whole word has to be the number: from_chars stops at the first character it cannot use, so
// "100x" leaves result.ptr short of the end and fails, as does an empty word. _fValue may already
// be overwritten when the range refuses it.
bool Number(const std::string& _strWord, double _fMin, double _fMax, double& _fValue)
{
    const char* pEnd = _strWord.data() + _strWord.size();
    const auto result = std::from_chars(_strWord.data(), pEnd, _fValue);
    return result.ec == std::errc() && result.ptr == pEnd && std::isfinite(_fValue) && _fValue >= _fMin &&
           _fValue <= _fMax;
}

bool Whole(const std::string& _strWord, int _iMin, int _iMax, int& _iValue)
{
    const char* pEnd = _strWord.data() + _strWord.size();
    const auto result = std::from_chars(_strWord.data(), pEnd, _iValue);
    return result.ec == std::errc() && result.ptr == pEnd && _iValue >= _iMin && _iValue <= _iMax;
}

// Whole numbers in the range, a rest ("-") as -1 when allowed; false on any other word.
bool Wholes(const std::vector<std::string>& _Words, int _iMin, int _iMax, bool _bRests, std::vector<int>& _Values)
{
    for (const std::string& strWord : _Words)
    {
        // Stays -1 for an allowed rest, as the test below then skips Whole. Where rests are not
        // allowed, "-" reaches Whole and fails as no number.
        int iValue = -1;
        if (!(_bRests && strWord == "-") && !Whole(strWord, _iMin, _iMax, iValue))
            return false;
        _Values.push_back(iValue);
    }
    return !_Values.empty();
}

// One "<key> <values>" line of the song; the fault, or empty.
std::string ReadLine(const std::string& _strKey, const std::string& _strValues, SSong& _Song)
{
    const std::vector<std::string> words = Words(_strValues);
    // Empty unless there is exactly one value, so "tempo" and "tempo 90 100" both fail in Number
    // with the key's own message.
    const std::string strOne = words.size() == 1 ? words[0] : std::string();
    if (_strKey == "tempo")
        return Number(strOne, 30.0, 300.0, _Song.m_fBpm) ? "" : "tempo is one number of beats a minute, 30 to 300";
    if (_strKey == "bars")
        return Whole(strOne, 1, 64, _Song.m_iBars) ? "" : "bars is one whole number, 1 to 64";
    if (_strKey == "octave")
        return Whole(strOne, 0, 3, _Song.m_iArpeggioOctave) ? "" : "octave is one whole number, 0 to 3";
    if (_strKey == "pad")
        return Number(strOne, 0.0, 4.0, _Song.m_fPad) ? "" : "pad is one number, 0 to 4 (1 the usual)";
    if (_strKey == "lead")
    {
        _Song.m_iLead = strOne == "bell" ? 1 : 0;
        return strOne == "pluck" || strOne == "bell" ? "" : "lead is pluck or bell";
    }
    if (_strKey == "arpeggio")
        return words.size() <= 8 && Wholes(words, 0, 15, true, _Song.m_Arpeggio)
                   ? ""
                   : "arpeggio is up to 8 steps, each a place in the chord (0 to 15) or - for a rest";
    if (_strKey == "bass")
        return words.size() <= 8 && Wholes(words, 0, 7, false, _Song.m_Bass)
                   ? ""
                   : "bass is up to 8 eighths of the bar, each 0 to 7";
    if (_strKey == "chords")
    {
        // Splits the raw text, not the words, since a comma may stand with or without spaces
        // around it: "48 60, 43 59" gives {48, 60} and {43, 59}.
        std::istringstream chords(_strValues);
        for (std::string strChord; std::getline(chords, strChord, ',');)
        {
            std::vector<int> chord;
            // Two commas in a row leave a chord without words, which Wholes refuses.
            if (!Wholes(Words(strChord), 24, 108, false, chord) || chord.size() < 2 || chord.size() > 8)
                return "chords are separated by commas, each 2 to 8 midi notes from 24 to 108, root first";
            _Song.m_Chords.push_back(chord);
        }
        return _Song.m_Chords.empty() ? "chords names no chord" : "";
    }
    return "\"" + _strKey + "\" is no key of a song (tempo, bars, chords, arpeggio, octave, lead, bass, pad)";
}
} // namespace

bool ReadSongs(const std::filesystem::path& _Path, const std::string& _strName, std::vector<SSong>& _Songs,
               std::string& _strError)
{
    // Binary keeps the line ends as they are; Words drops the carriage returns later.
    std::ifstream file(_Path, std::ios::binary);
    if (!file)
    {
        _strError = SongFault(_strName, 0, "cannot be read");
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    return ParseSongs(text.str(), _strName, _Songs, _strError);
}

// The list must come in empty: a song already in it would be checked against the still empty set
// of said keys and fail. A text without songs succeeds and leaves the list empty.
bool ParseSongs(const std::string& _strText, const std::string& _strName, std::vector<SSong>& _Songs,
                std::string& _strError)
{
    static const char* const Keys[] = {"tempo", "bars", "chords", "arpeggio", "octave", "lead", "bass", "pad"};
    std::set<std::string> said;
    // Checks the song being left, so it has to run before a new header clears the said keys, and
    // once more after the last line. Before the first header there is nothing to check.
    const auto complete = [&]() -> bool
    {
        if (_Songs.empty())
            return true;
        for (const char* pKey : Keys)
            if (!said.count(pKey))
            {
                // A missing key has no line of its own, so the song's header line is named.
                _strError = SongFault(_strName, _Songs.back().m_iLine, std::string("the song says no ") + pKey);
                return false;
            }
        return true;
    };
    std::istringstream stream(_strText);
    int iLine = 0;
    for (std::string strLine; std::getline(stream, strLine);)
    {
        ++iLine;
        const std::string strContent = strLine.substr(0, strLine.find('#'));
        const std::vector<std::string> words = Words(strContent);
        if (words.empty())
            continue;
        // The line has at least one word here, so its first character exists. A space or tab there
        // is all that tells a key's line from a header.
        if (strLine[0] != ' ' && strLine[0] != '\t')
        {
            if (!complete())
                return false;
            // A dot is refused because the extension is added below: "Level1.ogg" would otherwise
            // become "Data/Music/Level1.ogg.ogg".
            if (words.size() != 1 || words[0].find_first_of(".\\") != std::string::npos)
            {
                _strError = SongFault(_strName, iLine, "a song starts with its name under Data/Music, alone (Level1)");
                return false;
            }
            SSong song;
            song.m_strFile = _strName;
            song.m_iLine = iLine;
            song.m_strPath = "Data/Music/" + words[0] + ".ogg";
            for (const SSong& other : _Songs)
                if (other.m_strPath == song.m_strPath)
                {
                    _strError = SongFault(_strName, iLine, words[0] + " is made twice (line " +
                                                           std::to_string(other.m_iLine) + ")");
                    return false;
                }
            _Songs.push_back(song);
            said.clear();
            continue;
        }
        if (_Songs.empty())
        {
            _strError = SongFault(_strName, iLine, "an indented line before the first song");
            return false;
        }
        // Doubled keys are refused before ReadLine, which appends to the chords, arpeggio and bass
        // and would join a second line to the first.
        const std::string& strKey = words[0];
        if (said.count(strKey))
        {
            _strError = SongFault(_strName, iLine, "the song says " + strKey + " twice");
            return false;
        }
        // Only white space stands before the first word, so the first match is the key itself.
        // What follows is passed on uncut, as the chords need their commas.
        const size_t uKey = strContent.find(strKey);
        const std::string strFault = ReadLine(strKey, strContent.substr(uKey + strKey.size()), _Songs.back());
        if (!strFault.empty())
        {
            _strError = SongFault(_strName, iLine, strFault);
            return false;
        }
        // ReadLine refuses unknown keys, so the set holds known ones only.
        said.insert(strKey);
    }
    return complete();
}
} // namespace Tools::Kinds
