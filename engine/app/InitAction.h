#pragma once

// Start-up actions. The application does not create its services in one
// call: each service is made by a start-up action (Engine::CInitAction), a
// state with an id, a priority and the ids of the actions it depends on. The
// application orders the actions (CApplication::AddInitAction), pushes them
// onto the initializer (Engine::CAppInitializer) and runs the initializer in
// its ordinary frame loop: the top action does its work in its update (or
// waits, or fails and runs again next frame), pops itself, and the next one
// runs in the next frame. The last action hands the frame loop to the main
// actor (Engine::CMainActor).
//
// An action's parameters (Engine::CInitActionParams) carry the log channel on
// which it writes its lines; Engine::CTypedInitActionParams<T> also carries
// the address of the member that receives what the action makes. The action
// owns its parameters from Init on.

#include "foundation/Actor.h"
#include "foundation/Assert.h"
#include "foundation/Logger.h"
#include "foundation/State.h"
#include "foundation/String.h"

#include <cstdint>
#include <vector>

namespace Engine
{
class CInitActionParams : public Base::CStateParams
{
    ZK_DECLARE_TYPE(CInitActionParams, Base::CStateParams)

    explicit CInitActionParams(uint32_t _uLogChannel = 0) : m_uLogChannel(_uLogChannel) {}
    ~CInitActionParams() override = default;

    uint32_t m_uLogChannel;
};

template <class T> class CTypedInitActionParams : public CInitActionParams
{
    ZK_DECLARE_TYPE(CTypedInitActionParams, CInitActionParams)

    CTypedInitActionParams(uint32_t _uLogChannel, T* _pTarget)
        : CInitActionParams(_uLogChannel), m_pTarget(_pTarget)
    {
    }
    ~CTypedInitActionParams() override = default;

    T* m_pTarget;
};

class CInitAction : public Base::CState
{
    ZK_DECLARE_TYPE(CInitAction, Base::CState)

    CInitAction() = default;
    // Deletes the parameters when OnExit has not.
    ~CInitAction() override;

    // The state's Init; parameters that are not an CInitActionParams fail the
    // check "Bad cast, object type is not this one"; otherwise the action keeps
    // (and owns) them. True.
    bool Init(const Base::CStateParams* _pParams) override;
    // Deletes the parameters, forgets them and the machine.
    void OnExit() override;
    virtual int32_t GetPriority() const = 0;
    // The ids of the actions that must run before this one; built on the first
    // call and kept for the program's life.
    virtual const std::vector<int32_t>& GetDependencies() const = 0;
    virtual int32_t GetId() const = 0;

    const CInitActionParams* GetParams() const { return m_pParams; }

protected:
    // The target member of typed parameters of T; other parameters fail the
    // check "Bad cast, object type is not this one".
    template <class T> T* GetTarget() const
    {
        const auto* pParams = Base::DynamicCast<CTypedInitActionParams<T>>(m_pParams, true);
        ZK_CHECK_AS(pParams, "!_bAssertIfNULL || (_bAssertIfNULL && p)",
                    "Bad cast, object type is not this one");
        return pParams->m_pTarget;
    }
    uint32_t GetLogChannel() const { return m_pParams ? m_pParams->m_uLogChannel : 0; }
    // Writes a line at the level on the parameters' channel.
    void Log(const Base::CString& _strText, uint32_t _uLevel = Base::LogLevel::Information) const;
    // Takes this action off the initializer (it is deleted after the update).
    void PopSelf();

private:
    const CInitActionParams* m_pParams = nullptr;
};

// The root of the actors that run after start-up: the command interpreter,
// the animation player, the Rtc player, the visual effects manager, the sound
// player and the game's levels and modules are its children.
class CMainActor : public Base::CActor
{
    ZK_DECLARE_TYPE(CMainActor, Base::CActor)

    CMainActor() = default;
    ~CMainActor() override = default;
};

// The actor whose state stack holds the queued start-up actions.
class CAppInitializer : public CMainActor
{
    ZK_DECLARE_TYPE(CAppInitializer, CMainActor)

    CAppInitializer() = default;
    ~CAppInitializer() override = default;
};
} // namespace Engine
