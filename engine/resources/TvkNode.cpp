/*
 * Builds and searches the node tree behind the text format. Lookups compare the CRC key and not
 * the text, so the key must follow the name whenever that changes. Values are kept as text, and
 * the typed accessors convert on each call.
 */
#include "engine/resources/TvkNode.h"

#include "foundation/Conversions.h"
#include "foundation/MathsConversions.h"

namespace Engine
{
CTvkNode::CTvkNode(const Base::CString& _strName, const Base::CString& _strValue)
    : m_Key(_strName), m_strName(_strName), m_strValue(_strValue)
{
}

CTvkNode::~CTvkNode()
{
    DeleteAllChildren();
}

void CTvkNode::SetName(const Base::CString& _strName)
{
    // Both are set together; with a stale key, FindNode and FindChild would still match the old
    // name.
    m_strName = _strName;
    m_Key = Base::CCRCString(_strName);
}

// With children A (holding A1 and A2) and B, the order is A, A1, A2, B.
CTvkNode* CTvkNode::FindNode(const Base::CCRCString& _Key) const
{
    // Pre-order walk over the links, without recursion.
    CTvkNode* pNode = GetFirstChild();
    while (pNode)
    {
        if (pNode->m_Key == _Key)
            return pNode;
        if (pNode->GetFirstChild())
        {
            pNode = pNode->GetFirstChild();
            continue;
        }
        // Climbs from the last node of a branch to the nearest ancestor with a next sibling.
        // Stopping at this node keeps its own siblings out of the search.
        while (pNode != this && !pNode->GetNextSibling())
            pNode = pNode->GetParent();
        if (pNode == this)
            break;
        pNode = pNode->GetNextSibling();
    }
    return nullptr;
}

CTvkNode* CTvkNode::FindChild(const Base::CCRCString& _Key) const
{
    for (CTvkNode* pChild = GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
    {
        if (pChild->m_Key == _Key)
            return pChild;
    }
    return nullptr;
}

CTvkNode* CTvkNode::AddChild(const Base::CString& _strName)
{
    return AddChild(_strName, Base::CString());
}

CTvkNode* CTvkNode::AddChild(const Base::CString& _strName, const Base::CString& _strValue)
{
    CTvkNode* pChild = new CTvkNode(_strName, _strValue);
    AddChildOnEnd(pChild);
    return pChild;
}

Maths::CFloat2 CTvkNode::GetValueFloat2() const
{
    return Maths::FromString<Maths::CFloat2>(m_strValue);
}

void CTvkNode::SetValueBool(bool _bValue)
{
    m_strValue = Base::ConvertToString(_bValue);
}

void CTvkNode::SetValueUInt(uint32_t _uValue)
{
    m_strValue = Base::ConvertToString(_uValue);
}

void CTvkNode::SetValueFloat(float _fValue)
{
    m_strValue = Base::ConvertToString(_fValue);
}
} // namespace Engine
