#pragma once

// What the ship and the barn share: the application's Rtc player, the game's
// actor manager, and the marker joints of their cinematics: "DUMMY_" followed
// by an index in decimal, searched by name below the root joint of the
// cinematic's skin. A cinematic without skin (no figure, data not loaded) has
// none.

#include "engine/animation/CompositeController.h"
#include "engine/animation/Joint.h"
#include "engine/animation/Rtc.h"
#include "engine/animation/RtcPlayer.h"
#include "engine/animation/Skeleton.h"
#include "engine/app/Application.h"

#include "towerdefense/level/TD.h"

#include "foundation/String.h"

#include <cstdint>
#include <string>

namespace TD
{
class CTDActorManager;

inline Engine::CRtcPlayer* PreviewRtcPlayer()
{
    Engine::CApplication* pApplication = Engine::CApplication::GetInstance();
    return pApplication ? pApplication->GetRtcPlayer() : nullptr;
}

inline CTDActorManager* PreviewActorManager()
{
    CTD* pGame = CTD::GetInstance();
    return pGame ? pGame->GetActorManager() : nullptr;
}

inline Engine::CJoint* FindMarkerJoint(const Engine::CRtc* _pRtc, uint32_t _uIndex)
{
    Engine::CCompositeController* pSkin = _pRtc ? _pRtc->GetSkin() : nullptr;
    Engine::CSkeleton* pSkeleton = pSkin ? pSkin->GetSkeleton() : nullptr;
    if (!pSkeleton || !pSkeleton->GetRoot())
        return nullptr;
    return pSkeleton->GetRoot()->FindDescendantByRelativeName(Base::CString("DUMMY_" + std::to_string(_uIndex)));
}

// The first index without joint.
inline uint32_t CountMarkerJoints(const Engine::CRtc* _pRtc)
{
    uint32_t uCount = 0;
    while (FindMarkerJoint(_pRtc, uCount))
        ++uCount;
    return uCount;
}
} // namespace TD
