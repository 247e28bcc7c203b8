#pragma once

// The source of a level's map (tools/content/Maps/<Level>.txt): an ASCII grid
// with its legend, the creeps' paths and the ground's palette. Lines:
//
//   # a comment (blank lines are skipped too)
//   Palette <name>                  the colours of Palettes.txt (none: Tiles.svg's own)
//   Scenery <piece> <piece> ...     Tiles.svg pieces for the tiles nobody uses
//   Legend                          then "<character> <flags>" lines, up to "End";
//                                   flags as the map format writes them
//                                   ("Buildable|Tower"); "None" for none
//   Grid                            then the rows, top first, up to "End"
//   FromMainEntrance c r, c r, ...  the path from the main entrance to a grab
//                                   point: tile columns and rows of its corners
//   FromSecondaryEntrance c r, ...  one per secondary entrance, from it
//
// The grid sits at (12, 40), 77 units a tile, over a 1024 x 768 background.
// ParseMapSource checks what the game's map rules need (ValidateMapSource)
// and names the file and line of the first fault ("Maps/L01.txt:25: ...").

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Tools::Maps
{
inline constexpr float TileSide = 77.0f;
inline constexpr float GridLeft = 12.0f;
inline constexpr float GridTop = 40.0f;
inline constexpr int BackgroundWidth = 1024;
inline constexpr int BackgroundHeight = 768;
// The field ends above the HUD.
inline constexpr float FieldBottom = 660.0f;

// A tile (column, row).
using Cell = std::pair<int, int>;

struct SMapSource
{
    std::string m_strName;
    std::string m_strPalette;
    std::vector<std::string> m_Scenery;
    int m_iColumns = 0;
    int m_iRows = 0;
    // Row-major flag masks (TD::CTileFlag values).
    std::vector<uint32_t> m_Flags;
    // The corners of each path, from its entrance to its grab point.
    std::vector<Cell> m_MainPath;
    std::vector<std::vector<Cell>> m_SecondaryPaths;
    // The source's lines: the grid's first row, each path's.
    int m_iGridLine = 0;
    int m_iMainPathLine = 0;
    std::vector<int> m_SecondaryPathLines;

    uint32_t FlagsAt(int _iColumn, int _iRow) const;
    bool Has(int _iColumn, int _iRow, uint32_t _uFlag) const;
    bool IsInside(int _iColumn, int _iRow) const
    {
        return _iColumn >= 0 && _iRow >= 0 && _iColumn < m_iColumns && _iRow < m_iRows;
    }
    // The world point of the tile's centre.
    std::pair<float, float> Center(const Cell& _Cell) const;
    // Every tile a path crosses, in order (corners included once).
    static std::vector<Cell> Walk(const std::vector<Cell>& _Corners);
};

// Palettes.txt: "Palette <name>" then "#from #to" lines up to "End".
using Palette = std::map<std::string, std::string>;
bool ParsePalettes(const std::string& _strText, const std::string& _strFile,
                   std::map<std::string, Palette>& _Palettes, std::string& _strError);

bool ParseMapSource(const std::string& _strText, const std::string& _strFile, SMapSource& _Source,
                    std::string& _strError);
// The rules (empty: none broken); _pLine: the source line of the fault (the
// row of the tile at fault, the path's line), when the source's lines are
// known.
std::string ValidateMapSource(const SMapSource& _Source, int* _pLine = nullptr);
} // namespace Tools::Maps
