/*
 * Traces a built file back to the source file and line it came from, and turns that place into
 * text for messages. Scopes form a stack whose top is the current place, while notes map each
 * built file to its place and are passed on to the part record. A finding about a built file
 * starts from its note and is narrowed to a closer line by searching the source's text. The root,
 * notes and scopes are globals, and setting the root drops the notes, so it has to come before the
 * first note.
 */
#include "tools/core/SourcePlace.h"

#include "tools/core/ContentSteps.h"
#include "tools/core/PartRecord.h"

#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace Tools
{
namespace
{
fs::path g_Root;
std::map<std::string, SSourcePlace> g_Notes;
std::vector<SSourcePlace> g_Scopes;

// Splits at any whitespace, so indentation and spacing play no role in a comparison.
std::vector<std::string> Words(const std::string& _strText)
{
    std::vector<std::string> words;
    std::istringstream stream(_strText);
    std::string strWord;
    while (stream >> strWord)
        words.push_back(strWord);
    return words;
}

// The words must be whole and adjacent: the line "x = 1 ;" holds "= 1" but not "x 1". An empty
// word list matches no line.
bool HoldsInOrder(const std::vector<std::string>& _Line, const std::vector<std::string>& _Words)
{
    if (_Words.empty() || _Line.size() < _Words.size())
        return false;
    for (size_t i = 0; i + _Words.size() <= _Line.size(); ++i)
    {
        size_t j = 0;
        while (j < _Words.size() && _Line[i + j] == _Words[j])
            ++j;
        if (j == _Words.size())
            return true;
    }
    return false;
}

// A word of a problem text that names a file, without the quotes and
// punctuation around it.
std::string FileWord(std::string _strWord)
{
    const auto trim = [](char _c) { return _c == '"' || _c == '\'' || _c == ',' || _c == '(' || _c == ')' || _c == ':'; };
    while (!_strWord.empty() && trim(_strWord.front()))
        _strWord.erase(_strWord.begin());
    // A full stop is stripped only at the end, as one at the front may belong to the name. The
    // text "Data/a.png", with its quotes and a comma after them, gives Data/a.png; a word that
    // does not then start with Data gives an empty string.
    while (!_strWord.empty() && (trim(_strWord.back()) || _strWord.back() == '.'))
        _strWord.pop_back();
    return _strWord.rfind("Data/", 0) == 0 || _strWord.rfind("Data\\", 0) == 0 ? _strWord : std::string();
}
} // namespace

void SetSourceRoot(const fs::path& _Root)
{
    g_Root = _Root;
    g_Notes.clear();
}

const fs::path& GetSourceRoot()
{
    return g_Root;
}

std::string SourceText(const SSourcePlace& _Place)
{
    std::string strText;
    const bool bInProject = g_Root.filename() == "content" && g_Root.parent_path().filename() == "tools";
    const fs::path file(_Place.m_strFile);
    if (file.is_absolute())
    {
        // A file of the project outside the sources (a play file).
        const fs::path project = g_Root.parent_path().parent_path();
        // Works on the text of the paths alone. A file outside the project gives a result starting
        // with "..", or an empty one when no relative path exists, and then keeps its absolute
        // path.
        const fs::path relative = file.lexically_relative(project);
        strText = bInProject && !relative.empty() && *relative.begin() != ".." ? relative.generic_string()
                                                                               : file.generic_string();
    }
    else if (bInProject)
        strText = (std::filesystem::path("tools/content") / _Place.m_strFile).generic_string();
    else
        strText = (g_Root / _Place.m_strFile).generic_string();
    if (_Place.m_iLine > 0)
        strText.append(":").append(std::to_string(_Place.m_iLine));
    return strText;
}

// Lines count from 1, which leaves 0 free to mean not found. Lines before _iFrom are still read so
// that the numbering holds.
int FindLine(const std::string& _strText, const std::string& _strWords, int _iFrom)
{
    const std::vector<std::string> words = Words(_strWords);
    std::istringstream stream(_strText);
    std::string strLine;
    for (int iLine = 1; std::getline(stream, strLine); ++iLine)
        if (iLine >= _iFrom && HoldsInOrder(Words(strLine), words))
            return iLine;
    return 0;
}

int FindSourceLine(const std::string& _strFile, const std::string& _strWords, int _iFrom)
{
    std::string strText;
    // An absolute _strFile replaces the root in this join, so files outside the sources can be
    // searched too. An unreadable file gives 0, just like words that are not there.
    if (g_Root.empty() || !ReadBytes(g_Root / _strFile, strText))
        return 0;
    return FindLine(strText, _strWords, _iFrom);
}

SSourcePlace CurrentSourcePlace()
{
    return g_Scopes.empty() ? SSourcePlace() : g_Scopes.back();
}

CSourceScope::CSourceScope(const std::string& _strFile, int _iLine)
{
    g_Scopes.push_back(SSourcePlace{_strFile, _iLine});
}

CSourceScope::~CSourceScope()
{
    // Removes whatever is on top, so scopes must end in the reverse order of their creation, as
    // local variables do.
    g_Scopes.pop_back();
}

void NoteSource(const std::string& _strBuilt, const SSourcePlace& _Place)
{
    // A later note for the same built file replaces the earlier one.
    g_Notes[_strBuilt] = _Place;
    OnNoteSource(_strBuilt, _Place.m_strFile, _Place.m_iLine);
}

SSourcePlace SourceOf(const std::string& _strBuilt)
{
    const auto found = g_Notes.find(_strBuilt);
    if (found != g_Notes.end())
        return found->second;
    std::error_code error;
    // Without a note, a file at the same path under the sources counts as its own source. The
    // error_code overload makes a failed lookup read as false instead of throwing.
    if (!g_Root.empty() && fs::is_regular_file(g_Root / _strBuilt, error))
        return SSourcePlace{_strBuilt, 0};
    return SSourcePlace();
}

// Tries the key as whole words, then the key inside a longer word, then the Data files named in
// the problem text. The first hit sets the line; with none, the noted place is returned unchanged.
SSourcePlace PlaceOfFinding(const std::string& _strBuilt, const std::string& _strKey,
                            const std::string& _strProblem)
{
    SSourcePlace place = SourceOf(_strBuilt);
    if (!place.IsKnown())
        return place;
    const int iFrom = std::max(place.m_iLine, 1);
    if (!_strKey.empty())
    {
        // Whole words go first because a plain text search for Creep1 would also stop at Creep10.
        int iLine = FindSourceLine(place.m_strFile, _strKey, iFrom);
        // Within a word ("\"HINT_L01\"" of ShowHint("HINT_L01", 0)).
        std::string strText;
        if (iLine == 0 && ReadBytes(g_Root / place.m_strFile, strText))
        {
            std::istringstream stream(strText);
            std::string strLine;
            for (int i = 1; iLine == 0 && std::getline(stream, strLine); ++i)
                if (i >= iFrom && strLine.find(_strKey) != std::string::npos)
                    iLine = i;
        }
        if (iLine != 0)
        {
            place.m_iLine = iLine;
            return place;
        }
    }
    for (const std::string& strWord : Words(_strProblem))
    {
        const std::string strFile = FileWord(strWord);
        if (strFile.empty())
            continue;
        // A file name the source does not mention is passed over, and the next word of the problem
        // gets its turn.
        if (const int iLine = FindSourceLine(place.m_strFile, strFile, iFrom))
        {
            place.m_iLine = iLine;
            return place;
        }
    }
    return place;
}
} // namespace Tools
