#pragma once

// Engine::CResourceImporterManager: the importer registry. It maps the key of a
// source extension (Base::CCRCString of the extension text, letter case kept) to
// an importer factory, and keeps the importer made for each key on first use.
// Start registers the "swf" factory (CSwfImporterFactory).

#include "engine/resources/ResourceImporter.h"

#include "foundation/Uncopyable.h"

#include <map>

namespace Engine
{
class CResourceImporterManager : public Base::IUncopyable
{
    ZK_DECLARE_TYPE(CResourceImporterManager, Base::IUncopyable)

    CResourceImporterManager() = default;
    // Deletes the factories and importers still held.
    ~CResourceImporterManager() override;

    // Registers the "swf" factory; true.
    virtual bool Start();
    // Deletes every importer made so far, then the "swf" factory, and removes
    // its key.
    virtual void Stop();

    // Stores the factory under the key and takes ownership; a factory already
    // stored there is deleted (with the importer it made).
    void RegisterImporterFactory(const Base::CCRCString& _Key, CResourceImporterFactory* _pFactory);
    // Removes the key from the factory map without deleting the factory (it
    // goes back to the caller), and deletes the importer made for the key.
    CResourceImporterFactory* UnregisterImporter(const Base::CCRCString& _Key);
    // Deletes the factory stored under the key, then UnregisterImporter.
    void UnregisterImporterFactory(const Base::CCRCString& _Key);

    // The importer for the extension of the options' file name: the one already
    // made, else one made by the factory (kept, even when null), else null.
    CResourceImporter* GetImporter(const CResourceImporterOptions& _Options);

    size_t GetFactoryCount() const { return m_Factories.size(); }
    size_t GetImporterCount() const { return m_Importers.size(); }

private:
    // Deletes the importer through the factory of its key (or plainly when
    // that factory is gone).
    void DeleteImporter(const Base::CCRCString& _Key, CResourceImporter* _pImporter);
    // The importer made for the key, if any.
    void DestroyImporter(const Base::CCRCString& _Key);
    // Every importer made so far.
    void DestroyImporters();

    std::map<Base::CCRCString, CResourceImporterFactory*> m_Factories;
    std::map<Base::CCRCString, CResourceImporter*> m_Importers;
};
} // namespace Engine
