/*
 * Collects the shapes and sprites placed in a one-frame SWF file and answers questions about them
 * afterwards. While tags arrive, OnTag adds one entry per placement to the character's part in
 * m_Shapes and a pair of id and index to m_Placements. The queries go through GetShapePlacements
 * or IsOnStage, which drop what hangs on a sprite that was never placed. IsOnStage keeps its
 * answers in m_OnStage, so the queries belong after the parse: an answer stored earlier would not
 * follow later placements. BuildHierarchy and CollectImages rest on the same filter.
 */
#include "engine/swf/SwfMeshParser.h"

#include "engine/swf/Tag.h"

#include "foundation/Assert.h"
#include "foundation/Logger.h"

#include <memory>
#include <string>

namespace Engine::Swf
{
namespace
{
Base::CString Describe(const Base::CString& _strFileName, const CPlaceObject2Tag& _Placement)
{
    return "SWF file " + _strFileName + ": the placement of character " +
           std::to_string(_Placement.GetCharacterID()) + " at depth " + std::to_string(_Placement.m_uDepth) +
           " is skipped: ";
}
} // namespace

CSwfMeshParser::CSwfMeshParser()
{
    // An End tag on the main timeline makes RegisterTag look up the parent of -1. Without this
    // entry the lookup would create one with 0, and the current sprite would become 0.
    m_SpriteParents[-1] = -1;
}

CSwfMeshParser::~CSwfMeshParser()
{
    m_Placements.clear();
    m_Shapes.clear();
}

void CSwfMeshParser::OnHeader(const CSwfFileHeader& _FileHeader)
{
    CSwfParser::OnHeader(_FileHeader);
    ZK_CHECK_AS(
        _FileHeader.m_FrameCount == 1, "_fileHeader.m_FrameCount == 1",
        "SWF file " + GetFileName() +
            ": You try to parse a swf with more than one frame as a mesh. Meshes file should have only "
            "one frame.");
}

void CSwfMeshParser::OnTag(CTag* _pTag)
{
    // RegisterTag goes first: it stores definitions in m_Characters and moves m_CurrentSpriteID in
    // and out of sprites, and both are read below.
    RegisterTag(_pTag);
    if (_pTag->GetCode() != TagCode::PlaceObject2)
        return;
    const CPlaceObject2Tag* pPlacement = Base::DynamicCast<CPlaceObject2Tag>(_pTag, true);
    if (!pPlacement->HasCharacter())
        return;

    const int32_t iId = pPlacement->GetCharacterID();
    const auto character = m_Characters.find(iId);
    if (character == m_Characters.end() || !character->second)
    {
        Warn(Describe(GetFileName(), *pPlacement) + "no tag defines the character");
        return;
    }
    const CCharacterTag* pCharacter = Base::DynamicCast<CCharacterTag>(character->second, true);
    if (pCharacter->GetCode() == TagCode::DefineShape)
    {
        const CDefineShapeTag* pShape = Base::DynamicCast<CDefineShapeTag>(pCharacter, true);
        const CSwfRect& bounds = pShape->m_ShapeBounds;
        // A shape with bounds from (5, 10) to (25, 40), placed at (100, 50) with scale 2, ends
        // with the rectangle (0, 0, 20, 30), the translation (105, 60) and scale elements of 2.
        // The scale touches elements 0 and 5 only, so the bounds offset is not scaled.
        Maths::CMatrix4x4 transform = Maths::CMatrix4x4::GetIdentity();
        transform.Translate(bounds.m_fXmin, bounds.m_fYmin, 0.0f);
        CSwfMeshPart& part = m_Shapes[iId];
        part.m_Transforms.push_back(transform);
        part.m_Rects.emplace_back(0.0f, 0.0f, bounds.m_fXmax - bounds.m_fXmin,
                                  bounds.m_fYmax - bounds.m_fYmin);
        part.m_ParentIDs.push_back(m_CurrentSpriteID);
    }
    else if (pCharacter->GetCode() == TagCode::DefineSprite)
    {
        // A sprite has one parent entry and one node in the tree, so there is no room for a second
        // placement, while a shape may be placed repeatedly. The check must run before
        // m_Shapes[iId] creates the entry.
        ZK_CHECK_AS(m_Shapes.find(iId) == m_Shapes.end(),
                    "m_Shapes.Find(pPlaceObjTag->GetCharacterID()) == m_Shapes.End()",
                    "SWF file " + GetFileName() +
                        ": Same clip is present multiple times in your skin: it's illegal!");
        CSwfMeshPart& part = m_Shapes[iId];
        part.m_ParentIDs.push_back(m_CurrentSpriteID);
        // The empty rectangle keeps the three vectors equally long, so one index serves them all.
        part.m_Rects.emplace_back(0.0f, 0.0f, 0.0f, 0.0f);
        part.m_Transforms.push_back(Maths::CMatrix4x4::GetIdentity());
    }
    else
    {
        Warn(Describe(GetFileName(), *pPlacement) + "it is neither a shape nor a clip");
        return;
    }

    // The placement's translation and scale on the entry just added (a
    // placement without matrix or scale carries translation 0 and scale 1).
    CSwfMeshPart& part = m_Shapes[iId];
    const int32_t iIndex = int32_t(part.m_Rects.size()) - 1;
    Maths::CMatrix4x4& transform = part.m_Transforms[iIndex];
    transform.Translate(pPlacement->m_Matrix.m_fTranslateX, pPlacement->m_Matrix.m_fTranslateY, 0.0f);
    transform[0] *= pPlacement->m_Matrix.m_fScaleX;
    transform[5] *= pPlacement->m_Matrix.m_fScaleY;
    m_Placements.emplace_back(iId, iIndex);
    if (!pPlacement->GetName().IsEmpty())
        part.m_Name = pPlacement->GetName();
}

bool CSwfMeshParser::IsShape(int32_t _iCharacterId) const
{
    const auto it = m_Characters.find(_iCharacterId);
    return it != m_Characters.end() && it->second && it->second->GetCode() == TagCode::DefineShape;
}

// Expects the id of a registered shape, as at() throws for an unknown one; the callers pass ids
// that have been through IsShape.
int32_t CSwfMeshParser::GetBitmapID(int32_t _iShapeId) const
{
    const CDefineShapeTag* pShape = Base::DynamicCast<CDefineShapeTag>(m_Characters.at(_iShapeId), true);
    return pShape->m_KeptFillStyle.HasBitmap() ? pShape->m_KeptFillStyle.GetBitmapId() : -1;
}

int32_t CSwfMeshParser::GetParent(int32_t _iSpriteId) const
{
    const auto it = m_SpriteParents.find(_iSpriteId);
    return it == m_SpriteParents.end() ? 0 : it->second;
}

const Base::CString& CSwfMeshParser::GetPartName(int32_t _iCharacterId) const
{
    const auto it = m_Shapes.find(_iCharacterId);
    return it == m_Shapes.end() ? Base::CString::Null() : it->second.m_Name;
}

void CSwfMeshParser::FailCycle(int32_t _iSpriteId) const
{
    Base::FailCheck("uSteps <= m_SpriteParents.GetSize()", "SWF file " + GetFileName() +
                                                               ": clip nesting of sprite " +
                                                               std::to_string(_iSpriteId) + " forms a cycle");
}

void CSwfMeshParser::Warn(const Base::CString& _strText) const
{
    Base::CLogger::GetInstance().Log(_strText, Base::LogLevel::Warning);
}

// A sprite is on stage when it has been placed and the clip holding it is on stage. Take sprite 9
// held by sprite 5 on the main timeline, with 5 never placed: the walk collects 9 and 5, then
// settles 5 as false and 9 as false too. Both answers are stored, so a later question about either
// is one lookup.
bool CSwfMeshParser::IsOnStage(int32_t _iSpriteId) const
{
    // Walk up to the main timeline or to a clip already decided, then decide
    // the clips met on the way, outermost first.
    std::vector<int32_t> chain;
    bool bOnStage = true;
    for (int32_t iClip = _iSpriteId;; iClip = GetParent(iClip))
    {
        if (iClip == -1)
            break;
        const auto known = m_OnStage.find(iClip);
        if (known != m_OnStage.end())
        {
            bOnStage = known->second;
            break;
        }
        if (chain.size() > m_SpriteParents.size())
            FailCycle(_iSpriteId);
        chain.push_back(iClip);
    }
    // The order matters: bOnStage carries the holder's result inwards, so each clip has to be
    // decided after the one that holds it.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    {
        const auto character = m_Characters.find(*it);
        const auto part = m_Shapes.find(*it);
        // A parent entry alone is no proof of placement, because RegisterTag writes one as soon as
        // a sprite is defined; the entry in m_Shapes is.
        const bool bPlaced = character != m_Characters.end() && character->second &&
                             character->second->GetCode() == TagCode::DefineSprite &&
                             part != m_Shapes.end() && !part->second.m_Transforms.empty();
        bOnStage = bOnStage && bPlaced;
        m_OnStage[*it] = bOnStage;
    }
    return bOnStage;
}

Base::CHierarchicalName CSwfMeshParser::GetClipPath(int32_t _iSpriteId) const
{
    Base::CHierarchicalName path;
    size_t uSteps = 0;
    for (int32_t iClip = _iSpriteId; iClip != -1; iClip = GetParent(iClip))
    {
        if (++uSteps > m_SpriteParents.size() + 1)
            FailCycle(_iSpriteId);
        path.Prepend(GetPartName(iClip));
    }
    return path;
}

// Keeps the order of m_Placements, and each of the public shape lists is filled from it, which is
// why entry i means the same placement in all of them.
std::vector<std::pair<int32_t, int32_t>> CSwfMeshParser::GetShapePlacements() const
{
    std::vector<std::pair<int32_t, int32_t>> placements;
    for (const auto& placement : m_Placements)
    {
        if (!IsShape(placement.first))
            continue;
        const CSwfMeshPart& part = m_Shapes.at(placement.first);
        if (IsOnStage(part.m_ParentIDs[placement.second]))
            placements.push_back(placement);
    }
    return placements;
}

// Appends without clearing, as the three getters after it do. A shape placed three times on stage
// gives three entries.
void CSwfMeshParser::GetShapeIDs(std::vector<int32_t>& _IDs) const
{
    for (const auto& placement : GetShapePlacements())
        _IDs.push_back(placement.first);
}

void CSwfMeshParser::GetShapeRects(std::vector<Maths::CRect>& _Rects) const
{
    for (const auto& placement : GetShapePlacements())
        _Rects.push_back(m_Shapes.at(placement.first).m_Rects[placement.second]);
}

void CSwfMeshParser::GetShapeNames(std::vector<Base::CHierarchicalName>& _Names) const
{
    for (const auto& placement : GetShapePlacements())
        _Names.push_back(GetClipPath(m_Shapes.at(placement.first).m_ParentIDs[placement.second]));
}

void CSwfMeshParser::GetShapeBitmapIDs(std::vector<int32_t>& _IDs) const
{
    for (const auto& placement : GetShapePlacements())
        _IDs.push_back(GetBitmapID(placement.first));
}

// Builds two trees of the same shape in three passes: collect the clips, create their nodes, link
// them.
void CSwfMeshParser::BuildHierarchy(Base::CDataNode<Base::CHierarchicalName>& _NameRoot,
                                    Base::CDataNode<Maths::CMatrix4x4>& _TransformRoot) const
{
    using CNameNode = Base::CDataNode<Base::CHierarchicalName>;
    using CTransformNode = Base::CDataNode<Maths::CMatrix4x4>;

    // Every check first, so that nothing is allocated when one fails.
    struct SClip
    {
        int32_t m_iId;
        int32_t m_iParent;
        Base::CHierarchicalName m_Path;
    };
    std::vector<SClip> clips;
    for (const auto& [iId, iParent] : m_SpriteParents)
    {
        if (iId != -1 && IsOnStage(iId))
            clips.push_back({iId, iParent, GetClipPath(iId)});
    }

    std::map<int32_t, std::pair<CNameNode*, CTransformNode*>> nodes;
    nodes[-1] = {&_NameRoot, &_TransformRoot};
    // All nodes are created before the first link, because ids say nothing of nesting: if clip 8
    // holds clip 3, the list yields 3 first, when 8 would have no node yet. Index 0 is the only
    // transform, as OnTag admits one placement per sprite.
    for (const SClip& clip : clips)
        nodes[clip.m_iId] = {new CNameNode(clip.m_Path),
                             new CTransformNode(m_Shapes.at(clip.m_iId).m_Transforms[0])};
    // A clip on stage has its parent on stage, so every parent has its nodes.
    for (const SClip& clip : clips)
    {
        const auto& parent = nodes.at(clip.m_iParent);
        const auto& own = nodes.at(clip.m_iId);
        // The clips come in ascending order of id and each goes to the front, so children 3 and 5
        // end up as 5, 3.
        parent.first->AddChildOnFront(own.first);
        parent.second->AddChildOnFront(own.second);
    }
    _NameRoot.SetValue(Base::CHierarchicalName("Root"));
    _TransformRoot.SetValue(Maths::CMatrix4x4::GetIdentity());
}

void CSwfMeshParser::CollectImages(std::vector<CSwfImageData>& _Images) const
{
    std::map<int32_t, int32_t> uses;
    for (const auto& placement : GetShapePlacements())
        ++uses[placement.first];

    // Holds positions in _Images rather than pointers, as emplace_back can move the records. They
    // are taken from _Images.size(), so they stay right when the caller's vector already has
    // records.
    std::map<int32_t, size_t> images;
    for (const auto& [iId, part] : m_Shapes)
    {
        const auto use = uses.find(iId);
        if (iId == -1 || use == uses.end())
            continue;
        const int32_t iBitmapId = GetBitmapID(iId);
        if (iBitmapId < 0)
            continue;
        const auto known = images.find(iBitmapId);
        if (known != images.end())
        {
            // Shape 2 placed three times and shape 7 placed once, both with bitmap 1, share one
            // record with shape id 2 and a use count of 4.
            _Images[known->second].m_UseCount += use->second;
            continue;
        }

        const auto character = m_Characters.find(iBitmapId);
        const CTag* pTag = character == m_Characters.end() ? nullptr : character->second;
        const Base::CString strPrefix = "SWF file " + GetFileName() + ": ";
        ZK_CHECK_AS(pTag, "pTag",
                    strPrefix + "A clip makes a reference to an unexported image. Check if all images have "
                                "the right format.");
        const Base::CString& strPartName = GetPartName(part.m_ParentIDs.front());
        if (pTag->GetCode() != TagCode::DefineBitsLossless2)
        {
            Base::FailCheck("0",
                            strPrefix + "The image used in part named '" + strPartName +
                                "' is either compressed (choose lossless) or without alpha (use images with "
                                "alpha channels).");
        }
        const CDefineBitsLossLess2Tag* pBitmap = Base::DynamicCast<CDefineBitsLossLess2Tag>(pTag, true);
        // The cast comes first so that the product is formed in 64 bits; a bitmap of 64 by 32
        // needs 8192 bytes.
        const uint64_t uSize = uint64_t(pBitmap->GetWidth()) * pBitmap->GetHeight() * 4;
        ZK_CHECK_AS(!pBitmap->GetPixels().IsEmpty() && pBitmap->GetPixels().GetSize() == uSize,
                    "!pBitmap->GetPixels().IsEmpty()",
                    strPrefix + "The image " + std::to_string(iBitmapId) + " used in part '" + strPartName +
                        "' is damaged or larger than 1024 \u00d7 1024");

        CSwfImageData& image = _Images.emplace_back();
        image.m_Pixels = pBitmap->GetPixels();
        image.m_Width = pBitmap->GetWidth();
        image.m_Height = pBitmap->GetHeight();
        image.m_Format = 3;
        image.m_ShapeID = iId;
        image.m_BitmapID = iBitmapId;
        image.m_UseCount = use->second;
        images[iBitmapId] = _Images.size() - 1;
    }
}
} // namespace Engine::Swf
