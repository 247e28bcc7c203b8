#pragma once

// Game::CAchievement and Game::CAchievementManager: named goals that start
// locked and get unlocked, each with localized texts and a preview material.
// An achievement may need others: it unlocks itself, raising its Unlocked
// event once, when the last of them is unlocked by Unlock (a needed one
// unlocked silently by a profile does not count). The id is the CRC-32 of the
// name.
//
// Destroying an achievement that others need takes it out of their lists
// first (and unsubscribes every subscription between them); the removal
// unlocks nothing.

#include "engine/render/Material.h"
#include "engine/resources/ResourceHandle.h"

#include "foundation/Event.h"
#include "foundation/FileName.h"
#include "foundation/String.h"
#include "foundation/Uncopyable.h"

#include <cstdint>
#include <vector>

namespace Game
{
class CAchievement : public Base::IUncopyable
{
    ZK_DECLARE_TYPE(CAchievement, Base::IUncopyable)

    using UnlockedSignature = void(CAchievement*);
    using UnlockedSubscriber = Base::CEventSubscriber<UnlockedSignature>;

    CAchievement(const Base::CString& _strName, const Base::CString& _strNameIdentifier,
                 const Base::CString& _strDescriptionIdentifier,
                 const Engine::CTypedResourceHandle<Engine::CMaterial>& _Preview);
    ~CAchievement() override;

    // When locked: unlocked, and Unlocked is raised with this achievement.
    void Unlock();
    void Lock() { m_bLocked = true; }
    // Unlocked without raising Unlocked (a profile being applied).
    void SetUnlockedSilently() { m_bLocked = false; }
    bool IsLocked() const { return m_bLocked; }

    const Base::CString& GetName() const { return m_strName; }
    uint32_t GetID() const { return m_uId; }
    const Base::CString& GetNameIdentifier() const { return m_strNameIdentifier; }
    const Base::CString& GetDescriptionIdentifier() const { return m_strDescriptionIdentifier; }
    // The preview material; an achievement without one fails a check naming it.
    const Engine::CMaterial& GetPreviewMaterial() const;
    const Engine::CTypedResourceHandle<Engine::CMaterial>& GetPreview() const { return m_Preview; }
    // The localizer's texts of the two ids (the empty text without a localizer).
    const Base::CString& GetLocalizedName() const;
    const Base::CString& GetLocalizedDescription() const;

    // Needs the other achievement (once; null or itself is ignored).
    void AddAchievementNeeded(CAchievement* _pAchievement);
    const std::vector<CAchievement*>& GetAchievementsNeeded() const { return m_Needed; }

    ZK_EVENT_ACCESSORS(Unlocked, UnlockedSubscriber)

    // Takes the other achievement out of the needed list, unsubscribing from it.
    void RemoveAchievementNeeded(CAchievement* _pAchievement);

private:
    void OnNeededUnlocked(CAchievement* _pNeeded);

    std::vector<CAchievement*> m_Needed;
    Base::CEvent<UnlockedSignature> m_EventUnlocked;
    Base::CEventMemberSubscriber<CAchievement, UnlockedSignature> m_NeededSubscriber;
    bool m_bLocked = true;
    Base::CString m_strNameIdentifier;
    Base::CString m_strDescriptionIdentifier;
    Base::CString m_strName;
    uint32_t m_uId;
    Engine::CTypedResourceHandle<Engine::CMaterial> m_Preview;
};

class CAchievementManager : public Base::IUncopyable
{
    ZK_DECLARE_TYPE(CAchievementManager, Base::IUncopyable)

    CAchievementManager() = default;
    // Destroys every achievement, first to last.
    ~CAchievementManager() override;

    // Loads the preview through the resource manager (an empty file name gives
    // no preview), then appends a new locked achievement and returns it.
    CAchievement* CreateAchievement(const Base::CString& _strName, const Base::CString& _strNameIdentifier,
                                    const Base::CString& _strDescriptionIdentifier,
                                    const Base::CFileName& _PreviewFile);
    // Removes and deletes the achievement when it is in the list.
    void DestroyAchievement(CAchievement* _pAchievement);

    // The first achievement of the name (exact), of the id, or null.
    CAchievement* GetAchievementByName(const Base::CString& _strName) const;
    CAchievement* GetAchievementByID(uint32_t _uId) const;
    uint32_t GetAchievementCount() const { return uint32_t(m_Achievements.size()); }
    // Null (and a warning) past the last one.
    CAchievement* GetAchievementByIndex(uint32_t _uIndex) const;

private:
    // Takes the achievement out of every other one's needed list, then deletes it.
    void Delete(CAchievement* _pAchievement);

    std::vector<CAchievement*> m_Achievements;
};
} // namespace Game
