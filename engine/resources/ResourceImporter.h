#pragma once

// The import side of the resource system: an importer turns a foreign source
// file (an SWF movie) into engine resources.
//
// Engine::CResourceImporterOptions: what to import; importers derive their own
// options from it. Engine::CResourceImporter: one importer per source extension,
// made on first use by its factory (Engine::CResourceImporterFactory) and kept by
// the importer registry (ResourceImporterManager.h).

#include "engine/resources/ResourceHandle.h"

#include "foundation/CRCString.h"
#include "foundation/FileName.h"

namespace Engine
{
class CResourceImporterOptions
{
    ZK_DECLARE_ROOT_TYPE(CResourceImporterOptions)

    CResourceImporterOptions() = default;
    explicit CResourceImporterOptions(const Base::CFileName& _FileName) : m_FileName(_FileName) {}
    virtual ~CResourceImporterOptions() = default;

    // The source file to import.
    Base::CFileName m_FileName;
};

class CResourceImporter
{
    ZK_DECLARE_ROOT_TYPE(CResourceImporter)

    CResourceImporter() = default;
    CResourceImporter(const CResourceImporter&) = delete;
    CResourceImporter& operator=(const CResourceImporter&) = delete;
    virtual ~CResourceImporter() = default;

    // Imports the source and returns a handle to the resource made.
    virtual CResourceHandle Import(CResourceImporterOptions& _Options) = 0;
};

class CResourceImporterFactory
{
    ZK_DECLARE_ROOT_TYPE(CResourceImporterFactory)

    explicit CResourceImporterFactory(const Base::CCRCString& _Key) : m_Key(_Key) {}
    CResourceImporterFactory(const CResourceImporterFactory&) = delete;
    CResourceImporterFactory& operator=(const CResourceImporterFactory&) = delete;
    virtual ~CResourceImporterFactory() = default;

    // A new importer (may be null when the importer is not available).
    virtual CResourceImporter* Create() = 0;
    // Deletes the importer when it is not null.
    virtual void Destroy(CResourceImporter* _pImporter) { delete _pImporter; }

    // The key (CRC of the source extension) the factory was made for.
    const Base::CCRCString& GetKey() const { return m_Key; }

private:
    Base::CCRCString m_Key;
};
} // namespace Engine
