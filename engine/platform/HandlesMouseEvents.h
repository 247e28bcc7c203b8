#pragma once

// Engine::IHandlesMouseEvents: a listener of the mouse. The mouse offers each
// change of a frame to its listeners in order until one returns true. The
// mouse and the movement are passed by reference: a listener may change them,
// and the listeners after it see the change.

#include "foundation/2DVector.h"
#include "foundation/TypeId.h"

namespace Engine
{
class CMouse;

namespace MouseButton
{
// Bit values; also the script enum "MouseButton".
enum Type
{
    LeftButton = 1,
    MiddleButton = 2,
    RightButton = 4
};
} // namespace MouseButton

class IHandlesMouseEvents
{
    ZK_DECLARE_ROOT_TYPE(IHandlesMouseEvents)

    virtual ~IHandlesMouseEvents() = default;
    virtual bool OnMouseButtonDown(CMouse& _Mouse, MouseButton::Type _eButton) = 0;
    virtual bool OnMouseButtonUp(CMouse& _Mouse, MouseButton::Type _eButton) = 0;
    virtual bool OnMouseMove(CMouse& _Mouse, Maths::C2DVector<float>& _Movement) = 0;
    virtual bool OnMouseWheel(CMouse& _Mouse, float _fDelta) = 0;
};
} // namespace Engine
