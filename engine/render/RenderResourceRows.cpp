/*
 * Defines the constant rows that tie the name of a format to the function making its loader or
 * saver factory. Each row holds the address of a template instance, so whoever reads the row needs
 * no loader or saver class. Materials and fonts have a row of both kinds; the pictures and
 * TrueType fonts have a loader row only.
 */
#include "engine/render/RenderResourceRows.h"

#include "engine/render/PngLoader.h"
#include "engine/render/TTFontLoader.h"
#include "engine/render/TextureLoader.h"
#include "engine/render/TvkFontLoader.h"
#include "engine/render/TvkMaterialLoader.h"

namespace Engine
{
using ResourceEncoding::Binary;
using ResourceEncoding::Text;

// A const object at namespace scope is private to its file unless declared extern before, which
// the included header does for these rows.
const SLoaderRow g_MaterialLoaderRow = {"tvkmaterial", "tvk", "material", Text, true,
                                        &MakeLoaderRowFactory<CTvkMaterialLoaderFactory>};
const SLoaderRow g_FontLoaderRow = {"tvkfont", "tvk", "font", Text, true,
                                    &MakeLoaderRowFactory<CTvkFontLoaderFactory>};
const SLoaderRow g_BmpLoaderRow = {"bmp", "", "bmp", Binary, false, &MakeLoaderRowFactory<CBmpLoaderFactory>};
const SLoaderRow g_DdsLoaderRow = {"dds", "", "dds", Binary, false, &MakeLoaderRowFactory<CDdsLoaderFactory>};
const SLoaderRow g_JpgLoaderRow = {"jpg", "", "jpg", Binary, false, &MakeLoaderRowFactory<CJpgLoaderFactory>};
const SLoaderRow g_PngLoaderRow = {"png", "", "png", Binary, false, &MakeLoaderRowFactory<CPngLoaderFactory>};
const SLoaderRow g_TgaLoaderRow = {"tga", "", "tga", Binary, false, &MakeLoaderRowFactory<CTgaLoaderFactory>};
const SLoaderRow g_TTFontLoaderRow = {"ttf", "", "ttf", Binary, false, &MakeLoaderRowFactory<CTTFontLoaderFactory>};

// The saver rows repeat the strings, encoding and flag of the loader rows for the same formats, so
// a change to one belongs in the other too.
const SSaverRow g_MaterialSaverRow = {"tvkmaterial", "tvk", "material", Text, true,
                                      &MakeSaverRowFactory<CTvkMaterialSaverFactory>};
const SSaverRow g_FontSaverRow = {"tvkfont", "tvk", "font", Text, true, &MakeSaverRowFactory<CTvkFontSaverFactory>};
} // namespace Engine
