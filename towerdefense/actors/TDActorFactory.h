#pragma once

// TD::CTDActorFactory: makes the actors of one kind from their templates; the
// actor manager keeps one per factory name (the templates' "ClassName").
// TD::CTDActorFactoryOf<TActor, TTemplate, TCheck> is the factory of every
// kind: Create converts the template handle to TCheck (a template of another
// class fails "Bad cast, object type is not this one"), then to TTemplate, and
// constructs a TActor with it; Destroy checks that the actor is a TActor (the
// same failed check otherwise) and deletes it.
//
//     using CCannonFactory = CTDActorFactoryOf<CCannon, CTowerTemplate>;

#include "towerdefense/actors/TDActor.h"

#include "engine/resources/ResourceHandle.h"

#include "foundation/Assert.h"
#include "foundation/CRCString.h"
#include "foundation/TypeId.h"

namespace TD
{
class CTDActorFactory
{
    ZK_DECLARE_ROOT_TYPE(CTDActorFactory)

    explicit CTDActorFactory(const Base::CCRCString& _Name) : m_Name(_Name) {}
    CTDActorFactory(const CTDActorFactory&) = delete;
    CTDActorFactory& operator=(const CTDActorFactory&) = delete;
    virtual ~CTDActorFactory() = default;

    // A new, inactive actor built from the template (the name is not used).
    virtual CTDActor* Create(const Base::CCRCString& _Name, const Engine::CResourceHandle& _Template) = 0;
    // Deletes an actor this factory made (null: nothing).
    virtual void Destroy(CTDActor* _pActor) = 0;

    const Base::CCRCString& GetName() const { return m_Name; }

private:
    Base::CCRCString m_Name;
};

template <class TActor, class TTemplate, class TCheck = TTemplate> class CTDActorFactoryOf : public CTDActorFactory
{
    ZK_DECLARE_TYPE(CTDActorFactoryOf, CTDActorFactory)

    using CTDActorFactory::CTDActorFactory;

    CTDActor* Create(const Base::CCRCString& /*_Name*/, const Engine::CResourceHandle& _Template) override
    {
        const Engine::CTypedResourceHandle<TCheck> checked(_Template);
        if (!checked.IsValid())
            return nullptr;
        return new TActor(Engine::CTypedResourceHandle<TTemplate>(checked));
    }

    void Destroy(CTDActor* _pActor) override
    {
        if (!_pActor)
            return;
        TActor* pActor = Base::DynamicCast<TActor>(_pActor, true);
        delete pActor;
    }
};

// The maker of a factory row (TDActorManager.h).
template <class TFactory> CTDActorFactory* MakeActorFactory(const Base::CCRCString& _Name)
{
    return new TFactory(_Name);
}
} // namespace TD
