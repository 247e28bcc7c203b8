#pragma once

// Engine::CAnimationMessageHandler: the base of the handlers of the messages
// that animations carry, each known by its message name and its type id. The
// animation player owns the handlers registered with it.
//
// PreProcess runs when an animation is loaded, for every handler of the
// message's id: it checks the parameters, completes them and resolves the
// resource the message names into m_ResourceUsed. Process runs when a track
// raises the message, for the first handler of the id only.
//
// The engine's handlers:
//   PlaySound    1  <sound path>: plays the sound through the application's
//                   sound player (nothing without one), without loop or fade.
//   Import       2  <data path>,<joint name>[,<instance name>]: the composite
//                   controller that plays the animation imports the data.
//   Destroy      3  acted on by whoever listens to the controller.
//   SetAnimation 4  <animation path>[,<loop>[,<destroy at end>[,<instance name>]]]
//                   (defaults false, true and the last imported element): the
//                   controller plays the animation on an imported element.
//   DoEvent      5  acted on by whoever listens to the controller.
// The game adds its own handlers after these (type id 6 and up).
//
// Import and SetAnimation leave a first parameter ending in ".swf" (any letter
// case) unresolved: no loader serves those files, and the SWF importer fills
// m_ResourceUsed itself for nested imports.

#include "foundation/String.h"
#include "foundation/Uncopyable.h"

#include <cstdint>

namespace Engine
{
class CAnimationMessage;

class CAnimationMessageHandler : public Base::IUncopyable
{
    ZK_DECLARE_TYPE(CAnimationMessageHandler, Base::IUncopyable)

    explicit CAnimationMessageHandler(int32_t _iMessageTypeId) : m_iMessageTypeId(_iMessageTypeId) {}
    ~CAnimationMessageHandler() override = default;

    // The message name (a static text of the class).
    virtual const Base::CString& GetName() const = 0;
    // Acts on a message raised by a track; nothing here.
    virtual void Process(const CAnimationMessage& /*_message*/) {}
    // Checks and completes a message of a loading animation; nothing here.
    virtual void PreProcess(CAnimationMessage* /*_pMessage*/) {}

    int32_t GetMessageTypeId() const { return m_iMessageTypeId; }

private:
    int32_t m_iMessageTypeId;
};

#define ZK_ANIMATION_MESSAGE_HANDLER_NAME(Name)                                                              \
    const Base::CString& GetName() const override                                                            \
    {                                                                                                        \
        static const Base::CString s_strName(Name);                                                          \
        return s_strName;                                                                                    \
    }

class CPlaySoundHandler : public CAnimationMessageHandler
{
    ZK_DECLARE_TYPE(CPlaySoundHandler, CAnimationMessageHandler)

    CPlaySoundHandler() : CAnimationMessageHandler(1) {}
    ZK_ANIMATION_MESSAGE_HANDLER_NAME("PlaySound")
    // Exactly one parameter, the sound, which must resolve.
    void PreProcess(CAnimationMessage* _pMessage) override;
    void Process(const CAnimationMessage& _message) override;
};

class CImportHandler : public CAnimationMessageHandler
{
    ZK_DECLARE_TYPE(CImportHandler, CAnimationMessageHandler)

    CImportHandler() : CAnimationMessageHandler(2) {}
    ZK_ANIMATION_MESSAGE_HANDLER_NAME("Import")
    // At least two parameters (an empty instance name is added to two); the
    // data must resolve.
    void PreProcess(CAnimationMessage* _pMessage) override;
    // Checks that PreProcess resolved the data; the controller acts.
    void Process(const CAnimationMessage& _message) override;
};

class CDestroyHandler : public CAnimationMessageHandler
{
    ZK_DECLARE_TYPE(CDestroyHandler, CAnimationMessageHandler)

    CDestroyHandler() : CAnimationMessageHandler(3) {}
    ZK_ANIMATION_MESSAGE_HANDLER_NAME("Destroy")
};

class CSetAnimationHandler : public CAnimationMessageHandler
{
    ZK_DECLARE_TYPE(CSetAnimationHandler, CAnimationMessageHandler)

    CSetAnimationHandler() : CAnimationMessageHandler(4) {}
    ZK_ANIMATION_MESSAGE_HANDLER_NAME("SetAnimation")
    // At least one parameter, completed to four ("false", "true", ""); the
    // animation must resolve.
    void PreProcess(CAnimationMessage* _pMessage) override;
    // Checks that PreProcess resolved the animation; the controller acts.
    void Process(const CAnimationMessage& _message) override;
};

class CDoEventHandler : public CAnimationMessageHandler
{
    ZK_DECLARE_TYPE(CDoEventHandler, CAnimationMessageHandler)

    CDoEventHandler() : CAnimationMessageHandler(5) {}
    ZK_ANIMATION_MESSAGE_HANDLER_NAME("DoEvent")
};

#undef ZK_ANIMATION_MESSAGE_HANDLER_NAME
} // namespace Engine
