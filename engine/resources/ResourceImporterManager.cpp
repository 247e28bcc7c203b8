/*
 * Keeps two maps under the same key, one of factories and one of the importers they made.
 * GetImporter fills the second map from the first on demand. An importer is handed back to its
 * factory for destruction, so wherever both go, the importer is destroyed while the factory is
 * still in its map.
 */
#include "engine/resources/ResourceImporterManager.h"

#include "engine/resources/ResourceLog.h"
#include "engine/resources/SwfImporterFactory.h"

namespace Engine
{
namespace
{
const char* const SwfExtension = "swf";
}

// Importers go first, because DeleteImporter looks up their factories, which the loop then
// deletes.
CResourceImporterManager::~CResourceImporterManager()
{
    DestroyImporters();
    for (auto& entry : m_Factories)
        delete entry.second;
}

bool CResourceImporterManager::Start()
{
    const Base::CCRCString key(SwfExtension);
    RegisterImporterFactory(key, new CSwfImporterFactory(key));
    return true;
}

// Importers of every key are destroyed, but only the "swf" factory is removed. Factories
// registered under other keys stay until they are unregistered or the destructor runs, and can
// make new importers.
void CResourceImporterManager::Stop()
{
    DestroyImporters();
    auto it = m_Factories.find(Base::CCRCString(SwfExtension));
    if (it != m_Factories.end())
    {
        delete it->second;
        m_Factories.erase(it);
    }
}

void CResourceImporterManager::RegisterImporterFactory(const Base::CCRCString& _Key,
                                                       CResourceImporterFactory* _pFactory)
{
    // A missing key gets a null slot here, which the last line fills. Registering the same factory
    // again must return early, or it would be deleted and then stored.
    CResourceImporterFactory*& pSlot = m_Factories[_Key];
    if (pSlot == _pFactory)
        return;
    if (pSlot)
    {
        // The importer made by the old factory goes with it.
        DestroyImporter(_Key);
        delete pSlot;
    }
    pSlot = _pFactory;
}

CResourceImporterFactory* CResourceImporterManager::UnregisterImporter(const Base::CCRCString& _Key)
{
    // Done while the factory is still in the map, so that its own Destroy gets the importer; the
    // caller then owns the factory.
    DestroyImporter(_Key);
    auto it = m_Factories.find(_Key);
    if (it == m_Factories.end())
        return nullptr;
    CResourceImporterFactory* pFactory = it->second;
    m_Factories.erase(it);
    return pFactory;
}

void CResourceImporterManager::UnregisterImporterFactory(const Base::CCRCString& _Key)
{
    DestroyImporter(_Key);
    auto it = m_Factories.find(_Key);
    if (it == m_Factories.end())
    {
        LogResource("Unregistering an importer factory that is not registered", Base::LogLevel::Warning);
        return;
    }
    delete it->second;
    m_Factories.erase(it);
}

CResourceImporter* CResourceImporterManager::GetImporter(const CResourceImporterOptions& _Options)
{
    // Letter case counts in the key, so "SWF" does not find the factory registered for "swf".
    const Base::CCRCString key(_Options.m_FileName.GetExtension().GetString());
    auto importer = m_Importers.find(key);
    if (importer != m_Importers.end())
        return importer->second;
    auto factory = m_Factories.find(key);
    if (factory == m_Factories.end())
        return nullptr;
    CResourceImporter* pImporter = factory->second->Create();
    // A null result is stored too, so Create is not tried again for this key until the entry is
    // destroyed.
    m_Importers[key] = pImporter;
    return pImporter;
}

void CResourceImporterManager::DeleteImporter(const Base::CCRCString& _Key, CResourceImporter* _pImporter)
{
    // An importer goes back to the factory that made it, while that factory is here.
    auto factory = m_Factories.find(_Key);
    if (factory != m_Factories.end())
        factory->second->Destroy(_pImporter);
    else
        delete _pImporter;
}

void CResourceImporterManager::DestroyImporter(const Base::CCRCString& _Key)
{
    auto importer = m_Importers.find(_Key);
    if (importer == m_Importers.end())
        return;
    DeleteImporter(_Key, importer->second);
    m_Importers.erase(importer);
}

void CResourceImporterManager::DestroyImporters()
{
    // DeleteImporter does not change m_Importers, so the loop stays valid; the dangling pointers
    // are cleared right after it.
    for (auto& entry : m_Importers)
        DeleteImporter(entry.first, entry.second);
    m_Importers.clear();
}
} // namespace Engine
