#pragma once

// TD::CBarnData ("tvkbarn"): what the level's barn actor shows: the real-time
// cinematic it plays and its extent in world units ((0, 0) until set).

#include "towerdefense/formats/PreviewSceneData.h"

namespace TD
{
class CBarnData : public CPreviewSceneData
{
    ZK_DECLARE_TYPE(CBarnData, CPreviewSceneData)

    static CBarnData* CreateResource() { return new CBarnData(); }
};
} // namespace TD
