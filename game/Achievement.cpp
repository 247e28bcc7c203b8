/*
 * Runs a graph of goals in which unlocking one can unlock those that depend on it. Unlock raises
 * an event, the dependents' OnNeededUnlocked hears it, and each one whose needs are all open calls
 * its own Unlock, which carries the chain on. The manager owns the achievements it creates, while
 * the needed lists hold plain pointers. Deletion must therefore go through the manager, which
 * first clears those pointers from its other achievements.
 */
#include "game/Achievement.h"

#include "engine/app/Application.h"
#include "engine/resources/Localizer.h"
#include "engine/resources/ResourceManager.h"

#include "foundation/CRC32.h"
#include "foundation/Conversions.h"
#include "foundation/Logger.h"

#include <algorithm>

namespace Game
{
namespace
{
// The empty text is static because a reference to it leaves the function.
const Base::CString& LocalizeAchievementText(const Base::CString& _strIdentifier)
{
    static const Base::CString s_Empty;
    Engine::CApplication* pApplication = Engine::CApplication::GetInstance();
    Engine::CLocalizer* pLocalizer = pApplication ? pApplication->GetLocalizer() : nullptr;
    return pLocalizer ? pLocalizer->LocalizeText(_strIdentifier) : s_Empty;
}
} // namespace

// The id is computed from the raw bytes of the name, so changing a name, even only its case,
// changes the id.
CAchievement::CAchievement(const Base::CString& _strName, const Base::CString& _strNameIdentifier,
                           const Base::CString& _strDescriptionIdentifier,
                           const Engine::CTypedResourceHandle<Engine::CMaterial>& _Preview)
    : m_NeededSubscriber(this, &CAchievement::OnNeededUnlocked),
      m_strNameIdentifier(_strNameIdentifier),
      m_strDescriptionIdentifier(_strDescriptionIdentifier),
      m_strName(_strName),
      m_uId(Base::CCRC32(_strName.data(), _strName.GetLength()).GetValue()),
      m_Preview(_Preview)
{
}

// Every achievement still in the list must be alive here, because each one is called.
CAchievement::~CAchievement()
{
    for (CAchievement* pNeeded : m_Needed)
        pNeeded->UnregisterFromEventUnlocked(&m_NeededSubscriber);
}

void CAchievement::Unlock()
{
    if (!m_bLocked)
        return;
    // The flag must change before the event is raised: dependents read IsLocked during the raise
    // and would otherwise still find this one locked. It also ends cycles. If A and B need each
    // other, unlocking A unlocks B, whose event calls A.Unlock again, and that returns at once.
    m_bLocked = false;
    m_EventUnlocked.Raise(this);
}

const Engine::CMaterial& CAchievement::GetPreviewMaterial() const
{
    ZK_CHECK_AS(m_Preview.IsValid(), "m_Preview.IsValid()", "The achievement " + m_strName + " has no preview");
    return *m_Preview;
}

const Base::CString& CAchievement::GetLocalizedName() const
{
    return LocalizeAchievementText(m_strNameIdentifier);
}

const Base::CString& CAchievement::GetLocalizedDescription() const
{
    return LocalizeAchievementText(m_strDescriptionIdentifier);
}

// Adding a need that is already open tests nothing at that moment; it simply counts as met when
// another need is unlocked.
void CAchievement::AddAchievementNeeded(CAchievement* _pAchievement)
{
    // Refusing duplicates keeps one subscription per entry, which is what a removal undoes.
    if (!_pAchievement || _pAchievement == this ||
        std::find(m_Needed.begin(), m_Needed.end(), _pAchievement) != m_Needed.end())
        return;
    _pAchievement->RegisterToEventUnlocked(&m_NeededSubscriber);
    m_Needed.push_back(_pAchievement);
}

// A pointer that is not in the list is only compared, not followed, so Delete can call this on
// every achievement without asking who needs what.
void CAchievement::RemoveAchievementNeeded(CAchievement* _pAchievement)
{
    auto it = std::find(m_Needed.begin(), m_Needed.end(), _pAchievement);
    if (it == m_Needed.end())
        return;
    _pAchievement->UnregisterFromEventUnlocked(&m_NeededSubscriber);
    m_Needed.erase(it);
}

void CAchievement::OnNeededUnlocked(CAchievement* _pNeeded)
{
    // Only the subscription ends here. The entry stays in m_Needed, so the loop below still checks
    // it.
    _pNeeded->UnregisterFromEventUnlocked(&m_NeededSubscriber);
    for (const CAchievement* pNeeded : m_Needed)
    {
        // With needs A and B, unlocking A stops here at B; unlocking B later finds both open and
        // goes on to Unlock. A need opened silently passes this test as well.
        if (pNeeded->IsLocked())
            return;
    }
    Unlock();
}

CAchievementManager::~CAchievementManager()
{
    while (!m_Achievements.empty())
    {
        CAchievement* pAchievement = m_Achievements.front();
        // Taken out before Delete, whose loop must not meet the achievement being deleted.
        m_Achievements.erase(m_Achievements.begin());
        Delete(pAchievement);
    }
}

CAchievement* CAchievementManager::CreateAchievement(const Base::CString& _strName,
                                                     const Base::CString& _strNameIdentifier,
                                                     const Base::CString& _strDescriptionIdentifier,
                                                     const Base::CFileName& _PreviewFile)
{
    // Stays empty without a resource manager or a valid file name; the achievement is created all
    // the same.
    Engine::CTypedResourceHandle<Engine::CMaterial> preview;
    Engine::CResourceManager* pResources = Engine::CResourceManager::GetInstance();
    if (pResources && _PreviewFile.IsValid())
        preview = pResources->LoadResource(_PreviewFile);
    auto* pAchievement = new CAchievement(_strName, _strNameIdentifier, _strDescriptionIdentifier, preview);
    m_Achievements.push_back(pAchievement);
    return pAchievement;
}

void CAchievementManager::DestroyAchievement(CAchievement* _pAchievement)
{
    auto it = std::find(m_Achievements.begin(), m_Achievements.end(), _pAchievement);
    if (it == m_Achievements.end())
        return;
    // Later achievements move down one index.
    m_Achievements.erase(it);
    Delete(_pAchievement);
}

void CAchievementManager::Delete(CAchievement* _pAchievement)
{
    // Must run before the delete: the others' destructors would otherwise call into a freed
    // achievement.
    for (CAchievement* pOther : m_Achievements)
        pOther->RemoveAchievementNeeded(_pAchievement);
    delete _pAchievement;
}

CAchievement* CAchievementManager::GetAchievementByName(const Base::CString& _strName) const
{
    for (CAchievement* pAchievement : m_Achievements)
    {
        if (pAchievement->GetName() == _strName)
            return pAchievement;
    }
    return nullptr;
}

// If two names share a CRC-32, the one created first is found.
CAchievement* CAchievementManager::GetAchievementByID(uint32_t _uId) const
{
    for (CAchievement* pAchievement : m_Achievements)
    {
        if (pAchievement->GetID() == _uId)
            return pAchievement;
    }
    return nullptr;
}

CAchievement* CAchievementManager::GetAchievementByIndex(uint32_t _uIndex) const
{
    if (_uIndex >= m_Achievements.size())
    {
        Base::CLogger::GetInstance().Log("No achievement " + Base::ConvertToString(_uIndex) + " (" +
                                             Base::ConvertToString(GetAchievementCount()) + " achievements)",
                                         Base::LogLevel::Warning);
        return nullptr;
    }
    return m_Achievements[_uIndex];
}
} // namespace Game
