#pragma once

// The "tvkrtc" format, a text tree:
//   CompositeController <file>   required: the figure
//   Position <x> <y>             the frame's min corner; default (0, 0)
//   Size <w> <h>                 the frame's size; default the application's
//                                first viewport (without one, (0, 0) and a
//                                Warning)
//   Scenes                       required; every child is a scene, in order:
//     Animation <file>           required
//     Background <material>      optional
//     Loop, CleanAtEnd <bool>    optional, false
// Root keys are found by a depth-first search from the root, scene keys from
// the scene's node. A missing number of Position or Size reads as 0. The
// missing required nodes fail, in this order, the checks "Tvk RTC needs an
// CompositeController Node", "Tvk RTC needs a scene node" and "Tvk RTC scene
// needs an Animation Node". There is no saver.

#include "engine/resources/ResourceLoader.h"
#include "engine/resources/ResourceLoaderFactory.h"

namespace Engine
{
class CTvkRtcLoader : public CResourceLoader
{
    ZK_DECLARE_TYPE(CTvkRtcLoader, CResourceLoader)

    void Load(const CResourceHandle& _Handle, Base::CStreamReader& _Reader, uint32_t _uSize) override;
    CResourceHandle CreateHandle(const Base::CString& _strName) override;
};

using CTvkRtcLoaderFactory = CTypedResourceLoaderFactory<CTvkRtcLoader>;
} // namespace Engine
