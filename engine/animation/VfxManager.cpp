/*
 * Finishing an effect only moves it between two lists; the delete waits for Update or DestroyAll,
 * so an effect that finishes inside its own code can still return from it.
 */
#include "engine/animation/VfxManager.h"

#include "engine/animation/Vfx.h"

#include <algorithm>

namespace Engine
{
CVfxManager::~CVfxManager()
{
    DestroyAll();
}

bool CVfxManager::Update(float _fDt)
{
    if (!CActor::Update(_fDt))
        return false;
    DeleteAll(m_Queue);
    return true;
}

void CVfxManager::Register(CVfx* _pEffect)
{
    if (_pEffect && !IsLive(_pEffect))
        m_Live.push_back(_pEffect);
}

void CVfxManager::Unregister(CVfx* _pEffect)
{
    std::erase(m_Live, _pEffect);
    std::erase(m_Queue, _pEffect);
}

void CVfxManager::OnEffectFinished(CVfx* _pEffect)
{
    const auto it = std::find(m_Live.begin(), m_Live.end(), _pEffect);
    if (it == m_Live.end())
        return;
    m_Live.erase(it);
    m_Queue.push_back(_pEffect);
}

void CVfxManager::DestroyAll()
{
    DeleteAll(m_Queue);
    DeleteAll(m_Live);
}

bool CVfxManager::IsLive(const CVfx* _pEffect) const
{
    return std::find(m_Live.begin(), m_Live.end(), _pEffect) != m_Live.end();
}

void CVfxManager::DeleteAll(std::vector<CVfx*>& _Effects)
{
    while (!_Effects.empty())
    {
        // The front is read afresh each round: a destructor may take further effects off the
        // lists, which would invalidate an iterator. Unregistering before the delete guarantees
        // that the loop advances.
        CVfx* pEffect = _Effects.front();
        Unregister(pEffect);
        delete pEffect;
    }
}
} // namespace Engine
