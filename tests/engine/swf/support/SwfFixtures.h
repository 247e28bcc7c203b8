#pragma once

// The SWF fixtures shared by the reader's tests, the fixture generator (which
// writes them for the cross-check with an independent reader) and the fuzz
// target's seed corpus.

#include "tests/engine/swf/support/SwfTestWriter.h"

namespace SwfTest
{
// Premultiplied A, R, G, B pixels: opaque, half-transparent and transparent.
Bytes BitmapPixels(uint16_t _uWidth, uint16_t _uHeight);
SMatrix ScaledMatrix(double _fX, double _fY, int32_t _iTx, int32_t _iTy);

// A skin-like file: a plain tag in long form, a lossless bitmap (id 1), a
// bitmap-filled rectangle (shape 2), an outlined shape with new styles (4),
// sprite 3 ("hand" placed in it), sprite 5 ("arm" = sprite 3, a tinted shape 4
// at depth 2 and its move), sprite 5 placed as "body", a frame label and
// symbol classes. Finish or FinishCompressed gives the file.
CSwfTestWriter SkinFixture();
// A placement with clip actions and a frame label with its anchor byte.
Bytes ExtrasFixture();
// A placement whose header states 2 bytes fewer than its body.
Bytes OverrunFixture();
// A 4 x 4 bitmap whose data inflates to 2 x 2 pixels.
Bytes ShortBitmapFixture();
} // namespace SwfTest
