#pragma once

// Engine::CResourceSaverFactory: makes the saver of one extension. Every saver
// class has a factory named after it with "Factory" appended; the template
// CTypedResourceSaverFactory<TSaver> is that factory:
//
//     using CPvkMasterFileSaverFactory = CTypedResourceSaverFactory<CPvkMasterFileSaver>;

#include "engine/resources/ResourceSaver.h"

#include "foundation/CRCString.h"

namespace Engine
{
class CResourceSaverFactory
{
    ZK_DECLARE_ROOT_TYPE(CResourceSaverFactory)

    explicit CResourceSaverFactory(const Base::CCRCString& _Key) : m_Key(_Key) {}
    CResourceSaverFactory(const CResourceSaverFactory&) = delete;
    CResourceSaverFactory& operator=(const CResourceSaverFactory&) = delete;
    virtual ~CResourceSaverFactory() = default;

    // A new saver of the factory's class (the key is not consulted).
    virtual CResourceSaver* Create(const Base::CCRCString& _Key) = 0;
    // Deletes the saver when it is not null.
    virtual void Destroy(CResourceSaver* _pSaver) { delete _pSaver; }

    const Base::CCRCString& GetKey() const { return m_Key; }

private:
    Base::CCRCString m_Key;
};

template <class TSaver> class CTypedResourceSaverFactory : public CResourceSaverFactory
{
    ZK_DECLARE_TYPE(CTypedResourceSaverFactory, CResourceSaverFactory)

    explicit CTypedResourceSaverFactory(const Base::CCRCString& _Key) : CResourceSaverFactory(_Key) {}

    CResourceSaver* Create(const Base::CCRCString& /*_Key*/) override { return new TSaver(); }
};
} // namespace Engine
