#pragma once

// Where the content tool's messages point: the source file and line a built
// file, a failed step or a lint finding comes from, so that a designer reads
// "tools/content/Kinds/Towers.txt:6: ..." and knows what to open.
//
// - The sources' root is set once per build (SetSourceRoot). A source is
//   named by its path under that root ("Kinds/Towers.txt") and shown as
//   "tools/content/Kinds/Towers.txt" when the root is a checkout's
//   tools/content, else as the absolute path. A file outside the sources
//   (a play file of the tests) is named by its absolute path and shown by
//   its path in the checkout ("tests/sim/plays/weak/L01.play").
// - A step says what it is working on with a CSourceScope: while it lives,
//   every Fail (ContentSteps.h) starts with that place. Scopes nest; the
//   innermost wins.
// - A step notes which source each built file comes from (NoteSource); the
//   lint's findings against a built file are told against that source, at
//   the line of the finding's key when the source holds it.
//
//     Tools::CSourceScope scope("Kinds/Towers.txt", iRowLine);
//     ... Fail("no picture CannonTower.Barrel");  // "tools/content/Kinds/Towers.txt:6: no picture ..."
//
// The state is the process's own; SetSourceRoot forgets every note.

#include <filesystem>
#include <string>
#include <vector>

namespace Tools
{
struct SSourcePlace
{
    // Under the sources' root, with '/' (absolute for a file outside it);
    // empty when unknown.
    std::string m_strFile;
    // 1-based; 0 when the line is not known.
    int m_iLine = 0;

    bool IsKnown() const { return !m_strFile.empty(); }
};

// Sets the sources' root and forgets the noted sources.
void SetSourceRoot(const std::filesystem::path& _Root);
const std::filesystem::path& GetSourceRoot();
// "tools/content/<file>:<line>" (":<line>" only when known).
std::string SourceText(const SSourcePlace& _Place);

// The first line at or after _iFrom (1-based) whose blank-separated words
// hold _strWords's words one after the other; 0 when none. A word of
// _strWords matches a whole word of the line.
int FindLine(const std::string& _strText, const std::string& _strWords, int _iFrom = 1);
// The same in a source file under the root (0 when it cannot be read).
int FindSourceLine(const std::string& _strFile, const std::string& _strWords, int _iFrom = 1);

// The place of the innermost scope alive (unknown when none).
SSourcePlace CurrentSourcePlace();
class CSourceScope
{
public:
    CSourceScope(const std::string& _strFile, int _iLine = 0);
    ~CSourceScope();
    CSourceScope(const CSourceScope&) = delete;
    CSourceScope& operator=(const CSourceScope&) = delete;
};

// The built file ("Data/...") comes from the source (a later note of the same
// file replaces the earlier one).
void NoteSource(const std::string& _strBuilt, const SSourcePlace& _Place);
// The source noted for the built file; for a file without note, the source
// of the same path when the sources hold one (stamped and copied files).
SSourcePlace SourceOf(const std::string& _strBuilt);
// The place of a finding about the built file: its source, at the line of
// the key (a word or words of the source, else a text within a line) when
// given and found, else at the line of the first word of the problem that
// the source holds and that names a file ("Data/..."), else at the noted
// line.
SSourcePlace PlaceOfFinding(const std::string& _strBuilt, const std::string& _strKey,
                            const std::string& _strProblem);
} // namespace Tools
