#include "towerdefense/level/Ship.h"

#include "foundation/Float3.h"

namespace TD
{
CShip::CShip(const DataHandle& _Data, CLevel* _pLevel) : m_pLevel(_pLevel), m_Data(_Data)
{
    m_Transform.SetIdentity();
}

void CShip::Render(Engine::CRenderer& /*_Renderer*/) {}

void CShip::SetPosition(const Maths::CFloat2& _vPosition)
{
    m_Transform.SetTranslation(Maths::CFloat3(_vPosition.x, _vPosition.y, 0.0f));
    m_vPosition = _vPosition;
    m_EventPositionChanged.Raise(_vPosition);
}

Maths::CFloat2 CShip::GetSize() const
{
    return m_Data.IsValid() && m_Data->IsLoaded() ? m_Data->GetSize() : Maths::CFloat2();
}
} // namespace TD
