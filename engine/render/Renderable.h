#pragma once

// Engine::IRenderable: the interface of everything the renderer can draw (the
// display tree's nodes, skins, effects, the user interface, the debug panel).
// Its virtual slots are GetTypeId, IsKindOf, Render and then the destructor;
// classes that add operations append them after the destructor.

#include "foundation/TypeId.h"

namespace Engine
{
class CRenderer;

class IRenderable
{
    ZK_DECLARE_ROOT_TYPE(IRenderable)

    virtual void Render(CRenderer& _Renderer) = 0;
    virtual ~IRenderable() = default;
};
} // namespace Engine
