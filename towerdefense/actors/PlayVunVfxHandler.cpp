/*
 * Resolves the effect path in an animation message to a resource handle stored in that message, so
 * the effect is requested before the message is played.
 */
#include "towerdefense/actors/PlayVunVfxHandler.h"

#include "engine/animation/Animation.h"
#include "engine/resources/ResourceManager.h"

#include "foundation/Assert.h"
#include "foundation/FileName.h"

namespace TD
{
const Base::CString& CPlayVunVfxHandler::GetName() const
{
    static const Base::CString s_strName("PlayVunVfx");
    return s_strName;
}

void CPlayVunVfxHandler::PreProcess(Engine::CAnimationMessage* _pMessage)
{
    if (!_pMessage)
        return;
    // Counts of 0 or 3 return early, which guarantees that entry 0 exists below; the optional
    // second entry is not examined here.
    const size_t uCount = _pMessage->m_ParamArray.size();
    if (uCount != 1 && uCount != 2)
    {
        ZK_CHECK_AS(false, "_pMessage->m_ParamArray.GetSize() == 1 || _pMessage->m_ParamArray.GetSize() == 2",
                    "Import message params should be PlayVunVfx <VFX Relative Path><Optional Layer>");
        return;
    }
    Engine::CResourceManager* pManager = Engine::CResourceManager::GetInstance();
    if (pManager)
        _pMessage->m_ResourceUsed = pManager->LoadResource(Base::CFileName(_pMessage->m_ParamArray[0]));
    // Stands outside the manager test, so a missing manager, which leaves the handle untouched,
    // meets the same check.
    ZK_CHECK_AS(_pMessage->m_ResourceUsed.IsValid(), "_pMessage->m_ResourceUsed.IsValidHandle()",
                "Resource '" + _pMessage->m_ParamArray[0] + "' referenced in animation message not found");
}
} // namespace TD
