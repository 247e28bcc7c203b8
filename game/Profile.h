#pragma once

// Game::IProfile: one player's profile, kept on disk as one save file. The game
// implements it over its save data; the profile manager (ProfileManager.h)
// holds the profiles.

#include "foundation/FileName.h"
#include "foundation/String.h"
#include "foundation/TypeId.h"

namespace Game
{
class IProfile
{
    ZK_DECLARE_ROOT_TYPE(IProfile)

    IProfile() = default;
    IProfile(const IProfile&) = delete;
    IProfile& operator=(const IProfile&) = delete;
    virtual ~IProfile() = default;

    virtual const Base::CString& GetName() const = 0;
    // The profile's save file.
    virtual Base::CFileName GetFileName() const = 0;
    // Writes the profile to its file (creating missing folders first).
    virtual void Save() = 0;
    // Writes the profile to the file, which becomes its file.
    virtual void SaveAs(const Base::CFileName& _FileName) = 0;
    // Copies the game's state (options, progression, achievements, statistics)
    // into the profile.
    virtual void StoreFromGame() = 0;
    // Applies the profile to the game.
    virtual void ApplyToGame() = 0;
};
} // namespace Game
