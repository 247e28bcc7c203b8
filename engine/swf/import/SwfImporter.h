#pragma once

// Engine::CSwfImporter: turns SWF files into engine resources, by the class of
// the options (SwfImporterOptions.h):
//
// - Skin: a one-frame file becomes a CSkinData registered under the file's
//   name. Every clip becomes a joint named by its clip path and placed by its
//   placement matrix; every shape placement, a part, becomes a textured quad on
//   the joint of its clip (a part on the main timeline uses the root joint).
//   The parts' bitmaps are packed into one atlas (a single bin of at most
//   1024 x 1024 pixels), written as a PNG image with a material file; the
//   material is loaded back onto the skin. Parts whose clip path holds a marker
//   are special and get no quad:
//     "Pivot"    the clip stays a joint;
//     "COL_BOX"  the part's rectangle, placed by its joint, becomes a rectangle
//                of the collision data (its handle is returned in the options);
//     "DUMMY_"   the clip's joint is replaced by four corner joints "_0".."_3"
//                spanning the part (when it has a size).
//   The skin data and the collision data are not saved.
// - Animation: a timeline becomes a CAnimation of its keys and messages; a SWF
//   file named by an "Import" message is imported as a skin, one named by a
//   "SetAnimation" message as an animation (a file already being imported is
//   not imported again), and the message then names the resource made.
// - Skeleton: a file becomes composite controller data whose skeleton holds the
//   clips' names and matrices, markers included.
//
// Mistakes in a file end in a failed check naming the file, or in a Warning
// where the part can be skipped. Importing a file again reuses the resources
// registered under its names.

#include "engine/animation/Animation.h"
#include "engine/animation/CompositeControllerData.h"
#include "engine/animation/SkinData.h"
#include "engine/render/Material.h"
#include "engine/resources/ResourceImporter.h"
#include "engine/swf/import/SwfImporterOptions.h"

#include "foundation/DataNode.h"
#include "foundation/HierarchicalName.h"
#include "foundation/Matrix4x4.h"

#include <cstdint>
#include <set>
#include <vector>

namespace Engine
{
class CJoint;

// Installs the SWF importer's creation function in the "swf" importer factory,
// so that CResourceManager::ImportResource of a ".swf" file reaches it.
void InstallSwfImporter();

// A corner of a part's quad in the atlas geometry.
class CSwfAtlasVertex
{
public:
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    float m_fZ = 0.0f;
    // 0xAARRGGBB.
    uint32_t m_uColor = 0xFFFFFFFFu;
    float m_fU = 0.0f;
    float m_fV = 0.0f;
};

class CSwfImporter : public CResourceImporter
{
    ZK_DECLARE_TYPE(CSwfImporter, CResourceImporter)

    CSwfImporter() = default;
    ~CSwfImporter() override = default;

    CResourceHandle Import(CResourceImporterOptions& _Options) override;
    // Fails for null options and options of another importer; otherwise
    // dispatches on their kind.
    CResourceHandle Import(CResourceImporterOptions* _pOptions);

    CTypedResourceHandle<CSkinData> ImportSkin(CSwfSkinImporterOptions& _Options);
    CTypedResourceHandle<CAnimation> ImportAnimation(CSwfAnimationImporterOptions& _Options);
    CTypedResourceHandle<CCompositeControllerData> ImportSkeleton(CSwfImporterOptions& _Options);

    // Appends the quads of the file's ordinary parts (four corners and six
    // indices each), writes the atlas image and the material file, and returns
    // the number of triangles. The options must be textured ones.
    uint32_t BuildAtlas(std::vector<CSwfAtlasVertex>& _Vertices, std::vector<uint32_t>& _Indices,
                        CSwfImporterOptions& _Options);
    // The material file named by the options, loaded.
    CTypedResourceHandle<CMaterial> LoadSkinMaterial(CSwfTexturedImporterOptions& _Options);

    // "Pivot", "COL_BOX", "DUMMY_".
    static const std::vector<Base::CString>& SpecialPartMarkers();
    // True when the name holds one of the markers.
    static bool IsSpecialPart(const Base::CHierarchicalName& _Name);

    // Copy a tree onto a joint tree, breadth first: the n-th child of a node
    // onto the n-th child of the matching joint (appended when missing), the
    // root onto the root joint.
    static void CopyNamesToJoints(const Base::CDataNode<Base::CHierarchicalName>& _Root, CJoint& _RootJoint);
    static void CopyTransformationsToJoints(const Base::CDataNode<Maths::CMatrix4x4>& _Root,
                                            CJoint& _RootJoint);

private:
    // Upper-cased full names of the animation files being imported.
    std::set<Base::CString> m_AnimationsInProgress;
};
} // namespace Engine
