// The skin import: skeleton, collision data and special parts here; the atlas,
// the material and the quads in BuildAtlas, which parses the file a second
// time and filters the same parts, so that quad k / 4 belongs to part k / 4.

#include "engine/swf/import/SwfImporter.h"

#include "engine/animation/Joint.h"
#include "engine/animation/Skeleton.h"
#include "engine/app/Application.h"
#include "engine/render/PixelFormat.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureData.h"
#include "engine/resources/ResourceManager.h"
#include "engine/swf/SwfMeshParser.h"
#include "engine/swf/import/SwfImportSupport.h"

#include "foundation/2DBinPacker.h"
#include "foundation/Assert.h"
#include "foundation/Logger.h"
#include "foundation/NativePath.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Engine
{
namespace
{
constexpr const char* CollisionMarker = "COL_BOX";
constexpr const char* DummyMarker = "DUMMY_";

// The search covers the whole path and respects case, so a marker in an enclosing clip's name also
// marks the parts inside that clip.
bool Contains(const Base::CHierarchicalName& _Name, const char* _pMarker)
{
    return _Name.GetString().find(_pMarker) != std::string::npos;
}

Base::CString Prefix(const Base::CFileName& _FileName)
{
    return "SWF file " + _FileName.GetFullFileName() + ": ";
}

// The part's joint: the joint of its clip path, or the root for a part on the
// main timeline. Null when no joint has that name.
CJoint* FindPartJoint(CJoint& _Root, const Base::CHierarchicalName& _Name)
{
    // The lookup by name comes first, and the root is only the fallback for an empty name. A
    // non-empty name without a joint stays null, which lets the caller tell a missing clip from a
    // part on the main timeline.
    CJoint* pJoint = _Root.FindDescendant(_Name);
    if (!pJoint && _Name.IsEmpty())
        pJoint = &_Root;
    return pJoint;
}

// True when the name is one of the replaced clips or lies inside one.
bool IsInReplacedClip(const Base::CHierarchicalName& _Name,
                      const std::vector<Base::CHierarchicalName>& _Replaced)
{
    const Base::CString& strName = _Name.GetString();
    for (const Base::CHierarchicalName& replaced : _Replaced)
    {
        const Base::CString& strClip = replaced.GetString();
        // The length test must come before the character test, because it keeps the index inside
        // strName. The '/' test stops a match on half a name: with "a/b" replaced, "a/b" and
        // "a/b/c" match but "a/bc" does not.
        if (strName == strClip ||
            (strName.size() > strClip.size() && strName.compare(0, strClip.size(), strClip) == 0 &&
             strName[strClip.size()] == '/'))
            return true;
    }
    return false;
}

// Replaces the joint by four corner joints spanning (w, h): "_0" at its place
// as the first child of its parent, "_1" to "_3" moved by (w, 0), (0, h) and
// (w, h) as the last children; the joint goes with its subtree.
void ReplaceByCorners(CJoint& _Joint, float _fWidth, float _fHeight)
{
    // The joint must have a parent, since the corners become its siblings. The caller therefore
    // never passes the root.
    CJoint* pParent = _Joint.GetParent();
    const Maths::CFloat3 offsets[4] = {
        {0.0f, 0.0f, 0.0f}, {_fWidth, 0.0f, 0.0f}, {0.0f, _fHeight, 0.0f}, {_fWidth, _fHeight, 0.0f}};
    for (int i = 0; i < 4; ++i)
    {
        CJoint* pCorner =
            new CJoint(Base::CHierarchicalName(_Joint.GetName().GetString() + "_" + std::to_string(i)));
        // Each corner starts from the joint's own transformation, so the offsets are added to the
        // place the joint had. Corner 0 has a zero offset and needs no move.
        pCorner->SetTransformation(_Joint.GetTransformation());
        if (i == 0)
            pParent->AddChildOnFront(pCorner);
        else
        {
            pCorner->Translate(offsets[i]);
            pParent->AddChildOnEnd(pCorner);
        }
    }
    // The loop reads the joint's name and transformation in each pass, so the joint may only be
    // deleted once all four corners exist.
    pParent->DeleteChild(&_Joint);
}

// Hands the texture data back to the renderer, whatever happens.
class CTextureDataGuard
{
public:
    CTextureDataGuard(CRenderer& _Renderer, CTextureData* _pData) : m_Renderer(_Renderer), m_pData(_pData) {}
    // A copy would hand the same texture data back twice, once from each guard's destructor.
    CTextureDataGuard(const CTextureDataGuard&) = delete;
    CTextureDataGuard& operator=(const CTextureDataGuard&) = delete;
    ~CTextureDataGuard() { m_Renderer.DestroyTextureData(m_pData); }

private:
    // Held by reference, so the renderer must outlive the guard.
    CRenderer& m_Renderer;
    CTextureData* m_pData;
};
} // namespace

// The steps depend on each other: the skeleton is filled first, then the parts are matched to its
// joints and some joints are replaced, then the atlas is built, and last the vertices are bound to
// the joints of the changed skeleton. The skin is the return value, while the collision data goes
// back through _Options.
CTypedResourceHandle<CSkinData> CSwfImporter::ImportSkin(CSwfSkinImporterOptions& _Options)
{
    const Base::CFileName& fileName = _Options.m_FileName;
    Swf::CSwfMeshParser parser;
    SwfImport::ParseFile(fileName, parser);
    CResourceManager& manager = SwfImport::GetManager();
    CTypedResourceHandle<CSkinData> skin = manager.GetResource<CSkinData>(fileName.GetFullFileName());

    std::vector<Base::CHierarchicalName> names;
    std::vector<Maths::CRect> rects;
    parser.GetShapeNames(names);
    parser.GetShapeRects(rects);

    CJoint& root = *skin->GetSkeleton()->GetRoot();
    {
        // The two trees serve only as a source for the joints, so the block ends their lifetime as
        // soon as names and transformations have been copied.
        SwfImport::CHierarchyTrees trees;
        parser.BuildHierarchy(trees.m_Names, trees.m_Transformations);
        CopyNamesToJoints(trees.m_Names, root);
        CopyTransformationsToJoints(trees.m_Transformations, root);
    }

    const Base::CFileName collisionName =
        SwfImport::MakeOutputName(_Options.m_CollisionDirectory, fileName, _Options.m_CollisionExtension);
    _Options.m_CollisionData = manager.GetResource<C2DCollisionData>(collisionName.GetFullFileName());

    // Collision boxes and corner joints.
    std::vector<Base::CHierarchicalName> replaced;
    // names and rects are parallel lists, one entry per part. The loop changes the skeleton as it
    // goes, so the result of a joint lookup depends on the parts handled before.
    for (size_t i = 0; i < names.size(); ++i)
    {
        const Base::CHierarchicalName& name = names[i];
        const Maths::CRect& rect = rects[i];
        CJoint* pJoint = FindPartJoint(root, name);
        if (!pJoint)
        {
            // A missing joint has two possible causes. If an earlier pass replaced the clip, the
            // loss is expected and the part is skipped with a warning; otherwise name and skeleton
            // do not belong together and the import fails. The code below dereferences pJoint, so
            // it relies on FailCheck not returning.
            if (IsInReplacedClip(name, replaced))
            {
                Base::CLogger::GetInstance().Log(
                    Prefix(fileName) + "part '" + name.GetString() +
                        "' is skipped: its clip was already replaced by corner joints",
                    Base::LogLevel::Warning);
                continue;
            }
            Base::FailCheck("pJoint", Prefix(fileName) + "part '" + name.GetString() + "' matches no joint");
        }

        // Placed by the joint's world translation, sized by its diagonal
        // (rotation is not taken into account).
        const Maths::CMatrix4x4& world = pJoint->GetWorldTransformation();
        // Elements 12 and 13 hold the translation, 0 and 5 the scale in x and y. Only the extent
        // is scaled, not the minimum: with a translation of 100, a scale of 2 and a rect from 10
        // to 30 in x, the result runs from 110 to 110 + 20 * 2 = 150.
        Maths::CRect worldRect;
        worldRect.m_Min.x = world[12] + rect.m_Min.x;
        worldRect.m_Min.y = world[13] + rect.m_Min.y;
        worldRect.m_Max.x = worldRect.m_Min.x + (rect.m_Max.x - rect.m_Min.x) * world[0];
        worldRect.m_Max.y = worldRect.m_Min.y + (rect.m_Max.y - rect.m_Min.y) * world[5];
        const Maths::CFloat2 size = worldRect.GetSize();

        // The collision marker is tested first, so a name with both markers gives a collision box
        // and keeps its joint. A dummy is replaced when at least one side differs from zero, and
        // fabs lets a negative side count too. A dummy without size, or one on the root, stays an
        // ordinary joint.
        if (Contains(name, CollisionMarker))
            _Options.m_CollisionData->AddRect(worldRect);
        else if (Contains(name, DummyMarker) && (std::fabs(size.x) > 1e-6f || std::fabs(size.y) > 1e-6f) &&
                 pJoint != &root)
        {
            // This call deletes pJoint, so neither it nor the world matrix obtained from it may be
            // used afterwards. The size was copied before.
            ReplaceByCorners(*pJoint, size.x, size.y);
            // Recorded so that later parts at this path or below it are recognised when their
            // joint lookup fails.
            replaced.push_back(name);
        }
    }

    // Special parts, and parts without a bitmap fill (they give no image),
    // get no quad: BuildAtlas leaves out the same parts.
    {
        std::vector<int32_t> bitmapIDs;
        parser.GetShapeBitmapIDs(bitmapIDs);
        std::vector<Base::CHierarchicalName> quadNames;
        for (size_t i = 0; i < names.size(); ++i)
        {
            // A negative bitmap id means that the part has no bitmap fill, and a part beyond the
            // end of the id list is treated the same way. The order of the remaining names is
            // kept, as the match between quads and names depends on it.
            if (!IsSpecialPart(names[i]) && i < bitmapIDs.size() && bitmapIDs[i] >= 0)
                quadNames.push_back(names[i]);
        }
        // From here on names holds one entry per quad and no longer runs parallel to rects.
        names.swap(quadNames);
    }

    std::vector<CSwfAtlasVertex> corners;
    std::vector<uint32_t> indices;
    // Besides filling the two lists, this call writes the atlas image and saves the material,
    // which LoadSkinMaterial loads further down.
    BuildAtlas(corners, indices, _Options);
    // The vertex loop reads names[k / 4], so this equality also keeps that index in range. With 3
    // quads there are 12 corners, and corner 7 belongs to names[1].
    ZK_CHECK_AS(corners.size() == names.size() * 4, "corners.size() == names.size() * 4",
                Prefix(fileName) + "the file changed during the import");

    std::vector<CSkinVertex> vertices(corners.size());
    for (size_t k = 0; k < corners.size(); ++k)
    {
        const CSwfAtlasVertex& corner = corners[k];
        CSkinVertex& vertex = vertices[k];
        vertex.m_vPosition = Maths::CFloat3(corner.m_fX, corner.m_fY, 0.0f);
        vertex.m_vNormal = Maths::CFloat3(0.0f, 0.0f, 0.0f);
        vertex.m_uColor = corner.m_uColor;
        vertex.m_vUV = Maths::CFloat2(corner.m_fU, corner.m_fV);
        vertex.m_fExtra = 1.0f;
        // The four corners of a quad share one joint. The positions above are still the shape's
        // own coordinates, without the joint's transformation.
        vertex.m_pJoint = FindPartJoint(root, names[k / 4]);
    }
    skin->SetIndices(indices);
    skin->SetVertices(vertices, true, true, false);
    skin->SetMaterial(LoadSkinMaterial(_Options));
    return skin;
}

// Appends four vertices and six indices for each part that has an image, and returns the number of
// triangles. On the way it packs the images, writes the atlas to a file and saves a material that
// uses it. Entries already in the two lists are kept, because new indices count from the current
// vertex total.
uint32_t CSwfImporter::BuildAtlas(std::vector<CSwfAtlasVertex>& _Vertices, std::vector<uint32_t>& _Indices,
                                  CSwfImporterOptions& _Options)
{
    CSwfTexturedImporterOptions& options = *Base::DynamicCast<CSwfTexturedImporterOptions>(&_Options, true);
    const Base::CFileName& fileName = options.m_FileName;
    Swf::CSwfMeshParser parser;
    SwfImport::ParseFile(fileName, parser);

    std::vector<Maths::CRect> rects;
    std::vector<Base::CHierarchicalName> names;
    std::vector<Swf::CSwfImageData> images;
    std::vector<int32_t> shapeIDs;
    std::vector<int32_t> bitmapIDs;
    parser.GetShapeRects(rects);
    parser.GetShapeNames(names);
    parser.CollectImages(images);
    parser.GetShapeIDs(shapeIDs);
    parser.GetShapeBitmapIDs(bitmapIDs);

    // Special parts go, and so do the images only they use. A part without a
    // bitmap fill (a solid colour, say) has no image: it goes too.
    for (size_t i = 0; i < names.size();)
    {
        const bool bSpecial = IsSpecialPart(names[i]);
        if (!bSpecial && bitmapIDs[i] >= 0)
        {
            // The index advances only when a part stays. After a removal the next part has moved
            // into position i and must be examined there.
            ++i;
            continue;
        }
        if (!bSpecial)
            Base::CLogger::GetInstance().Log(Prefix(fileName) + "part '" + names[i].GetString() +
                                                 "' has no bitmap fill: it contributes no image",
                                             Base::LogLevel::Warning);
        const auto image =
            std::find_if(images.begin(), images.end(),
                         [&](const Swf::CSwfImageData& _Image) { return _Image.m_BitmapID == bitmapIDs[i]; });
        // Each removed part gives up one use of its image. An image used by one removed and one
        // kept part drops from 2 to 1 and stays; at 0 it leaves the atlas. The test against end()
        // covers a part whose id matches no image.
        if (image != images.end() && --image->m_UseCount <= 0)
            images.erase(image);
        // These lists are matched by index, so an entry has to leave all of them together.
        rects.erase(rects.begin() + i);
        names.erase(names.begin() + i);
        shapeIDs.erase(shapeIDs.begin() + i);
        bitmapIDs.erase(bitmapIDs.begin() + i);
    }

    // The code below calls images.front() and expects a bin to exist, and both need at least one
    // image.
    ZK_CHECK_AS(!rects.empty() && !images.empty(), "!rects.empty() && !images.empty()",
                Prefix(fileName) + "nothing to import: no placed part has a bitmap fill");

    Base::C2DBinPacker packer(options.m_AtlasStartSize[0], options.m_AtlasStartSize[1]);
    // One pixel is kept free between neighbours and along the atlas border, so that images do not
    // touch. An image 1022 pixels wide therefore needs 1 + 1022 + 1 = 1024.
    packer.SetPadding(Base::BinPadding::Everywhere, 1, 1);
    // Placing large images first leaves the small ones to fill the gaps. The stable sort keeps
    // images of equal area in their former order, so the same input gives the same atlas.
    std::stable_sort(images.begin(), images.end(),
                     [](const Swf::CSwfImageData& _a, const Swf::CSwfImageData& _b)
                     { return _a.m_Width * _a.m_Height > _b.m_Width * _b.m_Height; });
    // The position in the sorted list becomes the packer's id. The list must not be reordered or
    // shortened after this, because drawing and the UV lookup both find a rectangle by that
    // position.
    for (size_t i = 0; i < images.size(); ++i)
        packer.Add(int(i), images[i].m_Width, images[i].m_Height);
    // The material takes a single texture, so all images have to share one bin. The packer opens a
    // second one when the first can neither take an image nor grow enough for it.
    ZK_CHECK_AS(packer.GetBinCount() == 1, "packer.GetBinCount() == 1",
                Prefix(fileName) +
                    "More than one (or none) 1024 has been created on import, this case is not handled");
    const Base::C2DBin& bin = *packer.GetBin(0);
    const uint32_t uWidth = bin.GetSize().m_uWidth;
    const uint32_t uHeight = bin.GetSize().m_uHeight;

    // The atlas image.
    CApplication* pApplication = CApplication::GetInstance();
    CRenderer* pRenderer = pApplication ? pApplication->GetRenderer() : nullptr;
    ZK_CHECK(pRenderer != nullptr, "The SWF importer needs the application's renderer to draw the atlas");
    const Base::CFileName textureName =
        SwfImport::MakeOutputName(options.m_TextureDirectory, fileName, options.m_TextureExtension);
    {
        CTextureData* pAtlas = pRenderer->CreateTextureData();
        // Set up before Create is tried, so that the data also goes back to the renderer when a
        // check below leaves the block by an exception.
        CTextureDataGuard guard(*pRenderer, pAtlas);
        ZK_CHECK_AS(pAtlas && pAtlas->Create(uWidth, uHeight, uint32_t(images.front().m_Format)),
                    "pTextureData->Create()",
                    Prefix(fileName) + "cannot create atlas " + std::to_string(uWidth) + "\u00d7" +
                        std::to_string(uHeight));
        // The images do not cover the padding and the unused cells, so those pixels get their
        // value here.
        pAtlas->Clear();
        for (size_t i = 0; i < images.size(); ++i)
        {
            Base::C2DBinRect rect;
            bin.GetItemRect(int(i), &rect);
            const bool bWritten = pAtlas->WritePixels(CPixelRect(int32_t(rect.m_uX0), int32_t(rect.m_uY0),
                                                                 int32_t(rect.m_uX1), int32_t(rect.m_uY1)),
                                                      images[i].m_Pixels);
            ZK_CHECK_AS(bWritten, "pTextureData->WritePixels()",
                        Prefix(fileName) + "The image " + std::to_string(images[i].m_BitmapID) +
                            " is damaged or larger than 1024 \u00d7 1024");
        }
        // The file has to be written before the material is set up, because the texture is loaded
        // from this name below.
        ZK_CHECK_AS(pAtlas->SaveToFile(textureName), "pTextureData->SaveToFile()",
                    Prefix(fileName) + "cannot write the atlas image " +
                        Base::ToNativePath(textureName.GetFullFileName()));
    }

    // The material of the atlas.
    CResourceManager& manager = SwfImport::GetManager();
    const Base::CFileName materialName =
        SwfImport::MakeOutputName(options.m_MaterialDirectory, fileName, options.m_MaterialExtension);
    CTypedResourceHandle<CMaterial> material = manager.GetResource<CMaterial>(materialName.GetFullFileName());
    const CTypedResourceHandle<CTexture> texture = manager.LoadResource(textureName);
    // The material spans the whole atlas; the UVs of each quad select its image.
    material->SetUVTopLeft(Maths::CFloat2(0.0f, 0.0f));
    material->SetUVBottomRight(Maths::CFloat2(1.0f, 1.0f));
    material->SetTexture(texture);
    manager.SaveResource(material, materialName);

    // Four corners and two triangles per part.
    const float fWidth = float(uWidth);
    const float fHeight = float(uHeight);
    for (size_t p = 0; p < rects.size(); ++p)
    {
        // Several parts may use the same image, so there can be more quads than atlas entries, and
        // the image is looked up by bitmap id.
        const auto image =
            std::find_if(images.begin(), images.end(),
                         [&](const Swf::CSwfImageData& _Image) { return _Image.m_BitmapID == bitmapIDs[p]; });
        ZK_CHECK_AS(image != images.end(), "pImage",
                    Prefix(fileName) + "part '" + names[p].GetString() + "' has no image in the atlas");
        Base::C2DBinRect texel;
        bin.GetItemRect(int(image - images.begin()), &texel);
        // Pixel edges divided by the atlas size: an image 64 pixels wide at x = 1 in an atlas 256
        // wide runs from 1 / 256 to 65 / 256.
        const float fU0 = float(texel.m_uX0) / fWidth;
        const float fV0 = float(texel.m_uY0) / fHeight;
        const float fU1 = float(texel.m_uX1) / fWidth;
        const float fV1 = float(texel.m_uY1) / fHeight;
        const Maths::CRect& rect = rects[p];
        const uint32_t uFirst = uint32_t(_Vertices.size());
        _Vertices.push_back({rect.m_Min.x, rect.m_Min.y, 0.0f, 0xFFFFFFFFu, fU0, fV0});
        _Vertices.push_back({rect.m_Max.x, rect.m_Min.y, 0.0f, 0xFFFFFFFFu, fU1, fV0});
        _Vertices.push_back({rect.m_Min.x, rect.m_Max.y, 0.0f, 0xFFFFFFFFu, fU0, fV1});
        _Vertices.push_back({rect.m_Max.x, rect.m_Max.y, 0.0f, 0xFFFFFFFFu, fU1, fV1});
        // The triangles 0-1-2 and 1-3-2 share the diagonal from corner 1 to corner 2 and turn the
        // same way. For the second part in an empty list uFirst is 4, which gives 4, 5, 6, 5, 7,
        // 6.
        for (uint32_t uCorner : {0u, 1u, 2u, 1u, 3u, 2u})
            _Indices.push_back(uFirst + uCorner);
    }
    return uint32_t(rects.size() * 2);
}

// Builds the name from the same three option fields as BuildAtlas, so it finds the material saved
// there as long as those fields are unchanged in between.
CTypedResourceHandle<CMaterial> CSwfImporter::LoadSkinMaterial(CSwfTexturedImporterOptions& _Options)
{
    return SwfImport::GetManager().LoadResource(SwfImport::MakeOutputName(
        _Options.m_MaterialDirectory, _Options.m_FileName, _Options.m_MaterialExtension));
}
} // namespace Engine
