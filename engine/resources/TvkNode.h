#pragma once

// Engine::CTvkNode: a node of the text tree format that every text resource file
// of the engine and of the game uses (TvkDocument.h reads and writes the text).
// A node has a name (kept as text for the writer and as a CRC key for lookups,
// which are case-sensitive), a value text, and children in insertion order,
// which it owns.

#include "foundation/2DVector.h"
#include "foundation/CRCString.h"
#include "foundation/FileName.h"
#include "foundation/Node.h"
#include "foundation/String.h"

namespace Engine
{
class CTvkNode : public Base::CNode<CTvkNode>
{
    ZK_DECLARE_TYPE(CTvkNode, Base::CNode<CTvkNode>)

    CTvkNode() = default;
    CTvkNode(const Base::CString& _strName, const Base::CString& _strValue);
    // Deletes the children first, depth first.
    ~CTvkNode() override;

    const Base::CString& GetName() const { return m_strName; }
    const Base::CCRCString& GetKey() const { return m_Key; }
    void SetName(const Base::CString& _strName);
    const Base::CString& GetValue() const { return m_strValue; }
    void SetValue(const Base::CString& _strValue) { m_strValue = _strValue; }

    // Depth-first pre-order search of the descendants (this node excluded): the
    // first node in document order whose key matches, or null.
    CTvkNode* FindNode(const Base::CCRCString& _Key) const;
    CTvkNode* FindNode(const Base::CString& _strName) const { return FindNode(Base::CCRCString(_strName)); }
    CTvkNode* FindNode(const char* _pName) const { return FindNode(Base::CCRCString(_pName)); }
    // The first direct child whose key matches, or null.
    CTvkNode* FindChild(const Base::CCRCString& _Key) const;
    CTvkNode* FindChild(const Base::CString& _strName) const { return FindChild(Base::CCRCString(_strName)); }
    CTvkNode* FindChild(const char* _pName) const { return FindChild(Base::CCRCString(_pName)); }
    // A new node with that name and an empty value, appended as the last child.
    CTvkNode* AddChild(const Base::CString& _strName);
    // The same with a value.
    CTvkNode* AddChild(const Base::CString& _strName, const Base::CString& _strValue);

    // The value as a file name (a value that is not a valid path fails the
    // file name's check; the empty value gives the empty name).
    Base::CFileName GetValueString() const { return Base::CFileName(m_strValue); }
    // The value as two floats "x y" (missing words read as 0).
    Maths::CFloat2 GetValueFloat2() const;
    // "true" / "false", decimal, six decimals.
    void SetValueBool(bool _bValue);
    void SetValueUInt(uint32_t _uValue);
    void SetValueFloat(float _fValue);

private:
    Base::CCRCString m_Key;
    Base::CString m_strName;
    Base::CString m_strValue;
};
} // namespace Engine
