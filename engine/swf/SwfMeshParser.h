#pragma once

// Engine::Swf::CSwfMeshParser: the parser of skin and skeleton files, one-frame
// SWF files whose parts are bitmap-filled shapes grouped into named clips
// (sprites) that may nest. It records every placement of a shape or a sprite;
// the imports then ask for the shape placements in order (character ids,
// rectangles, clip paths, bitmaps), for the tree of clips with their names and
// placement matrices, and for the bitmaps the shapes use.
//
// Coordinates are pixels with y pointing down, as in the file. A shape
// placement's matrix holds the placement's scale in elements 0 and 5 and the
// shape's bounds offset plus the placement's translation in elements 12 and
// 13; its rectangle is (0, 0, width, height) of the bounds.
//
// What is not on stage is left out of the lists and the tree: a placement of a
// character that no tag defines, or of one that is neither a shape nor a sprite
// (skipped with a Warning), a sprite that is never placed, with the sprites
// placed in it, and the shapes placed only inside such sprites.

#include "engine/swf/SwfImageData.h"
#include "engine/swf/SwfParser.h"

#include "foundation/DataNode.h"
#include "foundation/HierarchicalName.h"
#include "foundation/Matrix4x4.h"
#include "foundation/Rect.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace Engine::Swf
{
// What is kept of one placed shape or sprite; the three vectors have one entry
// per placement of the character.
class CSwfMeshPart
{
public:
    std::vector<Maths::CRect> m_Rects;
    std::vector<Maths::CMatrix4x4> m_Transforms;
    // The instance name of the last named placement.
    Base::CString m_Name;
    // The sprite whose timeline holds each placement (-1: the main timeline).
    std::vector<int32_t> m_ParentIDs;
};

class CSwfMeshParser : public CSwfParser
{
    ZK_DECLARE_TYPE(CSwfMeshParser, CSwfParser)

    // The main timeline is its own parent.
    CSwfMeshParser();
    ~CSwfMeshParser() override;

    // Fails unless the header says one frame.
    void OnHeader(const CSwfFileHeader& _FileHeader) override;
    // Records the placements of shapes and sprites.
    void OnTag(CTag* _pTag) override;
    void OnEnd() override {}

    // One entry per shape placement on stage, in file order; the lists line up.
    // The shape's character id.
    void GetShapeIDs(std::vector<int32_t>& _IDs) const;
    // Its rectangle (0, 0, width, height).
    void GetShapeRects(std::vector<Maths::CRect>& _Rects) const;
    // The path of the clips that hold it, outermost first ("" on the main timeline).
    void GetShapeNames(std::vector<Base::CHierarchicalName>& _Names) const;
    // The bitmap id of the shape's fill (-1 when it has no bitmap fill).
    void GetShapeBitmapIDs(std::vector<int32_t>& _IDs) const;

    // Builds the tree of placed clips under the two roots (owned by the
    // caller): a node per clip holding its path and its placement matrix,
    // children in descending order of sprite id; the roots get "Root" and the
    // identity.
    void BuildHierarchy(Base::CDataNode<Base::CHierarchicalName>& _NameRoot,
                        Base::CDataNode<Maths::CMatrix4x4>& _TransformRoot) const;

    // One record per bitmap used by the shapes on stage, in the order of the
    // lowest shape id that uses it: its pixels, size, format 3, that shape id,
    // the bitmap id and the number of placements that use it. A bitmap that is
    // missing, not lossless with alpha, or damaged fails a check.
    void CollectImages(std::vector<CSwfImageData>& _Images) const;

    // The recorded parts and placements (character id, index).
    const std::map<int32_t, CSwfMeshPart>& GetParts() const { return m_Shapes; }
    const std::vector<std::pair<int32_t, int32_t>>& GetPlacements() const { return m_Placements; }

private:
    // Placements of shapes on stage, as (character id, index) pairs.
    std::vector<std::pair<int32_t, int32_t>> GetShapePlacements() const;
    // True when the character is a DefineShape.
    bool IsShape(int32_t _iCharacterId) const;
    // The bitmap id of the shape's kept fill, or -1.
    int32_t GetBitmapID(int32_t _iShapeId) const;
    // False when the clip (or one holding it) is a sprite that was never
    // placed. -1 (the main timeline) is on stage.
    bool IsOnStage(int32_t _iSpriteId) const;
    // The clip's parent; a missing entry reads as 0.
    int32_t GetParent(int32_t _iSpriteId) const;
    // The names of the clips from _iSpriteId outwards, outermost first.
    Base::CHierarchicalName GetClipPath(int32_t _iSpriteId) const;
    const Base::CString& GetPartName(int32_t _iCharacterId) const;
    [[noreturn]] void FailCycle(int32_t _iSpriteId) const;
    void Warn(const Base::CString& _strText) const;

    std::map<int32_t, CSwfMeshPart> m_Shapes;
    std::vector<std::pair<int32_t, int32_t>> m_Placements;
    // Sprites known to be on stage or not.
    mutable std::map<int32_t, bool> m_OnStage;
};
} // namespace Engine::Swf
