#pragma once

// Engine::CSkeleton: owns one joint tree whose root is named "ROOT". Composite
// controller data holds the skeleton a file describes; every controller and
// skin holds its own copy, which its animation track drives.

#include "engine/animation/Joint.h"

#include "foundation/TypeId.h"

namespace Engine
{
class CSkeleton
{
    ZK_DECLARE_ROOT_TYPE(CSkeleton)

    // A root joint named "ROOT" at the position (0, 0, 0).
    CSkeleton();
    CSkeleton(const CSkeleton&) = delete;
    // Deletes the whole tree, children before parents.
    virtual ~CSkeleton();

    CJoint* GetRoot() const { return m_pRoot; }

    // Copies another skeleton's names and local transformations onto this
    // tree, breadth first: the root first, then each joint's children paired by
    // position with the destination's children (missing ones are created with
    // AddNewChild). Destination children past the source's count are left as
    // they are.
    CSkeleton& operator=(const CSkeleton& _Other);

private:
    CJoint* m_pRoot;
};
} // namespace Engine
