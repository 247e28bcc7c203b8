#include "engine/sound/OpenALSoundPlayer.h"

#include "engine/sound/OpenALSoundTrack.h"
#include "foundation/Assert.h"
#include "foundation/Logger.h"

#include <AL/alext.h>

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace Engine
{
namespace
{
void LogLibraryLine(Base::CString _strLine)
{
    while (!_strLine.IsEmpty() && (_strLine.back() == '\n' || _strLine.back() == '\r'))
        _strLine.pop_back();
    if (!_strLine.IsEmpty())
        Base::CLogger::GetInstance().Log("Sound library: " + _strLine);
}

// The audio library's own messages, those of its mixer thread among them,
// come at any time and go to stderr unless its settings say otherwise; it
// reads them once, when the first device opens. Unless the user chose a level
// or a file for them, the library is told to say nothing while that device
// opens (the setting is taken away again after it, so that no child process
// gets it). What the drivers below it write while it looks for a device still
// reaches the log through WithLibraryOutputLogged.
class CQuietLibraryWhileOpening
{
public:
    CQuietLibraryWhileOpening()
        : m_bSet(!std::getenv("ALSOFT_LOGLEVEL") && !std::getenv("ALSOFT_LOGFILE") &&
                 ::setenv("ALSOFT_LOGLEVEL", "0", 0) == 0)
    {
    }
    ~CQuietLibraryWhileOpening()
    {
        if (m_bSet)
            ::unsetenv("ALSOFT_LOGLEVEL");
    }
    CQuietLibraryWhileOpening(const CQuietLibraryWhileOpening&) = delete;
    CQuietLibraryWhileOpening& operator=(const CQuietLibraryWhileOpening&) = delete;

private:
    bool m_bSet;
};

// Runs the call with stderr going to a temporary file, and logs what the
// audio library (and the drivers below it) wrote there, line by line, at the
// level Information: their complaints about a missing device belong in the
// log, not on the player's terminal. Nothing of ours runs meanwhile.
template <class TCall> auto WithLibraryOutputLogged(TCall _Call)
{
    std::fflush(stderr);
    const int iSaved = ::dup(STDERR_FILENO);
    std::FILE* pCapture = iSaved >= 0 ? std::tmpfile() : nullptr;
    const bool bCapturing = pCapture && ::dup2(::fileno(pCapture), STDERR_FILENO) >= 0;
    auto result = _Call();
    if (bCapturing)
    {
        std::fflush(stderr);
        ::dup2(iSaved, STDERR_FILENO);
        std::rewind(pCapture);
        char szLine[1024];
        while (std::fgets(szLine, sizeof(szLine), pCapture))
            LogLibraryLine(Base::CString(szLine));
    }
    if (pCapture)
        std::fclose(pCapture);
    if (iSaved >= 0)
        ::close(iSaved);
    return result;
}

ALCdevice* OpenDefaultDevice()
{
    const CQuietLibraryWhileOpening quiet;
    return WithLibraryOutputLogged([] { return alcOpenDevice(nullptr); });
}
} // namespace

COpenALSoundPlayer::COpenALSoundPlayer()
{
    Open(OpenDefaultDevice(), nullptr);
}

COpenALSoundPlayer::COpenALSoundPlayer(ALCdevice* _pDevice, const ALCint* _pContextAttributes)
{
    for (const ALCint* pAttribute = _pContextAttributes; pAttribute && *pAttribute; pAttribute += 2)
        m_ContextAttributes.insert(m_ContextAttributes.end(), {pAttribute[0], pAttribute[1]});
    if (!m_ContextAttributes.empty())
        m_ContextAttributes.push_back(0);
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
    // No device is no error: the game runs silent, and the start-up says so
    // in one warning.
    m_pDevice = _pDevice;
    if (!m_pDevice)
        return;
    m_pContext = WithLibraryOutputLogged([&] { return alcCreateContext(m_pDevice, _pContextAttributes); });
    if (!m_pContext)
    {
        Base::ReportAssert(false, "m_pContext", "Unable to create sound context");
        Close();
        return;
    }
    if (!alcMakeContextCurrent(m_pContext) || alGetError() != AL_NO_ERROR)
    {
        Base::ReportAssert(false, "alGetError() == AL_NO_ERROR", "alcMakeContextCurrent failed");
        Close();
        return;
    }
    alcProcessContext(m_pContext);
    if (alcGetError(m_pDevice) != ALC_NO_ERROR || alGetError() != AL_NO_ERROR)
    {
        Base::ReportAssert(false, "alGetError() == AL_NO_ERROR", "alcProcessContext failed");
        Close();
        return;
    }
    LogDeviceName();
}

void COpenALSoundPlayer::LogDeviceName() const
{
    const ALCchar* pName = alcGetString(m_pDevice, ALC_ALL_DEVICES_SPECIFIER);
    if (!pName || !*pName)
        pName = alcGetString(m_pDevice, ALC_DEVICE_SPECIFIER);
    Base::CLogger::GetInstance().Log(Base::CString("Sound device: ") + (pName && *pName ? pName : "unnamed"));
}

bool COpenALSoundPlayer::IsDeviceConnected() const
{
    if (!m_pDevice || !alcIsExtensionPresent(m_pDevice, "ALC_EXT_disconnect"))
        return true;
    ALCint iConnected = ALC_TRUE;
    alcGetIntegerv(m_pDevice, ALC_CONNECTED, 1, &iConnected);
    return iConnected != ALC_FALSE;
}

ALCdevice* COpenALSoundPlayer::OpenDevice()
{
    return OpenDefaultDevice();
}

bool COpenALSoundPlayer::Update(float _fDt)
{
    if (IsOpen() && !m_bLost && !IsDeviceConnected())
    {
        m_bLost = true;
        Base::CLogger::GetInstance().Log("Sound device lost: the game goes on without sound",
                                         Base::LogLevel::Warning);
    }
    return CSoundPlayer::Update(_fDt);
}

bool COpenALSoundPlayer::ReopenLostDevice()
{
    if (!m_bLost)
        return false;
    ALCdevice* pDevice = OpenDevice();
    if (!pDevice)
        return false;
    const ALCint* pAttributes = m_ContextAttributes.empty() ? nullptr : m_ContextAttributes.data();
    ALCcontext* pContext = WithLibraryOutputLogged([&] { return alcCreateContext(pDevice, pAttributes); });
    if (!pContext || !alcMakeContextCurrent(pContext))
    {
        if (pContext)
            alcDestroyContext(pContext);
        alcCloseDevice(pDevice);
        return false;
    }
    // The old device's sources and buffers went with it: each track makes
    // its own again in the new context.
    if (m_pContext)
        alcDestroyContext(m_pContext);
    if (m_pDevice)
        alcCloseDevice(m_pDevice);
    m_pDevice = pDevice;
    m_pContext = pContext;
    m_bLost = false;
    alGetError();
    LogDeviceName();
    for (Base::CActor* pChild = GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
        if (COpenALSoundTrack* pTrack = Base::DynamicCast<COpenALSoundTrack>(pChild, false))
            pTrack->MoveToCurrentContext();
    return true;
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
