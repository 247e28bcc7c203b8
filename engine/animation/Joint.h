#pragma once

// Engine::CJoint: a node of a skeleton's joint tree. A joint carries a local
// transformation (with its translation also kept as a position) and a colour;
// what is drawn on it takes the product of the transformations and of the
// colours from the joint up to the root.
//
// Matrices are for row vectors: a child's world matrix is local x parent's
// world. World matrices and world colours are cached per joint and recomputed
// on the first read after a change:
// - every change of a local transformation clears the world-matrix flags of the
//   joint's whole subtree (a joint without parent takes world := local at once);
// - every change of a colour clears the world-colour flags of the subtree;
// - linking a joint under another clears both kinds of flags in the linked
//   subtree, so it is recomputed against its new parent and tint.
// Unlinking a joint changes no flag.
//
// A joint owns its children: deleting a joint deletes its subtree, deepest
// first. A joint may be linked for a while under a joint of another skeleton
// (an imported element hangs there); it must be unlinked again before either
// tree is deleted.

#include "foundation/Color.h"
#include "foundation/Float3.h"
#include "foundation/HierarchicalName.h"
#include "foundation/Matrix4x4.h"
#include "foundation/Node.h"

namespace Engine
{
class CJoint : public Base::CNode<CJoint>
{
    ZK_DECLARE_TYPE(CJoint, Base::CNode<CJoint>)

    // Identity, white, empty name, position (0, 0, 0), both caches invalid.
    CJoint();
    explicit CJoint(const Base::CHierarchicalName& _Name);
    // Deletes the children's subtrees.
    ~CJoint() override;

    // Marks the linked subtree's world matrices and world colours dirty.
    void OnChildAdded(CJoint* _pChild) override;
    void OnChildRemoved(CJoint* _pChild) override;

    const Base::CHierarchicalName& GetName() const { return m_Name; }
    void SetName(const Base::CHierarchicalName& _Name);

    // A count that moves on whenever any joint gains or loses a child, is
    // renamed or is deleted: a joint found by name under one count is still
    // the one a new search would find while the count stays the same.
    static uint64_t GetShapeCount();

    // The translation of the local transformation, kept beside it.
    const Maths::CFloat3& GetPosition() const { return m_vPosition; }
    // position := v; the local translation row := (x, y, z, 1); MarkDirty.
    void SetPosition(const Maths::CFloat3& _vPosition);
    // position += v; the local translation row's x, y, z += v; MarkDirty.
    void Translate(const Maths::CFloat3& _vOffset);

    const Maths::CMatrix4x4& GetTransformation() const { return m_Transformation; }
    // local := m; position := m's translation; MarkDirty.
    void SetTransformation(const Maths::CMatrix4x4& _Matrix);
    // The local matrix for writing: MarkDirty, then this joint's own world flag
    // is cleared too (also for a root), so the next read sees the write. The
    // kept position is not updated from what is written.
    Maths::CMatrix4x4& GetTransformationForChange();
    // local x the parent's world matrix (local alone for a root).
    const Maths::CMatrix4x4& GetWorldTransformation() const;

    const Maths::CColor& GetColor() const { return m_Color; }
    // A colour equal to the current one (all four components) changes nothing;
    // another is stored and the subtree's world colours are marked dirty.
    void SetColor(const Maths::CColor& _Color);
    // The product of the own colour and the own colours of every ancestor.
    const Maths::CColor& GetWorldColor() const;

    // Without parent: world := local, valid; with one: invalid. Every
    // descendant's world matrix becomes invalid.
    void MarkDirty();
    // The same for the world colours.
    void MarkColorDirty();

    // A default joint linked as the last (first) child.
    CJoint* AddNewChild();
    CJoint* AddNewChildOnFront();
    // Deletes the child's subtree, unlinks the child and deletes it.
    void DeleteChild(CJoint* _pChild) { Base::CNode<CJoint>::DeleteChild(_pChild); }
    void DeleteChildren() { DeleteAllChildren(); }

    // The first descendant, depth-first in pre-order (a child, then its subtree,
    // then the next child), whose whole name equals _Name (exact, case-sensitive).
    // The joint itself is not tested. Null when none matches.
    CJoint* FindDescendant(const Base::CHierarchicalName& _Name) const;
    // The same walk comparing one level of each joint's name: the level whose
    // index is the level count of the first child among its siblings minus one
    // (the leaf when sibling names are full paths of equal depth).
    CJoint* FindDescendantByRelativeName(const Base::CString& _strName) const;

    // Whether the cached world matrix / world colour is up to date.
    bool IsWorldTransformationValid() const { return m_bWorldTransformationValid; }
    bool IsWorldColorValid() const { return m_bWorldColorValid; }

    // The next joint of a pre-order walk of _pTop's subtree after this one, or
    // null at its end.
    CJoint* GetNextInSubtree(const CJoint* _pTop) const;

private:
    Maths::CFloat3 m_vPosition;
    Maths::CMatrix4x4 m_Transformation;
    mutable Maths::CMatrix4x4 m_WorldTransformation;
    Maths::CColor m_Color;
    mutable Maths::CColor m_WorldColor;
    Base::CHierarchicalName m_Name;
    mutable bool m_bWorldTransformationValid = false;
    mutable bool m_bWorldColorValid = false;

    static void Reshaped();
};
} // namespace Engine
