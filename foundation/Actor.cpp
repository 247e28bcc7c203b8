#include "foundation/Actor.h"

#include <algorithm>

namespace Base
{
namespace
{
// The lines of a child fetched ahead while its elder sibling runs: the whole
// of the game's largest actors (a creep is some 900 bytes).
constexpr size_t PrefetchedBytes = 1024;

void Prefetch(const CActor* _pActor)
{
    const char* pBytes = reinterpret_cast<const char*>(_pActor);
    for (size_t uLine = 0; uLine < PrefetchedBytes; uLine += 64)
        __builtin_prefetch(pBytes + uLine);
}

void Erase(std::vector<CActor*>& _List, const CActor* _pActor)
{
    _List.erase(std::remove(_List.begin(), _List.end(), _pActor), _List.end());
}
} // namespace

CActor::CActor() : m_pNode(new CNodeType(this))
{
}

CActor::~CActor()
{
    // Out of the parent, without calling into it as an actor: this object is
    // only half there now.
    if (CActor* pParent = GetParent())
    {
        Erase(pParent->m_DeferredRemovals, this);
        Erase(pParent->m_DeferredAttachments, this);
    }
    CNodeType* pNode = m_pNode;
    m_pNode = nullptr;
    pNode->SetValue(nullptr);
    // The node's destructor unlinks it from its parent and detaches the children.
    delete pNode;
    m_DeferredRemovals.clear();
    m_DeferredAttachments.clear();
}

void CActor::OnParentChanged(CActor* /*_pOldParent*/)
{
}

void CActor::OnChildAdded(CActor* /*_pChild*/)
{
}

void CActor::OnChildRemoved(CActor* /*_pChild*/)
{
}

// The node is gone while the state machine's destructor runs: states that ask
// for the tree then see a lone actor.
CActor* CActor::GetParent() const
{
    return m_pNode ? ActorOf(m_pNode->GetParent()) : nullptr;
}

CActor* CActor::GetFirstChild() const
{
    return m_pNode ? ActorOf(m_pNode->GetFirstChild()) : nullptr;
}

CActor* CActor::GetNextSibling() const
{
    return m_pNode ? ActorOf(m_pNode->GetNextSibling()) : nullptr;
}

uint32_t CActor::GetChildCount() const
{
    return m_pNode ? m_pNode->GetChildCount() : 0;
}

bool CActor::IsChild(const CActor* _pChild) const
{
    for (CNodeType* pNode = m_pNode->GetFirstChild(); pNode; pNode = pNode->GetNextSibling())
        if (pNode->GetValue() == _pChild)
            return true;
    return false;
}

void CActor::AddChild(CActor* _pChild)
{
    ZK_CHECK(_pChild != nullptr, "Cannot add a null actor");
    CActor* pOldParent = _pChild->GetParent();
    m_pNode->AddChildOnEnd(_pChild->m_pNode);
    _pChild->OnParentChanged(pOldParent);
    OnChildAdded(_pChild);
}

void CActor::RemoveChild(CActor* _pChild)
{
    if (!_pChild)
        return;
    ZK_CHECK(_pChild->GetParent() == this, "The actor to remove is not a child of this actor");
    if (m_bUpdatingChildren)
    {
        _pChild->Deactivate();
        if (std::find(m_DeferredRemovals.begin(), m_DeferredRemovals.end(), _pChild) == m_DeferredRemovals.end())
            m_DeferredRemovals.push_back(_pChild);
    }
    else
    {
        Erase(m_DeferredAttachments, _pChild);
        m_pNode->RemoveChild(_pChild->m_pNode);
    }
    _pChild->OnParentChanged(this);
    OnChildRemoved(_pChild);
}

void CActor::DestroyChild(CActor* _pChild)
{
    ZK_CHECK(_pChild != nullptr, "Cannot destroy a null actor");
    RemoveChild(_pChild);
    _pChild->DestroyAllChildren();
    if (m_bUpdatingChildren)
    {
        _pChild->PopAllStates();
        _pChild->Deactivate();
        _pChild->m_bMarkedForDeletion = true;
    }
    else
    {
        // Its states are left while the child is whole: the machine's own
        // destructor runs after the derived ones.
        _pChild->PopAllStates();
        delete _pChild;
    }
}

void CActor::DestroyAllChildren()
{
    if (m_bUpdatingChildren)
    {
        std::vector<CActor*> Children;
        for (CNodeType* pNode = m_pNode->GetFirstChild(); pNode; pNode = pNode->GetNextSibling())
            Children.push_back(pNode->GetValue());
        for (CActor* pChild : Children)
            DestroyChild(pChild);
    }
    else
    {
        while (CActor* pChild = GetFirstChild())
            DestroyChild(pChild);
    }
}

void CActor::MoveNodeToEnd(CActor* _pChild)
{
    m_pNode->RemoveChild(_pChild->m_pNode);
    m_pNode->AddChildOnEnd(_pChild->m_pNode);
}

void CActor::AttachChildNode(CActor* _pChild)
{
    ZK_CHECK(_pChild && _pChild->GetParent() == this, "The actor to attach is not a child of this actor");
    if (m_bUpdatingChildren)
    {
        Erase(m_DeferredAttachments, _pChild);
        m_DeferredAttachments.push_back(_pChild);
        return;
    }
    MoveNodeToEnd(_pChild);
}

bool CActor::Update(float _fDt)
{
    if (!CStateMachine::Update(_fDt))
        return false;

    // The next sibling is read after each child ran, so children added during
    // the loop run in this pass; removed and destroyed children stay linked
    // until the loop is over.
    // A field of many actors does not stay in the caches: while a child runs,
    // the first lines of the one after next and the node after that are
    // fetched, and the top state of the next one, whose lines came in while
    // its elder sibling ran.
    m_bUpdatingChildren = true;
    if (const CNodeType* pFirst = m_pNode->GetFirstChild())
    {
        Prefetch(pFirst->GetValue());
        if (const CNodeType* pSecond = pFirst->GetNextSibling())
            Prefetch(pSecond->GetValue());
    }
    for (CNodeType* pNode = m_pNode->GetFirstChild(); pNode; pNode = pNode->GetNextSibling())
    {
        if (const CNodeType* pNext = pNode->GetNextSibling())
        {
            if (const CState* pState = pNext->GetValue()->GetCurrentState())
            {
                __builtin_prefetch(pState);
                __builtin_prefetch(reinterpret_cast<const char*>(pState) + 64);
            }
            if (const CNodeType* pAfter = pNext->GetNextSibling())
            {
                Prefetch(pAfter->GetValue());
                __builtin_prefetch(pAfter->GetNextSibling());
            }
        }
        // A failed check thrown from a child ends the loop too: children
        // destroyed afterwards (by a shutdown) go at once.
        try
        {
            pNode->GetValue()->Update(_fDt);
        }
        catch (...)
        {
            m_bUpdatingChildren = false;
            throw;
        }
    }
    m_bUpdatingChildren = false;

    while (!m_DeferredRemovals.empty())
    {
        CActor* pChild = m_DeferredRemovals.front();
        m_DeferredRemovals.erase(m_DeferredRemovals.begin());
        if (pChild->m_bMarkedForDeletion)
            DestroyChild(pChild);
        else
            RemoveChild(pChild);
    }
    while (!m_DeferredAttachments.empty())
    {
        CActor* pChild = m_DeferredAttachments.front();
        m_DeferredAttachments.erase(m_DeferredAttachments.begin());
        if (IsChild(pChild))
            MoveNodeToEnd(pChild);
    }
    return true;
}
} // namespace Base
