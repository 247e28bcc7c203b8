#pragma once

// Game::CTvkProgressionStepLoader ("tvkprogressionstep") and
// Game::CTvkProgressionDataLoader ("tvkprogression").
//
// A step file holds, each optional and found by a depth-first search below
// the root: "NameIdentifier", "DescriptionIdentifier" (texts), "StepFileName"
// (a file name), "Preview" (a file loaded as a resource) and
// "AdditionnalTexts" (localized texts added to the localizer's table, when
// there is one). ReadStep is virtual so that a derived step format reads these
// keys first and then its own.
//
// A progression file holds the block "Steps": each child's value names a step
// file, requested through the resource manager and appended in order. Data
// that already holds steps is not read again. A file without "Steps" gives an
// empty progression (with a warning); a step file of another resource type is
// left out (with an error naming both files).

#include "engine/resources/ResourceLoader.h"
#include "engine/resources/ResourceLoaderFactory.h"

namespace Engine
{
class CTvkNode;
}

namespace Game
{
class CProgressionStepData;

class CTvkProgressionStepLoader : public Engine::CResourceLoader
{
    ZK_DECLARE_TYPE(CTvkProgressionStepLoader, Engine::CResourceLoader)

    void Load(const Engine::CResourceHandle& _Handle, Base::CStreamReader& _Reader, uint32_t _uSize) override;
    Engine::CResourceHandle CreateHandle(const Base::CString& _strName) override;
    // Reads the step keys found below the node into the step data.
    virtual void ReadStep(CProgressionStepData& _Data, const Engine::CTvkNode& _Node);
};

class CTvkProgressionDataLoader : public Engine::CResourceLoader
{
    ZK_DECLARE_TYPE(CTvkProgressionDataLoader, Engine::CResourceLoader)

    void Load(const Engine::CResourceHandle& _Handle, Base::CStreamReader& _Reader, uint32_t _uSize) override;
    Engine::CResourceHandle CreateHandle(const Base::CString& _strName) override;
};

using CTvkProgressionStepLoaderFactory = Engine::CTypedResourceLoaderFactory<CTvkProgressionStepLoader>;
using CTvkProgressionDataLoaderFactory = Engine::CTypedResourceLoaderFactory<CTvkProgressionDataLoader>;
} // namespace Game
