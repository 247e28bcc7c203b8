/*
 * Gives each declaring class a unique address as its identity and a virtual test that climbs from
 * the object's real class towards the root. GetTypeId answers the exact class, while IsKindOf also
 * accepts the ids of the bases named in the macro. The climb follows only those names, so a base
 * left out of the list is not found through this class. Ids are addresses in the running process:
 * compare them, but do not store them in files or expect the same value in the next run.
 */
#pragma once

// Run-time types of the engine's polymorphic classes.
//
// Every polymorphic engine class answers its own type id and an IsKindOf test
// in its first two virtual slots. A type id is the address of a per-class static
// object. Declare the root of a hierarchy with ZK_DECLARE_ROOT_TYPE and every
// derived class with ZK_DECLARE_TYPE (or ZK_DECLARE_TYPE2, ZK_DECLARE_TYPE3 and
// ZK_DECLARE_TYPE4 for two to four bases that all carry type ids). The macros
// leave the class in its public section.
//
//     class CShape { ZK_DECLARE_ROOT_TYPE(CShape) virtual ~CShape() = default; };
//     class CCircle : public CShape { ZK_DECLARE_TYPE(CCircle, CShape) };
//     CCircle* p = Base::DynamicCast<CCircle>(pShape, true);

namespace Base
{
using TypeId = const void*;
}

// The local static gives every class that expands this its own object, and distinct objects have
// distinct addresses. Only the address matters, not the content. Because the function is defined
// inside the class it is inline, so the sources of one program that include the class share one
// anchor. The function is static, so a class can be asked for its id without an object.
#define ZK_TYPE_ID_FUNCTION()                                                                                \
public:                                                                                                      \
    static ::Base::TypeId StaticTypeId()                                                                     \
    {                                                                                                        \
        static char s_TypeIdAnchor;                                                                          \
        return &s_TypeIdAnchor;                                                                              \
    }

// Introduces the two virtual functions that the other macros override, and ends the climb: an id
// that reaches this test unmatched gives false. A null id gives false too, since no anchor has a
// null address.
#define ZK_DECLARE_ROOT_TYPE(Class)                                                                          \
    ZK_TYPE_ID_FUNCTION()                                                                                    \
    virtual ::Base::TypeId GetTypeId() const { return StaticTypeId(); }                                      \
    virtual bool IsKindOf(::Base::TypeId _Id) const { return _Id == StaticTypeId(); }                         \
                                                                                                             \
public:

// Parent::IsKindOf is a qualified call and so bypasses virtual dispatch; an unqualified call would
// come back to this override and recurse without end. For a CCircle derived from CShape, asking
// for the id of CShape fails the first comparison and succeeds in the parent's. Asking a plain
// CShape for the id of CCircle gives false. A derived class without the macro still compiles but
// answers its parent's id.
#define ZK_DECLARE_TYPE(Class, Parent)                                                                       \
    ZK_TYPE_ID_FUNCTION()                                                                                    \
    ::Base::TypeId GetTypeId() const override { return StaticTypeId(); }                                     \
    bool IsKindOf(::Base::TypeId _Id) const override { return _Id == StaticTypeId() || Parent::IsKindOf(_Id); } \
                                                                                                             \
public:

// One override replaces the functions inherited from both bases, so the answer is the same
// whichever base pointer the call goes through. Parents are tried from left to right, stopping at
// the first match; their order affects the cost, not the result. A root reached through both
// parents may be compared twice, which is harmless.
#define ZK_DECLARE_TYPE2(Class, Parent1, Parent2)                                                            \
    ZK_TYPE_ID_FUNCTION()                                                                                    \
    ::Base::TypeId GetTypeId() const override { return StaticTypeId(); }                                     \
    bool IsKindOf(::Base::TypeId _Id) const override                                                         \
    {                                                                                                        \
        return _Id == StaticTypeId() || Parent1::IsKindOf(_Id) || Parent2::IsKindOf(_Id);                    \
    }                                                                                                        \
                                                                                                             \
public:

// Each parent must itself provide IsKindOf. A base whose template arguments contain a comma needs
// an alias first, as the preprocessor would split it into two arguments.
#define ZK_DECLARE_TYPE3(Class, Parent1, Parent2, Parent3)                                                   \
    ZK_TYPE_ID_FUNCTION()                                                                                    \
    ::Base::TypeId GetTypeId() const override { return StaticTypeId(); }                                     \
    bool IsKindOf(::Base::TypeId _Id) const override                                                         \
    {                                                                                                        \
        return _Id == StaticTypeId() || Parent1::IsKindOf(_Id) || Parent2::IsKindOf(_Id) ||                  \
               Parent3::IsKindOf(_Id);                                                                       \
    }                                                                                                        \
                                                                                                             \
public:

// An id unknown to the class walks all four parent chains before the answer is false, so a failed
// test is the most expensive one.
#define ZK_DECLARE_TYPE4(Class, Parent1, Parent2, Parent3, Parent4)                                          \
    ZK_TYPE_ID_FUNCTION()                                                                                    \
    ::Base::TypeId GetTypeId() const override { return StaticTypeId(); }                                     \
    bool IsKindOf(::Base::TypeId _Id) const override                                                         \
    {                                                                                                        \
        return _Id == StaticTypeId() || Parent1::IsKindOf(_Id) || Parent2::IsKindOf(_Id) ||                  \
               Parent3::IsKindOf(_Id) || Parent4::IsKindOf(_Id);                                             \
    }                                                                                                        \
                                                                                                             \
public:
