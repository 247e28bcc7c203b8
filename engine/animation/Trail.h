#pragma once

// Engine::CTrail: a fading chain of squares left behind a moving point. Its
// owner feeds it positions (AddSample) and time (Update); the trail emits at
// most one sample per life time / count seconds, keeps at most count samples,
// ages them, removes those whose remaining life reaches 0, and draws each as a
// quad of the data's material whose alpha is remaining life / life time,
// oldest first (newer samples cover older ones).
//
// The data is read at every call: while it is not loaded, or its life time or
// its count is 0, the trail emits nothing.

#include "engine/animation/TrailData.h"
#include "engine/render/Renderable.h"
#include "engine/resources/ResourceHandle.h"

#include "foundation/2DVector.h"
#include "foundation/Rect.h"
#include "foundation/Uncopyable.h"

#include <vector>

namespace Engine
{
class CTrailSample
{
public:
    // (min x, min y, max x, max y).
    Maths::CRect m_Rect;
    // Seconds.
    float m_fRemainingLife = 0.0f;
};

class CTrail : public IRenderable, public Base::IUncopyable
{
    ZK_DECLARE_TYPE2(CTrail, IRenderable, Base::IUncopyable)

    explicit CTrail(const CTypedResourceHandle<CTrailData>& _Data);
    ~CTrail() override = default;

    void Render(CRenderer& _Renderer) override;

    // Time since the last sample += dt; every sample ages by dt and goes when
    // its remaining life is 0 or less.
    void Update(float _fDt);
    // A sample of the data's size centred on the position, when fewer than
    // count samples live and at least life time / count seconds passed since
    // the last one.
    void AddSample(const Maths::CFloat2& _vPosition);
    void Clear() { m_Samples.clear(); }

    const std::vector<CTrailSample>& GetSamples() const { return m_Samples; }
    const CTypedResourceHandle<CTrailData>& GetData() const { return m_Data; }

    // The room reserved at construction is at most this many samples.
    static constexpr uint32_t MaxReservedSamples = 1024;

private:
    // The data when it is loaded with a life time and a count above 0, else null.
    const CTrailData* GetUsableData() const;

    std::vector<CTrailSample> m_Samples;
    CTypedResourceHandle<CTrailData> m_Data;
    float m_fTimeSinceLastSample = 0.0f;
};
} // namespace Engine
