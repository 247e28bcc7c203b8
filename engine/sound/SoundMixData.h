#pragma once

// Engine::CSoundMixData: a sound mix, the resource of a "tvksoundmixdata" file.
// It tells, per sound (keyed by the sound's path, compared exactly), how the
// sound player mixes it: its volume, the range of its random pitch, how many
// instances of it may play at once and its sound type. The mixer copies a
// loaded mix into its own table (SoundMixer.h).

#include "engine/resources/Resource.h"
#include "engine/sound/SoundType.h"
#include "foundation/String.h"

#include <cstdint>
#include <map>

namespace Engine
{
// The settings of one sound. A sound without an entry of its own plays with
// these defaults.
struct CSoundMixEntry
{
    float m_fVolume = 1.0f;
    float m_fMinPitchRatio = 1.0f;
    float m_fMaxPitchRatio = 1.0f;
    // Carried and stored; the player does not use it.
    uint32_t m_uPriority = 5;
    uint32_t m_uMaxInstance = 5;
    SoundType::Type m_eType = SoundType::FX;

    bool operator==(const CSoundMixEntry&) const = default;
};

class CSoundMixData : public IResource
{
    ZK_DECLARE_TYPE(CSoundMixData, IResource)

    // Ordered by plain byte-wise comparison of the names.
    using EntryMap = std::map<Base::CString, CSoundMixEntry>;

    CSoundMixData() = default;
    ~CSoundMixData() override = default;

    // Stores a copy of the entry under the name, replacing an entry of that name.
    void SetEntry(const Base::CString& _strName, const CSoundMixEntry& _Entry)
    {
        m_Entries[_strName] = _Entry;
    }
    const EntryMap& GetEntries() const { return m_Entries; }

private:
    EntryMap m_Entries;
};
} // namespace Engine
