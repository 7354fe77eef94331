/*
 * Checks how subjects and commands deliver values, with most weight on what happens when
 * subscriptions change in the middle of a delivery. Handlers dispose themselves or others,
 * subscribe, raise again or destroy the subject, and the recorded sequence shows who was still
 * called. The later tests deal with lifetime: handles that outlive their subject, and pooled
 * subscription records that are reused while old handles to them still exist.
 */
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/ReactiveCommand.h"
#include "engine/rx/Subject.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::rx {
namespace {

TEST(SubjectTests, DeliversToSubscribersUntilTheyDispose) {
    Subject<int> subject;
    std::vector<int> seen;
    Disposable d = subject.Subscribe([&](int v) { seen.push_back(v); });
    subject.OnNext(1);
    d.Dispose();
    subject.OnNext(2);
    EXPECT_EQ(seen, std::vector<int>{1});
    EXPECT_FALSE(subject.HasObservers());
}

TEST(SubjectTests, DroppingTheHandleUnsubscribes) {
    Subject<int> subject;
    int calls = 0;
    {
        // No Dispose call is made: the destructor at the end of this block unsubscribes. A result
        // of Subscribe that is not stored would therefore be lost at once.
        auto d = subject.Subscribe([&] { ++calls; });
    }
    subject.OnNext(1);
    EXPECT_EQ(calls, 0);
}

TEST(SubjectTests, VoidSubjectAndUnitCommandTakeNoArgument) {
    Subject<void> subject;
    ReactiveCommand<> command;
    ReactiveCommand<void> voidCommand;
    int calls = 0;
    CompositeDisposable subs;
    subject.Subscribe([&] { ++calls; }).AddTo(subs);
    command.Subscribe([&](Unit) { ++calls; }).AddTo(subs);
    voidCommand.Subscribe([&] { ++calls; }).AddTo(subs);
    subject.OnNext();
    command.Execute();
    voidCommand.Execute();
    EXPECT_EQ(calls, 3);
}

TEST(SubjectTests, CommandDeliversItsArgumentAndKeepsNothing) {
    ReactiveCommand<std::string> command;
    // Nobody is listening yet and a command does not replay, so this argument is gone for good.
    command.Execute("before");
    std::vector<std::string> seen;
    auto d = command.Subscribe([&](const std::string& s) { seen.push_back(s); });
    command.Execute("after");
    EXPECT_EQ(seen, std::vector<std::string>{"after"});
}

TEST(SubjectTests, AHandlerMayUnsubscribeItselfDuringARaise) {
    Subject<int> subject;
    std::vector<std::string> seen;
    Disposable first;
    // The handler captures `first` by reference before it is assigned. That works because the
    // subject does not call handlers while Subscribe runs.
    first = subject.Subscribe([&](int v) {
        seen.push_back("first" + std::to_string(v));
        first.Dispose();
    });
    auto second = subject.Subscribe([&](int v) { seen.push_back("second" + std::to_string(v)); });
    // `first` removes itself halfway through this raise. `second` must still get the 1, so the
    // removal may not shift the delivery past the next handler.
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"first1", "second1", "second2"}));
}

TEST(SubjectTests, AHandlerUnsubscribedByAnEarlierOneIsNotCalledLaterInThatRaise) {
    Subject<int> subject;
    std::vector<std::string> seen;
    Disposable second;
    auto first = subject.Subscribe([&] {
        seen.push_back("first");
        second.Dispose();
    });
    second = subject.Subscribe([&] { seen.push_back("second"); });
    // `second` was subscribed when the raise began, but it is disposed before its turn comes.
    // Delivery has to look at each entry again right before calling it.
    subject.OnNext(0);
    EXPECT_EQ(seen, std::vector<std::string>{"first"});
    EXPECT_EQ(subject.ObserverCount(), 1u);
}

TEST(SubjectTests, ASubscriptionMadeDuringARaiseWaitsForTheNextOne) {
    Subject<int> subject;
    std::vector<int> late;
    // Empty until the first raise, so the handler subscribes just once even though it runs twice.
    std::optional<Disposable> lateSub;
    auto first = subject.Subscribe([&] {
        if (!lateSub) lateSub = subject.Subscribe([&](int v) { late.push_back(v); });
    });
    // If the new subscription joined the running raise, `late` would also hold the 1.
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(late, std::vector<int>{2});
}

TEST(SubjectTests, AHandlerMayDestroyTheSubjectDuringARaise) {
    auto subject = std::make_unique<Subject<int>>();
    int calls = 0;
    auto a = subject->Subscribe([&] {
        ++calls;
        subject.reset();
    });
    auto b = subject->Subscribe([&] { ++calls; });
    // The first handler destroys the subject while this call is still running, and the second
    // handler is reached all the same. The raise cannot rely on the subject object after it has
    // called a handler.
    subject->OnNext(1);
    EXPECT_EQ(calls, 2);
    a.Dispose();  // the subject is gone: a no-op
}

TEST(SubjectTests, NestedRaisesReachEveryone) {
    Subject<int> subject;
    std::vector<std::string> seen;
    auto a = subject.Subscribe([&](int v) {
        seen.push_back("a" + std::to_string(v));
        if (v == 1) subject.OnNext(2);
    });
    auto b = subject.Subscribe([&](int v) { seen.push_back("b" + std::to_string(v)); });
    // The nested raise runs to its end before the outer one goes on, so `b` receives the 2 before
    // the 1. Handlers cannot assume that values arrive in the order they were first raised.
    subject.OnNext(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"a1", "a2", "b2", "b1"}));
}

TEST(SubjectTests, CompletionEndsTheStreamAndCompletesLateSubscribers) {
    Subject<int> subject;
    int completed = 0;
    std::vector<int> seen;
    auto d = subject.Subscribe([&](int v) { seen.push_back(v); }, [&] { ++completed; });
    subject.OnNext(1);
    subject.OnCompleted();
    subject.OnNext(2);
    // Someone who subscribes after the end is told of completion immediately, which brings the
    // count to 2. The value 2 sent after completion reached nobody.
    auto late = subject.Subscribe([](int) {}, [&] { ++completed; });
    EXPECT_EQ(seen, std::vector<int>{1});
    EXPECT_EQ(completed, 2);
}

TEST(SubjectTests, SubscriptionsOutlivingTheSubjectAreHarmless) {
    auto token = std::make_shared<int>(0);
    Disposable d;
    {
        Subject<int> subject;
        d = subject.Subscribe([token](int) {});
        // One reference is the test's own, the other belongs to the handler stored in the subject.
        EXPECT_EQ(token.use_count(), 2);
    }
    // The subject's end lets go of its handlers; the handle does not keep them.
    EXPECT_EQ(token.use_count(), 1);
    // The handle does not turn disposed when its subject goes away. That state changes when
    // Dispose is called, and a second call is a no-op.
    EXPECT_FALSE(d.IsDisposed());

    // Disposing the orphaned handle touches no other subject.
    Subject<int> other;
    int seen = 0;
    auto kept = other.Subscribe([&](int v) { seen += v; });
    d.Dispose();
    EXPECT_TRUE(d.IsDisposed());
    d.Dispose();
    EXPECT_EQ(other.ObserverCount(), 1u);
    other.OnNext(5);
    EXPECT_EQ(seen, 5);
}

}  // namespace
}  // namespace engine::rx

namespace engine::rx {
namespace {

// Subscription records are reused once their entry is gone; a handle that outlived its entry
// (the stream completed, or its subject went) must not reach the subscription that took the
// record next, and the new one starts clean: only its own handler, no left-over removal.
TEST(SubjectReuse, AHandleOutlivingItsEntryNeverReachesTheNextSubscription) {
    std::vector<std::string> seen;
    Disposable completedHandle, goneHandle;
    {
        auto gone = std::make_unique<Subject<int>>();
        goneHandle = gone->Subscribe([&](int v) { seen.push_back("gone " + std::to_string(v)); });
        Subject<int> completing;
        completedHandle = completing.Subscribe([&](int v) { seen.push_back("completed " + std::to_string(v)); });
        completing.OnCompleted();
        gone.reset();
    }
    Subject<int> next;
    // Read after both earlier subscriptions have ended, so their two records are free to be taken
    // again by `a` and `b`.
    const std::size_t made = detail::SlotsMade();
    Disposable a = next.Subscribe([&](int v) { seen.push_back("a " + std::to_string(v)); });
    Disposable b = next.Subscribe([&](int v) { seen.push_back("b " + std::to_string(v)); });
    EXPECT_EQ(detail::SlotsMade(), made);  // the two records given back are taken again
    EXPECT_GT(made, 0u);
    for (int i = 0; i < 200; ++i) next.Subscribe([](int) {}).Dispose();  // more than a batch, one at a time
    EXPECT_EQ(detail::SlotsMade(), made);
    // Disposed only now, when `a` and `b` may occupy the very records these handles once pointed
    // to. A match on the record alone would remove the new subscriptions.
    completedHandle.Dispose();
    goneHandle.Dispose();
    next.OnNext(1);
    EXPECT_EQ(next.ObserverCount(), 2u);
    a.Dispose();
    next.OnNext(2);
    // `b` still receives the 2 after `a` is disposed, and neither "gone" nor "completed" ever
    // shows up.
    EXPECT_EQ(seen, (std::vector<std::string>{"a 1", "b 1", "b 2"}));
}

// A subscriber whose captures dispose another subscription of the same subject when the subject
// goes (a pooled object's handles kept in its own lambda) changes nothing and breaks nothing.
TEST(SubjectReuse, AHandleDisposedWhileItsSubjectIsDestroyedDoesNothing) {
    auto subject = std::make_unique<Subject<int>>();
    auto other = std::make_shared<Disposable>();
    struct DisposeOnDrop {
        std::shared_ptr<Disposable> handle;
        ~DisposeOnDrop() {
            if (handle) handle->Dispose();
        }
    };
    // The declared destructor suppresses the implicit move constructor, so the temporary is
    // copied, and its own destructor disposes `other` here. The handle is still empty at this
    // point, which is why the real subscription is assigned to it afterwards.
    auto dropper = std::make_shared<DisposeOnDrop>(DisposeOnDrop{other});
    Disposable first = subject->Subscribe([dropper](int) {});
    *other = subject->Subscribe([](int) {});
    // The lambda now holds the last reference, so the destructor runs when the subject lets go of
    // that handler.
    dropper.reset();
    first.Release();
    // Dropping the first handler disposes the second subscription while the subject is being torn
    // down, so the teardown has to tolerate a call back into its own entries.
    subject.reset();
    EXPECT_TRUE(other->IsDisposed());
}

}  // namespace
}  // namespace engine::rx
