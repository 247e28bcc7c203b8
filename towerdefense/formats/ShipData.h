#pragma once

// TD::CShipData ("tvkship"): what the level's ship actor shows: the real-time
// cinematic it plays and its extent in world units ((0, 0) until set).

#include "towerdefense/formats/PreviewSceneData.h"

namespace TD
{
class CShipData : public CPreviewSceneData
{
    ZK_DECLARE_TYPE(CShipData, CPreviewSceneData)

    static CShipData* CreateResource() { return new CShipData(); }
};
} // namespace TD
