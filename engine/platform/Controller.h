#pragma once

// Engine::IController: the base of the input devices (mouse and keyboard).
// Once per frame the input manager calls BeginFrame (the states of the last
// frame age: pressed becomes held, released becomes up), feeds the device the
// window's messages, then calls Dispatch, which offers what changed to the
// device's listeners.
//
// The states of a button or a key:
//   0 pressed during this frame   (next frame: 1)
//   1 held                        (next frame: 1)
//   2 released during this frame  (next frame: 3)
//   3 up, the initial state       (next frame: 3)

#include "foundation/Uncopyable.h"

#include <cstdint>

namespace Engine
{
namespace InputState
{
enum Type : int32_t
{
    Pressed = 0,
    Held = 1,
    Released = 2,
    Up = 3
};

// The state of the next frame: 0 becomes 1, 2 becomes 3.
constexpr int32_t Age(int32_t _iState)
{
    return _iState == Pressed ? Held : _iState == Released ? Up : _iState;
}
} // namespace InputState

class IController : public Base::IUncopyable
{
    ZK_DECLARE_TYPE(IController, Base::IUncopyable)

    ~IController() override = default;
    virtual void BeginFrame() = 0;
    virtual void Dispatch() = 0;
};
} // namespace Engine
