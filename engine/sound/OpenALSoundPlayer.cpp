#include "engine/sound/OpenALSoundPlayer.h"

#include "engine/sound/OpenALSoundTrack.h"
#include "foundation/Assert.h"
#include "foundation/Logger.h"

namespace Engine
{
COpenALSoundPlayer::COpenALSoundPlayer()
{
    Open(alcOpenDevice(nullptr), nullptr);
}

COpenALSoundPlayer::COpenALSoundPlayer(ALCdevice* _pDevice, const ALCint* _pContextAttributes)
{
    Open(_pDevice, _pContextAttributes);
}

COpenALSoundPlayer::~COpenALSoundPlayer()
{
    // The tracks' sources and buffers go while the context is still there.
    ReleaseAllTracks();
    Close();
}

COpenALSoundPlayer* COpenALSoundPlayer::Create()
{
    COpenALSoundPlayer* pPlayer = new COpenALSoundPlayer();
    if (!pPlayer->IsOpen())
    {
        delete pPlayer;
        return nullptr;
    }
    return pPlayer;
}

void COpenALSoundPlayer::Open(ALCdevice* _pDevice, const ALCint* _pContextAttributes)
{
    m_pDevice = _pDevice;
    if (!m_pDevice)
    {
        Base::ReportAssert(false, "m_pDevice", "Unable to open sound device", "", 0);
        return;
    }
    m_pContext = alcCreateContext(m_pDevice, _pContextAttributes);
    if (!m_pContext)
    {
        Base::ReportAssert(false, "m_pContext", "Unable to create sound context", "", 0);
        Close();
        return;
    }
    if (!alcMakeContextCurrent(m_pContext) || alGetError() != AL_NO_ERROR)
    {
        Base::ReportAssert(false, "alGetError() == AL_NO_ERROR", "alcMakeContextCurrent failed", "", 0);
        Close();
        return;
    }
    alcProcessContext(m_pContext);
    if (alcGetError(m_pDevice) != ALC_NO_ERROR || alGetError() != AL_NO_ERROR)
    {
        Base::ReportAssert(false, "alGetError() == AL_NO_ERROR", "alcProcessContext failed", "", 0);
        Close();
        return;
    }
    const ALCchar* pName = alcGetString(m_pDevice, ALC_ALL_DEVICES_SPECIFIER);
    if (!pName || !*pName)
        pName = alcGetString(m_pDevice, ALC_DEVICE_SPECIFIER);
    Base::CLogger::GetInstance().Log(Base::CString("Sound device: ") + (pName && *pName ? pName : "unnamed"));
}

void COpenALSoundPlayer::Close()
{
    if (m_pContext)
    {
        if (alcGetCurrentContext() == m_pContext)
            alcMakeContextCurrent(nullptr);
        alcDestroyContext(m_pContext);
        m_pContext = nullptr;
    }
    if (m_pDevice)
    {
        alcCloseDevice(m_pDevice);
        m_pDevice = nullptr;
    }
}

CSoundTrack* COpenALSoundPlayer::CreateTrack(const CTypedResourceHandle<CSound>& _Sound)
{
    if (!IsOpen() || !_Sound.IsValid())
        return nullptr;
    return new COpenALSoundTrack(this, _Sound);
}
} // namespace Engine
