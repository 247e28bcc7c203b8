/*
 * Fills the ship's preview with creeps and draws and finds them. The constructor reads the waves
 * of the level, shares the marker joints of the cinematic among the creep kinds and creates the
 * creeps, which stay in m_Creeps until the destructor destroys them. Drawing and the search for a
 * pointed creep both go by the order of that list, in opposite directions.
 */
#include "towerdefense/level/Ship.h"

#include "towerdefense/actors/TDActorManager.h"
#include "towerdefense/formats/CreepTemplate.h"
#include "towerdefense/formats/CreepWaveInfo.h"
#include "towerdefense/formats/LevelData.h"
#include "towerdefense/kinds/creeps/Creep.h"
#include "towerdefense/level/Level.h"
#include "towerdefense/level/PreviewScene.h"
#include "towerdefense/level/TD.h"

#include "engine/animation/Rtc.h"
#include "engine/animation/Skin.h"

#include "foundation/Assert.h"
#include "foundation/Float3.h"

#include <utility>

namespace TD
{
CShip::CShip(const DataHandle& _Data, CLevel* _pLevel) : CPreviewStage(_Data, _pLevel)
{
    SetUpPreview();
    StartRtc();
}

CShip::~CShip()
{
    DestroyRtc();
    // The list holds raw pointers and the ship is what destroys them, so code that got them from
    // GetPreviewCreeps must not keep them beyond the ship.
    for (CCreep* pCreep : m_Creeps)
        DestroyActor(pCreep);
    m_Creeps.clear();
}

void CShip::SetUpPreview()
{
    CLevel* pLevel = GetLevel();
    if (!pLevel || !pLevel->GetLevelData().IsValid())
        return;

    // 1. The previewed kinds, in the order of their first entry, with their
    // entry counts.
    using CreepTemplateHandle = Engine::CTypedResourceHandle<CCreepTemplate>;
    std::vector<std::pair<CreepTemplateHandle, uint32_t>> kinds;
    uint32_t uTotal = 0;
    for (const CCreepWaveInfo& wave : pLevel->GetLevelData()->GetWaves())
    {
        for (uint32_t uEntry = 0; uEntry < wave.GetEntryCount(); ++uEntry)
        {
            const CreepTemplateHandle& creepTemplate = wave.GetEntry(uEntry).m_CreepTemplate;
            if (!creepTemplate.IsValid() || !creepTemplate->IsLoaded() || !creepTemplate->IsInPreview())
                continue;
            // A linear search over a vector keeps the kinds in the order of their first entry,
            // which decides who gets the first joints.
            auto it = kinds.begin();
            while (it != kinds.end() && !(it->first == creepTemplate))
                ++it;
            if (it == kinds.end())
                kinds.emplace_back(creepTemplate, 1u);
            else
                ++it->second;
            ++uTotal;
        }
    }

    // 2-3. The marker joints.
    const uint32_t uJointCount = CountMarkerJoints(GetRtc());
    // The subtraction for fSpare below is unsigned and needs at least as many joints as kinds.
    ZK_CHECK_AS(uJointCount >= kinds.size(), "dummyCount >= creepMap.GetSize()",
                "Not enough dummies in the alien preview RTC for this level");
    if (kinds.empty())
        return;

    // 4. One creep per kind, and the spare joints shared in proportion.
    CTDActorManager* pActors = PreviewActorManager();
    if (!pActors)
        return;
    const float fSpare = float(uJointCount - uint32_t(kinds.size()));
    const float fHalfWidth = GetSize().x * 0.5f;
    uint32_t uJoint = 0;
    for (const auto& [creepTemplate, uCount] : kinds)
    {
        // With 10 joints and entry counts 6, 3 and 1, 7 joints are spare: 5.2, 3.1 and 1.7
        // truncate to 5, 3 and 1 creeps, and one joint stays empty. The + 1 gives a rare kind its
        // creep.
        const uint32_t uCreeps = uint32_t(float(uCount) / float(uTotal) * fSpare + 1.0f);
        // uJoint runs on across the kinds and advances even when a creep is not made, so a failure
        // leaves its joint empty and moves no other creep.
        for (uint32_t i = 0; i < uCreeps; ++i, ++uJoint)
        {
            const Engine::CJoint* pJoint = FindMarkerJoint(GetRtc(), uJoint);
            CCreep* pCreep = pJoint ? pActors->CreateActorOf<CCreep>(creepTemplate) : nullptr;
            if (!pCreep)
                continue;
            m_Creeps.push_back(pCreep);
            const Maths::CFloat3& vJoint = pJoint->GetPosition();
            pCreep->SetPosition(Maths::CFloat2(vJoint.x, vJoint.y));
            if (fHalfWidth <= vJoint.x)
                pCreep->Flip();
            PlayFromRandomTime(pCreep, CCreep::PreviewAnimation);
        }
    }
}

void CShip::RenderActors(Engine::CRenderer& _Renderer)
{
    for (CCreep* pCreep : m_Creeps)
        RenderActor(pCreep, _Renderer);
}

// Runs against the order of RenderActors, so where two creeps overlap the one drawn later is
// answered. The point must be in the space of the joint positions that SetUpPreview gave the
// creeps.
const CCreep* CShip::GetAlienForPosition(const Maths::CFloat2& _vPoint) const
{
    // A kind's collision shape is what play needs (the boss's covers its legs
    // and belly only); a person points at the picture, anywhere on it.
    for (auto it = m_Creeps.rbegin(); it != m_Creeps.rend(); ++it)
        if ((*it)->ContainsPoint(_vPoint) || (*it)->IsOnPicture(_vPoint))
            return *it;
    return nullptr;
}
} // namespace TD
