#pragma once

// The game's registration tables: one row per file extension that the game
// layer and the game register with the resource manager's loader or saver
// registry. A start-up action registers the rows of its table in order and the
// shutdown unregisters the same rows, so the two lists never diverge.
//
// A row whose loader or saver is not part of the build yet has a null factory
// function: its record is still registered (its header values are known) and
// a load or save of such a file fails cleanly with the registry's message.
//
// The tables of the game layer are here (the script loaders, the modifier,
// parameter, resource path and progression formats); the game's own tables are
// in towerdefense/formats/ResourceRows.h.

#include "engine/resources/ResourceLoaderFactory.h"
#include "engine/resources/ResourceRegistry.h"
#include "engine/resources/ResourceSaverFactory.h"

#include "foundation/FileName.h"
#include "foundation/String.h"

#include <span>

namespace Engine
{
class CResourceManager;
class CTvkDocument;
} // namespace Engine

namespace Game
{
using SLoaderRow = Engine::SResourceRow<Engine::CResourceLoaderFactory>;
using SSaverRow = Engine::SResourceRow<Engine::CResourceSaverFactory>;

// The factory function of a row: a new factory of TFactory for the key.
template <class TFactory> Engine::CResourceLoaderFactory* MakeLoaderFactory(const Base::CCRCString& _Key)
{
    return new TFactory(_Key);
}
template <class TFactory> Engine::CResourceSaverFactory* MakeSaverFactory(const Base::CCRCString& _Key)
{
    return new TFactory(_Key);
}

// The game layer's loader rows, in registration order: "zkass", "zkaso",
// "tvkmodifier", "tvkgameparams", "tvkgameresourcepaths", "tvkprogression",
// "tvkprogressionstep".
std::span<const SLoaderRow> GetGameLayerLoaderRows();
// The game layer's saver rows: "tvkmodifier".
std::span<const SSaverRow> GetGameLayerSaverRows();

// Registers each row in order: a temporary factory makes the row's loader (or
// saver), owned by a new record (version 1) registered under the extension.
void RegisterLoaderRows(Engine::CResourceManager& _Manager, std::span<const SLoaderRow> _Rows);
void RegisterSaverRows(Engine::CResourceManager& _Manager, std::span<const SSaverRow> _Rows);
// Unregisters the rows' extensions in row order (each record is deleted).
void UnregisterLoaderRows(Engine::CResourceManager& _Manager, std::span<const SLoaderRow> _Rows);
void UnregisterSaverRows(Engine::CResourceManager& _Manager, std::span<const SSaverRow> _Rows);

// The row of the extension (exact, case-sensitive) in the table, or null.
const SLoaderRow* FindRow(std::span<const SLoaderRow> _Rows, const Base::CString& _strExtension);

// Writes a text resource file as the resource manager's save path would: the
// resource header of the row (when the row has one: its encoding, family, type
// name, version 1, data length and CRCs), then the data. The file is replaced
// whole through a temporary file. False when the document refused a value or
// the file cannot be written.
bool WriteTextResource(const Engine::CTvkDocument& _Document, const SLoaderRow& _Row,
                       const Base::CFileName& _Path);
// The same with the data given as text, written unchanged.
bool WriteTextResource(const Base::CString& _strData, const SLoaderRow& _Row, const Base::CFileName& _Path);
} // namespace Game
