#pragma once

// TD::CTDActorManager: creates the game's actors from their templates through
// the factory registered under the template's class name ("ClassName"), so
// that the data decides which kind comes out. Names are matched by the CRC-32
// of their exact text (a name in other letter case finds no factory).
//
// CreateActor gives a new, inactive actor that the caller places (CTDActor's
// file comment): null with an Error for an invalid handle or a template that
// has not loaded yet; a class name without factory fails the check
// "No Factory found for actor <name>". The typed creators (CreateActorOf<T>,
// instantiated where T is known) pass null on and fail "Bad cast, object type
// is not this one" when the actor is of another class (the actor made is
// deleted again). DestroyActor pops the actor's
// states (each is left while the actor is whole), then deletes it through the
// factory of its template's class name; null does nothing.
//
// The game fills the manager once at start-up (RegisterFactories, from the
// factory rows it hands over: towerdefense/kinds/ActorFactoryRows.h) and empties it at shut-down (Clear).

#include "towerdefense/formats/KindNames.h"

#include "foundation/CRCString.h"
#include "foundation/TypeId.h"

#include <map>
#include <vector>

namespace Engine
{
class CResourceHandle;
}

namespace TD
{
class CGear;
class CTDActor;
class CTDActorFactory;
class CTDActorFromDeck;

// One row of the factory table: the name in the data (its templates'
// ClassName), the factory's maker and the kinds (templates) of that class,
// each with what its code asks of its template.
struct SActorFactoryRow
{
    const char* m_pName;
    CTDActorFactory* (*m_pMake)(const Base::CCRCString& _Name);
    std::vector<SKindNames> m_Kinds;
};

class CTDActorManager
{
    ZK_DECLARE_ROOT_TYPE(CTDActorManager)

    CTDActorManager() = default;
    CTDActorManager(const CTDActorManager&) = delete;
    CTDActorManager& operator=(const CTDActorManager&) = delete;
    // Deletes the factories still held.
    virtual ~CTDActorManager();

    // Makes the factory of every row and enters it under its name; true.
    bool RegisterFactories(const std::vector<SActorFactoryRow>& _Rows);
    // Enters the factory under its name (the manager owns it; a factory
    // already under that name is deleted).
    void AddFactory(CTDActorFactory* _pFactory);
    // Deletes every factory.
    void Clear();
    // The factory of the name, or null.
    CTDActorFactory* FindFactory(const Base::CCRCString& _Name) const;
    size_t GetFactoryCount() const { return m_Factories.size(); }

    // See the file comment.
    CTDActor* CreateActor(const Engine::CResourceHandle& _Template);
    void DestroyActor(CTDActor* _pActor);
    CGear* CreateGear(const Engine::CResourceHandle& _Template);
    CTDActorFromDeck* CreateActorFromDeck(const Engine::CResourceHandle& _Template);
    // The actor of the template as a T (a kind of CTDActor), or null.
    template <class T> T* CreateActorOf(const Engine::CResourceHandle& _Template)
    {
        return static_cast<T*>(CreateActorOfKind(_Template, T::StaticTypeId()));
    }

private:
    // CreateActor, whose result must be of the kind (null passes).
    CTDActor* CreateActorOfKind(const Engine::CResourceHandle& _Template, Base::TypeId _Kind);

    std::map<Base::CCRCString, CTDActorFactory*> m_Factories;
};
} // namespace TD
