#pragma once

// The rows of the formats the resources folder reads and writes itself: the
// script project, the shader sources and objects, the localized texts and the
// master file (engine/app/EngineResourceRows.h puts every folder's rows in order).

#include "engine/resources/LoaderSaverRows.h"

namespace Engine
{
extern const SLoaderRow g_ScriptProjectLoaderRow;      // "pvkproj"
extern const SLoaderRow g_PixelShaderSourceLoaderRow;  // "pssource"
extern const SLoaderRow g_PixelShaderObjectLoaderRow;  // "psobject"
extern const SLoaderRow g_VertexShaderSourceLoaderRow; // "vssource"
extern const SLoaderRow g_VertexShaderObjectLoaderRow; // "vsobject"
extern const SLoaderRow g_LocalizedTextsLoaderRow;     // "tvklocalizedtexts"
extern const SLoaderRow g_MasterFileLoaderRow;         // "pvkmasterfile"

extern const SSaverRow g_MasterFileSaverRow; // "pvkmasterfile"
} // namespace Engine
