#pragma once

// Engine::IGuiManager: what the engine needs of the GUI manager. The
// application offers every mouse and keyboard input and every character to it
// before raising its own input events (its result is the events' handled
// flag), and draws it after the display tree.

#include "engine/platform/HandlesKeyboardEvents.h"
#include "engine/platform/HandlesMouseEvents.h"
#include "engine/render/Renderable.h"

namespace Engine
{
class IGuiManager : public IRenderable, public IHandlesMouseEvents, public IHandlesKeyboardEvents
{
    ZK_TYPE_ID_FUNCTION()
    ::Base::TypeId GetTypeId() const override { return StaticTypeId(); }
    bool IsKindOf(::Base::TypeId _Id) const override
    {
        return _Id == StaticTypeId() || IRenderable::IsKindOf(_Id) || IHandlesMouseEvents::IsKindOf(_Id) ||
               IHandlesKeyboardEvents::IsKindOf(_Id);
    }

    ~IGuiManager() override = default;
};
} // namespace Engine
