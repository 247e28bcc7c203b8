#include "towerdefense/level/Barn.h"

#include "foundation/Float3.h"

namespace TD
{
CBarn::CBarn(const DataHandle& _Data, CLevel* _pLevel) : m_pLevel(_pLevel), m_Data(_Data)
{
    m_Transform.SetIdentity();
}

void CBarn::Render(Engine::CRenderer& /*_Renderer*/) {}

void CBarn::SetPosition(const Maths::CFloat2& _vPosition)
{
    m_Transform.SetTranslation(Maths::CFloat3(_vPosition.x, _vPosition.y, 0.0f));
    m_vPosition = _vPosition;
    m_EventPositionChanged.Raise(_vPosition);
}

Maths::CFloat2 CBarn::GetSize() const
{
    return m_Data.IsValid() && m_Data->IsLoaded() ? m_Data->GetSize() : Maths::CFloat2();
}
} // namespace TD
