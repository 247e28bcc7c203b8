#pragma once

// Engine::IAnimationServices: what the animation code reaches of the running
// application, without seeing it. The application (engine/app/Application.h)
// owns the animation player, the cinematics player, the visual effects
// manager, the sound player, the display tree and the viewports; it implements
// this interface and makes itself the current one whenever it fills or clears
// its singleton slot. The accessors are typed and non-owning: each returns
// what the application holds at the time of the call (null while it has none).
//
// GetCurrent is null while no application instance exists; the animation code
// then does without (no sound, no display node) or fails its check, as it did
// when it asked the application itself.

namespace Engine
{
class CAnimationPlayer;
class CDisplayTree;
class CRtcPlayer;
class CSoundPlayer;
class CVfxManager;
class CViewport;

class IAnimationServices
{
public:
    virtual CAnimationPlayer* GetAnimationPlayer() const = 0;
    virtual CRtcPlayer* GetRtcPlayer() const = 0;
    virtual CVfxManager* GetVfxManager() const = 0;
    virtual CSoundPlayer* GetSoundPlayer() const = 0;
    virtual CDisplayTree* GetDisplayTree() const = 0;
    virtual CViewport* GetFirstViewport() const = 0;

    // The running application's services, or null.
    static IAnimationServices* GetCurrent() { return s_pCurrent; }

protected:
    ~IAnimationServices() = default;
    static void SetCurrent(IAnimationServices* _pServices) { s_pCurrent = _pServices; }

private:
    static inline IAnimationServices* s_pCurrent = nullptr;
};
} // namespace Engine
