#pragma once

// Engine::CResourceRegistry: what the loader and the saver registries share
// (ResourceLoaderManager.h, ResourceSaverManager.h). It maps the key of a file
// extension (a Base::CCRCString of the text after the last dot, letter case
// kept: lookups are exact and case-sensitive) to a registration record
// (CResourceInfo), which it owns, and registers and removes a table of engine
// rows.
//
// A row names its extension, the header values and a function that makes the
// factory of its loader or saver; a null function registers the row without
// one, so that its header values are known and a load or save fails cleanly.

#include "engine/resources/ResourceInfo.h"

#include "foundation/CRCString.h"
#include "foundation/FileName.h"
#include "foundation/Uncopyable.h"

#include <cstddef>
#include <map>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>

namespace Engine
{
// One row of an engine table; TFactory is CResourceLoaderFactory or CResourceSaverFactory.
template <class TFactory> struct SResourceRow
{
    const char* m_pExtension;
    const char* m_pFormat;
    const char* m_pTypeName;
    int m_iEncoding;
    bool m_bHasHeader;
    // Null while the row's loader or saver is not part of the build.
    TFactory* (*m_pMakeFactory)(const Base::CCRCString&);
};

class CResourceRegistry : public Base::IUncopyable
{
    ZK_DECLARE_TYPE(CResourceRegistry, Base::IUncopyable)

    using InfoMap = std::map<Base::CCRCString, CResourceInfo*>;

    // Deletes the records still registered.
    ~CResourceRegistry() override;

    // The record stored under the key, or null.
    CResourceInfo* GetResourceInfo(const Base::CCRCString& _Key) const;
    // A text names an extension ("png"), not a file.
    CResourceInfo* GetResourceInfo(const char* _pExtension) const
    {
        return GetResourceInfo(Base::CCRCString(_pExtension));
    }
    // The record of the file name's extension, or null.
    CResourceInfo* GetResourceInfo(const Base::CFileName& _FileName) const;

    const InfoMap& GetInfos() const { return m_Infos; }

    // The key of a file name: the CRC of its extension text.
    static Base::CCRCString MakeKey(const Base::CFileName& _FileName);

protected:
    CResourceRegistry() = default;

    // Stores the record under the key and takes ownership; a record already
    // stored under the key is deleted.
    void Register(const Base::CCRCString& _Key, CResourceInfo* _pInfo);
    // Deletes the record stored under the key and removes the key; false when
    // the key is not registered.
    bool Unregister(const Base::CCRCString& _Key);
    // Removes the key without deleting the record, which goes back to the caller
    // (null when the key was not registered).
    CResourceInfo* Remove(const Base::CCRCString& _Key);
    // True when the file name's extension has a record; *_pbHasHeader receives
    // the record's has-header flag (false when there is none).
    bool Has(const Base::CFileName& _FileName, bool* _pbHasHeader) const;

    // Registers the rows in order: a temporary factory makes the row's loader or
    // saver, which the new record owns (the other slot stays null).
    template <class TFactory> void RegisterRows(std::span<const SResourceRow<TFactory>> _Rows);
    // Deletes the records of the rows' extensions and removes their keys.
    template <class TFactory> void UnregisterRows(std::span<const SResourceRow<TFactory>> _Rows);

private:
    InfoMap m_Infos;
};

template <class TFactory> void CResourceRegistry::RegisterRows(std::span<const SResourceRow<TFactory>> _Rows)
{
    for (const SResourceRow<TFactory>& row : _Rows)
    {
        const Base::CCRCString key(row.m_pExtension);
        decltype(std::declval<TFactory&>().Create(key)) pObject = nullptr;
        if (row.m_pMakeFactory)
        {
            // Only the loader or saver outlives this step.
            std::unique_ptr<TFactory> pFactory(row.m_pMakeFactory(key));
            pObject = pFactory->Create(key);
        }
        CResourceLoader* pLoader = nullptr;
        CResourceSaver* pSaver = nullptr;
        if constexpr (std::is_convertible_v<decltype(pObject), CResourceLoader*>)
            pLoader = pObject;
        else
            pSaver = pObject;
        Register(key, new CResourceInfo(row.m_iEncoding, row.m_pFormat, row.m_pTypeName, 1, row.m_bHasHeader,
                                        pLoader, pSaver));
    }
}

template <class TFactory> void CResourceRegistry::UnregisterRows(std::span<const SResourceRow<TFactory>> _Rows)
{
    for (const SResourceRow<TFactory>& row : _Rows)
        Unregister(Base::CCRCString(row.m_pExtension));
}
} // namespace Engine
