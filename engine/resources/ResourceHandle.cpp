/*
 * Counts references to entries of the manager's resource list. The count itself lives in the
 * resource; a handle keeps only the list position and the flag saying that it owns one reference.
 * Whichever handle drops the count to zero passes the position to the resource manager, in
 * assignment as well as in Release, which the destructor also uses.
 */
#include "engine/resources/ResourceHandle.h"

#include "engine/resources/ResourceManager.h"

namespace Engine
{
CResourceHandle::CResourceHandle(ResourcePosition _Position) : m_Position(_Position), m_bValid(true)
{
    (*m_Position)->AddReference();
}

CResourceHandle::CResourceHandle(const CResourceHandle& _Other)
    : m_Position(_Other.m_Position), m_bValid(_Other.m_bValid)
{
    // An invalid handle may hold a default position that points to no entry, so the flag is tested
    // before the position is dereferenced.
    if (m_bValid)
        (*m_Position)->AddReference();
}

CResourceHandle& CResourceHandle::operator=(const CResourceHandle& _Other)
{
    // Reference the new resource before the old one is released: assigning a
    // handle to itself (or to another handle of the same resource) keeps it alive.
    if (_Other.m_bValid)
        (*_Other.m_Position)->AddReference();
    // The members are overwritten before the old resource is released, so its position and flag
    // must be saved here.
    const ResourcePosition oldPosition = m_Position;
    const bool bOldValid = m_bValid;
    m_Position = _Other.m_Position;
    m_bValid = _Other.m_bValid;
    if (bOldValid)
    {
        IResource* pOld = *oldPosition;
        pOld->RemoveReference();
        if (!pOld->IsReferenced())
        {
            if (CResourceManager* pManager = CResourceManager::GetInstance())
                pManager->ReleaseResource(oldPosition);
        }
    }
    return *this;
}

CResourceHandle::~CResourceHandle()
{
    Release();
}

void CResourceHandle::Release()
{
    if (!m_bValid)
        return;
    // Cleared first, so that a second call, such as the destructor's after an explicit Release,
    // returns early and removes no second reference.
    m_bValid = false;
    IResource* pResource = *m_Position;
    pResource->RemoveReference();
    if (!pResource->IsReferenced())
    {
        // Without a manager the reference is still removed, but nothing is unloaded.
        if (CResourceManager* pManager = CResourceManager::GetInstance())
            pManager->ReleaseResource(m_Position);
    }
}

bool CResourceHandle::IsValid() const
{
    return m_bValid && (*m_Position)->IsReferenced();
}

bool CResourceHandle::operator==(const CResourceHandle& _Other) const
{
    if (m_bValid != _Other.m_bValid)
        return false;
    return !m_bValid || m_Position == _Other.m_Position;
}

bool CResourceHandle::operator<(const CResourceHandle& _Other) const
{
    // std::less gives a total order even for pointers to unrelated objects, which the built-in <
    // does not promise.
    return std::less<const IResource*>()(Get(), _Other.Get());
}
} // namespace Engine
