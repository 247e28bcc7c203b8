/*
 * Owns cinematics through two lists, playing and released. DestroyRtc moves one from the first to
 * the second, and Update empties the second, which lets a cinematic release itself from within its
 * own methods.
 */
#include "engine/animation/RtcPlayer.h"

#include "engine/animation/Rtc.h"
#include "engine/resources/ResourceManager.h"

#include <algorithm>

namespace Engine
{
CRtcPlayer::~CRtcPlayer()
{
    std::vector<CRtc*> All;
    All.swap(m_Released);
    All.insert(All.end(), m_Playing.begin(), m_Playing.end());
    m_Playing.clear();
    for (CRtc* pRtc : All)
        delete pRtc;
}

bool CRtcPlayer::Update(float _fDt)
{
    if (!CActor::Update(_fDt))
        return false;
    std::vector<CRtc*> Released;
    // Swapping first means the loop does not walk a list that changes under it: busy cinematics,
    // and those released during the deletions, wait in the emptied list for the next update.
    Released.swap(m_Released);
    for (CRtc* pRtc : Released)
    {
        if (pRtc->IsBusy())
            m_Released.push_back(pRtc);
        else
            delete pRtc;
    }
    return true;
}

CRtc* CRtcPlayer::CreateRtc(const CTypedResourceHandle<CRtcData>& _Data)
{
    CRtc* pRtc = new CRtc(_Data);
    m_Playing.push_back(pRtc);
    return pRtc;
}

CRtc* CRtcPlayer::CreateRtcFromFile(const Base::CFileName& _FileName)
{
    CResourceManager* pManager = CResourceManager::GetInstance();
    if (!_FileName.IsValid() || !pManager)
        return nullptr;
    return CreateRtc(CTypedResourceHandle<CRtcData>(pManager->LoadResource(_FileName)));
}

void CRtcPlayer::DestroyRtc(CRtc* _pRtc)
{
    // Searching the playing list alone keeps a pointer from being queued, and so deleted, twice.
    const auto it = std::find(m_Playing.begin(), m_Playing.end(), _pRtc);
    if (it == m_Playing.end())
        return;
    m_Playing.erase(it);
    m_Released.push_back(_pRtc);
}

void CRtcPlayer::DestroyAll()
{
    std::vector<CRtc*> All;
    All.swap(m_Released);
    All.insert(All.end(), m_Playing.begin(), m_Playing.end());
    // Both lists are empty before the first delete, so a DestroyRtc call made during the loop
    // finds nothing.
    m_Playing.clear();
    for (CRtc* pRtc : All)
    {
        if (pRtc->IsBusy())
            m_Released.push_back(pRtc);
        else
            delete pRtc;
    }
}

bool CRtcPlayer::IsReleased(const CRtc* _pRtc) const
{
    return std::find(m_Released.begin(), m_Released.end(), _pRtc) != m_Released.end();
}
} // namespace Engine
