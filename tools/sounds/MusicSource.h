#pragma once

// The level music written as text (tools/content/Kinds/Sounds/Music.txt): a
// song a track, headed by its name under Data/Music (it becomes
// Data/Music/<name>.ogg), then its lines, indented, "<key> <values>":
//
//     # The meadow: C major, bright.
//     Level1
//         tempo 100                  beats a minute
//         bars 16                    bars of the loop
//         chords 48 60 64 67, 43 59 62 67, 45 60 64 69, 41 60 65 69
//                                    one a bar, repeating: midi notes, root
//                                    first (60 is middle C), held by the pad
//         arpeggio 0 1 2 3 2 1 0 2   the lead, an eighth a step: a note of the
//                                    chord by its place (0 the root; past its
//                                    last note, an octave up), "-" a rest
//         octave 1                   octaves the lead is raised by
//         lead pluck                 pluck or bell
//         bass 0 4                   the eighths of a bar the bass plays on
//         pad 1                      the pad's loudness (1 the usual)
//
// Every key is needed once. Reading fails at the first fault, naming the file
// and line.

#include <filesystem>
#include <string>
#include <vector>

namespace Tools::Kinds
{
struct SSong
{
    // Under the sources' root ("Kinds/Sounds/Music.txt") and the header's line.
    std::string m_strFile;
    int m_iLine = 0;
    // "Data/Music/Level1.ogg".
    std::string m_strPath;
    double m_fBpm = 0.0;
    std::vector<std::vector<int>> m_Chords;
    int m_iBars = 0;
    // The chord's notes by place, one an eighth; -1 a rest.
    std::vector<int> m_Arpeggio;
    int m_iArpeggioOctave = 0;
    // 0 a pluck, 1 a bell.
    int m_iLead = 0;
    std::vector<int> m_Bass;
    double m_fPad = 1.0;
};

// Reads the songs of the file, named in messages by _strName. False with
// "<place>: <fault>".
bool ReadSongs(const std::filesystem::path& _Path, const std::string& _strName, std::vector<SSong>& _Songs,
               std::string& _strError);
bool ParseSongs(const std::string& _strText, const std::string& _strName, std::vector<SSong>& _Songs,
                std::string& _strError);
} // namespace Tools::Kinds
