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
//
// A device lost during the run (the sound server stopped, the card unplugged:
// the device reports itself disconnected) is logged once as a Warning, "Sound
// device lost: the game goes on without sound"; meanwhile the tracks that do
// not loop end at once and the looping ones (the music) wait where they
// were. ReopenLostDevice then opens the default device anew; on success the
// waiting tracks play on there from where they stopped ("Sound device: ..."
// is logged again), otherwise nothing changes until the next try.

#include "engine/sound/SoundPlayer.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <vector>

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

    // Notices a lost device (see the file comment), then the player's update.
    bool Update(float _fDt) override;
    bool IsDeviceLost() const override { return m_bLost; }
    bool ReopenLostDevice() override;

protected:
    // Whether the device still reaches its output (ALC_CONNECTED; true for a
    // device that cannot tell).
    virtual bool IsDeviceConnected() const;
    // A newly opened output device for ReopenLostDevice, or null: the default
    // one, its library's messages logged as at the start.
    virtual ALCdevice* OpenDevice();

private:
    void Open(ALCdevice* _pDevice, const ALCint* _pContextAttributes);
    void Close();
    void LogDeviceName() const;

    ALCdevice* m_pDevice = nullptr;
    ALCcontext* m_pContext = nullptr;
    // The context's attributes, for a device opened again (empty: defaults).
    std::vector<ALCint> m_ContextAttributes;
    bool m_bLost = false;
};
} // namespace Engine
