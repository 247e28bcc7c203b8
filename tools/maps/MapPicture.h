#pragma once

// A level's ground picture, composed from its map source out of the pieces of
// Tiles.svg: grass with its tufts everywhere, mown plots on the buildable
// tiles, pastures with their fences, the road with one outline from each
// entrance to the screen's edge, a crop circle on each grab point, scenery on
// the tiles nobody uses (none near Barney), and a soft shade at the screen's
// edges. The same picture gives the 1024 x 768 background and the small
// preview; a palette recolours it.
//
// Every choice of variant comes from a hash of the level's name and the tile,
// so the picture depends only on the sources.

#include "tools/maps/MapSource.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tools::Maps
{
// The <defs> block of Tiles.svg (its text from "<defs" to "</defs>"); false
// when there is none.
bool ExtractPieces(const std::string& _strTilesSvg, std::string& _strDefs);

// The SVG document of the level's ground, 1024 x 768 user units.
std::string ComposeGround(const SMapSource& _Source, const std::string& _strDefs, const Palette& _Palette);

// Every "#rrggbb" of the text found in the palette replaced, in one pass.
std::string ApplyPalette(const std::string& _strSvg, const Palette& _Palette);

// Draws the document into _uWidth x _uHeight RGB pixels (the document's
// 1024 x 768 scaled to fit). False, with the message, when librsvg refuses it.
bool RenderGround(const std::string& _strSvg, uint32_t _uWidth, uint32_t _uHeight, std::vector<uint8_t>& _Rgb,
                  std::string& _strError);
} // namespace Tools::Maps
