/*
 * Makes and deletes actors through a table of factories, which it owns, keyed by the name each
 * factory carries. Creation and destruction both take the class name from the actor's template and
 * look up the factory with it, so an actor goes back to the factory registered under the name it
 * was made with. Factories must therefore be registered before the first creation and stay until
 * the last actor is destroyed.
 */
#include "towerdefense/actors/TDActorManager.h"

#include "towerdefense/actors/Gear.h"
#include "towerdefense/actors/TDActor.h"
#include "towerdefense/actors/TDActorFactory.h"
#include "towerdefense/actors/TDActorFromDeck.h"
#include "towerdefense/formats/TDActorTemplate.h"

#include "foundation/Assert.h"
#include "foundation/Logger.h"

#include <memory>

namespace TD
{
CTDActorManager::~CTDActorManager()
{
    Clear();
}

bool CTDActorManager::RegisterFactories(const std::vector<SActorFactoryRow>& _Rows)
{
    // Rows are added in order, so of two rows with the same name the later one stays.
    for (const SActorFactoryRow& row : _Rows)
        AddFactory(row.m_pMake(Base::CCRCString(row.m_pName)));
    return true;
}

void CTDActorManager::AddFactory(CTDActorFactory* _pFactory)
{
    ZK_CHECK(_pFactory != nullptr, "Cannot register a null actor factory");
    if (!_pFactory)
        return;
    // A new name gets a null entry here, and deleting null does nothing. An earlier factory of the
    // same name is deleted and replaced, while registering the same pointer twice keeps it alive.
    CTDActorFactory*& pEntry = m_Factories[_pFactory->GetName()];
    if (pEntry != _pFactory)
        delete pEntry;
    pEntry = _pFactory;
}

void CTDActorManager::Clear()
{
    for (auto& entry : m_Factories)
        delete entry.second;
    // Emptying the table drops the deleted pointers, so the destructor can run after an explicit
    // Clear without deleting twice.
    m_Factories.clear();
}

CTDActorFactory* CTDActorManager::FindFactory(const Base::CCRCString& _Name) const
{
    auto it = m_Factories.find(_Name);
    return it == m_Factories.end() ? nullptr : it->second;
}

CTDActor* CTDActorManager::CreateActor(const Engine::CResourceHandle& _Template)
{
    if (!_Template.IsValid())
    {
        Base::CLogger::GetInstance().Log("An actor is asked for without a template", Base::LogLevel::Error);
        return nullptr;
    }
    const CTDActorTemplate* pTemplate = Base::DynamicCast<CTDActorTemplate>(_Template.Get(), true);
    if (!pTemplate)
        return nullptr;
    // Checked before the factory is called, since the actor would be constructed from this
    // template. The log names the file, or the template's own name when it has no valid file name.
    if (!pTemplate->IsLoaded())
    {
        const Base::CString strFile = pTemplate->GetFileName().IsValid()
                                          ? pTemplate->GetFileName().GetFullFileName()
                                          : pTemplate->GetName();
        Base::CLogger::GetInstance().Log("The actor template " + strFile +
                                             " is not loaded yet: no actor is made from it",
                                         Base::LogLevel::Error);
        return nullptr;
    }
    // The template's class name, not its own name, picks the factory.
    const Base::CCRCString key(pTemplate->GetClassName());
    CTDActorFactory* pFactory = FindFactory(key);
    ZK_CHECK_AS(pFactory != nullptr, "oIter != m_Factories.End()",
                "No Factory found for actor " + pTemplate->GetClassName());
    if (!pFactory)
        return nullptr;
    return pFactory->Create(key, _Template);
}

void CTDActorManager::DestroyActor(CTDActor* _pActor)
{
    if (!_pActor)
        return;
    // Copied into a local, so the name does not depend on the actor during the steps below.
    const Base::CString strClassName =
        _pActor->GetTemplate().IsValid() ? _pActor->GetTemplate()->GetClassName() : Base::CString();
    CTDActorFactory* pFactory = FindFactory(Base::CCRCString(strClassName));
    ZK_CHECK_AS(pFactory != nullptr, "oIter != m_Factories.End()", "No Factory found for actor " + strClassName);
    // Without a factory the actor is left untouched: its states are not popped and it is not
    // deleted.
    if (!pFactory)
        return;
    // The machine's own destructor runs after the kinds' ones: the states are
    // left while the actor is whole.
    _pActor->PopAllStates();
    pFactory->Destroy(_pActor);
}

CTDActor* CTDActorManager::CreateActorOfKind(const Engine::CResourceHandle& _Template, Base::TypeId _Kind)
{
    // The actor goes again when it is not of the kind.
    std::unique_ptr<CTDActor> pActor(CreateActor(_Template));
    // A null from CreateActor skips the kind check and is returned as null.
    if (pActor && !pActor->IsKindOf(_Kind))
        Base::FailCheck("!_bAssertIfNULL || (_bAssertIfNULL && p)", "Bad cast, object type is not this one");
    return pActor.release();
}

CGear* CTDActorManager::CreateGear(const Engine::CResourceHandle& _Template)
{
    return CreateActorOf<CGear>(_Template);
}

CTDActorFromDeck* CTDActorManager::CreateActorFromDeck(const Engine::CResourceHandle& _Template)
{
    return CreateActorOf<CTDActorFromDeck>(_Template);
}
} // namespace TD
