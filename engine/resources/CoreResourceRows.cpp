/*
 * Defines the constant rows that list the resource folder's own formats, for loading and, in the
 * master file's case, also for saving. Each row pairs a key and its format strings with a pointer
 * to a factory maker, so a factory is created only when that function is called with a key. The
 * header's extern declarations matter here: they give these const objects external linkage, which
 * namespace-scope constants otherwise lack.
 */
#include "engine/resources/CoreResourceRows.h"

#include "engine/resources/PvkMasterFileLoader.h"
#include "engine/resources/ScriptLoader.h"
#include "engine/resources/ScriptProjectLoader.h"
#include "engine/resources/TvkLocalizedTextLoader.h"

namespace Engine
{
using ResourceEncoding::Binary;
using ResourceEncoding::Text;

// The key joins the next two strings: "pvk" and "proj" give "pvkproj". Keep the three in step.
const SLoaderRow g_ScriptProjectLoaderRow = {"pvkproj", "pvk", "proj", Text, false,
                                             &MakeLoaderRowFactory<CScriptProjectLoaderFactory>};
const SLoaderRow g_PixelShaderSourceLoaderRow = {"pssource", "", "pssource", Text, false,
                                                 &MakeLoaderRowFactory<CPixelShaderSourceLoaderFactory>};
const SLoaderRow g_PixelShaderObjectLoaderRow = {"psobject", "", "psobject", Binary, false,
                                                 &MakeLoaderRowFactory<CPixelShaderObjectLoaderFactory>};
const SLoaderRow g_VertexShaderSourceLoaderRow = {"vssource", "", "vssource", Text, false,
                                                  &MakeLoaderRowFactory<CVertexShaderSourceLoaderFactory>};
const SLoaderRow g_VertexShaderObjectLoaderRow = {"vsobject", "", "vsobject", Binary, false,
                                                  &MakeLoaderRowFactory<CVertexShaderObjectLoaderFactory>};
const SLoaderRow g_LocalizedTextsLoaderRow = {"tvklocalizedtexts", "tvk", "localizedtexts", Text, true,
                                              &MakeLoaderRowFactory<CTvkLocalizedTextLoaderFactory>};
const SLoaderRow g_MasterFileLoaderRow = {"pvkmasterfile", "pvk", "masterfile", Binary, true,
                                          &MakeLoaderRowFactory<CPvkMasterFileLoaderFactory>};

// Repeats the first five values of g_MasterFileLoaderRow; change both rows together so that
// reading and writing stay described alike.
const SSaverRow g_MasterFileSaverRow = {"pvkmasterfile", "pvk", "masterfile", Binary, true,
                                        &MakeSaverRowFactory<CPvkMasterFileSaverFactory>};
} // namespace Engine
