#pragma once

// The options of the SWF importer. A caller fills one, hands it to
// CResourceManager::ImportResource and keeps it; the importer decides by its
// class what to make of the file:
//   CSwfSkinImporterOptions       a skin with its atlas image, material and
//                                 collision data;
//   CSwfAnimationImporterOptions  an animation, with the skins and animations
//                                 its messages name;
//   CSwfSkeletonImporterOptions   the skeleton of a composite controller.
// CSwfImporterOptions and CSwfTexturedImporterOptions are bases only.
//
// The importer is found by the file name's extension, exactly "swf".

#include "engine/animation/2DCollisionData.h"
#include "engine/resources/ResourceHandle.h"
#include "engine/resources/ResourceImporter.h"

#include "foundation/DirName.h"
#include "foundation/Extension.h"

#include <cstdint>

namespace Engine
{
class CSwfImporterOptions : public CResourceImporterOptions
{
    ZK_DECLARE_TYPE(CSwfImporterOptions, CResourceImporterOptions)

    CSwfImporterOptions() = default;
    explicit CSwfImporterOptions(const Base::CFileName& _FileName) : CResourceImporterOptions(_FileName) {}
    ~CSwfImporterOptions() override = default;
};

// The output files of an import that makes a texture, and the atlas size to
// start from. Files are named <directory><SWF bare name>.<extension>.
class CSwfTexturedImporterOptions : public CSwfImporterOptions
{
    ZK_DECLARE_TYPE(CSwfTexturedImporterOptions, CSwfImporterOptions)

    CSwfTexturedImporterOptions() = default;
    ~CSwfTexturedImporterOptions() override = default;

    Base::CDirName m_MaterialDirectory;
    Base::CExtension m_MaterialExtension;
    Base::CDirName m_TextureDirectory;
    Base::CExtension m_TextureExtension;
    // Width and height of the atlas before it grows (at most 1024 x 1024).
    uint32_t m_AtlasStartSize[2] = {256, 256};
};

class CSwfSkinImporterOptions : public CSwfTexturedImporterOptions
{
    ZK_DECLARE_TYPE(CSwfSkinImporterOptions, CSwfTexturedImporterOptions)

    CSwfSkinImporterOptions() = default;
    ~CSwfSkinImporterOptions() override = default;

    // Empty when filled in; the import stores the collision data it made here.
    CTypedResourceHandle<C2DCollisionData> m_CollisionData;
    // Where the collision data is named (it is not saved).
    Base::CDirName m_CollisionDirectory;
    Base::CExtension m_CollisionExtension;
};

class CSwfAnimationImporterOptions : public CSwfImporterOptions
{
    ZK_DECLARE_TYPE(CSwfAnimationImporterOptions, CSwfImporterOptions)

    CSwfAnimationImporterOptions() = default;
    ~CSwfAnimationImporterOptions() override = default;

    // The extension given to a SWF file that a "SetAnimation" message names.
    Base::CExtension m_AnimationExtension;
    // The extension given to a SWF file that an "Import" message names.
    Base::CExtension m_SkinExtension;
    // The options of those skin imports; their file name is set for each one.
    CSwfSkinImporterOptions m_SkinOptions;
};

// Only the file name is read.
class CSwfSkeletonImporterOptions : public CSwfImporterOptions
{
    ZK_DECLARE_TYPE(CSwfSkeletonImporterOptions, CSwfImporterOptions)

    CSwfSkeletonImporterOptions() = default;
    ~CSwfSkeletonImporterOptions() override = default;
};
} // namespace Engine
