#pragma once

// The game's registration tables (see game/ResourceRows.h): the 18 loader rows
// that start-up action 19 registers and the 17 saver rows of action 20 (the
// same extensions without "tvklevelinfo"), in registration order. TD::CTD's
// shutdown unregisters the same rows. A row whose loader or saver is not
// built yet has no factory.

#include "game/ResourceRows.h"

namespace TD
{
std::span<const Game::SLoaderRow> GetLoaderRows();
std::span<const Game::SSaverRow> GetSaverRows();

// The loader row of the extension among the game's and the game layer's
// tables (exact, case-sensitive), or null: the header values of its files.
const Game::SLoaderRow* FindResourceRow(const Base::CString& _strExtension);
} // namespace TD
