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
    ZK_DECLARE_TYPE3(IGuiManager, IRenderable, IHandlesMouseEvents, IHandlesKeyboardEvents)

    ~IGuiManager() override = default;
};
} // namespace Engine
