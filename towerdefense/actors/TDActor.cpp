#include "towerdefense/actors/TDActor.h"

#include "towerdefense/actors/TDActorTemplate.h"

namespace TD
{
CTDActor::CTDActor(const TemplateHandle& _Template) : m_Template(_Template) {}

CTDActor::~CTDActor() = default;

bool CTDActor::HasCollisionData() const
{
    return m_Template.IsValid() && m_Template->GetCollisionData().IsValid();
}

Maths::CRect CTDActor::GetBoundingBox() const
{
    return Maths::CRect();
}

Maths::CFloat2 CTDActor::GetPivotPosition() const
{
    return Maths::CFloat2();
}

void CTDActor::Render(Engine::CRenderer& /*_Renderer*/) {}
} // namespace TD
