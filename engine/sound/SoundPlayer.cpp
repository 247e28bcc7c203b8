/*
 * Creates tracks, admits them and steers them as child actors of the player. Play has the back end
 * create a track, which calls back into RegisterTrack for its instance and mix settings;
 * UnregisterTrack takes the instance back when the track ends. Counts are keyed by the CRC of the
 * sound path, mix entries by the path itself. Pausing, resuming, stopping and volume refreshes
 * walk a snapshot of the children and skip released tracks, which may stay in the list until an
 * update is over.
 */
#include "engine/sound/SoundPlayer.h"

#include "engine/sound/SoundTrack.h"
#include "foundation/Assert.h"
#include "foundation/Conversions.h"
#include "foundation/Logger.h"
#include "foundation/Random.h"

namespace Engine
{
CSoundPlayer::CSoundPlayer()
    : m_pMixer(std::make_unique<CSoundMixer>()),
      m_VolumeChangedSubscriber(this, &CSoundPlayer::OnVolumeChanged)
{
    m_pMixer->RegisterToEventVolumeChanged(&m_VolumeChangedSubscriber);
}

CSoundPlayer::~CSoundPlayer()
{
    m_pMixer->UnregisterFromEventVolumeChanged(&m_VolumeChangedSubscriber);
    // Done in the destructor body, while the instance counts that each release updates still
    // exist. A virtual call from here reaches this class's DestroyTrack, not an override.
    ReleaseAllTracks();
}

Base::CString CSoundPlayer::GetSoundPath(const CSound& _Sound)
{
    return _Sound.GetFileName().IsValid() ? _Sound.GetFileName().GetFullFileName() : _Sound.GetName();
}

void CSoundPlayer::DestroyTrack(CSoundTrack* _pTrack)
{
    DestroyChild(_pTrack);
}

CSoundTrack* CSoundPlayer::Play(const CTypedResourceHandle<CSound>& _Sound, bool _bLoop, float _fFadeIn)
{
    if (!_Sound.IsValid())
        return nullptr;
    CSoundTrack* pTrack = CreateTrack(_Sound);
    if (!pTrack)
        return nullptr;
    // A refused track has deleted itself.
    return pTrack->Play(_bLoop, _fFadeIn) ? pTrack : nullptr;
}

std::vector<CSoundTrack*> CSoundPlayer::GetTracks() const
{
    std::vector<CSoundTrack*> Tracks;
    for (Base::CActor* pChild = GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
        Tracks.push_back(Base::DynamicCast<CSoundTrack>(pChild, true));
    return Tracks;
}

void CSoundPlayer::StopAllSounds()
{
    ReleaseAllTracks();
}

void CSoundPlayer::ReleaseAllTracks()
{
    // Over a snapshot: tracks leave the list (at once, or after the update)
    // as they are released, and every one is released exactly once.
    for (CSoundTrack* pTrack : GetTracks())
    {
        if (!pTrack->IsReleased())
            pTrack->Release();
    }
}

void CSoundPlayer::PauseAllSounds(SoundType::Type _eType)
{
    for (CSoundTrack* pTrack : GetTracks())
    {
        if (!pTrack->IsReleased() && pTrack->GetSoundType() == _eType)
            pTrack->Pause();
    }
}

void CSoundPlayer::ResumeAllSounds(SoundType::Type _eType)
{
    for (CSoundTrack* pTrack : GetTracks())
    {
        if (!pTrack->IsReleased() && pTrack->GetSoundType() == _eType)
            pTrack->Resume();
    }
}

bool CSoundPlayer::RegisterTrack(CSoundTrack* _pTrack)
{
    ZK_CHECK(_pTrack && _pTrack->GetSound().IsValid(), "A sound track without sound");
    const Base::CString strPath = GetSoundPath(*_pTrack->GetSound());
    uint32_t& uCount = m_InstanceCounts[Base::CCRCString(strPath)];
    const CSoundMixEntry& entry = m_pMixer->GetMixEntry(strPath);
    // With a limit of 5, a count of 4 gives 5 < 5 and admits the track, and a count of 5 gives 5 <
    // 6 and refuses it. A limit of 0 refuses every track. The 64-bit sum cannot wrap to 0.
    if (entry.m_uMaxInstance < uint64_t(uCount) + 1)
        return false;
    ++uCount;
    // The type comes before the volume, because SetVolume multiplies by the general volume of the
    // type the track has at that moment. An invalid type from the mix becomes FX, as the mixer's
    // type check would fail on it.
    _pTrack->SetSoundType(SoundType::IsValid(entry.m_eType) ? entry.m_eType : SoundType::FX);
    _pTrack->SetVolume(entry.m_fVolume);
    const float fPitch =
        Maths::CRandom::GetDefault().GetFloat(Maths::CFloat2(entry.m_fMinPitchRatio, entry.m_fMaxPitchRatio));
    // The negated comparison also catches NaN, which "fPitch <= 0.0f" would let through.
    if (!(fPitch > 0.0f))
        Base::CLogger::GetInstance().Log("Sound " + strPath + " plays at pitch " +
                                             Base::ConvertToString(fPitch) + ": it will not advance",
                                         Base::LogLevel::Warning);
    _pTrack->SetPitch(fPitch);
    return true;
}

bool CSoundPlayer::UnregisterTrack(CSoundTrack* _pTrack)
{
    if (!_pTrack || !_pTrack->GetSound().IsValid())
        return false;
    auto it = m_InstanceCounts.find(Base::CCRCString(GetSoundPath(*_pTrack->GetSound())));
    // A count of 0 must not be decremented: it would wrap to 4294967295, and the sound would then
    // be refused.
    if (it == m_InstanceCounts.end() || it->second == 0)
        return false;
    --it->second;
    return true;
}

uint32_t CSoundPlayer::GetInstanceCount(const Base::CString& _strSoundPath) const
{
    auto it = m_InstanceCounts.find(Base::CCRCString(_strSoundPath));
    return it == m_InstanceCounts.end() ? 0 : it->second;
}

// The volume argument is not needed: RefreshGain asks the mixer, which has already stored the new
// value.
void CSoundPlayer::OnVolumeChanged(SoundType::Type _eType, float /*_fVolume*/)
{
    for (CSoundTrack* pTrack : GetTracks())
    {
        if (!pTrack->IsReleased() && pTrack->GetSoundType() == _eType)
            pTrack->RefreshGain();
    }
}
} // namespace Engine
