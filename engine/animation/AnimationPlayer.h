#pragma once

// Engine::CAnimationPlayer: the actor under which the animation tracks live,
// and the registry of the animation message handlers, which it owns.

#include "foundation/Actor.h"
#include "foundation/String.h"

#include <cstdint>
#include <vector>

namespace Engine
{
class CAnimationMessageHandler;

class CAnimationPlayer : public Base::CActor
{
    ZK_DECLARE_TYPE(CAnimationPlayer, Base::CActor)

    CAnimationPlayer() = default;
    // Deletes every handler, then the actor.
    ~CAnimationPlayer() override;

    // Appends the handler; the player owns it.
    void AddMessageHandler(CAnimationMessageHandler* _pHandler);
    uint32_t GetMessageHandlerCount() const { return uint32_t(m_Handlers.size()); }
    // The handler at the index, in registration order; the index must be below the count.
    CAnimationMessageHandler* GetMessageHandler(uint32_t _uIndex) const;
    // The type id of the first handler of that name (exact); another name fails
    // the check "'<name>' is an unknown messageType".
    int32_t GetMessageTypeID(const Base::CString& _strName) const;
    // The name of the first handler of that id; another id fails the check
    // "Type <id> is an unknown message Type ID".
    const Base::CString& GetMessageName(int32_t _iTypeId) const;

private:
    std::vector<CAnimationMessageHandler*> m_Handlers;
};
} // namespace Engine
