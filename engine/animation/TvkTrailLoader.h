#pragma once

// The "tvktrail" format, a text tree whose keys are found by a depth-first
// search from the root, each optional:
//   SampleLifeTime <seconds>
//   MaxSampleCount <unsigned>
//   SampleSize <width> <height>   a missing number reads as 0
//   SampleMaterial <file>
// An absent key leaves the data's default (0, 0, (0, 0), no material). There
// is no saver.

#include "engine/resources/ResourceLoader.h"
#include "engine/resources/ResourceLoaderFactory.h"

namespace Engine
{
class CTvkTrailLoader : public CResourceLoader
{
    ZK_DECLARE_TYPE(CTvkTrailLoader, CResourceLoader)

    void Load(const CResourceHandle& _Handle, Base::CStreamReader& _Reader, uint32_t _uSize) override;
    CResourceHandle CreateHandle(const Base::CString& _strName) override;
};

using CTvkTrailLoaderFactory = CTypedResourceLoaderFactory<CTvkTrailLoader>;
} // namespace Engine
