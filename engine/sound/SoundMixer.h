#pragma once

// Engine::CSoundMixer: the sound player's mix settings. It holds the mix table
// (per sound path, merged from the sound mixes loaded into it) and a general
// volume per sound type, and raises its volume-changed event when a general
// volume changes.

#include "engine/resources/ResourceHandle.h"
#include "engine/sound/SoundMixData.h"
#include "engine/sound/SoundType.h"
#include "foundation/Event.h"

#include <map>

namespace Engine
{
class CSoundMixer
{
public:
    using VolumeChangedSignature = void(SoundType::Type, float);
    using VolumeChangedSubscriber = Base::CEventSubscriber<VolumeChangedSignature>;

    // An empty table; every general volume 1.
    CSoundMixer();
    CSoundMixer(const CSoundMixer&) = delete;
    CSoundMixer& operator=(const CSoundMixer&) = delete;

    // An unknown type is a failed check.
    float GetGeneralVolume(SoundType::Type _eType) const;
    // Stores the volume and raises the volume-changed event with (type, volume);
    // nothing when the volume is the one stored.
    void SetGeneralVolume(SoundType::Type _eType, float _fVolume);

    // The entry of the sound path (compared exactly), or the default entry.
    const CSoundMixEntry& GetMixEntry(const Base::CString& _strSoundPath) const;
    // Copies every entry of the mix into the table, replacing entries of the
    // same path; entries the mix does not name stay. An invalid handle adds nothing.
    void LoadSoundMix(const CTypedResourceHandle<CSoundMixData>& _MixData);
    const CSoundMixData::EntryMap& GetMixTable() const { return m_MixTable; }

    ZK_EVENT_ACCESSORS(VolumeChanged, VolumeChangedSubscriber)

private:
    Base::CEvent<VolumeChangedSignature> m_EventVolumeChanged;
    CSoundMixData::EntryMap m_MixTable;
    float m_fGeneralVolumes[SoundType::Count];
};
} // namespace Engine
