#pragma once

// Base::CWeakTarget and Base::CWeakPtr<T>: a pointer to an object that someone
// else owns and may delete at any time. The object derives from CWeakTarget;
// a CWeakPtr to it answers the object while it lives and null once it is gone
// (the target's destructor clears every weak pointer to it).
//
//     class CEffect : public Base::CWeakTarget { ... };
//     Base::CWeakPtr<CEffect> pEffect(new CEffect());
//     ...                                     // the owner deletes the effect
//     if (CEffect* p = pEffect.Get())         // null now: nothing is touched
//         p->Stop();
//
// A target clears its weak pointers when its CWeakTarget part is destroyed,
// that is after the destructors of the classes derived from it (and before
// the bases declared before it); a class that must appear gone earlier calls
// ReleaseWeakReferences at the start of its destructor. Copying a target
// gives the copy no weak pointers.

#include <memory>

namespace Base
{
class CWeakTarget
{
public:
    CWeakTarget() = default;
    CWeakTarget(const CWeakTarget&) {}
    CWeakTarget& operator=(const CWeakTarget&) { return *this; }
    ~CWeakTarget() { ReleaseWeakReferences(); }

    // Every weak pointer to this object answers null from now on; later weak
    // pointers see the object again.
    void ReleaseWeakReferences() { m_pLife.reset(); }

    // The token that weak pointers watch (made on first use).
    std::weak_ptr<const void> GetWeakLife() const
    {
        if (!m_pLife)
            m_pLife = std::make_shared<char>(0);
        return m_pLife;
    }

private:
    mutable std::shared_ptr<char> m_pLife;
};

template <class T> class CWeakPtr
{
public:
    CWeakPtr() = default;
    // Watches the object (null gives an empty pointer).
    CWeakPtr(T* _pTarget) { Reset(_pTarget); }

    CWeakPtr& operator=(T* _pTarget)
    {
        Reset(_pTarget);
        return *this;
    }

    void Reset(T* _pTarget = nullptr)
    {
        m_pTarget = _pTarget;
        if (_pTarget)
            m_Life = static_cast<const CWeakTarget*>(_pTarget)->GetWeakLife();
        else
            m_Life.reset();
    }

    // The object, or null once it has gone.
    T* Get() const { return m_Life.expired() ? nullptr : m_pTarget; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsValid() const { return Get() != nullptr; }

    // Compares the objects the pointers answer (two gone ones are equal).
    bool operator==(const CWeakPtr& _Other) const { return Get() == _Other.Get(); }
    bool operator==(const T* _pOther) const { return Get() == _pOther; }

private:
    T* m_pTarget = nullptr;
    std::weak_ptr<const void> m_Life;
};
} // namespace Base
