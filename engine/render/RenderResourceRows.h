#pragma once

// The rows of the formats the render folder reads and writes: materials, bitmap
// fonts, pictures and TrueType fonts (engine/resources/LoaderSaverRows.h
// puts every folder's rows in order).

#include "engine/resources/LoaderSaverRows.h"

namespace Engine
{
extern const SLoaderRow g_MaterialLoaderRow; // "tvkmaterial"
extern const SLoaderRow g_FontLoaderRow;     // "tvkfont"
extern const SLoaderRow g_BmpLoaderRow;      // "bmp"
extern const SLoaderRow g_DdsLoaderRow;      // "dds"
extern const SLoaderRow g_JpgLoaderRow;      // "jpg"
extern const SLoaderRow g_PngLoaderRow;      // "png"
extern const SLoaderRow g_TgaLoaderRow;      // "tga"
extern const SLoaderRow g_TTFontLoaderRow;   // "ttf"

extern const SSaverRow g_MaterialSaverRow; // "tvkmaterial"
extern const SSaverRow g_FontSaverRow;     // "tvkfont"
} // namespace Engine
