/*
 * Loads the renderer with an orthographic projection and a centring translation. For 1024 x 768,
 * pixel (0, 0) moves to (-512, -384), and the negative projection height turns that into clip
 * position (-1, 1), the top-left corner.
 */
#include "engine/render/Camera.h"

#include "engine/render/Renderer.h"
#include "engine/render/Viewport.h"

namespace Engine
{
void CCamera2D::Apply(const CViewport& _Viewport, CRenderer* _pRenderer)
{
    CRenderer* pRenderer = _pRenderer ? _pRenderer : CRenderer::GetActive();
    if (!pRenderer)
        return;
    const float fWidth = float(_Viewport.GetWidth());
    const float fHeight = float(_Viewport.GetHeight());
    Maths::CMatrix4x4 Projection;
    Projection.SetOrthographic(fWidth, -fHeight, -1.0f, 1.0f);
    pRenderer->SetProjectionMatrix(Projection);
    Maths::CMatrix4x4 View;
    View.SetTranslation(Maths::CFloat3(-fWidth / 2.0f, -fHeight / 2.0f, 0.0f));
    pRenderer->SetViewMatrix(View);
}
} // namespace Engine
