#include "engine/render/Camera.h"

#include "engine/render/Renderer.h"
#include "engine/render/Viewport.h"

namespace Engine
{
Maths::CMatrix4x4 MakeOrthographic(float _fWidth, float _fHeight, float _fNear, float _fFar)
{
    Maths::CMatrix4x4 Matrix;
    Matrix.SetIdentity();
    Matrix[0] = 2.0f / _fWidth;
    Matrix[5] = 2.0f / _fHeight;
    Matrix[10] = 1.0f / (_fFar - _fNear);
    Matrix[14] = _fNear / (_fNear - _fFar);
    return Matrix;
}

void CCamera2D::Apply(const CViewport& _Viewport, CRenderer* _pRenderer)
{
    CRenderer* pRenderer = _pRenderer ? _pRenderer : CRenderer::GetActive();
    if (!pRenderer)
        return;
    const float fWidth = float(_Viewport.GetWidth());
    const float fHeight = float(_Viewport.GetHeight());
    pRenderer->SetProjectionMatrix(MakeOrthographic(fWidth, -fHeight, -1.0f, 1.0f));
    Maths::CMatrix4x4 View;
    View.SetTranslation(Maths::CFloat3(-fWidth / 2.0f, -fHeight / 2.0f, 0.0f));
    pRenderer->SetViewMatrix(View);
}
} // namespace Engine
