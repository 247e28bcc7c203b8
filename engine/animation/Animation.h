#pragma once

// Engine::CAnimation: an animation of a skeleton: its tracks of keys and messages ("tvkanimation").

#include "engine/resources/Resource.h"

namespace Engine
{
class CAnimation : public IResource
{
    ZK_DECLARE_TYPE(CAnimation, IResource)

    CAnimation() = default;
    ~CAnimation() override = default;
    static CAnimation* CreateResource() { return new CAnimation(); }
};
} // namespace Engine
