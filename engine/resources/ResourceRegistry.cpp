/*
 * Keeps one owned record per extension key and hands out plain pointers to it. Replacing,
 * unregistering and destroying the registry delete records, so a looked-up pointer lasts only
 * until then; Remove alone passes ownership out. Lookups by file name turn the extension into a
 * key and then go through the lookup by key.
 */
#include "engine/resources/ResourceRegistry.h"

namespace Engine
{
CResourceRegistry::~CResourceRegistry()
{
    for (auto& entry : m_Infos)
        delete entry.second;
}

void CResourceRegistry::Register(const Base::CCRCString& _Key, CResourceInfo* _pInfo)
{
    // A new key yields a null slot, and deleting null does nothing. Registering the same record
    // again must not delete it, hence the comparison.
    CResourceInfo*& pSlot = m_Infos[_Key];
    if (pSlot != _pInfo)
        delete pSlot;
    pSlot = _pInfo;
}

bool CResourceRegistry::Unregister(const Base::CCRCString& _Key)
{
    auto it = m_Infos.find(_Key);
    if (it == m_Infos.end())
        return false;
    delete it->second;
    m_Infos.erase(it);
    return true;
}

CResourceInfo* CResourceRegistry::Remove(const Base::CCRCString& _Key)
{
    auto it = m_Infos.find(_Key);
    if (it == m_Infos.end())
        return nullptr;
    CResourceInfo* pInfo = it->second;
    m_Infos.erase(it);
    return pInfo;
}

CResourceInfo* CResourceRegistry::GetResourceInfo(const Base::CCRCString& _Key) const
{
    auto it = m_Infos.find(_Key);
    return it == m_Infos.end() ? nullptr : it->second;
}

CResourceInfo* CResourceRegistry::GetResourceInfo(const Base::CFileName& _FileName) const
{
    return GetResourceInfo(MakeKey(_FileName));
}

bool CResourceRegistry::Has(const Base::CFileName& _FileName, bool* _pbHasHeader) const
{
    const CResourceInfo* pInfo = GetResourceInfo(_FileName);
    // Written on a miss too, so the caller never reads a stale flag.
    if (_pbHasHeader)
        *_pbHasHeader = pInfo && pInfo->m_bHasHeader;
    return pInfo != nullptr;
}

Base::CCRCString CResourceRegistry::MakeKey(const Base::CFileName& _FileName)
{
    return Base::CCRCString(_FileName.GetExtension().GetString());
}
} // namespace Engine
