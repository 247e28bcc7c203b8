/*
 * Moves a joint tree into nodes of a text document and back. Both directions have the same shape:
 * a helper handles one joint and its node, and the section function handles the root pair, then
 * works through a growing list of matched pairs. Each pair taken from the list matches up its
 * children and appends them, so the depth of the tree costs list entries and not call stack.
 */
#include "engine/animation/SkeletonSection.h"

#include "engine/animation/Joint.h"
#include "engine/resources/TvkNode.h"
#include "foundation/MathsConversions.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace Engine
{
void ReadJointNode(const CTvkNode* _pNode, CJoint* _pJoint)
{
    _pJoint->SetName(Base::CHierarchicalName(_pNode->GetName()));
    _pJoint->SetTransformation(Maths::ConvertToMatrix(_pNode->GetValue()));
}

void WriteJointNode(const CJoint* _pJoint, CTvkNode* _pNode)
{
    _pNode->SetName(_pJoint->GetName().GetString());
    _pNode->SetValue(Maths::ConvertToString(_pJoint->GetTransformation()));
}

void ReadSkeletonSection(const CTvkNode* _pNode, CJoint* _pJoint)
{
    ReadJointNode(_pNode, _pJoint);
    std::vector<std::pair<const CTvkNode*, CJoint*>> Work{{_pNode, _pJoint}};
    // The size is read again on every pass because the body appends to Work. An index is used
    // since emplace_back may reallocate and would invalidate iterators.
    for (size_t i = 0; i < Work.size(); ++i)
    {
        CJoint* pParent = Work[i].second;
        CJoint* pJoint = pParent->GetFirstChild();
        for (const CTvkNode* pNode = Work[i].first->GetFirstChild(); pNode; pNode = pNode->GetNextSibling())
        {
            if (!pJoint)
                pJoint = pParent->AddNewChild();
            ReadJointNode(pNode, pJoint);
            Work.emplace_back(pNode, pJoint);
            // Null after the last joint, so the next node creates one: with 2 joints and 3 nodes,
            // the third node gets a new joint.
            pJoint = pJoint->GetNextSibling();
        }
    }
}

void WriteSkeletonSection(const CJoint* _pJoint, CTvkNode* _pNode)
{
    WriteJointNode(_pJoint, _pNode);
    std::vector<std::pair<const CJoint*, CTvkNode*>> Work{{_pJoint, _pNode}};
    for (size_t i = 0; i < Work.size(); ++i)
    {
        CTvkNode* pParent = Work[i].second;
        CTvkNode* pNode = pParent->GetFirstChild();
        for (const CJoint* pJoint = Work[i].first->GetFirstChild(); pJoint; pJoint = pJoint->GetNextSibling())
        {
            if (!pNode)
                pNode = pParent->AddChild(Base::CString());
            WriteJointNode(pJoint, pNode);
            Work.emplace_back(pJoint, pNode);
            pNode = pNode->GetNextSibling();
        }
    }
}
} // namespace Engine
