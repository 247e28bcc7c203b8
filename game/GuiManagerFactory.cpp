/*
 * Holds one process-wide factory pointer, which it never deletes, and converts a GUI manager to
 * its actor side. Whoever installs a factory gets the former one back and can restore it later.
 */
#include "game/GuiManagerFactory.h"

#include "foundation/Actor.h"
#include "foundation/Assert.h"

namespace Game
{
namespace
{
IGuiManagerFactory* g_pFactory = nullptr;
}

IGuiManagerFactory* GetGuiManagerFactory()
{
    return g_pFactory;
}

IGuiManagerFactory* SetGuiManagerFactory(IGuiManagerFactory* _pFactory)
{
    IGuiManagerFactory* pPrevious = g_pFactory;
    g_pFactory = _pFactory;
    return pPrevious;
}

Base::CActor* GetGuiManagerActor(Engine::IGuiManager* _pManager)
{
    if (!_pManager)
        return nullptr;
    // A null manager has already returned above, so a null result here means a failed cast.
    Base::CActor* pActor =
        _pManager->IsKindOf(Base::CActor::StaticTypeId()) ? dynamic_cast<Base::CActor*>(_pManager) : nullptr;
    ZK_CHECK_AS(pActor, "!_bAssertIfNULL || (_bAssertIfNULL && p)", "Bad cast, object type is not this one");
    return pActor;
}
} // namespace Game
