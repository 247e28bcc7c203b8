#pragma once

// TD::CTvkTDLevelInfoLoader ("tvklevelinfo", no saver): the progression step's
// keys first (through ReadStep), then, each optional: "MenuRtc" (file name,
// not loaded), "WinRtcIdentifier", "LoseRtcIdentifier" (texts), "CowCount"
// (unsigned), "Category" (text) and "LevelUnlocked" (file name).

#include "game/TvkProgressionStepLoader.h"

namespace TD
{
class CTDLevelInfoData;

class CTvkTDLevelInfoLoader : public Game::CTvkProgressionStepLoader
{
    ZK_DECLARE_TYPE(CTvkTDLevelInfoLoader, Game::CTvkProgressionStepLoader)

    void Load(const Engine::CResourceHandle& _Handle, Base::CStreamReader& _Reader, uint32_t _uSize) override;
    Engine::CResourceHandle CreateHandle(const Base::CString& _strName) override;
    // The level info keys found below the node.
    static void ReadLevelInfo(CTDLevelInfoData& _Data, const Engine::CTvkNode& _Node);
};

using CTvkTDLevelInfoLoaderFactory = Engine::CTypedResourceLoaderFactory<CTvkTDLevelInfoLoader>;
} // namespace TD
