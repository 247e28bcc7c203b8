#pragma once

// Engine::COpenALSoundPlayer: the sound player on OpenAL. It opens an output
// device, makes a context on it current, and creates COpenALSoundTracks.
// There is no positional audio: the listener is never moved.
//
// A machine without a device is no error for the game: the player is not
// open and Create gives no player, so that the game runs silent; what the
// audio library writes to stderr while it looks for a device goes to the log
// ("Sound library: ..." at the level Information); the library's own
// messages, which its mixer thread writes at any time, are turned off unless
// the user set ALSOFT_LOGLEVEL or ALSOFT_LOGFILE. A device that fails later
// (no context, ...) is logged at the level Error ("Unable to create sound
// context", ...).

#include "engine/sound/SoundPlayer.h"

#include <AL/al.h>
#include <AL/alc.h>

namespace Engine
{
class COpenALSoundPlayer : public CSoundPlayer
{
    ZK_DECLARE_TYPE(COpenALSoundPlayer, CSoundPlayer)

    // Opens the default output device.
    COpenALSoundPlayer();
    // Takes an opened device (null: none could be opened), which it closes
    // when it goes, and creates its context with the attribute list (null:
    // the device's defaults). Tests pass a loopback device this way.
    COpenALSoundPlayer(ALCdevice* _pDevice, const ALCint* _pContextAttributes);
    // Ends every track, then releases the context and closes the device.
    ~COpenALSoundPlayer() override;

    // A player on the default device, or null (after the logged failure) when
    // it cannot be opened.
    static COpenALSoundPlayer* Create();

    // The device and its current context are ready.
    bool IsOpen() const { return m_pContext != nullptr; }
    ALCdevice* GetDevice() const { return m_pDevice; }
    ALCcontext* GetContext() const { return m_pContext; }

    // A new COpenALSoundTrack; null when the player is not open.
    CSoundTrack* CreateTrack(const CTypedResourceHandle<CSound>& _Sound) override;

private:
    void Open(ALCdevice* _pDevice, const ALCint* _pContextAttributes);
    void Close();

    ALCdevice* m_pDevice = nullptr;
    ALCcontext* m_pContext = nullptr;
};
} // namespace Engine
