#pragma once

// The two functions behind the handle casts between script types that stand
// for one native class hierarchy (registered by CScriptTypeRegistrar's
// RegisterImplicitCast and RegisterExplicitCast): a derived type D converts
// implicitly to a script-visible base B, and B converts explicitly back to D,
// giving null when the object is of another class. Both convert with
// static_cast, so they hold whatever base B is of D (not only the first).

#include "foundation/TypeId.h"

#include <type_traits>

namespace Scripting
{
// D to its base B: the same object seen as B.
template <class D, class B> B* IdentityCast(D* _pObject)
{
    static_assert(std::is_base_of_v<B, D>);
    return _pObject;
}

// B to D: the object when it is a D (its IsKindOf), else null; null gives null.
template <class D, class B> D* RefCast(B* _pObject)
{
    static_assert(std::is_base_of_v<B, D>);
    if (!_pObject || !_pObject->IsKindOf(D::StaticTypeId()))
        return nullptr;
    return static_cast<D*>(_pObject);
}
} // namespace Scripting
