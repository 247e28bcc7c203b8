#pragma once

// The "tvkskin" format, a text tree below the root:
//   FaceCount <index count / 3, "%f">        written, not read
//   VertexCount <n>                          written, not read
//   Joints <name>,<name>,...                 one full joint name per vertex
//   Skeleton                                 the skeleton section (SkeletonSection.h)
//   Indices <i>,<i>,...                      the triangle list
//   Vertices <v>,<v>,...                     each "x y z;nx ny nz;u v;colour;extra":
//                                            colour as the decimal 0xAARRGGBB,
//                                            extra a float carried unchanged
//   UsesVertexColor / UsesUVs / UsesNormals  "true" or "false" (defaults
//                                            true, true, false)
//   Diffuse <material file>                  empty: no material
//
// Every node is found by a depth-first search from the root. A vertex's joint
// is the first joint below the skeleton's root (the root itself excluded)
// whose full name is the vertex's name; an unknown name leaves the vertex
// without joint (skins draw it on their root joint).
//
// Broken files: a missing "Joints", "Skeleton", "Indices", "Vertices" or
// "Diffuse" fails the check "Cannot Find <name> node in skin <file>", a
// "Skeleton" without child "Cannot Find root joint node in skin <file>", a
// vertex of fewer than five fields "Vertex <i> of skin <file> needs five
// fields", fewer joint names than vertices "Skin <file> names <n> joints for
// <m> vertices". Missing numbers inside a field read as 0. Triangles holding
// an index at or beyond the vertex count, and a trailing incomplete triangle,
// are dropped with one Warning naming the file.
//
// The saver writes a vertex without joint with an empty joint name; a joint
// name holding a comma would not read back and fails the check "Joint name
// '<name>' of a skin holds a comma".

#include "engine/resources/ResourceLoader.h"
#include "engine/resources/ResourceLoaderFactory.h"
#include "engine/resources/ResourceSaver.h"
#include "engine/resources/ResourceSaverFactory.h"

namespace Engine
{
class CTvkSkinDataLoader : public CResourceLoader
{
    ZK_DECLARE_TYPE(CTvkSkinDataLoader, CResourceLoader)

    void Load(const CResourceHandle& _Handle, Base::CStreamReader& _Reader, uint32_t _uSize) override;
    CResourceHandle CreateHandle(const Base::CString& _strName) override;
};

class CTvkSkinDataSaver : public CResourceSaver
{
    ZK_DECLARE_TYPE(CTvkSkinDataSaver, CResourceSaver)

    void Save(const CResourceHandle& _Handle, Base::CStreamWriter& _Writer) override;
};

using CTvkSkinDataLoaderFactory = CTypedResourceLoaderFactory<CTvkSkinDataLoader>;
using CTvkSkinDataSaverFactory = CTypedResourceSaverFactory<CTvkSkinDataSaver>;
} // namespace Engine
