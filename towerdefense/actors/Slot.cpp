/*
 * Loads a slot's template by file name; without a resource manager the slot keeps its template.
 */
#include "towerdefense/actors/Slot.h"

#include "engine/resources/ResourceManager.h"

namespace TD
{
void CSlot::SetTemplate(const Base::CFileName& _File)
{
    if (Engine::CResourceManager* pManager = Engine::CResourceManager::GetInstance())
        m_Template = pManager->LoadResource(_File);
}
} // namespace TD
