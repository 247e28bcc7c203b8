#pragma once

// TD::IRenderableByMap: what the map draws in depth order (the game actors,
// the game's effects and trails). The map sorts its renderables by their
// render depth, compared as unsigned numbers, smallest first: a bigger key is
// drawn later, in front. A renderable the map owns (the game's effects) is
// deleted with the map; any other has an owner of its own, and the map names
// it in the error it logs when it still draws it as it goes.

#include "engine/render/Renderable.h"

#include "foundation/String.h"

#include <cstdint>

namespace TD
{
class IRenderableByMap : public Engine::IRenderable
{
    ZK_DECLARE_TYPE(IRenderableByMap, Engine::IRenderable)

    ~IRenderableByMap() override = default;

    virtual uint32_t GetRenderDepth() const = 0;
    // False here.
    virtual bool IsOwnedByMap() const { return false; }
    // How the map's log lines name it: "a renderable it does not own" here.
    virtual Base::CString GetNameForMap() const { return Base::CString("a renderable it does not own"); }
};
} // namespace TD
