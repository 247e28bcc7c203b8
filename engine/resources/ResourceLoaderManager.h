#pragma once

// Engine::CResourceLoaderManager: the loader registry. It maps the key of a file
// extension (a Base::CCRCString of the text after the last dot, letter case
// kept: lookups are exact and case-sensitive) to a registration record
// (CResourceInfo), which it owns (ResourceRegistry.h).
//
// Start registers the rows it is given (LoaderSaverRows.h: extension, header
// values, loader made by the loader's factory; the engine's list is
// engine/app/EngineResourceRows.h); a row whose loader is not part
// of the build yet is registered with a null loader, so that its header values
// are known and a load fails cleanly with "No loader Found for file". Stop removes those rows
// only; other subsystems register and unregister their own extensions.

#include "engine/resources/LoaderSaverRows.h"
#include "engine/resources/ResourceRegistry.h"

namespace Engine
{
class CResourceLoaderManager : public CResourceRegistry
{
    ZK_DECLARE_TYPE(CResourceLoaderManager, CResourceRegistry)

    CResourceLoaderManager() = default;
    ~CResourceLoaderManager() override = default;

    // Registers the rows and keeps them for Stop; true.
    virtual bool Start(std::span<const SLoaderRow> _Rows);
    // Deletes the records of the rows' extensions and removes their keys.
    virtual void Stop();

    // Stores the record under the key and takes ownership; a record already
    // stored under the key is deleted.
    void RegisterLoader(const Base::CCRCString& _Key, CResourceInfo* _pInfo) { Register(_Key, _pInfo); }
    // Deletes the record stored under the key and removes the key; a key that is
    // not registered logs a warning.
    void UnregisterLoader(const Base::CCRCString& _Key);
    // Removes the key without deleting the record, which goes back to the caller
    // (null when the key was not registered).
    CResourceInfo* RemoveLoader(const Base::CCRCString& _Key) { return Remove(_Key); }

    // True when the file name's extension has a record; *_pbHasHeader receives
    // the record's has-header flag (false when there is none).
    bool HasLoader(const Base::CFileName& _FileName, bool* _pbHasHeader = nullptr) const
    {
        return Has(_FileName, _pbHasHeader);
    }

private:
    std::span<const SLoaderRow> m_Rows;
};
} // namespace Engine
