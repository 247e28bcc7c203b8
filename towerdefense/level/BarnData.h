#pragma once

// TD::CBarnData ("tvkbarn"): what the level's barn actor shows: the real-time
// cinematic it plays and its extent in world units ((0, 0) until set).

#include "engine/resources/Resource.h"
#include "engine/resources/ResourceHandle.h"

#include "foundation/2DVector.h"

namespace Engine
{
class CRtcData;
}

namespace TD
{
class CBarnData : public Engine::IResource
{
    ZK_DECLARE_TYPE(CBarnData, Engine::IResource)

    CBarnData() = default;
    ~CBarnData() override = default;
    static CBarnData* CreateResource() { return new CBarnData(); }

    const Engine::CTypedResourceHandle<Engine::CRtcData>& GetRtc() const { return m_Rtc; }
    void SetRtc(const Engine::CTypedResourceHandle<Engine::CRtcData>& _Rtc) { m_Rtc = _Rtc; }
    const Maths::CFloat2& GetSize() const { return m_vSize; }
    void SetSize(const Maths::CFloat2& _vSize) { m_vSize = _vSize; }

private:
    Engine::CTypedResourceHandle<Engine::CRtcData> m_Rtc;
    Maths::CFloat2 m_vSize;
};
} // namespace TD
