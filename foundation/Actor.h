#pragma once

// Base::CActor: a state machine that is also a node of the actor tree.
//
// Each update an active actor runs the top state of its state machine, then its
// children in the order of the child list, then the removals and deletions of
// children requested while the children ran. Additions take effect at once, so
// a child added during that loop runs in the same pass. An inactive actor's
// children do not run.
//
// An actor owns its children. Destroying an actor takes it out of its parent
// and detaches, without deleting, the children still attached to it.

#include "foundation/DataNode.h"
#include "foundation/StateMachine.h"

#include <vector>

namespace Base
{
class CActor : public CStateMachine
{
    ZK_DECLARE_TYPE(CActor, CStateMachine)

    using CNodeType = CDataNode<CActor*>;

    // An inactive machine with no states, in a node of its own with no parent
    // and no children.
    CActor();
    ~CActor() override;

    // The machine's update, then the children, then the deferred removals.
    // False when the actor is inactive.
    bool Update(float _fDt) override;

    // Hooks, empty here.
    virtual void OnParentChanged(CActor* _pOldParent);
    virtual void OnChildAdded(CActor* _pChild);
    virtual void OnChildRemoved(CActor* _pChild);

    // Links _pChild last (it must have no parent), then calls the child's
    // OnParentChanged and this actor's OnChildAdded.
    void AddChild(CActor* _pChild);
    // Unlinks _pChild (null: nothing). While the children run, the child is
    // deactivated at once and unlinked after the loop.
    void RemoveChild(CActor* _pChild);
    // Removes _pChild, destroys its children, pops all its states (each is left
    // while the child is still whole) and deletes it; while the children run,
    // the child is emptied of states, deactivated and deleted after the loop.
    void DestroyChild(CActor* _pChild);
    void DestroyAllChildren();

    // Moves _pChild's node to the end of the child list, calling only the
    // node's hooks. While the children run, the move is made after the loop, so
    // no child runs twice or is skipped in that pass.
    void AttachChildNode(CActor* _pChild);

    // The parent actor, or null for a root.
    CActor* GetParent() const;
    CNodeType* GetNode() const { return m_pNode; }
    // The first child and the next sibling, for walks over the children.
    CActor* GetFirstChild() const;
    CActor* GetNextSibling() const;
    uint32_t GetChildCount() const;

    bool IsMarkedForDeletion() const { return m_bMarkedForDeletion; }

private:
    static CActor* ActorOf(const CNodeType* _pNode) { return _pNode ? _pNode->GetValue() : nullptr; }
    bool IsChild(const CActor* _pChild) const;
    void MoveNodeToEnd(CActor* _pChild);

    CNodeType* m_pNode;
    std::vector<CActor*> m_DeferredRemovals;
    std::vector<CActor*> m_DeferredAttachments;
    bool m_bMarkedForDeletion = false;
    bool m_bUpdatingChildren = false;
};
} // namespace Base
