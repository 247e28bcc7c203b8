#include "engine/resources/ResourceImporterManager.h"

#include "engine/resources/ResourceLog.h"
#include "engine/resources/SwfImporterFactory.h"

namespace Engine
{
namespace
{
const char* const SwfExtension = "swf";
}

CResourceImporterManager::~CResourceImporterManager()
{
    for (auto& entry : m_Importers)
    {
        auto factory = m_Factories.find(entry.first);
        if (factory != m_Factories.end())
            factory->second->Destroy(entry.second);
        else
            delete entry.second;
    }
    for (auto& entry : m_Factories)
        delete entry.second;
}

bool CResourceImporterManager::Start()
{
    const Base::CCRCString key(SwfExtension);
    RegisterImporterFactory(key, new CSwfImporterFactory(key));
    return true;
}

void CResourceImporterManager::Stop()
{
    const Base::CCRCString key(SwfExtension);
    DestroyImporter(key);
    auto it = m_Factories.find(key);
    if (it != m_Factories.end())
    {
        delete it->second;
        m_Factories.erase(it);
    }
    for (auto& entry : m_Importers)
    {
        auto factory = m_Factories.find(entry.first);
        if (factory != m_Factories.end())
            factory->second->Destroy(entry.second);
        else
            delete entry.second;
    }
    m_Importers.clear();
}

void CResourceImporterManager::RegisterImporterFactory(const Base::CCRCString& _Key,
                                                       CResourceImporterFactory* _pFactory)
{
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
    auto it = m_Factories.find(_Key);
    if (it == m_Factories.end())
    {
        LogResource("Unregistering an importer factory that is not registered", Base::LogLevel::Warning);
        DestroyImporter(_Key);
        return;
    }
    DestroyImporter(_Key);
    delete it->second;
    m_Factories.erase(it);
}

CResourceImporter* CResourceImporterManager::GetImporter(const CResourceImporterOptions& _Options)
{
    const Base::CCRCString key(_Options.m_FileName.GetExtension().GetString());
    auto importer = m_Importers.find(key);
    if (importer != m_Importers.end())
        return importer->second;
    auto factory = m_Factories.find(key);
    if (factory == m_Factories.end())
        return nullptr;
    CResourceImporter* pImporter = factory->second->Create();
    m_Importers[key] = pImporter;
    return pImporter;
}

void CResourceImporterManager::DestroyImporter(const Base::CCRCString& _Key)
{
    auto importer = m_Importers.find(_Key);
    if (importer == m_Importers.end())
        return;
    auto factory = m_Factories.find(_Key);
    if (factory != m_Factories.end())
        factory->second->Destroy(importer->second);
    else
        delete importer->second;
    m_Importers.erase(importer);
}
} // namespace Engine
