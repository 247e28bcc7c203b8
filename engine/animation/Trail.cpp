/*
 * Keeps a list of samples that age, fade and disappear. Each frame the owner's Update advances the
 * clock that AddSample checks before it emits, and Render turns remaining life into alpha. Life
 * time, count, size and material come from the shared data on each use, through one check that
 * also protects the divisions.
 */
#include "engine/animation/Trail.h"

#include "engine/render/Renderer.h"

#include <algorithm>

namespace Engine
{
CTrail::CTrail(const CTypedResourceHandle<CTrailData>& _Data) : m_Data(_Data)
{
    // Capped so that a huge count in the data does not allocate memory up front; the vector grows
    // past it when needed.
    if (const CTrailData* pData = GetUsableData())
        m_Samples.reserve(std::min(pData->GetMaxSampleCount(), MaxReservedSamples));
}

const CTrailData* CTrail::GetUsableData() const
{
    const CTrailData* pData = m_Data.Get();
    // Written as !(x > 0) so that a NaN life time is refused as well.
    if (!pData || !pData->IsLoaded() || pData->GetMaxSampleCount() == 0 || !(pData->GetSampleLifeTime() > 0.0f))
        return nullptr;
    return pData;
}

void CTrail::Update(float _fDt)
{
    m_fTimeSinceLastSample += _fDt;
    for (CTrailSample& Sample : m_Samples)
        Sample.m_fRemainingLife -= _fDt;
    // Keeps the order of the remaining samples, which Render relies on to draw the oldest first.
    std::erase_if(m_Samples, [](const CTrailSample& _Sample) { return !(_Sample.m_fRemainingLife > 0.0f); });
}

void CTrail::AddSample(const Maths::CFloat2& _vPosition)
{
    const CTrailData* pData = GetUsableData();
    if (!pData || m_Samples.size() >= pData->GetMaxSampleCount())
        return;
    // A life time of 2 s and a count of 10 give one sample per 0.2 s. The clock starts at 0, so
    // the first sample waits as long. A refused call leaves the clock running.
    if (m_fTimeSinceLastSample < pData->GetSampleLifeTime() / float(pData->GetMaxSampleCount()))
        return;
    const Maths::CFloat2& Size = pData->GetSampleSize();
    CTrailSample Sample;
    Sample.m_Rect.m_Min = Maths::CFloat2(_vPosition.x - Size.x / 2.0f, _vPosition.y - Size.y / 2.0f);
    Sample.m_Rect.m_Max = Sample.m_Rect.m_Min + Size;
    Sample.m_fRemainingLife = pData->GetSampleLifeTime();
    m_Samples.push_back(Sample);
    m_fTimeSinceLastSample = 0.0f;
}

void CTrail::Render(CRenderer& _Renderer)
{
    const CTrailData* pData = GetUsableData();
    if (!pData)
        return;
    // With 0.5 s left of 2 s the alpha is 0.25.
    for (const CTrailSample& Sample : m_Samples)
        _Renderer.DrawQuad(Sample.m_Rect, pData->GetSampleMaterial(),
                           Maths::CColor(1.0f, 1.0f, 1.0f, Sample.m_fRemainingLife / pData->GetSampleLifeTime()));
}
} // namespace Engine
