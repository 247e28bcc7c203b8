/*
 * Draws a skin at the mouse position by keeping a placement matrix that changes with the skin or
 * the position and is multiplied in at render time.
 */
#include "ui/Cursor.h"

#include "engine/animation/Skin.h"
#include "engine/render/Renderer.h"

namespace GUI
{
CCursor::CCursor() : m_Placement(Maths::CMatrix4x4::GetIdentity()) {}

CCursor::~CCursor()
{
    delete m_pSkin;
}

void CCursor::SetSkin(const Engine::CTypedResourceHandle<Engine::CSkinData>& _Data)
{
    delete m_pSkin;
    m_pSkin = new Engine::CSkin(_Data);
    Place();
}

void CCursor::SetAnimation(const Engine::CTypedResourceHandle<Engine::CAnimation>& _Animation)
{
    if (m_pSkin)
        m_pSkin->SetAnimation(_Animation, true);
}

void CCursor::SetPosition(const Maths::CFloat2& _Position)
{
    m_Position = _Position;
    if (m_pSkin)
        Place();
}

// Needs a skin, so callers check first. The old translation is cleared because Translate would add
// to it. Position (100, 50) with pivot (3, 4, 2) gives (97, 46, -2).
void CCursor::Place()
{
    const Maths::CFloat3 Pivot = m_pSkin->GetPivotPosition();
    m_Placement.ClearTranslation();
    m_Placement.Translate(m_Position.x - Pivot.x, m_Position.y - Pivot.y, -Pivot.z);
}

void CCursor::Render(Engine::CRenderer& _Renderer)
{
    if (!m_pSkin)
        return;
    _Renderer.PushModelMatrix();
    _Renderer.SetModelMatrix(_Renderer.GetModelMatrix() * m_Placement);
    m_pSkin->Render(_Renderer);
    _Renderer.PopModelMatrix();
}
} // namespace GUI
