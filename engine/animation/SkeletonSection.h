#pragma once

// The skeleton section that the "tvkcompositecontroller" and "tvkskin" formats
// share. Below "Skeleton", one node stands for the root joint; every joint has
// one child node per child joint, in order, to any depth. A joint's node is
// named with the joint's full hierarchical name and valued with the 16 numbers
// of its local matrix in storage order ("%f", single blanks; missing numbers
// read as 0).
//
//     Skeleton
//     {
//     	ROOT 1.000000 0.000000 ... 1.000000
//     	{
//     		Body 1.000000 0.000000 ... 1.000000
//     	}
//     }

namespace Engine
{
class CJoint;
class CTvkNode;

// Copies the node tree onto the joint tree, breadth first: _pNode onto _pJoint,
// then each node's children onto the joint's children paired by position (a
// missing joint is created as the last child). Joints past the number of child
// nodes are left unchanged.
void ReadSkeletonSection(const CTvkNode* _pNode, CJoint* _pJoint);
// Writes the joint tree into _pNode and its children, breadth first (a missing
// child node is appended with an empty name, then named).
void WriteSkeletonSection(const CJoint* _pJoint, CTvkNode* _pNode);

// The joint's name := the node's name; its transformation := the node's value.
void ReadJointNode(const CTvkNode* _pNode, CJoint* _pJoint);
// The node's name := the joint's full name; its value := the local matrix.
void WriteJointNode(const CJoint* _pJoint, CTvkNode* _pNode);
} // namespace Engine
