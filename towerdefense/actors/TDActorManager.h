#pragma once

// TD::CTDActorManager: creates the game's actors from their templates through
// the factory registered under the template's class name ("ClassName"), so
// that the data decides which kind comes out.

#include "foundation/CRCString.h"
#include "foundation/TypeId.h"

#include <map>

namespace Engine
{
class CResourceHandle;
}

namespace TD
{
class CObstacle;
class CTDActor;
class CTDActorFactory;

class CTDActorManager
{
    ZK_DECLARE_ROOT_TYPE(CTDActorManager)

    CTDActorManager() = default;
    CTDActorManager(const CTDActorManager&) = delete;
    CTDActorManager& operator=(const CTDActorManager&) = delete;
    // Deletes the factories still held.
    virtual ~CTDActorManager();

    // Enters the factory under its name (the manager owns it; a factory
    // already under that name is deleted).
    void AddFactory(CTDActorFactory* _pFactory);
    // Deletes every factory.
    void Clear();

    // A new, inactive actor made by the factory of the template's class name;
    // a name without factory fails the check "No Factory found for actor
    // <name>".
    CTDActor* CreateActor(const Engine::CResourceHandle& _Template);
    // CreateActor, whose result must be an obstacle (null passes).
    CObstacle* CreateObstacle(const Engine::CResourceHandle& _Template);

private:
    std::map<Base::CCRCString, CTDActorFactory*> m_Factories;
};
} // namespace TD
