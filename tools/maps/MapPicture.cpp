/*
 * Composes a level's ground as SVG text and renders such text to RGB pixels. ComposeGround works
 * out the road cells first, then stacks layers from back to front: grass and fields, road, fences,
 * scenery and a vignette. The layers are references to named pieces, whose definitions
 * ExtractPieces cuts from a tile drawing, and ApplyPalette recolours the finished text. An SGround
 * carries the flags and the road between the steps, so FindRoad must run before any layer.
 * Variants are picked by a hash of level name and cell, which makes the same input give the same
 * picture.
 */
#include "tools/maps/MapPicture.h"

#include "towerdefense/field/TileFlag.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace Tools::Maps
{
namespace
{
// Directions: up, right, down, left (quarter turns clockwise from up).
constexpr int DirX[4] = {0, 1, 0, -1};
// Y grows downwards, so up is -1. The index doubles as the number of quarter turns in Road, the
// side in Fence and the slot in FindRoad's distances; a new order would break all three.
constexpr int DirY[4] = {-1, 0, 1, 0};

// FNV-1a over the level's name and the cell: the same variant every build.
uint32_t Hash(const std::string& _strName, int _iColumn, int _iRow, uint32_t _uSalt)
{
    uint32_t uHash = 2166136261u;
    auto mix = [&uHash](uint32_t _uByte)
    {
        uHash ^= _uByte & 0xFFu;
        uHash *= 16777619u;
    };
    for (const char c : _strName)
        mix(uint32_t(static_cast<unsigned char>(c)));
    // Each value is fed as four bytes, lowest first. The offset keeps margin cells positive:
    // column -1 is hashed as 999.
    for (const uint32_t uValue : {uint32_t(_iColumn + 1000), uint32_t(_iRow + 1000), _uSalt})
        for (int iShift = 0; iShift < 32; iShift += 8)
            mix(uValue >> iShift);
    // Final avalanche.
    uHash ^= uHash >> 15;
    // Callers take small remainders such as % 5 and % 6, so the high bits are folded into the low
    // ones before the value is returned.
    uHash *= 2246822519u;
    uHash ^= uHash >> 13;
    return uHash;
}

std::string Number(float _fValue)
{
    char buffer[32];
    // One decimal is kept and a trailing ".0" is cut: 12.34 gives "12.3" and 12.0 gives "12".
    std::snprintf(buffer, sizeof(buffer), "%.1f", double(_fValue));
    std::string strText = buffer;
    if (strText.size() > 2 && strText.compare(strText.size() - 2, 2, ".0") == 0)
        strText.resize(strText.size() - 2);
    return strText;
}

// A piece placed with its cell's corner at the tile (column, row) of the grid
// (cells outside the grid included), turned by quarter turns about the cell's
// centre, moved by an offset.
std::string Use(const std::string& _strPiece, int _iColumn, int _iRow, int _iQuarterTurns = 0,
                float _fOffsetX = 0.0f, float _fOffsetY = 0.0f)
{
    const float fX = GridLeft + float(_iColumn) * TileSide + _fOffsetX;
    const float fY = GridTop + float(_iRow) * TileSide + _fOffsetY;
    std::string strTransform = "translate(" + Number(fX) + " " + Number(fY) + ")";
    // SVG applies the rightmost transform first, so the piece turns within its own cell and is
    // then moved into place. The centre is written for a cell 77 units wide. Three turns give
    // rotate(270 38.5 38.5); four give no rotation.
    if (_iQuarterTurns % 4 != 0)
        strTransform += " rotate(" + std::to_string(90 * (_iQuarterTurns % 4)) + " 38.5 38.5)";
    return "<use xlink:href=\"#" + _strPiece + "\" transform=\"" + strTransform + "\"/>\n";
}

bool NearBarney(int _iColumn, int _iRow)
{
    // Measured from the tile's centre in picture units, against two overlapping circles of radius
    // 95. A centre at (1000, 170) is about 58 from the first point, so it counts as near.
    const float fX = GridLeft + (float(_iColumn) + 0.5f) * TileSide;
    const float fY = GridTop + (float(_iRow) + 0.5f) * TileSide;
    for (const auto& point : {std::pair<float, float>(975.0f, 118.0f), std::pair<float, float>(930.0f, 170.0f)})
        if (std::hypot(fX - point.first, fY - point.second) < 95.0f)
            return true;
    return false;
}
} // namespace

bool ExtractPieces(const std::string& _strTilesSvg, std::string& _strDefs)
{
    // After the root's start tag (comments before it may name the block).
    const size_t uRoot = _strTilesSvg.find("<svg");
    // A missing root passes npos on, so the test below rejects the text as it does a missing
    // block.
    const size_t uStart = uRoot == std::string::npos ? uRoot : _strTilesSvg.find("<defs", uRoot);
    // Searched from the start of the text, so a closing tag in a comment before the block ends up
    // ahead of uStart and the call fails, leaving _strDefs as it was.
    const size_t uEnd = _strTilesSvg.find("</defs>");
    if (uStart == std::string::npos || uEnd == std::string::npos || uEnd < uStart)
        return false;
    // The 7 is the length of "</defs>", so both tags are part of the result and it can be put into
    // another document as it is.
    _strDefs = _strTilesSvg.substr(uStart, uEnd + 7 - uStart);
    return true;
}

std::string ApplyPalette(const std::string& _strSvg, const Palette& _Palette)
{
    std::string strOut;
    strOut.reserve(_strSvg.size());
    for (size_t i = 0; i < _strSvg.size(); ++i)
    {
        // A key is "#" and six more characters, compared exactly, letter case included. Text that
        // matches no key, such as the start of a url(#...) reference, is copied unchanged.
        if (_strSvg[i] == '#' && i + 7 <= _strSvg.size())
        {
            auto found = _Palette.find(_strSvg.substr(i, 7));
            if (found != _Palette.end())
            {
                strOut += found->second;
                // Six here and one from the loop step over the whole colour. The replacement is
                // not scanned again, so a palette may swap two colours with each other.
                i += 6;
                continue;
            }
        }
        strOut += _strSvg[i];
    }
    return strOut;
}

namespace
{
// A level's ground being composed: its flags and its road.
struct SGround
{
    // Held by reference, so the source must outlive this object.
    const SMapSource& m_Source;
    uint32_t m_uPath = TD::GetTileFlagPath().GetValue();
    uint32_t m_uPasture = TD::GetTileFlagPasture().GetValue();
    uint32_t m_uGrab = TD::GetTileFlagGrabPoint().GetValue();
    uint32_t m_uBuildable = TD::GetTileFlagBuildable().GetValue();
    // Both kinds of entrance in one mask; a tile with either bit gives a result other than zero.
    uint32_t m_uEntrances =
        TD::GetTileFlagMainEntrance().GetValue() | TD::GetTileFlagSecondaryEntrance().GetValue();
    // Path cells inside the grid row by row, then the cells outside it. A cell may occur twice
    // when two entrances leave by the same way.
    std::vector<Cell> m_Road;

    explicit SGround(const SMapSource& _Source) : m_Source(_Source) {}

    bool IsRoad(int _iColumn, int _iRow) const
    {
        return std::find(m_Road.begin(), m_Road.end(), Cell(_iColumn, _iRow)) != m_Road.end();
    }
    uint32_t Hash(int _iColumn, int _iRow, uint32_t _uSalt) const
    {
        // The qualifier is needed, as this member hides the function of the same name. Each use
        // passes its own salt (1 grass, 2 pastures, 3 stones, 4 scenery), so one choice on a tile
        // does not fix the others.
        return Maps::Hash(m_Source.m_strName, _iColumn, _iRow, _uSalt);
    }
};

// The road: the grid's path tiles but the grab points (their pasture shows),
// and, from each entrance, tiles outside the grid to the screen's edge.
void FindRoad(SGround& _Ground)
{
    const SMapSource& source = _Ground.m_Source;
    const int iColumns = source.m_iColumns;
    const int iRows = source.m_iRows;
    for (int iRow = 0; iRow < iRows; ++iRow)
        for (int iColumn = 0; iColumn < iColumns; ++iColumn)
            if (source.Has(iColumn, iRow, _Ground.m_uPath) && !source.Has(iColumn, iRow, _Ground.m_uGrab))
                _Ground.m_Road.emplace_back(iColumn, iRow);
    // Cells far enough out to leave the screen on every side.
    const int iMarginColumns = int(std::ceil(GridLeft / TileSide)) + 1;
    const int iMarginRows = int(std::ceil(float(BackgroundHeight) / TileSide));
    for (int iRow = 0; iRow < iRows; ++iRow)
    {
        for (int iColumn = 0; iColumn < iColumns; ++iColumn)
        {
            if (!(source.FlagsAt(iColumn, iRow) & _Ground.m_uEntrances))
                continue;
            // Out through the nearest edge of the grid.
            const int Distances[4] = {iRow, iColumns - 1 - iColumn, iRows - 1 - iRow, iColumn};
            // The distances stand in the order of the directions, so the index of the smallest is
            // the way out. In a grid of 10 by 7 the entrance (9, 3) gives {3, 0, 3, 9}, hence 1,
            // right. On a tie the first wins, so up goes before right.
            const int iDirection = int(std::min_element(Distances, Distances + 4) - Distances);
            Cell cell(iColumn, iRow);
            // The distance to the edge is added to the margin, so an entrance inside the grid
            // still gets a full run of cells beyond it.
            for (int i = 0; i < Distances[iDirection] + std::max(iMarginColumns, iMarginRows); ++i)
            {
                cell.first += DirX[iDirection];
                cell.second += DirY[iDirection];
                // Cells crossed on the way to the edge are not added; within the grid the path
                // flags alone decide what is road.
                if (!source.IsInside(cell.first, cell.second))
                    _Ground.m_Road.push_back(cell);
            }
        }
    }
}

// The plain ground, with tufts on the tiles that show grass (the margins
// too), then the plots and the pastures.
std::string GrassAndFields(const SGround& _Ground)
{
    const SMapSource& source = _Ground.m_Source;
    // This green goes through ApplyPalette with the rest of the document, so a palette can change
    // it.
    std::string strBody = "<rect x=\"0\" y=\"0\" width=\"1024\" height=\"768\" fill=\"#7dba4c\"/>\n";
    // Runs one row above the grid and two below it, with one column on either side.
    for (int iRow = -1; iRow <= source.m_iRows + 1; ++iRow)
    {
        for (int iColumn = -1; iColumn <= source.m_iColumns; ++iColumn)
        {
            const uint32_t uFlags = source.FlagsAt(iColumn, iRow);
            if ((uFlags & (_Ground.m_uPasture | _Ground.m_uBuildable)) || _Ground.IsRoad(iColumn, iRow))
                continue;
            // Four of the six values pick a tuft, 0 to 3; the other two leave the tile bare.
            const uint32_t uPick = _Ground.Hash(iColumn, iRow, 1) % 6;
            if (uPick < 4)
                strBody += Use("Grass.Tuft" + std::to_string(uPick), iColumn, iRow);
        }
    }
    // A tile that is both buildable and pasture is left to the pasture loop, and a buildable road
    // tile gets no plot.
    for (int iRow = 0; iRow < source.m_iRows; ++iRow)
        for (int iColumn = 0; iColumn < source.m_iColumns; ++iColumn)
            if (source.Has(iColumn, iRow, _Ground.m_uBuildable) && !source.Has(iColumn, iRow, _Ground.m_uPasture) &&
                !_Ground.IsRoad(iColumn, iRow))
                strBody += Use("Plot", iColumn, iRow);
    for (int iRow = 0; iRow < source.m_iRows; ++iRow)
        for (int iColumn = 0; iColumn < source.m_iColumns; ++iColumn)
            if (source.Has(iColumn, iRow, _Ground.m_uPasture))
                strBody += Use(_Ground.Hash(iColumn, iRow, 2) % 2 ? "Pasture1" : "Pasture0", iColumn, iRow);
    return strBody;
}

// The road: every outline piece, then every fill piece, then the stones; the
// grab points last.
std::string Road(const SGround& _Ground)
{
    const SMapSource& source = _Ground.m_Source;
    std::string strBody;
    // All outlines are laid before any fill, so the fills cover the outlines where two cells join.
    // Drawn cell by cell, the next cell's outline would cut across the road already filled.
    for (const char* pLayer : {"Edge", "Fill"})
    {
        for (const Cell& cell : _Ground.m_Road)
        {
            strBody += Use(std::string("Path.") + pLayer + "Center", cell.first, cell.second);
            // One arm is added for each neighbour the road continues into, turned by d: a cell
            // with road to its right and left gets arms at 90 and 270 degrees.
            for (int d = 0; d < 4; ++d)
            {
                const int iX = cell.first + DirX[d];
                const int iY = cell.second + DirY[d];
                // Grab points are not in m_Road, so they are tested apart; without this the road
                // would stop short of them.
                if (_Ground.IsRoad(iX, iY) || source.Has(iX, iY, _Ground.m_uGrab))
                    strBody += Use(std::string("Path.") + pLayer + "Arm", cell.first, cell.second, d);
            }
        }
    }
    for (const Cell& cell : _Ground.m_Road)
    {
        // One value in five leaves the cell without a detail.
        const uint32_t uPick = _Ground.Hash(cell.first, cell.second, 3) % 5;
        if (uPick < 4)
            strBody += Use("Path.Detail" + std::to_string(uPick), cell.first, cell.second);
    }
    for (int iRow = 0; iRow < source.m_iRows; ++iRow)
        for (int iColumn = 0; iColumn < source.m_iColumns; ++iColumn)
            if (source.Has(iColumn, iRow, _Ground.m_uGrab))
                strBody += Use("GrabPoint", iColumn, iRow);
    return strBody;
}

// The fence piece on side _iSide of the tile, with the height it is sorted by.
std::pair<float, std::string> Fence(int _iColumn, int _iRow, int _iSide)
{
    const float fTop = GridTop + float(_iRow) * TileSide;
    switch (_iSide)
    {
    case 0:
        return {fTop, Use("Fence.H", _iColumn, _iRow)};
    case 2:
        // The lower side is the same horizontal piece moved down one tile, and it sorts at that
        // lower height.
        return {fTop + TileSide, Use("Fence.H", _iColumn, _iRow, 0, 0.0f, TileSide)};
    case 3:
        return {fTop + 0.5f, Use("Fence.V", _iColumn, _iRow)};
    // Side 1, the right, is the left piece moved across by one tile. The extra half unit puts
    // upright pieces after the top fence of their row and before its bottom one.
    default:
        return {fTop + 0.5f, Use("Fence.V", _iColumn, _iRow, 0, TileSide, 0.0f)};
    }
}

// Fences on every edge between a pasture and what is not (the road into a
// grab point stays open), from the top of the screen down.
std::string Fences(const SGround& _Ground)
{
    const SMapSource& source = _Ground.m_Source;
    const uint32_t uPasture = _Ground.m_uPasture;
    const uint32_t uPath = _Ground.m_uPath;
    std::vector<std::pair<float, std::string>> fences;
    for (int iRow = 0; iRow < source.m_iRows; ++iRow)
    {
        for (int iColumn = 0; iColumn < source.m_iColumns; ++iColumn)
        {
            if (!source.Has(iColumn, iRow, uPasture))
                continue;
            const bool bOnPath = source.Has(iColumn, iRow, uPath);
            for (int d = 0; d < 4; ++d)
            {
                const int iX = iColumn + DirX[d];
                const int iY = iRow + DirY[d];
                // No fence stands between two pastures, nor where the road runs through the edge.
                // IsRoad adds the cells outside the grid. Each fenced edge has a pasture on one
                // side only, so it is not drawn twice.
                if (source.Has(iX, iY, uPasture) || (bOnPath && (source.Has(iX, iY, uPath) || _Ground.IsRoad(iX, iY))))
                    continue;
                fences.push_back(Fence(iColumn, iRow, d));
            }
        }
    }
    // Stable, so fences of equal height keep the order of the scan and the text stays the same
    // from run to run.
    std::stable_sort(fences.begin(), fences.end(),
                     [](const auto& _A, const auto& _B) { return _A.first < _B.first; });
    std::string strBody;
    for (const auto& fence : fences)
        strBody += fence.second;
    return strBody;
}

// Scenery on the tiles nobody uses (and in the margin above the grid), row
// by row so that each row stands in front of the one above.
std::string Scenery(const SGround& _Ground)
{
    const SMapSource& source = _Ground.m_Source;
    std::string strBody;
    // Must come before the loop, where the number of pieces is a divisor.
    if (source.m_Scenery.empty())
        return strBody;
    for (int iRow = -1; iRow < source.m_iRows; ++iRow)
    {
        for (int iColumn = -1; iColumn <= source.m_iColumns; ++iColumn)
        {
            const bool bMargin = !source.IsInside(iColumn, iRow);
            // Outside the grid only the row above it is used, its two corner cells included;
            // inside, a tile must have no flag at all.
            if ((bMargin && iRow != -1) || (!bMargin && source.FlagsAt(iColumn, iRow) != 0) ||
                _Ground.IsRoad(iColumn, iRow) || NearBarney(iColumn, iRow))
                continue;
            // A scenery piece on two tiles in three; the margin is sparser.
            const uint32_t uPick = _Ground.Hash(iColumn, iRow, 4);
            // Two in three tiles pass the first test and three in five margin tiles the second, so
            // about two in five margin tiles get a piece.
            if (uPick % 3 == 0 || (bMargin && uPick % 5 < 2))
                continue;
            // Divided by 3 first, so the choice does not hang on the remainder just tested. With 5
            // pieces a pick of 100 has remainder 1 and stays on an inner tile, and 33 % 5 takes
            // piece 3.
            const std::string& strPiece = source.m_Scenery[(uPick / 3) % source.m_Scenery.size()];
            // The remainder becomes an int before the subtraction, which would wrap round in
            // unsigned arithmetic. The shifts give -5 to 5 across and -3 to 3 down.
            const float fJitterX = float(int((uPick >> 12) % 11) - 5);
            const float fJitterY = float(int((uPick >> 20) % 7) - 3);
            strBody += Use(strPiece, iColumn, iRow, 0, fJitterX, fJitterY);
        }
    }
    return strBody;
}
} // namespace

std::string ComposeGround(const SMapSource& _Source, const std::string& _strDefs, const Palette& _Palette)
{
    SGround ground(_Source);
    FindRoad(ground);
    std::string strBody = GrassAndFields(ground) + Road(ground) + Fences(ground) + Scenery(ground);
    // Laid over everything else. Its gradient is looked up by name, so _strDefs has to define
    // Grad.Vignette.
    strBody += "<rect x=\"0\" y=\"0\" width=\"1024\" height=\"768\" fill=\"url(#Grad.Vignette)\"/>\n";

    // The xlink namespace is declared because Use writes xlink:href.
    const std::string strDocument =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"1024\" "
        "height=\"768\" viewBox=\"0 0 1024 768\">\n" +
        _strDefs + "\n" + strBody + "</svg>\n";
    return ApplyPalette(strDocument, _Palette);
}

bool RenderGround(const std::string& _strSvg, uint32_t _uWidth, uint32_t _uHeight, std::vector<uint8_t>& _Rgb,
                  std::string& _strError)
{
    // GLib expects an error pointer to be null before a call that may set it.
    GError* pError = nullptr;
    RsvgHandle* pHandle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(_strSvg.data()),
                                                    gsize(_strSvg.size()), &pError);
    if (!pHandle)
    {
        // The message is copied into the string before the error that owns it is freed.
        _strError = pError ? pError->message : "the picture does not read";
        if (pError)
            g_error_free(pError);
        return false;
    }
    cairo_surface_t* pSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(_uWidth), int(_uHeight));
    cairo_t* pCairo = cairo_create(pSurface);
    const RsvgRectangle viewport{0, 0, double(_uWidth), double(_uHeight)};
    const bool bDrawn = rsvg_handle_render_document(pHandle, pCairo, &viewport, &pError);
    // No return here: a failed drawing still has to pass the clean-up below. _Rgb is then left as
    // it was.
    if (!bDrawn)
    {
        _strError = pError ? pError->message : "the picture does not draw";
        if (pError)
            g_error_free(pError);
    }
    cairo_destroy(pCairo);
    // Cairo requires a flush before the surface's memory is read directly.
    cairo_surface_flush(pSurface);
    if (bDrawn)
    {
        // Opaque everywhere: the premultiplied colour is the colour.
        const unsigned char* pData = cairo_image_surface_get_data(pSurface);
        // Rows are stepped by the stride in bytes, which may be more than four times the width.
        const int iStride = cairo_image_surface_get_stride(pSurface);
        _Rgb.assign(size_t(_uWidth) * _uHeight * 3, 0);
        for (uint32_t y = 0; y < _uHeight; ++y)
        {
            const auto* pRow = reinterpret_cast<const uint32_t*>(pData + size_t(y) * size_t(iStride));
            for (uint32_t x = 0; x < _uWidth; ++x)
            {
                uint8_t* pOut = &_Rgb[(size_t(y) * _uWidth + x) * 3];
                // Each pixel is one 32-bit number with alpha on top, so shifts work in either byte
                // order: 0xFF7DBA4C gives 0x7D, 0xBA, 0x4C.
                pOut[0] = uint8_t(pRow[x] >> 16);
                pOut[1] = uint8_t(pRow[x] >> 8);
                pOut[2] = uint8_t(pRow[x]);
            }
        }
    }
    cairo_surface_destroy(pSurface);
    g_object_unref(pHandle);
    return bDrawn;
}
} // namespace Tools::Maps
