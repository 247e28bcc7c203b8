#pragma once

// Base::CDataNode<D>: a tree node (CNode over itself) that carries one value of
// type D. The node never deletes its value, also when the value is a pointer.

#include "foundation/Node.h"

#include <utility>

namespace Base
{
template <class D>
class CDataNode : public CNode<CDataNode<D>>
{
    ZK_DECLARE_TYPE(CDataNode, CNode<CDataNode<D>>)

    // The value is value-initialised (null for a pointer).
    CDataNode() : m_Value() {}
    explicit CDataNode(const D& _Value) : m_Value(_Value) {}
    ~CDataNode() override = default;

    const D& GetValue() const { return m_Value; }
    D& GetValue() { return m_Value; }
    void SetValue(const D& _Value) { m_Value = _Value; }

private:
    D m_Value;
};
} // namespace Base
