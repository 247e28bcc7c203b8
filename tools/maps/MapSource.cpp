/*
 * Turns the text of a level's map into an SMapSource and the text of the palettes into colour
 * maps, stopping at the first fault with one message. ParseMapSource hands each trimmed line to
 * SMapReader, which writes palette, scenery and paths straight into the SMapSource but holds the
 * legend and the grid rows itself. Once the text has ended, the rows become flag masks and
 * ValidateMapSource judges the whole map. Faults travel as strings, an empty one meaning none.
 * Line numbers noted while reading let the validation, which sees only the finished SMapSource,
 * point back into the text. The legend must stand before the grid, because each row is checked
 * against it as it is read.
 */
#include "tools/maps/MapSource.h"

#include "tools/core/Spelling.h"

#include "towerdefense/field/TileFlag.h"

#include <cmath>
#include <set>
#include <sstream>

namespace Tools::Maps
{
namespace
{
// Barney's place and where his gears fall (game parameters 18 to 21).
constexpr float BarneyPoints[2][2] = {{975.0f, 118.0f}, {930.0f, 170.0f}};

// Dropping "\r" as well lets a text with Windows line ends read the same as any other. A line of
// blanks alone becomes empty.
std::string Trim(const std::string& _strText)
{
    const size_t uFirst = _strText.find_first_not_of(" \t\r");
    if (uFirst == std::string::npos)
        return std::string();
    return _strText.substr(uFirst, _strText.find_last_not_of(" \t\r") - uFirst + 1);
}

// Splits at white space; a run of blanks counts as one gap, so no word is ever empty, and a blank
// text gives an empty list.
std::vector<std::string> Words(const std::string& _strText)
{
    std::istringstream stream(_strText);
    std::vector<std::string> words;
    std::string strWord;
    while (stream >> strWord)
        words.push_back(strWord);
    return words;
}

// The names of the tile flags ("Buildable", "Path", ...).
std::vector<std::string> FlagNames()
{
    std::vector<std::string> names;
    // Tries one bit at a time up to the Tower flag's value. A flag with a higher bit would be
    // missing from the hints, so this bound has to move with the flags.
    for (uint32_t uBit = 1; uBit <= TD::GetTileFlagTower().GetValue(); uBit <<= 1)
        names.push_back(TD::TileFlagsToString(TD::CTileFlag(uBit)).c_str());
    return names;
}

// "<name> is no tile flag", with the closest flag, else the flags.
std::string FlagFault(const std::string& _strName)
{
    const std::vector<std::string> names = FlagNames();
    std::string strHint = IsItHint(_strName, names);
    // With no close name to suggest, the whole list is written out. The hint is empty only on the
    // first turn, which therefore opens the bracket; later turns add a comma.
    if (strHint.empty())
    {
        for (const std::string& strName : names)
            strHint += (strHint.empty() ? " (the flags: " : ", ") + strName;
        strHint += ")";
    }
    return _strName + " is no tile flag" + strHint;
}

// Flags as "Path|Pasture"; false with the name that is no flag.
bool ReadFlags(const std::string& _strText, uint32_t& _uMask, std::string& _strBad)
{
    // The mask starts from zero, so nothing the caller held survives. After a failure it holds the
    // flags read before the bad name, and LegendLine then drops it.
    _uMask = 0;
    size_t uStart = 0;
    // The last name has no '|' after it, so its end is the text's size and uStart steps one past
    // that, which ends the loop. "Path|Pasture" gives "Path" from 0 to 4, then "Pasture" from 5 to
    // 12.
    while (uStart <= _strText.size())
    {
        size_t uEnd = _strText.find('|', uStart);
        if (uEnd == std::string::npos)
            uEnd = _strText.size();
        const std::string strName = _strText.substr(uStart, uEnd - uStart);
        // "None" has to be skipped before the lookup, since a flag value of zero counts as a fault
        // below.
        if (strName != "None")
        {
            const TD::CTileFlag flag = TD::TileFlagsFromString(Base::CString(strName));
            // The flag is written back as text and must match the name exactly, so a spelling that
            // the lookup takes but the map format writes otherwise is refused too.
            if (flag.GetValue() == 0 || std::string(TD::TileFlagsToString(flag).c_str()) != strName)
            {
                _strBad = strName;
                return false;
            }
            _uMask |= flag.GetValue();
        }
        uStart = uEnd + 1;
    }
    return true;
}

// "c r, c r, ..." as cells.
bool ReadCells(const std::string& _strText, std::vector<Cell>& _Cells)
{
    // Commas count as plain gaps: "0 3, 5 3" becomes the words 0 3 5 3 and so the cells (0, 3) and
    // (5, 3). The cells are appended, so the caller passes an empty list.
    std::string strText = _strText;
    for (char& c : strText)
        if (c == ',')
            c = ' ';
    const std::vector<std::string> words = Words(strText);
    if (words.empty() || words.size() % 2 != 0)
        return false;
    for (size_t i = 0; i < words.size(); i += 2)
    {
        // std::stoi throws on a word that does not start with a number and on one too large for an
        // int; both become a plain false. Cells read before it stay in the list.
        try
        {
            _Cells.emplace_back(std::stoi(words[i]), std::stoi(words[i + 1]));
        }
        catch (...)
        {
            return false;
        }
    }
    return true;
}

std::string CellText(const Cell& _Cell)
{
    std::string strText(1, '(');
    return strText.append(std::to_string(_Cell.first)).append(", ").append(std::to_string(_Cell.second)).append(")");
}

// The rules of one path: corners in a straight line from one to the next,
// every tile on it a path tile, from the entrance to a grab point.
std::string CheckPath(const SMapSource& _Source, const std::vector<Cell>& _Corners, uint32_t _uEntranceFlag,
                      const std::string& _strName)
{
    // Comes first because the last two checks take the front and the back of the list, which an
    // empty one does not have.
    if (_Corners.size() < 2)
        return _strName + " needs at least two corners";
    // A leg may change its column or its row, not both: (0, 3) to (4, 5) is refused. This must
    // precede the walk below, because Walk stops at such a leg and the tiles after it would go
    // unchecked.
    for (size_t i = 1; i < _Corners.size(); ++i)
        if (_Corners[i].first != _Corners[i - 1].first && _Corners[i].second != _Corners[i - 1].second)
            return _strName + " turns between " + CellText(_Corners[i - 1]) + " and " + CellText(_Corners[i]) +
                   " without a corner";
    for (const Cell& cell : SMapSource::Walk(_Corners))
        if (!_Source.IsInside(cell.first, cell.second) ||
            !_Source.Has(cell.first, cell.second, TD::GetTileFlagPath().GetValue()))
            return _strName + " crosses " + CellText(cell) + ", which is not a path tile";
    if (!_Source.Has(_Corners.front().first, _Corners.front().second, _uEntranceFlag))
        return _strName + " does not start on its entrance";
    if (!_Source.Has(_Corners.back().first, _Corners.back().second, TD::GetTileFlagGrabPoint().GetValue()))
        return _strName + " does not end on a grab point";
    return std::string();
}
// A map source read line by line: each line's fault, or empty.
struct SMapReader
{
    // The block that the next line belongs to; Line chooses the method by it, and "End" sets it
    // back to None.
    enum class EBlock
    {
        None,
        Legend,
        Grid
    };
    explicit SMapReader(SMapSource& _Source) : m_Source(_Source) {}

    // Filled while the lines are read, so after a fault it holds whatever came before the faulty
    // line.
    SMapSource& m_Source;
    EBlock m_eBlock = EBlock::None;
    // Outlives its block: GridRow checks characters against it, and ParseMapSource takes the masks
    // from it at the end. A character given twice keeps its last flags.
    std::map<char, uint32_t> m_Legend;
    std::vector<std::string> m_Rows;

    // The trimmed line.
    std::string Line(const std::string& _strLine, int _iLine)
    {
        // "End" closes a block only when one is open; elsewhere it falls through to TopLine and is
        // reported as an unknown line.
        if (m_eBlock != EBlock::None && _strLine == "End")
        {
            m_eBlock = EBlock::None;
            return std::string();
        }
        // Grid rows go off before the rule for blanks and comments, so inside a grid no line is
        // skipped. That keeps the rows on consecutive source lines, which ValidateMapSource relies
        // on to name a row's line.
        if (m_eBlock == EBlock::Grid)
            return GridRow(_strLine, _iLine);
        if (_strLine.empty() || _strLine[0] == '#')
            return std::string();
        if (m_eBlock == EBlock::Legend)
            return LegendLine(_strLine);
        return TopLine(_strLine, _iLine);
    }

    // The first row sets the width that the later ones must match, and its line number is kept as
    // the base for faults in tiles.
    std::string GridRow(const std::string& _strLine, int _iLine)
    {
        for (const char c : _strLine)
            if (!m_Legend.count(c))
                return std::string("the character '") + c + "' is not in the legend";
        if (!m_Rows.empty() && _strLine.size() != m_Rows.front().size())
            return "the row is " + std::to_string(_strLine.size()) + " tiles long, not " +
                   std::to_string(m_Rows.front().size());
        if (m_Rows.empty())
            m_Source.m_iGridLine = _iLine;
        m_Rows.push_back(_strLine);
        return std::string();
    }

    std::string LegendLine(const std::string& _strLine)
    {
        const std::vector<std::string> words = Words(_strLine);
        uint32_t uMask = 0;
        // The flags must be a single word, so "Path | Pasture" with blanks around the bar is
        // refused. A blank cannot be a legend character either, as the split would swallow it.
        if (words.size() != 2 || words[0].size() != 1)
            return "\"<character> <flags>\" expected, with flags of the map format";
        if (std::string strBad; !ReadFlags(words[1], uMask, strBad))
            return FlagFault(strBad);
        m_Legend[words[0][0]] = uMask;
        return std::string();
    }

    // Needs a trimmed line that is not blank, as Line provides: words[0] then exists and is also
    // the start of the text, so cutting off its length leaves the arguments.
    std::string TopLine(const std::string& _strLine, int _iLine)
    {
        const std::vector<std::string> words = Words(_strLine);
        const std::string strRest = Trim(_strLine.substr(words[0].size()));
        if (words[0] == "Palette" && words.size() == 2)
            m_Source.m_strPalette = words[1];
        else if (words[0] == "Scenery")
            m_Source.m_Scenery.assign(words.begin() + 1, words.end());
        else if (words[0] == "Legend" && words.size() == 1)
            m_eBlock = EBlock::Legend;
        else if (words[0] == "Grid" && words.size() == 1)
            m_eBlock = EBlock::Grid;
        else if (words[0] == "FromMainEntrance")
        {
            // A second main path is refused here, before ReadCells could append its corners to the
            // first.
            if (!m_Source.m_MainPath.empty() || !ReadCells(strRest, m_Source.m_MainPath))
                return "one \"FromMainEntrance c r, c r, ...\" expected";
            m_Source.m_iMainPathLine = _iLine;
        }
        else if (words[0] == "FromSecondaryEntrance")
        {
            m_Source.m_SecondaryPaths.emplace_back();
            if (!ReadCells(strRest, m_Source.m_SecondaryPaths.back()))
                return "\"FromSecondaryEntrance c r, c r, ...\" expected";
            // Pushed once for each path that was read, so the same index finds a path and its line
            // in both lists.
            m_Source.m_SecondaryPathLines.push_back(_iLine);
        }
        else
            return "unknown line \"" + _strLine + "\"";
        return std::string();
    }
};
} // namespace

// A tile outside the grid reads as no flags, so callers may ask about neighbours past the edge.
uint32_t SMapSource::FlagsAt(int _iColumn, int _iRow) const
{
    return IsInside(_iColumn, _iRow) ? m_Flags[size_t(_iRow) * size_t(m_iColumns) + size_t(_iColumn)] : 0u;
}

// With several bits in _uFlag the tile must have them all. Outside the grid the answer is false,
// even for a mask of zero.
bool SMapSource::Has(int _iColumn, int _iRow, uint32_t _uFlag) const
{
    return IsInside(_iColumn, _iRow) && (FlagsAt(_iColumn, _iRow) & _uFlag) == _uFlag;
}

// Cell (0, 0) gives 12 + 38.5 = 50.5 and 40 + 38.5 = 78.5.
std::pair<float, float> SMapSource::Center(const Cell& _Cell) const
{
    return {GridLeft + (float(_Cell.first) + 0.5f) * TileSide, GridTop + (float(_Cell.second) + 0.5f) * TileSide};
}

// Corners (0, 3), (2, 3), (2, 1) give (0, 3), (1, 3), (2, 3), (2, 2), (2, 1). Each leg steps
// before it stores, so the corner shared by two legs appears once, and a corner repeated in a row
// adds nothing. A path that crosses itself does list the crossing tile twice.
std::vector<Cell> SMapSource::Walk(const std::vector<Cell>& _Corners)
{
    std::vector<Cell> cells;
    for (size_t i = 0; i < _Corners.size(); ++i)
    {
        if (i == 0)
        {
            cells.push_back(_Corners[0]);
            continue;
        }
        Cell cell = _Corners[i - 1];
        const int iStepX = _Corners[i].first > cell.first ? 1 : _Corners[i].first < cell.first ? -1 : 0;
        const int iStepY = _Corners[i].second > cell.second ? 1 : _Corners[i].second < cell.second ? -1 : 0;
        // A slanted leg ends the walk with the tiles found so far. Stepping both ways at once
        // could miss the corner, as from (0, 0) to (1, 3), and the loop below would never end.
        if (iStepX != 0 && iStepY != 0)
            break;
        while (cell != _Corners[i])
        {
            cell.first += iStepX;
            cell.second += iStepY;
            cells.push_back(cell);
        }
    }
    return cells;
}

bool ParsePalettes(const std::string& _strText, const std::string& _strFile,
                   std::map<std::string, Palette>& _Palettes, std::string& _strError)
{
    std::istringstream stream(_strText);
    std::string strLine;
    int iLine = 0;
    // The palette being filled, or null between palettes. It points into the map, whose elements
    // stay in place when others are added.
    Palette* pCurrent = nullptr;
    auto isColour = [](const std::string& _s)
    {
        if (_s.size() != 7 || _s[0] != '#')
            return false;
        // The casts matter: the character tests are undefined for a negative char, which a byte
        // outside ASCII can be.
        for (size_t i = 1; i < 7; ++i)
            if (!std::isxdigit(static_cast<unsigned char>(_s[i])) || std::isupper(static_cast<unsigned char>(_s[i])))
                return false;
        return true;
    };
    while (std::getline(stream, strLine))
    {
        ++iLine;
        const std::string strTrimmed = Trim(strLine);
        // A comment needs a blank after its '#', because the colour lines start with '#' too.
        if (strTrimmed.empty() || (strTrimmed[0] == '#' && strTrimmed.size() > 1 && strTrimmed[1] == ' '))
            continue;
        const std::vector<std::string> words = Words(strTrimmed);
        const std::string strWhere = _strFile + ":" + std::to_string(iLine) + ": ";
        if (!pCurrent)
        {
            if (words.size() != 2 || words[0] != "Palette")
            {
                _strError = strWhere + "\"Palette <name>\" expected";
                return false;
            }
            // A name that appears again continues the same palette, and a colour given twice keeps
            // its last replacement.
            pCurrent = &_Palettes[words[1]];
        }
        else if (words.size() == 1 && words[0] == "End")
            pCurrent = nullptr;
        else if (words.size() == 2 && isColour(words[0]) && isColour(words[1]))
            (*pCurrent)[words[0]] = words[1];
        else
        {
            _strError = strWhere + "\"#rrggbb #rrggbb\" (lower case) or \"End\" expected";
            return false;
        }
    }
    if (pCurrent)
    {
        _strError = _strFile + ": a palette has no \"End\"";
        return false;
    }
    return true;
}

// Expects a fresh _Source: a main path already in it would be taken for a second one, and
// secondary paths would add up. The level's name is not set here.
bool ParseMapSource(const std::string& _strText, const std::string& _strFile, SMapSource& _Source,
                    std::string& _strError)
{
    SMapReader reader(_Source);
    std::istringstream stream(_strText);
    std::string strLine;
    int iLine = 0;
    // Reads iLine through a reference, so it names the line just read; after the loop that is the
    // last line of the text.
    auto fail = [&](const std::string& _strWhy)
    {
        _strError = _strFile + ":" + std::to_string(iLine) + ": " + _strWhy;
        return false;
    };
    while (std::getline(stream, strLine))
    {
        ++iLine;
        if (const std::string strFault = reader.Line(Trim(strLine), iLine); !strFault.empty())
            return fail(strFault);
    }
    if (reader.m_eBlock != SMapReader::EBlock::None)
        return fail("a block has no \"End\"");
    const std::vector<std::string>& rows = reader.m_Rows;
    if (rows.empty())
        return fail("no grid");
    if (rows.size() > 255 || rows.front().size() > 255)
        return fail("the grid is larger than 255 tiles");
    _Source.m_iColumns = int(rows.front().size());
    _Source.m_iRows = int(rows.size());
    _Source.m_Flags.clear();
    // Masks are looked up only now, after the whole text. GridRow has let through no character
    // without a legend entry, so the lookup never adds one.
    for (const std::string& strRow : rows)
        for (const char c : strRow)
            _Source.m_Flags.push_back(reader.m_Legend[c]);
    int iRuleLine = 0;
    const std::string strRules = ValidateMapSource(_Source, &iRuleLine);
    if (!strRules.empty())
    {
        // The line number is left out when the validation knows none, giving "file: fault" instead
        // of "file:25: fault".
        _strError = _strFile;
        if (iRuleLine > 0)
            _strError += ':' + std::to_string(iRuleLine);
        _strError += ": " + strRules;
        return false;
    }
    return true;
}

std::string ValidateMapSource(const SMapSource& _Source, int* _pLine)
{
    int iIgnored = 0;
    // Binding to a local when the caller passes null lets the rest set the line without a test. It
    // is set ahead of each group of checks, so that every return already carries the right line.
    int& iLine = _pLine ? *_pLine : iIgnored;
    // The grid's lines, the row's when a tile is at fault.
    iLine = _Source.m_iGridLine;
    if (_Source.m_iColumns == 0 || _Source.m_iRows == 0)
        return "the grid is empty";
    // Eight rows end at 40 + 8 * 77 = 656 and fit above 660; a ninth would reach 733.
    if (GridTop + float(_Source.m_iRows) * TileSide > FieldBottom)
        return "the field reaches below y " + std::to_string(int(FieldBottom));
    // Thirteen columns end at 12 + 13 * 77 = 1013 and fit into 1024; a fourteenth would reach
    // 1090.
    if (GridLeft + float(_Source.m_iColumns) * TileSide > float(BackgroundWidth))
        return "the field is wider than the screen";

    const uint32_t uPath = TD::GetTileFlagPath().GetValue();
    const uint32_t uMain = TD::GetTileFlagMainEntrance().GetValue();
    const uint32_t uSecondary = TD::GetTileFlagSecondaryEntrance().GetValue();
    const uint32_t uGrab = TD::GetTileFlagGrabPoint().GetValue();
    const uint32_t uPasture = TD::GetTileFlagPasture().GetValue();
    const uint32_t uCowSpawn = TD::GetTileFlagCowSpawn().GetValue();
    int iMainCount = 0;
    int iSecondaryCount = 0;
    for (int iRow = 0; iRow < _Source.m_iRows; ++iRow)
    {
        for (int iColumn = 0; iColumn < _Source.m_iColumns; ++iColumn)
        {
            const Cell cell(iColumn, iRow);
            const uint32_t uFlags = _Source.FlagsAt(iColumn, iRow);
            // Row iRow stands iRow lines below the grid's first; 0 means that the source's lines
            // are not known.
            iLine = _Source.m_iGridLine > 0 ? _Source.m_iGridLine + iRow : 0;
            if (uFlags & uMain)
            {
                ++iMainCount;
                if (!(uFlags & uPath))
                    return "the main entrance " + CellText(cell) + " is not a path tile";
            }
            if (uFlags & uSecondary)
            {
                ++iSecondaryCount;
                if (!(uFlags & uPath))
                    return "the secondary entrance " + CellText(cell) + " is not a path tile";
            }
            if ((uFlags & uCowSpawn) && !(uFlags & uPasture))
                return "the cow spawn " + CellText(cell) + " is not a pasture";
            // Creeps take cows next to a grab point only.
            bool bReached = false;
            // The tile itself is part of this 3 x 3 search, so a grab point counts as reached. One
            // at (4, 4) serves columns 3 to 5 of rows 3 to 5. Has is false outside the grid, so
            // edge tiles need no special case.
            for (int dy = -1; dy <= 1 && !bReached; ++dy)
                for (int dx = -1; dx <= 1 && !bReached; ++dx)
                    bReached = _Source.Has(iColumn + dx, iRow + dy, uGrab);
            if ((uFlags & uPasture) && !bReached)
                return std::string(uFlags & uCowSpawn ? "the cow spawn " : "the pasture ") + CellText(cell) +
                       " is away from the herd: no creep reaches it (a pasture lies next to a grab point), so its "
                       "cows would never be taken";
            if (uFlags & uGrab)
            {
                if (!(uFlags & uPasture))
                    return "the grab point " + CellText(cell) + " is not a pasture";
                int iPastures = 0;
                // Here the middle is left out: the grab point has just been found to be a pasture
                // and would otherwise count itself.
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if ((dx != 0 || dy != 0) && _Source.Has(iColumn + dx, iRow + dy, uPasture))
                            ++iPastures;
                if (iPastures == 0)
                    return "the grab point " + CellText(cell) + " has no pasture around it";
            }
            // Barney's corner stays free.
            const float fLeft = GridLeft + float(iColumn) * TileSide;
            const float fTop = GridTop + float(iRow) * TileSide;
            // A tile owns its left and top edges but not its right and bottom ones, so a point
            // falls in one tile only. 975, 118 lies in (12, 1), which spans x 936 to 1013 and y
            // 117 to 194; 930, 170 lies in (11, 1). A grid with fewer columns does not reach them.
            for (const auto& point : BarneyPoints)
                if (uFlags != 0 && point[0] >= fLeft && point[0] < fLeft + TileSide && point[1] >= fTop &&
                    point[1] < fTop + TileSide)
                    return "the tile " + CellText(cell) + " under Barney or his gears is not \"None\"";
        }
    }
    // The loop left the line on the last row, but the counts concern the whole grid.
    iLine = _Source.m_iGridLine;
    if (iMainCount != 1)
        return "the grid has " + std::to_string(iMainCount) + " main entrances, not one";
    if (size_t(iSecondaryCount) != _Source.m_SecondaryPaths.size())
        return "the grid has " + std::to_string(iSecondaryCount) + " secondary entrances and " +
               std::to_string(_Source.m_SecondaryPaths.size()) + " paths from them";
    // Without a main path line the fault is placed at the grid; the empty path then fails
    // CheckPath for want of two corners.
    iLine = _Source.m_iMainPathLine > 0 ? _Source.m_iMainPathLine : _Source.m_iGridLine;
    std::string strPath = CheckPath(_Source, _Source.m_MainPath, uMain, "FromMainEntrance");
    if (!strPath.empty())
        return strPath;
    for (size_t i = 0; i < _Source.m_SecondaryPaths.size(); ++i)
    {
        // The list of lines may be shorter than the paths when the source was not filled by the
        // reader; 0 then stands for no line.
        iLine = i < _Source.m_SecondaryPathLines.size() ? _Source.m_SecondaryPathLines[i] : 0;
        strPath = CheckPath(_Source, _Source.m_SecondaryPaths[i], uSecondary, "FromSecondaryEntrance");
        if (!strPath.empty())
            return strPath;
    }
    // The tiles a creep's skill acts on (a portal, a jump's start and end)
    // lie on a road: a creep stands on them only there.
    std::set<Cell> road;
    // Walked only after each path has passed CheckPath, so no walk is cut short at a slanted leg.
    // The set merges the tiles that several paths share.
    for (const Cell& cell : SMapSource::Walk(_Source.m_MainPath))
        road.insert(cell);
    for (const std::vector<Cell>& path : _Source.m_SecondaryPaths)
        for (const Cell& cell : SMapSource::Walk(path))
            road.insert(cell);
    for (int iRow = 0; iRow < _Source.m_iRows; ++iRow)
        for (int iColumn = 0; iColumn < _Source.m_iColumns; ++iColumn)
            for (const TD::CTileFlag* pFlag :
                 {&TD::GetTileFlagPortalDummy(), &TD::GetTileFlagRJStartDummy(), &TD::GetTileFlagRJEndDummy()})
                if (_Source.Has(iColumn, iRow, pFlag->GetValue()) && !road.count(Cell(iColumn, iRow)))
                {
                    iLine = _Source.m_iGridLine > 0 ? _Source.m_iGridLine + iRow : 0;
                    return std::string("the ") + TD::TileFlagsToString(*pFlag).c_str() + " tile " +
                           CellText(Cell(iColumn, iRow)) +
                           " lies on no road (FromMainEntrance, FromSecondaryEntrance): no creep stands on it, so "
                           "the skill that acts on it would never show";
                }
    // Clears the line left by the checks above, so a map without faults reports none.
    iLine = 0;
    return std::string();
}
} // namespace Tools::Maps
