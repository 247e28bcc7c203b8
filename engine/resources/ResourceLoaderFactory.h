#pragma once

// Engine::CResourceLoaderFactory: makes the loader of one extension. Every
// loader class has a factory named after it with "Factory" appended; the
// template CTypedResourceLoaderFactory<TLoader> is that factory:
//
//     using CPvkMasterFileLoaderFactory = CTypedResourceLoaderFactory<CPvkMasterFileLoader>;
//
// A subsystem that adds a format registers it like this:
//
//     CPvkMasterFileLoaderFactory factory("pvkmasterfile");
//     manager.GetLoaderManager()->RegisterLoader("pvkmasterfile",
//         new CResourceInfo(ResourceEncoding::Binary, "pvk", "masterfile", 1, true,
//                           factory.Create("pvkmasterfile"), nullptr));

#include "engine/resources/ResourceLoader.h"

#include "foundation/CRCString.h"

namespace Engine
{
class CResourceLoaderFactory
{
    ZK_DECLARE_ROOT_TYPE(CResourceLoaderFactory)

    explicit CResourceLoaderFactory(const Base::CCRCString& _Key) : m_Key(_Key) {}
    CResourceLoaderFactory(const CResourceLoaderFactory&) = delete;
    CResourceLoaderFactory& operator=(const CResourceLoaderFactory&) = delete;
    virtual ~CResourceLoaderFactory() = default;

    // A new loader of the factory's class (the key is not consulted).
    virtual CResourceLoader* Create(const Base::CCRCString& _Key) = 0;
    // Deletes the loader when it is not null.
    virtual void Destroy(CResourceLoader* _pLoader) { delete _pLoader; }

    // The key (CRC of the extension) the factory was made for.
    const Base::CCRCString& GetKey() const { return m_Key; }

private:
    Base::CCRCString m_Key;
};

template <class TLoader> class CTypedResourceLoaderFactory : public CResourceLoaderFactory
{
    ZK_DECLARE_TYPE(CTypedResourceLoaderFactory, CResourceLoaderFactory)

    explicit CTypedResourceLoaderFactory(const Base::CCRCString& _Key) : CResourceLoaderFactory(_Key) {}

    CResourceLoader* Create(const Base::CCRCString& /*_Key*/) override { return new TLoader(); }
};
} // namespace Engine
