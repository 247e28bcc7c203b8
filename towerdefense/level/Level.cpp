#include "towerdefense/level/Level.h"

#include "towerdefense/kinds/Cow.h"
#include "towerdefense/level/CreepAssault.h"
#include "towerdefense/level/Map.h"

#include <algorithm>

namespace TD
{
CLevel::CLevel(const LevelDataHandle& _LevelData, CTDLevelInfo* _pLevelInfo, Base::CActor* _pParent)
    : m_LoadedSubscriber(this, &CLevel::OnLevelDataLoaded), m_pLevelData(_LevelData), m_pLevelInfo(_pLevelInfo)
{
    if (_pParent)
        _pParent->AddChild(this);
}

CLevel::CLevel() : CLevel(LevelDataHandle(), nullptr, nullptr) {}

CLevel::~CLevel()
{
    if (m_bLoadedSubscribed && m_pLevelData.IsValid())
        m_pLevelData->UnregisterFromEventLoaded(&m_LoadedSubscriber);
    if (m_pMap)
    {
        if (Base::CActor* pParent = m_pMap->GetParent())
            pParent->DestroyChild(m_pMap);
        else
            delete m_pMap;
        m_pMap = nullptr;
    }
    DestroyAllChildren();
}

bool CLevel::Update(float _fDt)
{
    return Base::CActor::Update(_fDt);
}

void CLevel::Render(Engine::CRenderer& _Renderer)
{
    if (m_pMap)
        m_pMap->Render(_Renderer);
}

void CLevel::OnLevelDataLoaded()
{
    if (m_bLoadedSubscribed)
    {
        m_pLevelData->UnregisterFromEventLoaded(&m_LoadedSubscriber);
        m_bLoadedSubscribed = false;
    }
}

void CLevel::RemoveCow(CCow* _pCow)
{
    const auto it = std::find(m_Cows.begin(), m_Cows.end(), _pCow);
    if (it == m_Cows.end())
        return;
    m_ActorsToDestroy.push_back(_pCow);
    _pCow->Deactivate();
    m_Cows.erase(it);
}

bool CLevel::IsFrostEnabled() const
{
    return m_pLevelData.IsValid() && m_pLevelData->IsFrostEnabled();
}

const Engine::CTypedResourceHandle<CObstacleTemplate>& CLevel::GetMushroomsTemplate() const
{
    return m_pLevelData->GetMushroomsTemplate();
}

const CLevelData::ElementList& CLevel::GetAvailableElements() const
{
    return m_pLevelData->GetAvailableElements();
}

uint32_t CLevel::GetWaveCount() const
{
    return m_pLevelData.IsValid() ? m_pLevelData->GetWaveCount() : 0u;
}

const CCreepWaveInfo& CLevel::GetWave(uint32_t _uIndex) const
{
    return m_pLevelData->GetWave(_uIndex);
}
} // namespace TD
