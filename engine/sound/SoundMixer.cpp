/*
 * Keeps the per-path mix table and per-type general volumes behind a track's settings and output
 * gain. Loading a mix raises no event, so tracks already admitted keep the volume and pitch they
 * were given.
 */
#include "engine/sound/SoundMixer.h"

#include "foundation/Assert.h"

namespace Engine
{
namespace
{
void CheckType(SoundType::Type _eType)
{
    ZK_CHECK_AS(SoundType::IsValid(_eType), "_eType >= 0 && _eType < SoundType::Count", "Unknown sound type");
}
} // namespace

CSoundMixer::CSoundMixer()
{
    for (float& fVolume : m_fGeneralVolumes)
        fVolume = 1.0f;
}

float CSoundMixer::GetGeneralVolume(SoundType::Type _eType) const
{
    CheckType(_eType);
    return m_fGeneralVolumes[_eType];
}

void CSoundMixer::SetGeneralVolume(SoundType::Type _eType, float _fVolume)
{
    CheckType(_eType);
    if (m_fGeneralVolumes[_eType] == _fVolume)
        return;
    // Stored before the event is raised, because the listening tracks read the volume back through
    // GetGeneralVolume.
    m_fGeneralVolumes[_eType] = _fVolume;
    m_EventVolumeChanged.Raise(_eType, _fVolume);
}

const CSoundMixEntry& CSoundMixer::GetMixEntry(const Base::CString& _strSoundPath) const
{
    // Static, so the returned reference outlives the call; find, unlike operator[], adds no entry
    // for unknown paths.
    static const CSoundMixEntry s_DefaultEntry;
    auto it = m_MixTable.find(_strSoundPath);
    return it == m_MixTable.end() ? s_DefaultEntry : it->second;
}

void CSoundMixer::LoadSoundMix(const CTypedResourceHandle<CSoundMixData>& _MixData)
{
    const CSoundMixData* pMix = _MixData.Get();
    if (!pMix)
        return;
    for (const auto& [strPath, entry] : pMix->GetEntries())
        m_MixTable[strPath] = entry;
}
} // namespace Engine
