#pragma once

// Typed events: Base::CEvent<F> is an ordered list of subscribers over the
// handler signature F (for instance void(const CString&) or
// bool(const CMouse&, MouseButton::Type, bool)). A raise calls every active
// subscriber in subscription order and ignores their results.
//
// Subscribing and unsubscribing are safe at any time, also from inside a
// subscriber during a raise: an entry added during a raise is first called by
// the next raise; an entry removed during a raise is no longer called and is
// freed before the raise ends. A subscriber may raise the same event again
// (nested raises): removed entries are then freed when the outermost raise ends.
//
// The event never owns or deletes its subscribers; they must outlive their
// subscription or unsubscribe first.
//
// A subscriber that wants to know how long it is held (a reference-counted one
// holds a reference per entry) answers true from OnSubscribed, which is called
// when an entry holding it is created. That entry then calls OnUnsubscribed
// when it is freed: by Unsubscribe outside a raise, at the end of the raise
// during which it was removed, or when the event is destroyed. After
// OnUnsubscribed the event does not touch the subscriber through that entry
// again, so the hook may delete it. Subscribers that answer false (the default)
// are never called back, so they may die before the event as before.
//
// A class that raises an event m_Event<Name> declares its two accessors,
// RegisterToEvent<Name> and UnregisterFromEvent<Name>, with
// ZK_EVENT_ACCESSORS(<Name>, <subscriber type>) in its public section.

#include <cassert>
#include <cstdint>
#include <list>
#include <vector>

namespace Base
{
template <class F> class CEvent;
template <class F> class CEventSubscriber;

template <class R, class... Args> class CEventSubscriber<R(Args...)>
{
public:
    virtual ~CEventSubscriber() = default;
    virtual R operator()(Args... _Args) = 0;

    // An entry of the event now holds this subscriber. True asks for
    // OnUnsubscribed when that entry is freed.
    virtual bool OnSubscribed(CEvent<R(Args...)>& /*_Event*/) { return false; }
    // An entry that held this subscriber (and asked for it) has been freed.
    virtual void OnUnsubscribed(CEvent<R(Args...)>& /*_Event*/) {}
};

template <class C, class F> class CEventMemberSubscriber;

// Calls a member function of an object.
template <class C, class R, class... Args>
class CEventMemberSubscriber<C, R(Args...)> : public CEventSubscriber<R(Args...)>
{
public:
    using Method = R (C::*)(Args...);

    CEventMemberSubscriber(C* _pObject, Method _pMethod) : m_pObject(_pObject), m_pMethod(_pMethod) {}

    R operator()(Args... _Args) override { return (m_pObject->*m_pMethod)(static_cast<Args>(_Args)...); }

    C* GetObject() const { return m_pObject; }
    Method GetMethod() const { return m_pMethod; }

private:
    C* m_pObject;
    Method m_pMethod;
};

template <class R, class... Args> class CEvent<R(Args...)>
{
public:
    using Subscriber = CEventSubscriber<R(Args...)>;

    CEvent() = default;
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    // An event must not be destroyed from inside its own raise.
    ~CEvent()
    {
        assert(m_uRaiseDepth == 0 && "event destroyed while it is being raised");
        UnsubscribeAll();
    }

    // Appends the subscriber (active, or added while the event is being raised).
    // The same subscriber may be subscribed twice; it is then called twice.
    void Subscribe(Subscriber* _pSubscriber)
    {
        m_Entries.push_back(SEntry{m_uRaiseDepth > 0 ? State::Added : State::Active, _pSubscriber, false});
        SEntry& entry = m_Entries.back();
        entry.m_bNotify = _pSubscriber->OnSubscribed(*this);
    }

    // Removes the first live entry holding this very subscriber (compared by
    // address); nothing when there is none. During a raise the entry is only
    // marked removed.
    void Unsubscribe(Subscriber* _pSubscriber)
    {
        for (auto it = m_Entries.begin(); it != m_Entries.end(); ++it)
        {
            if (it->m_pSubscriber != _pSubscriber || it->m_eState == State::Removed)
                continue;
            if (m_uRaiseDepth > 0)
            {
                it->m_eState = State::Removed;
                return;
            }
            const bool bNotify = it->m_bNotify;
            m_Entries.erase(it);
            if (bNotify)
                _pSubscriber->OnUnsubscribed(*this);
            return;
        }
    }

    void UnsubscribeAll()
    {
        if (m_uRaiseDepth > 0)
        {
            for (SEntry& entry : m_Entries)
                entry.m_eState = State::Removed;
            return;
        }
        // The list is emptied before the hooks run, so that a hook may use the event.
        std::list<SEntry> entries;
        entries.swap(m_Entries);
        for (SEntry& entry : entries)
        {
            if (entry.m_bNotify)
                entry.m_pSubscriber->OnUnsubscribed(*this);
        }
    }

    // True when at least one entry is not marked removed.
    bool HasSubscribers() const
    {
        for (const SEntry& entry : m_Entries)
        {
            if (entry.m_eState != State::Removed)
                return true;
        }
        return false;
    }

    // Calls every active subscriber in order; their results are ignored. A
    // subscriber that throws (a failed check under a test's handler) ends the
    // raise as a return would: the event is left settled, not raising, and
    // the exception goes on.
    void Raise(Args... _Args)
    {
        CRaise raise(*this);
        for (auto it = m_Entries.begin(); it != m_Entries.end();)
        {
            if (it->m_eState == State::Active)
                (*it->m_pSubscriber)(static_cast<Args>(_Args)...);
            if (raise.m_bOutermost && it->m_eState == State::Removed)
                it = Free(it, raise.m_Freed);
            else
                ++it;
        }
    }

    bool IsRaising() const { return m_uRaiseDepth > 0; }

private:
    enum class State : int32_t
    {
        Removed = 0,
        Added = 1,
        Active = 2
    };

    struct SEntry
    {
        State m_eState;
        Subscriber* m_pSubscriber;
        // The subscriber asked to be told when the entry is freed.
        bool m_bNotify;
    };

    // One raise: its depth, and at the end of the outermost one the entries
    // unsubscribed after the walk passed them freed, those added during it
    // made active (the next raise calls them), and the freed subscribers
    // told.
    struct CRaise
    {
        explicit CRaise(CEvent& _Event) : m_Event(_Event), m_bOutermost(++_Event.m_uRaiseDepth == 1) {}
        ~CRaise()
        {
            --m_Event.m_uRaiseDepth;
            if (!m_bOutermost)
                return;
            for (auto it = m_Event.m_Entries.begin(); it != m_Event.m_Entries.end();)
            {
                if (it->m_eState == State::Removed)
                {
                    it = m_Event.Free(it, m_Freed);
                    continue;
                }
                it->m_eState = State::Active;
                ++it;
            }
            for (Subscriber* pSubscriber : m_Freed)
                pSubscriber->OnUnsubscribed(m_Event);
        }
        CRaise(const CRaise&) = delete;
        CRaise& operator=(const CRaise&) = delete;

        CEvent& m_Event;
        const bool m_bOutermost;
        // Subscribers to tell that their entry was freed, once the list is settled.
        std::vector<Subscriber*> m_Freed;
    };

    // Erases the entry, noting its subscriber when it asked for the hook.
    typename std::list<SEntry>::iterator Free(typename std::list<SEntry>::iterator _It,
                                              std::vector<Subscriber*>& _Freed)
    {
        if (_It->m_bNotify)
            _Freed.push_back(_It->m_pSubscriber);
        return m_Entries.erase(_It);
    }

    std::list<SEntry> m_Entries;
    uint32_t m_uRaiseDepth = 0;
};
} // namespace Base

// void RegisterToEvent<Name>(TSubscriber*) and void UnregisterFromEvent<Name>(TSubscriber*)
// over the member m_Event<Name>.
#define ZK_EVENT_ACCESSORS(Name, TSubscriber)                                                                \
    void RegisterToEvent##Name(TSubscriber* _pSubscriber) { m_Event##Name.Subscribe(_pSubscriber); }         \
    void UnregisterFromEvent##Name(TSubscriber* _pSubscriber) { m_Event##Name.Unsubscribe(_pSubscriber); }
