#pragma once

// Engine::CCamera turns a viewport into the renderer's projection and view
// matrices. Engine::CCamera2D maps the pixels of a w x h area to clip space
// with (0, 0) at the top-left corner and y growing downwards; z in [-1, 1]
// maps to depth [0, 1]. The viewport's position does not enter the matrices:
// where the picture lands is the renderer's letterboxed viewport.

#include "foundation/Matrix4x4.h"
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

// The orthographic projection in the row-vector convention: from the identity,
// m0 = 2 / width, m5 = 2 / height, m10 = 1 / (far - near), m14 = near / (near - far).
Maths::CMatrix4x4 MakeOrthographic(float _fWidth, float _fHeight, float _fNear, float _fFar);
} // namespace Engine
