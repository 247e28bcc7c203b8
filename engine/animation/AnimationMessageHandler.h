#pragma once

// Engine::CAnimationMessageHandler: the base of the handlers of the messages
// that animations carry ("PlaySound", "Import", "SetAnimation", "Destroy",
// "DoEvent"), each known by its message name and its type id. The animation
// player owns the handlers registered with it.
//
// The engine's handlers are made here with their names and ids; what they do
// with a message comes with the animations.

#include "foundation/String.h"
#include "foundation/Uncopyable.h"

#include <cstdint>

namespace Engine
{
class CAnimationMessageHandler : public Base::IUncopyable
{
    ZK_DECLARE_TYPE(CAnimationMessageHandler, Base::IUncopyable)

    explicit CAnimationMessageHandler(int32_t _iMessageTypeId) : m_iMessageTypeId(_iMessageTypeId) {}
    ~CAnimationMessageHandler() override = default;

    // The message name (a static text of the class).
    virtual const Base::CString& GetName() const = 0;

    int32_t GetMessageTypeId() const { return m_iMessageTypeId; }

private:
    int32_t m_iMessageTypeId;
};

#define ZK_ANIMATION_MESSAGE_HANDLER(Class, Name, Id)                                                        \
    class Class : public CAnimationMessageHandler                                                            \
    {                                                                                                        \
        ZK_DECLARE_TYPE(Class, CAnimationMessageHandler)                                                     \
                                                                                                             \
        Class() : CAnimationMessageHandler(Id) {}                                                            \
        const Base::CString& GetName() const override                                                        \
        {                                                                                                    \
            static const Base::CString s_strName(Name);                                                      \
            return s_strName;                                                                                \
        }                                                                                                    \
    };

ZK_ANIMATION_MESSAGE_HANDLER(CPlaySoundHandler, "PlaySound", 1)
ZK_ANIMATION_MESSAGE_HANDLER(CImportHandler, "Import", 2)
ZK_ANIMATION_MESSAGE_HANDLER(CDestroyHandler, "Destroy", 3)
ZK_ANIMATION_MESSAGE_HANDLER(CSetAnimationHandler, "SetAnimation", 4)
ZK_ANIMATION_MESSAGE_HANDLER(CDoEventHandler, "DoEvent", 5)

#undef ZK_ANIMATION_MESSAGE_HANDLER
} // namespace Engine
