/*
 * Checks an event that calls its subscribers in the order they were added, with the stress on
 * subscribers that change the event while it is being raised. Recording subscribers append to a
 * log shared by the test, and comparing that log with an expected one proves both who was called
 * and in what order. A second kind of subscriber also logs the hooks for being added and removed
 * and deletes itself with its last entry, which shows when the event lets go of it. The logs are
 * held by reference and must outlive the subscribers.
 */
#include "foundation/Event.h"

#include "tests/support/CheckFailure.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using Base::CEvent;

namespace
{
using TestEvent = CEvent<bool(int)>;

// Records its calls in a shared log and runs an optional action inside the call.
class CRecorder : public Base::CEventSubscriber<bool(int)>
{
public:
    CRecorder(std::string _strName, std::vector<std::string>& _Calls)
        : m_strName(std::move(_strName)), m_Calls(_Calls)
    {
    }

    bool operator()(int _iValue) override
    {
        // Logged before the action runs, so calls made by a nested raise come later in the log;
        // name "a" and value 1 give "a1".
        m_Calls.push_back(m_strName + std::to_string(_iValue));
        // A copy: the action may replace itself.
        if (std::function<void()> action = m_Action)
            action();
        return true;
    }

    std::string m_strName;
    std::vector<std::string>& m_Calls;
    std::function<void()> m_Action;
};

using Calls = std::vector<std::string>;
} // namespace

TEST(EventTest, RaiseCallsEverySubscriberInOrderWhateverTheyReturn)
{
    TestEvent event;
    event.Raise(0); // no subscriber: nothing happens
    EXPECT_FALSE(event.HasSubscribers());

    Calls calls;
    CRecorder a("a", calls), b("b", calls);
    event.Subscribe(&a);
    event.Subscribe(&b);
    // A second subscription of the same object is an entry of its own, so a is called twice per
    // raise.
    event.Subscribe(&a);
    event.Raise(1);
    EXPECT_EQ(calls, (Calls{"a1", "b1", "a1"}));
    EXPECT_TRUE(event.HasSubscribers());
}

TEST(EventTest, MemberSubscriberCallsTheMethod)
{
    struct SListener
    {
        void OnLine(const std::string& _strLine) { m_Lines.push_back(_strLine); }
        std::vector<std::string> m_Lines;
    } listener;
    CEvent<void(const std::string&)> event;
    Base::CEventMemberSubscriber<SListener, void(const std::string&)> subscriber(&listener,
                                                                                 &SListener::OnLine);
    event.Subscribe(&subscriber);
    // The literal becomes a temporary string that lives until Raise returns; the listener stores a
    // copy.
    event.Raise("line");
    EXPECT_EQ(listener.m_Lines, std::vector<std::string>{"line"});
    event.Unsubscribe(&subscriber);
    event.Raise("again");
    EXPECT_EQ(listener.m_Lines.size(), 1u);
}

TEST(EventTest, ChangesDuringARaise)
{
    struct SCase
    {
        const char* m_pName;
        // Set up inside a, b and c; the event raised twice.
        std::function<void(TestEvent&, CRecorder&, CRecorder&, CRecorder&)> m_Setup;
        Calls m_Expected;
        bool m_bHasSubscribers;
    };
    // Only a and b are subscribed before the setup runs; c is a spare that a case may add. The
    // actions run after the setup has returned, which works because they capture reference
    // parameters and so refer to the objects of the loop below.
    const SCase cases[] = {
        {"a removes itself",
         [](TestEvent& e, CRecorder& a, CRecorder&, CRecorder&) { a.m_Action = [&] { e.Unsubscribe(&a); }; },
         {"a1", "b1", "b2"},
         true},
        {"a adds c, first called by the next raise",
         [](TestEvent& e, CRecorder& a, CRecorder&, CRecorder& c)
         {
             a.m_Action = [&]
             {
                 e.Subscribe(&c);
                 // Clears itself so that the second raise does not subscribe c once more.
                 a.m_Action = nullptr;
             };
         },
         {"a1", "b1", "a2", "b2", "c2"},
         true},
        {"a removes b, which is not called",
         [](TestEvent& e, CRecorder& a, CRecorder& b, CRecorder&)
         { a.m_Action = [&] { e.Unsubscribe(&b); }; },
         {"a1", "a2"},
         true},
        {"b removes a, already called",
         [](TestEvent& e, CRecorder& a, CRecorder& b, CRecorder&)
         { b.m_Action = [&] { e.Unsubscribe(&a); }; },
         {"a1", "b1", "b2"},
         true},
        {"a unsubscribes everything",
         [](TestEvent& e, CRecorder& a, CRecorder&, CRecorder&)
         {
             // The entry of b is still ahead in the walk but must be skipped, and the event has to
             // report no subscribers at once, not just when the raise ends.
             a.m_Action = [&]
             {
                 e.UnsubscribeAll();
                 EXPECT_FALSE(e.HasSubscribers());
             };
         },
         {"a1"},
         false},
        {"a unsubscribes an unknown subscriber",
         [](TestEvent& e, CRecorder& a, CRecorder&, CRecorder& c)
         { a.m_Action = [&] { e.Unsubscribe(&c); }; },
         {"a1", "b1", "a2", "b2"},
         true},
    };
    for (const SCase& test : cases)
    {
        Calls calls;
        CRecorder a("a", calls), b("b", calls), c("c", calls);
        TestEvent event;
        event.Subscribe(&a);
        event.Subscribe(&b);
        // The first raise shows the effect on a walk in progress, the second what is left
        // afterwards.
        test.m_Setup(event, a, b, c);
        event.Raise(1);
        event.Raise(2);
        EXPECT_EQ(calls, test.m_Expected) << test.m_pName;
        EXPECT_EQ(event.HasSubscribers(), test.m_bHasSubscribers) << test.m_pName;
    }
}

TEST(EventTest, TwoUnsubscribesDuringARaiseRemoveBothEntries)
{
    Calls calls;
    CRecorder a("a", calls), b("b", calls);
    TestEvent event;
    event.Subscribe(&a);
    event.Subscribe(&b);
    event.Subscribe(&a);
    // The first call takes the a already called, and the second must pass over that entry and take
    // the one after b. Otherwise a1 would appear again at the end of the first raise. In the
    // second raise both calls find nothing to remove.
    b.m_Action = [&]
    {
        event.Unsubscribe(&a);
        event.Unsubscribe(&a);
    };
    event.Raise(1);
    event.Raise(2);
    EXPECT_EQ(calls, (Calls{"a1", "b1", "b2"}));
}

TEST(EventTest, UnsubscribeOutsideARaise)
{
    Calls calls;
    CRecorder a("a", calls), b("b", calls);
    TestEvent event;
    event.Unsubscribe(&a); // unknown: nothing happens
    event.Subscribe(&a);
    event.Subscribe(&b);
    event.Subscribe(&a);
    // With the entries a, b, a this leaves b, a; removing the last one instead would log a1 before
    // b1.
    event.Unsubscribe(&a); // the first entry only
    event.Raise(1);
    EXPECT_EQ(calls, (Calls{"b1", "a1"}));
    event.UnsubscribeAll();
    EXPECT_FALSE(event.HasSubscribers());
}

TEST(EventTest, NestedRaiseOfTheSameEvent)
{
    Calls calls;
    CRecorder a("a", calls), b("b", calls), c("c", calls);
    TestEvent event;
    event.Subscribe(&a);
    event.Subscribe(&b);
    event.Subscribe(&c);
    // a raises again; inside, b removes itself and c, and adds a second a.
    a.m_Action = [&]
    {
        // Must be cleared before the inner raise, which calls a again and would otherwise recurse
        // without end.
        a.m_Action = nullptr;
        b.m_Action = [&]
        {
            b.m_Action = nullptr;
            event.Unsubscribe(&b);
            event.Unsubscribe(&c);
            // Neither the inner nor the outer raise calls this new entry; it first shows in the
            // next raise, as the second a2.
            event.Subscribe(&a);
        };
        event.Raise(9);
        // The outer walk goes on over entries the inner raise marked.
    };
    event.Raise(1);
    // The outer raise logs a1 and the inner one a9 and b9. By then b and c are removed, so the
    // inner raise skips c, and the outer one skips both when it goes on after a.
    EXPECT_EQ(calls, (Calls{"a1", "a9", "b9"}));
    calls.clear();
    event.Raise(2);
    EXPECT_EQ(calls, (Calls{"a2", "a2"}));
}

namespace
{
// A heap subscriber that counts the entries holding it and deletes itself when
// the last one is freed, as a reference-counted subscriber does.
class CHeldSubscriber : public Base::CEventSubscriber<bool(int)>
{
public:
    explicit CHeldSubscriber(Calls& _Calls) : m_Calls(_Calls) {}
    ~CHeldSubscriber() override { m_Calls.push_back("deleted"); }

    bool operator()(int _iValue) override
    {
        m_Calls.push_back("held" + std::to_string(_iValue));
        // The action may remove the entries of this very object. The copy is a local and no member
        // is read after the call, so nothing here relies on the object still being there.
        if (std::function<void()> action = m_Action)
            action();
        return true;
    }
    bool OnSubscribed(TestEvent& _Event) override
    {
        ++m_iEntries;
        // Kept so that OnUnsubscribed can check that it is told of the same event.
        m_pLastEvent = &_Event;
        m_Calls.push_back("+" + std::to_string(m_iEntries));
        return true;
    }
    void OnUnsubscribed(TestEvent& _Event) override
    {
        EXPECT_EQ(&_Event, m_pLastEvent);
        m_Calls.push_back("-" + std::to_string(--m_iEntries));
        // Must stay the last statement, as no member may be used afterwards. It also means that
        // the object has to come from new and that the event must not follow its pointer after the
        // hook for the last entry.
        if (m_iEntries == 0)
            delete this;
    }

    Calls& m_Calls;
    std::function<void()> m_Action;
    TestEvent* m_pLastEvent = nullptr;
    int m_iEntries = 0;
};
} // namespace

TEST(EventTest, SubscriberHooksFollowEveryEntry)
{
    struct SCase
    {
        const char* m_pName;
        // Subscribes the subscriber (twice) and drives the event; the event dies at the end.
        std::function<void(TestEvent&, CHeldSubscriber*)> m_Run;
        Calls m_Expected;
    };
    const SCase cases[] = {
        {"unsubscribe outside a raise",
         [](TestEvent& e, CHeldSubscriber* p)
         {
             // The second call brings the count to 0 and deletes the object, so the third must
             // find no entry by comparing addresses alone.
             e.Unsubscribe(p);
             e.Unsubscribe(p);
             e.Unsubscribe(p); // none left: no hook
         },
         {"+1", "+2", "-1", "-0", "deleted"}},
        {"the event's destruction frees both entries",
         [](TestEvent& e, CHeldSubscriber*) { e.Raise(1); },
         {"+1", "+2", "held1", "held1", "-1", "-0", "deleted"}},
        {"UnsubscribeAll outside a raise", [](TestEvent& e, CHeldSubscriber*) { e.UnsubscribeAll(); },
         {"+1", "+2", "-1", "-0", "deleted"}},
        {"removed and deleted during its own call; the raise goes on without touching it",
         [](TestEvent& e, CHeldSubscriber* p)
         {
             p->m_Action = [&e, p]
             {
                 p->m_Action = nullptr;
                 e.Unsubscribe(p);
                 e.Unsubscribe(p);
             };
             e.Raise(1);
             e.Raise(2);
         },
         {"+1", "+2", "held1", "-1", "-0", "deleted"}},
        {"UnsubscribeAll during a raise frees at its end; a new entry made meanwhile stays",
         [](TestEvent& e, CHeldSubscriber* p)
         {
             // The new entry raises the count to 3 before the two old ones are freed, so it drops
             // to 1 and the object lives on. Freeing them at once would have reached 0 and deleted
             // the object before Subscribe. The new entry is called by the second raise and freed
             // with the event.
             p->m_Action = [&e, p]
             {
                 p->m_Action = nullptr;
                 e.UnsubscribeAll();
                 e.Subscribe(p);
             };
             e.Raise(1);
             e.Raise(2);
         },
         {"+1", "+2", "held1", "+3", "-2", "-1", "held2", "-0", "deleted"}},
        {"a subscriber that throws ends the raise as a return does: the entry it removed is freed, the event "
         "raises again and dies in order",
         [](TestEvent& e, CHeldSubscriber* p)
         {
             // The exception leaves the raise before the second entry is called, so held1 appears
             // once. That entry remains, answers the second raise with held2, and is freed when
             // the event dies.
             p->m_Action = [&e, p]
             {
                 p->m_Action = nullptr;
                 e.Unsubscribe(p);
                 throw std::runtime_error("a failed check");
             };
             EXPECT_THROW(e.Raise(1), std::runtime_error);
             EXPECT_FALSE(e.IsRaising());
             e.Raise(2);
         },
         {"+1", "+2", "held1", "-1", "held2", "-0", "deleted"}},
    };
    for (const SCase& test : cases)
    {
        Calls calls;
        {
            // The inner scope destroys the event before the log is compared, so the hooks run by
            // its destructor are included.
            TestEvent event;
            // Not deleted by the test: the hook for its last entry does that, so a case that left
            // an entry unfreed would lack "deleted" in its log.
            auto* pSubscriber = new CHeldSubscriber(calls);
            event.Subscribe(pSubscriber);
            event.Subscribe(pSubscriber);
            test.m_Run(event, pSubscriber);
        }
        EXPECT_EQ(calls, test.m_Expected) << test.m_pName;
    }
}
