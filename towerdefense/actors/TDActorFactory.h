#pragma once

// TD::CTDActorFactory: makes the actors of one kind from their templates; the
// actor manager keeps one per actor class name.

#include "foundation/CRCString.h"
#include "foundation/TypeId.h"

namespace Engine
{
class CResourceHandle;
}

namespace TD
{
class CTDActor;

class CTDActorFactory
{
    ZK_DECLARE_ROOT_TYPE(CTDActorFactory)

    explicit CTDActorFactory(const Base::CCRCString& _Name) : m_Name(_Name) {}
    CTDActorFactory(const CTDActorFactory&) = delete;
    CTDActorFactory& operator=(const CTDActorFactory&) = delete;
    virtual ~CTDActorFactory() = default;

    // A new, inactive actor built from the template.
    virtual CTDActor* Create(const Base::CCRCString& _Name, const Engine::CResourceHandle& _Template) = 0;
    // Deletes an actor this factory made.
    virtual void Destroy(CTDActor* _pActor) = 0;

    const Base::CCRCString& GetName() const { return m_Name; }

private:
    Base::CCRCString m_Name;
};
} // namespace TD
