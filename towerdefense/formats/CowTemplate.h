#pragma once

// TD::CCowTemplate: the template of the level's cows.

#include "towerdefense/formats/TDActorTemplate.h"

namespace TD
{
class CCowTemplate : public CTDActorTemplate
{
    ZK_DECLARE_TYPE(CCowTemplate, CTDActorTemplate)

    // The cow's numbers, set as a whole.
    struct SParams
    {
        // World units per second.
        float m_fSpeed = 0.0f;
    };

    CCowTemplate() = default;
    ~CCowTemplate() override = default;
    static CCowTemplate* CreateResource() { return new CCowTemplate(); }

    const SParams& GetParams() const { return m_Params; }
    void SetParams(const SParams& _Params) { m_Params = _Params; }

private:
    SParams m_Params;
};
} // namespace TD
