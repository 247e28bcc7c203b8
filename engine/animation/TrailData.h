#pragma once

// Engine::CTrailData: a trail as the "tvktrail" format gives it: how long a
// sample lives (seconds; also its fading time), the material of every sample
// quad, the most samples alive at once and the size of a sample. A trail emits
// nothing while the life time or the count is 0, as they are until set.

#include "engine/render/Material.h"
#include "engine/resources/Resource.h"
#include "engine/resources/ResourceHandle.h"

#include "foundation/2DVector.h"

#include <cstdint>

namespace Engine
{
class CTrailData : public IResource
{
    ZK_DECLARE_TYPE(CTrailData, IResource)

    // Life time 0, count 0, size (0, 0), no material.
    CTrailData() = default;
    ~CTrailData() override = default;
    static CTrailData* CreateResource() { return new CTrailData(); }

    float GetSampleLifeTime() const { return m_fSampleLifeTime; }
    void SetSampleLifeTime(float _fSeconds) { m_fSampleLifeTime = _fSeconds; }
    const CTypedResourceHandle<CMaterial>& GetSampleMaterial() const { return m_SampleMaterial; }
    void SetSampleMaterial(const CTypedResourceHandle<CMaterial>& _Material) { m_SampleMaterial = _Material; }
    uint32_t GetMaxSampleCount() const { return m_uMaxSampleCount; }
    void SetMaxSampleCount(uint32_t _uCount) { m_uMaxSampleCount = _uCount; }
    const Maths::CFloat2& GetSampleSize() const { return m_vSampleSize; }
    void SetSampleSize(const Maths::CFloat2& _vSize) { m_vSampleSize = _vSize; }

private:
    float m_fSampleLifeTime = 0.0f;
    CTypedResourceHandle<CMaterial> m_SampleMaterial;
    uint32_t m_uMaxSampleCount = 0;
    Maths::CFloat2 m_vSampleSize{0.0f, 0.0f};
};
} // namespace Engine
