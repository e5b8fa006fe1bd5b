#include "support/EngineFixture.h"

#include "engine/signal/Signal.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

// Several listeners write to the same vector, which the test owns and which must outlive them. The
// source pointer is needed just by the two handlers that change the signal during a raise, and
// stays null for the others.
struct Listener {
    std::vector<std::string>* calls;
    std::string name;
    volley::Signal<int>* source = nullptr;
    void OnValue(int value) { calls->push_back(name + " " + std::to_string(value)); }
    void Other(int value) { calls->push_back(name + " other " + std::to_string(value)); }
    void RemoveSelf(int value) {
        calls->push_back(name + " leaving " + std::to_string(value));
        source->Remove(this, &Listener::RemoveSelf);
    }
    void AddOther(int value) {
        calls->push_back(name + " adding " + std::to_string(value));
        source->Add(this, &Listener::OnValue);
    }
};

TEST(SignalTest, CallsInOrderWithDuplicatesAndRemovesTheMostRecentEqualHandler) {
    std::vector<std::string> calls;
    volley::Signal<int> signal;
    Listener a{&calls, "a"}, b{&calls, "b"};
    signal.Raise(0); // nobody listens: nothing happens
    signal.Add(&a, &Listener::OnValue);
    signal.Add(&b, &Listener::OnValue);
    signal.Add(&a, &Listener::OnValue);
    signal.Raise(1);
    EXPECT_THAT(calls, ElementsAre("a 1", "b 1", "a 1"));
    calls.clear();
    // The list is a, b, a. Taking out the last a leaves a, b, while taking out the first would
    // leave b, a and show up as a different call order.
    signal.Remove(&a, &Listener::OnValue);
    signal.Raise(2);
    EXPECT_THAT(calls, ElementsAre("a 2", "b 2")) << "the later a was removed, the earlier stays first";
    calls.clear();
    signal.Remove(&a, &Listener::Other); // same receiver, other operation: not equal
    signal.Remove(&b, &Listener::Other);
    signal.Raise(3);
    EXPECT_THAT(calls, ElementsAre("a 3", "b 3"));
    // Neither of the two removals above matched an entry, so the count is still 2.
    EXPECT_EQ(signal.Count(), 2u);
}

TEST(SignalTest, ARaiseWorksOnTheListAsItWasWhenItBegan) {
    std::vector<std::string> calls;
    volley::Signal<int> signal;
    Listener leaver{&calls, "leaver", &signal}, adder{&calls, "adder", &signal};
    signal.Add(&leaver, &Listener::RemoveSelf);
    signal.Add(&adder, &Listener::AddOther);
    // This raise goes through leaver and adder as they stood at its start. The OnValue that adder
    // adds on the way has to wait for the next raise.
    signal.Raise(1);
    EXPECT_THAT(calls, ElementsAre("leaver leaving 1", "adder adding 1"));
    calls.clear();
    // The list is now adder's AddOther and its one OnValue. AddOther appends a second OnValue
    // during this raise, yet "adder 2" appears once because that new entry is not part of the
    // running raise.
    signal.Raise(2);
    EXPECT_THAT(calls, ElementsAre("adder adding 2", "adder 2"));
}

TEST(SignalTest, ACopyKeepsItsOwnListAndANestedRaiseSeesRemovalsOfTheOuterOne) {
    std::vector<std::string> calls;
    volley::Signal<int> signal;
    Listener a{&calls, "a"}, b{&calls, "b"};
    signal.Add(&a, &Listener::OnValue);
    volley::Signal<int> copy = signal;
    copy.Add(&b, &Listener::OnValue);
    signal.Remove(&a, &Listener::OnValue);
    // The original lost its one handler after the copy was made, so this raise journals nothing,
    // while the copy still calls a and then b.
    signal.Raise(1);
    copy.Raise(2);
    EXPECT_THAT(calls, ElementsAre("a 2", "b 2"));
    calls.clear();

    // The first handler removes the second and raises again: the inner raise no longer calls
    // it, the outer one still does.
    volley::Signal<int> nested;
    // Stops the recursion: the inner raise calls the first handler again, which would otherwise
    // raise again without end.
    bool bInner = false;
    nested.Add([&](int value) {
        calls.push_back("first " + std::to_string(value));
        if (bInner) return;
        bInner = true;
        nested.Remove(&b, &Listener::OnValue);
        nested.Raise(value + 1);
    });
    nested.Add(&b, &Listener::OnValue);
    // The outer raise starts with the first handler and b. The inner raise of 11 finds b gone,
    // then the outer one goes on with its own list and still calls b with 10.
    nested.Raise(10);
    EXPECT_THAT(calls, ElementsAre("first 10", "first 11", "b 10"));
}

TEST(SignalTest, FreeCallbacksAreRemovedByToken) {
    volley::Signal<> signal;
    int count = 0;
    volley::SignalToken token = signal.Add([&] { ++count; });
    signal.Add([&] { count += 10; });
    signal.Raise();
    signal.Remove(token);
    signal.Raise();
    // The first raise adds 1 and 10, the second just 10 because the token's callback is gone.
    EXPECT_EQ(count, 21);
}

class SignalObjectTest : public testsupport::EngineTest {};

struct Counter : volley::Component {
    int hits = 0;
    void Hit() { ++hits; }
    void Throw() { throw std::runtime_error("handler failed"); }
};

TEST_F(SignalObjectTest, ADestroyedReceiverOrAThrowingHandlerIsLoggedAndTheRaiseGoesOn) {
    volley::Signal<> signal;
    Counter& gone = engine->CreateNode("gone").AddComponent<Counter>();
    Counter& thrower = engine->CreateNode("thrower").AddComponent<Counter>();
    Counter& kept = engine->CreateNode("kept").AddComponent<Counter>();
    signal.Add(&gone, &Counter::Hit);
    signal.Add(&thrower, &Counter::Throw);
    signal.Add(&kept, &Counter::Hit);
    engine->Destroy(gone.Node());
    // The component is freed at the end of this frame, so gone must not be used below; the signal
    // still has its handler.
    engine->Frame(0.01f);
    signal.Raise();
    EXPECT_EQ(kept.hits, 1);
    EXPECT_TRUE(log->Contains("MissingReferenceError"));
    EXPECT_TRUE(log->Contains("handler failed"));
}

// A failure already said (a save on a full disk, counted after its first line) passes the
// raise's boundary without a second line; the raise still goes on.
TEST_F(SignalObjectTest, AnErrorAlreadyReportedIsNotLoggedAgain) {
    volley::Signal<> signal;
    Counter& kept = engine->CreateNode("kept").AddComponent<Counter>();
    signal.Add([] { throw volley::AlreadyReportedError("said before"); });
    signal.Add(&kept, &Counter::Hit);
    signal.Raise();
    EXPECT_EQ(kept.hits, 1);
    EXPECT_EQ(log->Count(volley::LogChannel::LC_Error), 0);
}

TEST_F(SignalObjectTest, RaiseAndRethrowCallsEveryHandlerThenPassesTheFirstFailureOnOnce) {
    volley::Signal<> signal;
    Counter& gone = engine->CreateNode("gone").AddComponent<Counter>();
    Counter& thrower = engine->CreateNode("thrower").AddComponent<Counter>();
    Counter& kept = engine->CreateNode("kept").AddComponent<Counter>();
    // The order matters: thrower fails first, so its error is the one passed on, and the destroyed
    // receiver's becomes a later one. The two entries for kept lie on either side of that later
    // failure.
    signal.Add(&thrower, &Counter::Throw);
    signal.Add(&kept, &Counter::Hit);
    signal.Add(&gone, &Counter::Hit);
    signal.Add(&kept, &Counter::Hit);
    engine->Destroy(gone.Node());
    engine->Frame(0.01f);
    // Empties the log so that the error count below covers the raise alone.
    log->Clear();

    try {
        signal.RaiseAndRethrow();
        // Unlike FAIL, this does not leave the test, so the checks after the try block still run.
        ADD_FAILURE() << "the handler's error should reach the raiser";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "handler failed");
    }
    EXPECT_EQ(kept.hits, 2) << "a failure never keeps the later handlers from their call";
    EXPECT_FALSE(log->Contains("handler failed")) << "the raiser's caller reports the first failure, not the signal";
    EXPECT_EQ(log->Count(volley::LogChannel::LC_Error), 1);
    EXPECT_TRUE(log->Contains(volley::LogChannel::LC_Error, "MissingReferenceError")) << "later failures are logged";

    log->Clear();
    volley::Signal<> quiet;
    quiet.Add(&kept, &Counter::Hit);
    EXPECT_NO_THROW(quiet.RaiseAndRethrow());
    EXPECT_NO_THROW(volley::Signal<>().RaiseAndRethrow());
    EXPECT_EQ(log->Lines().size(), 0u);
}

} // namespace
