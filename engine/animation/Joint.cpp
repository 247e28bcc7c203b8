/*
 * Maintains a joint tree with lazily cached world matrices and colours. Setters write the local
 * value, then mark the joint and its descendants; const getters rebuild an invalid cache on the
 * next read. GetNextInSubtree drives both the marking and the name searches without recursion.
 * Changes of links or names also advance one count shared by the joints of all skeletons.
 */
#include "engine/animation/Joint.h"

#include <atomic>
#include <vector>

namespace Engine
{
namespace
{
// Skeletons may be built on a loading thread while the game searches its own.
std::atomic<uint64_t> s_uShapeCount{1};
} // namespace

uint64_t CJoint::GetShapeCount()
{
    return s_uShapeCount.load(std::memory_order_relaxed);
}

void CJoint::Reshaped()
{
    // Relaxed order keeps the number exact across threads, but seeing a new count does not make
    // the tree change itself visible.
    s_uShapeCount.fetch_add(1, std::memory_order_relaxed);
}

CJoint::CJoint() : m_Transformation(Maths::CMatrix4x4::GetIdentity()), m_Color(Maths::colorWhite()) {}

CJoint::CJoint(const Base::CHierarchicalName& _Name) : CJoint()
{
    m_Name = _Name;
}

CJoint::~CJoint()
{
    DeleteAllChildren();
    // Also when deleted while still linked (the node unlinks itself silently).
    Reshaped();
}

void CJoint::OnChildAdded(CJoint* _pChild)
{
    Reshaped();
    // Both marks need the child's parent link already set: without it the child would count as a
    // root and cache its local values as world values.
    _pChild->MarkDirty();
    _pChild->MarkColorDirty();
}

void CJoint::OnChildRemoved(CJoint* /*_pChild*/)
{
    Reshaped();
}

void CJoint::SetName(const Base::CHierarchicalName& _Name)
{
    Reshaped();
    m_Name = _Name;
}

void CJoint::SetPosition(const Maths::CFloat3& _vPosition)
{
    m_vPosition = _vPosition;
    m_Transformation[12] = _vPosition.x;
    m_Transformation[13] = _vPosition.y;
    m_Transformation[14] = _vPosition.z;
    m_Transformation[15] = 1.0f;
    MarkDirty();
}

void CJoint::Translate(const Maths::CFloat3& _vOffset)
{
    m_vPosition += _vOffset;
    m_Transformation.Translate(_vOffset.x, _vOffset.y, _vOffset.z);
    MarkDirty();
}

void CJoint::SetTransformation(const Maths::CMatrix4x4& _Matrix)
{
    m_Transformation = _Matrix;
    m_vPosition = _Matrix.GetTranslation();
    MarkDirty();
}

Maths::CMatrix4x4& CJoint::GetTransformationForChange()
{
    MarkDirty();
    // For a root, MarkDirty has just cached the matrix from before the caller's write and set the
    // flag, so this must come second. A write that follows a world read needs a fresh call.
    m_bWorldTransformationValid = false;
    return m_Transformation;
}

const Maths::CMatrix4x4& CJoint::GetWorldTransformation() const
{
    if (m_bWorldTransformationValid)
        return m_WorldTransformation;
    // The joints from here up to the first one whose cache holds, then
    // computed from the top down (no recursion, whatever the depth).
    std::vector<const CJoint*> Chain;
    for (const CJoint* pJoint = this; pJoint && !pJoint->m_bWorldTransformationValid;
         pJoint = pJoint->GetParent())
        Chain.push_back(pJoint);
    // With a valid root above an invalid arm and hand, reading the hand collects hand, arm; the
    // reverse pass computes the arm from the root's cache, then the hand from the arm's.
    for (auto it = Chain.rbegin(); it != Chain.rend(); ++it)
    {
        const CJoint* pJoint = *it;
        if (const CJoint* pParent = pJoint->GetParent())
            pJoint->m_WorldTransformation = pJoint->m_Transformation * pParent->m_WorldTransformation;
        else
            pJoint->m_WorldTransformation = pJoint->m_Transformation;
        pJoint->m_bWorldTransformationValid = true;
    }
    return m_WorldTransformation;
}

void CJoint::SetColor(const Maths::CColor& _Color)
{
    if (_Color == m_Color)
        return;
    m_Color = _Color;
    MarkColorDirty();
}

const Maths::CColor& CJoint::GetWorldColor() const
{
    if (m_bWorldColorValid)
        return m_WorldColor;
    Maths::CColor Product = m_Color;
    // Multiplies own colours, not cached ones: alpha 0.5 under a parent of 0.5 and a root of 1
    // gives 0.25.
    for (const CJoint* pAncestor = GetParent(); pAncestor; pAncestor = pAncestor->GetParent())
        Product *= pAncestor->m_Color;
    m_WorldColor = Product;
    m_bWorldColorValid = true;
    return m_WorldColor;
}

void CJoint::MarkDirty()
{
    if (!GetParent())
    {
        m_WorldTransformation = m_Transformation;
        m_bWorldTransformationValid = true;
    }
    else
    {
        m_bWorldTransformationValid = false;
    }
    for (CJoint* pJoint = GetFirstChild(); pJoint; pJoint = pJoint->GetNextInSubtree(this))
        pJoint->m_bWorldTransformationValid = false;
}

void CJoint::MarkColorDirty()
{
    if (!GetParent())
    {
        m_WorldColor = m_Color;
        m_bWorldColorValid = true;
    }
    else
    {
        m_bWorldColorValid = false;
    }
    // The walk must not stop at a joint already invalid: GetWorldColor validates just the joint it
    // is called on, so a valid colour can lie below an invalid one.
    for (CJoint* pJoint = GetFirstChild(); pJoint; pJoint = pJoint->GetNextInSubtree(this))
        pJoint->m_bWorldColorValid = false;
}

CJoint* CJoint::AddNewChild()
{
    return AddNewChildOnEnd();
}

CJoint* CJoint::AddNewChildOnFront()
{
    CJoint* pJoint = new CJoint();
    AddChildOnFront(pJoint);
    return pJoint;
}

CJoint* CJoint::GetNextInSubtree(const CJoint* _pTop) const
{
    if (CJoint* pChild = GetFirstChild())
        return pChild;
    // Climbs to the nearest joint with a next sibling, but not past _pTop, whose own siblings lie
    // outside the walk. A leaf passed as its own top gives null.
    for (const CJoint* pJoint = this; pJoint && pJoint != _pTop; pJoint = pJoint->GetParent())
    {
        if (CJoint* pNext = pJoint->GetNextSibling())
            return pNext;
    }
    return nullptr;
}

CJoint* CJoint::FindDescendant(const Base::CHierarchicalName& _Name) const
{
    for (CJoint* pJoint = GetFirstChild(); pJoint; pJoint = pJoint->GetNextInSubtree(this))
        if (pJoint->m_Name == _Name)
            return pJoint;
    return nullptr;
}

CJoint* CJoint::FindDescendantByRelativeName(const Base::CString& _strName) const
{
    // Siblings are compared at one shared level: if the first has three levels, index 2 is used
    // for them all.
    for (CJoint* pJoint = GetFirstChild(); pJoint; pJoint = pJoint->GetNextInSubtree(this))
    {
        // The level index comes from the first child among the joint's siblings
        // (an empty first name gives an index past every level: an empty level).
        const uint32_t uLevel = pJoint->GetParent()->GetFirstChild()->m_Name.GetLevelCount() - 1;
        if (pJoint->m_Name.GetLevelView(uLevel) == std::string_view(_strName))
            return pJoint;
    }
    return nullptr;
}
} // namespace Engine
