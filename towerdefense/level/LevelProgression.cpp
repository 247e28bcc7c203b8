/*
 * Makes the steps of a level progression level infos, and gives each challenge category file a
 * level progression of its own. Rebuild lets the base rebuild the steps, then fills the category
 * map from their file names; GetChallengeCategory only looks that map up, so it finds nothing
 * before the first Rebuild.
 */
#include "towerdefense/level/LevelProgression.h"

#include "engine/resources/ResourceManager.h"

#include "foundation/Logger.h"

namespace TD
{
CTDLevelInfo* CLevelProgression::GetCurrentLevelInfo() const
{
    return Base::DynamicCast<CTDLevelInfo>(GetCurrentStep(), true);
}

CTDLevelInfo* CLevelProgression::GetLevelInfo(uint32_t _uIndex) const
{
    return Base::DynamicCast<CTDLevelInfo>(GetStep(_uIndex), true);
}

Game::CProgressionStep* CLevelProgression::CreateStep(const Game::CProgressionData::StepHandle& _Data)
{
    return new CTDLevelInfo(Engine::CTypedResourceHandle<CTDLevelInfoData>(_Data));
}

CChallengeCategories::~CChallengeCategories()
{
    for (auto& [fileName, pProgression] : m_Categories)
        delete pProgression;
    m_Categories.clear();
}

void CChallengeCategories::Rebuild()
{
    Game::CProgression::Rebuild();
    Engine::CResourceManager* pResources = Engine::CResourceManager::GetInstance();
    const uint32_t uCount = GetCount();
    for (uint32_t i = 0; i < uCount; ++i)
    {
        const Base::CFileName& fileName = GetStep(i)->GetStepFileName();
        // Keeps a known progression and its state. With steps naming A, B, A, the third finds A's
        // entry from the first and adds nothing.
        if (m_Categories.count(fileName) != 0)
            continue;
        // Nothing is entered in the map for a skipped step, so a later rebuild tries it again.
        if (!fileName.IsValid() || !pResources)
        {
            Base::CLogger::GetInstance().Log("The challenge category step " + Base::CString(std::to_string(i)) +
                                                 " names no progression file",
                                             Base::LogLevel::Warning);
            continue;
        }
        auto* pProgression = new CLevelProgression();
        pProgression->SetData(pResources->LoadResource(fileName));
        m_Categories[fileName] = pProgression;
    }
}

CLevelProgression* CChallengeCategories::GetChallengeCategory(const Base::CFileName& _FileName) const
{
    auto it = m_Categories.find(_FileName);
    return it == m_Categories.end() ? nullptr : it->second;
}
} // namespace TD
