#pragma once

// TD::CPreviewSceneData: what a preview stage shows (the barn's CBarnData, the
// ship's CShipData): the real-time cinematic it plays and its extent in world
// units ((0, 0) until set). Each kind of stage has its own resource type and
// format; only kinds derive from this class.

#include "engine/resources/Resource.h"
#include "engine/resources/ResourceHandle.h"

#include "foundation/2DVector.h"

namespace Engine
{
class CRtcData;
}

namespace TD
{
class CPreviewSceneData : public Engine::IResource
{
    ZK_DECLARE_TYPE(CPreviewSceneData, Engine::IResource)

    ~CPreviewSceneData() override = default;

    const Engine::CTypedResourceHandle<Engine::CRtcData>& GetRtc() const { return m_Rtc; }
    void SetRtc(const Engine::CTypedResourceHandle<Engine::CRtcData>& _Rtc) { m_Rtc = _Rtc; }
    const Maths::CFloat2& GetSize() const { return m_vSize; }
    void SetSize(const Maths::CFloat2& _vSize) { m_vSize = _vSize; }

protected:
    CPreviewSceneData() = default;

private:
    Engine::CTypedResourceHandle<Engine::CRtcData> m_Rtc;
    Maths::CFloat2 m_vSize;
};
} // namespace TD
