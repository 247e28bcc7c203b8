#pragma once

// Engine::CCamera turns a viewport into the renderer's projection and view
// matrices. Engine::CCamera2D maps the pixels of a w x h area to clip space
// with (0, 0) at the top-left corner and y growing downwards; z in [-1, 1]
// maps to depth [0, 1]. The viewport's position does not enter the matrices:
// where the picture lands is the renderer's letterboxed viewport.

#include "foundation/TypeId.h"

namespace Engine
{
class CRenderer;
class CViewport;

class CCamera
{
    ZK_DECLARE_ROOT_TYPE(CCamera)

    virtual ~CCamera() = default;
    // Sets the projection and view matrices of the renderer (the active
    // renderer when none is given).
    virtual void Apply(const CViewport& _Viewport, CRenderer* _pRenderer = nullptr) = 0;
};

class CCamera2D : public CCamera
{
    ZK_DECLARE_TYPE(CCamera2D, CCamera)

    void Apply(const CViewport& _Viewport, CRenderer* _pRenderer = nullptr) override;
};
} // namespace Engine
