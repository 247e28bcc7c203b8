#pragma once

// Base::CNode<T>: an intrusive, ordered tree node. T is the derived node class
// (class CWindow : public CNode<CWindow>); every link is a T*. A node knows its
// parent, its next sibling, its first and last child and its child count.
//
// Base::CDataNode<D> (DataNode.h) is the node that carries one value.
//
// A node does not delete its children when it is destroyed (derived classes
// that own them call DeleteAllChildren in their destructors). A node that is
// destroyed while still linked takes itself out of its parent's list and
// detaches its remaining children, without calling any hook, so no pointer to
// it is left behind.

#include "foundation/Assert.h"
#include "foundation/Uncopyable.h"

#include <cstdint>

namespace Base
{
template <class T>
class CNode : public IUncopyable
{
    ZK_DECLARE_TYPE(CNode, IUncopyable)

    CNode() = default;
    ~CNode() override
    {
        if (m_pParent)
            static_cast<CNode*>(m_pParent)->Unlink(this);
        while (m_pFirstChild)
            Unlink(m_pFirstChild);
    }

    // Hooks, empty here.
    virtual void OnChildAdded(T* /*_pChild*/) {}
    virtual void OnChildRemoved(T* /*_pChild*/) {}
    virtual void OnParentChanged(T* /*_pOldParent*/) {}

    // Links _pNode as the last child. The node must have no parent.
    void AddChildOnEnd(T* _pNode)
    {
        CNode* pNode = CheckFreeNode(_pNode);
        if (m_pLastChild)
            static_cast<CNode*>(m_pLastChild)->m_pNextSibling = _pNode;
        else
            m_pFirstChild = _pNode;
        m_pLastChild = _pNode;
        pNode->m_pNextSibling = nullptr;
        LinkParent(pNode);
    }
    // The same as AddChildOnEnd.
    void AddChild(T* _pNode) { AddChildOnEnd(_pNode); }

    // Links _pNode as the first child. The node must have no parent.
    void AddChildOnFront(T* _pNode)
    {
        CNode* pNode = CheckFreeNode(_pNode);
        pNode->m_pNextSibling = m_pFirstChild;
        m_pFirstChild = _pNode;
        if (!m_pLastChild)
            m_pLastChild = _pNode;
        LinkParent(pNode);
    }

    // Creates a default-constructed T and links it as the last child.
    T* AddNewChildOnEnd()
    {
        T* pNode = new T();
        AddChildOnEnd(pNode);
        return pNode;
    }

    // Calls OnChildRemoved, unlinks _pNode (which must be a child of this
    // node), then calls the node's OnParentChanged with this node.
    void RemoveChild(T* _pNode)
    {
        ZK_CHECK(_pNode && static_cast<CNode*>(_pNode)->m_pParent == Self(),
                 "The node to remove is not a child of this node");
        OnChildRemoved(_pNode);
        Unlink(static_cast<CNode*>(_pNode));
        static_cast<CNode*>(_pNode)->OnParentChanged(Self());
    }

    // Deletes _pNode's subtree (descendants first), removes it and deletes it.
    void DeleteChild(T* _pNode)
    {
        ZK_CHECK(_pNode && static_cast<CNode*>(_pNode)->m_pParent == Self(),
                 "The node to delete is not a child of this node");
        static_cast<CNode*>(_pNode)->DeleteAllChildren();
        RemoveChild(_pNode);
        delete _pNode;
    }

    // Deletes every child subtree, first child first, children before parents.
    void DeleteAllChildren()
    {
        while (m_pFirstChild)
            DeleteChild(m_pFirstChild);
    }

    T* GetParent() const { return m_pParent; }
    T* GetFirstChild() const { return m_pFirstChild; }
    T* GetLastChild() const { return m_pLastChild; }
    T* GetNextSibling() const { return m_pNextSibling; }
    uint32_t GetChildCount() const { return m_uChildCount; }
    // The _uIndex-th child counted from the first, or null past the end.
    T* GetChild(uint32_t _uIndex) const
    {
        T* pChild = m_pFirstChild;
        while (pChild && _uIndex > 0)
        {
            pChild = static_cast<const CNode*>(pChild)->m_pNextSibling;
            --_uIndex;
        }
        return pChild;
    }

private:
    T* Self() { return static_cast<T*>(this); }

    CNode* CheckFreeNode(T* _pNode)
    {
        ZK_CHECK(_pNode != nullptr, "Cannot add a null node");
        CNode* pNode = _pNode;
        ZK_CHECK(pNode->m_pParent == nullptr && pNode != this, "The node to add already has a parent");
        return pNode;
    }

    // The second half of both additions: parent, hooks, count.
    void LinkParent(CNode* _pNode)
    {
        T* pOldParent = _pNode->m_pParent;
        _pNode->m_pParent = Self();
        _pNode->OnParentChanged(pOldParent);
        ++m_uChildCount;
        OnChildAdded(static_cast<T*>(_pNode));
    }

    // Takes a child out of the list without calling any hook. Works on base
    // pointers only, so a child in the middle of its destruction can be unlinked.
    void Unlink(CNode* _pChild)
    {
        CNode* pChild = _pChild;
        T* pPrevious = nullptr;
        T* pNode = m_pFirstChild;
        while (pNode && static_cast<CNode*>(pNode) != pChild)
        {
            pPrevious = pNode;
            pNode = static_cast<CNode*>(pNode)->m_pNextSibling;
        }
        if (pPrevious)
            static_cast<CNode*>(pPrevious)->m_pNextSibling = pChild->m_pNextSibling;
        else
            m_pFirstChild = pChild->m_pNextSibling;
        if (m_pLastChild && static_cast<CNode*>(m_pLastChild) == pChild)
            m_pLastChild = pPrevious;
        pChild->m_pNextSibling = nullptr;
        pChild->m_pParent = nullptr;
        --m_uChildCount;
    }

    T* m_pParent = nullptr;
    T* m_pNextSibling = nullptr;
    T* m_pFirstChild = nullptr;
    T* m_pLastChild = nullptr;
    uint32_t m_uChildCount = 0;
};
} // namespace Base
