#pragma once

// TD::CGearTemplate: the template of a gear, the pick-up that brings cogs.

#include "towerdefense/formats/GearParams.h"
#include "towerdefense/formats/TDActorTemplate.h"

namespace TD
{
class CGearTemplate : public CTDActorTemplate
{
    ZK_DECLARE_TYPE(CGearTemplate, CTDActorTemplate)

    CGearTemplate() = default;
    ~CGearTemplate() override = default;
    static CGearTemplate* CreateResource() { return new CGearTemplate(); }

    const CGearParams& GetParams() const { return m_Params; }
    void SetParams(const CGearParams& _Params) { m_Params = _Params; }

private:
    CGearParams m_Params;
};
} // namespace TD
