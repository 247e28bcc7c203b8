#pragma once

// TD::IRenderableByMap: what the map draws in depth order (the game actors,
// the game's effects and trails). The map sorts its renderables by their
// render depth, compared as unsigned numbers, smallest first: a bigger key is
// drawn later, in front.

#include "engine/render/Renderable.h"

#include <cstdint>

namespace TD
{
class IRenderableByMap : public Engine::IRenderable
{
    ZK_DECLARE_TYPE(IRenderableByMap, Engine::IRenderable)

    ~IRenderableByMap() override = default;

    virtual uint32_t GetRenderDepth() const = 0;
};
} // namespace TD
