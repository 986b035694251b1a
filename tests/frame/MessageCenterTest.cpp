/*
 * Checks how a message centre delivers: order, nesting, changes to the list during a delivery,
 * exceptions and listeners that go away. The usual test registers handlers under a name, sends to
 * it and compares the trace the handlers leave, which covers both the calls and their order.
 * Handlers come in three forms: an owner with a method, a plain function, and a slot made of an
 * owner, a name and a lambda. A short singleton test closes the set.
 */
#include "frame/messages/MessageCenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Lifetime.h"
#include "frame/LogCapture.h"
#include "frame/core/Singleton.h"

namespace {

// Global because freeHandler has no object through which to reach the fixture. It is set for the
// length of one test; a handler run outside that would write through null.
std::vector<std::string>* gTrace = nullptr;

struct Listener {
    explicit Listener(std::string n) : name(std::move(n)) {}
    std::string name;
    engine::Lifetime life;
    // Lets the centre see whether the owner is still there: once life has expired, handlers of
    // this listener are passed over.
    std::weak_ptr<void> weakHandle() const { return life.weak(); }
    // Writes name:number if the payload holds an int, otherwise just the name. Listener b with 7
    // gives "b:7", without a payload "b".
    void onMsg(const KeyAndValue* kv) {
        gTrace->push_back(name + (kv && kv->get<int>() ? ":" + std::to_string(*kv->get<int>()) : ""));
    }
    void other(const KeyAndValue*) { gTrace->push_back(name + "/other"); }
};

void freeHandler(const KeyAndValue*) { gTrace->push_back("free"); }

// Each test gets a MessageCenter of its own instead of the shared one, so it starts with no names
// registered.
class MessageCenterTest : public ::testing::Test {
protected:
    void SetUp() override { gTrace = &trace; }
    void TearDown() override { gTrace = nullptr; }
    MessageCenter mc;
    std::vector<std::string> trace;
};

// b is added before a, so the expected b, a, c rules out an order by name.
TEST_F(MessageCenterTest, DeliversInRegistrationOrderWithPayload) {
    Listener a{"a"}, b{"b"}, c{"c"};
    mc.AddListener("m", {&b, &Listener::onMsg});
    mc.AddListener("m", {&a, &Listener::onMsg});
    mc.AddListener("m", {&c, &Listener::onMsg});
    KeyAndValue kv("gem", 7);
    mc.SendMsg("m", kv);
    EXPECT_EQ(trace, (std::vector<std::string>{"b:7", "a:7", "c:7"}));
}

// Sending to an unknown name, or removing from it, logs a line and must not create the name as a
// side effect.
TEST_F(MessageCenterTest, UnregisteredNameLogsAndStaysUnregistered) {
    LogCapture log;
    mc.SendMsg("never");
    EXPECT_EQ(log.count("never该事件还未注册"), 1);
    EXPECT_FALSE(mc.isRegistered("never"));
    mc.RemoveListener("never", freeHandler);
    EXPECT_EQ(log.count("never未注册该事件！"), 1);
    EXPECT_FALSE(mc.isRegistered("never"));
}

// A name that has lost its last handler stays registered, unlike one never added, and so a send to
// it is silent.
TEST_F(MessageCenterTest, EmptiedNameCallsNothingAndLogsNothing) {
    Listener a{"a"};
    mc.AddListener("m", {&a, &Listener::onMsg});
    mc.RemoveListener("m", {&a, &Listener::onMsg});
    LogCapture log;
    mc.SendMsg("m");
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(mc.isRegistered("m"));
}

// Equal registrations are not merged, so each AddListener needs a RemoveListener of its own.
TEST_F(MessageCenterTest, DoubleRegistrationRunsTwiceAndOneRemovalLeavesOne) {
    Listener a{"a"};
    mc.AddListener("m", {&a, &Listener::onMsg});
    mc.AddListener("m", {&a, &Listener::onMsg});
    mc.SendMsg("m");
    EXPECT_EQ(trace.size(), 2u);
    mc.RemoveListener("m", {&a, &Listener::onMsg});
    trace.clear();
    mc.SendMsg("m");
    EXPECT_EQ(trace.size(), 1u);
}

TEST_F(MessageCenterTest, RemovalMatchesOwnerAndMethodAndTakesTheLastOccurrence) {
    Listener a{"a"}, b{"b"};
    mc.AddListener("m", {&a, &Listener::onMsg});
    mc.AddListener("m", {&b, &Listener::onMsg});
    mc.AddListener("m", {&a, &Listener::other});
    mc.AddListener("m", {&a, &Listener::onMsg});
    mc.AddListener("m", freeHandler);
    // Other owner, other method, a function never added: nothing changes.
    Listener stranger{"x"};
    mc.RemoveListener("m", {&stranger, &Listener::onMsg});
    mc.RemoveListener("m", MsgHandler([](const KeyAndValue*) {}));
    mc.SendMsg("m");
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "b", "a/other", "a", "free"}));
    // The entries are a, b, a/other, a, free. Taking the fourth keeps a ahead of b; taking the
    // first would have given b, a/other, a.
    mc.RemoveListener("m", {&a, &Listener::onMsg});  // the fourth entry goes, not the first
    mc.RemoveListener("m", freeHandler);
    trace.clear();
    mc.SendMsg("m");
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "b", "a/other"}));
}

TEST_F(MessageCenterTest, NestedSendIsDeliveredBeforeTheOuterSendReturns) {
    // A lambda cannot be compared with another, so the owner and the name identify the slot when
    // it has to be removed.
    auto inner = MsgHandler::slot(this, "inner", [this](const KeyAndValue*) { trace.push_back("inner"); });
    auto outer = MsgHandler::slot(this, "outer", [this](const KeyAndValue*) {
        trace.push_back("outer-begin");
        mc.SendMsg("inner");
        mc.SendMsg("outer2");
        trace.push_back("outer-end");
    });
    int depth = 0;
    auto recursive = MsgHandler::slot(this, "rec", [&](const KeyAndValue*) {
        trace.push_back("rec" + std::to_string(depth));
        // depth runs through 0, 1 and 2: the handler sends its own message twice from inside the
        // delivery and stops on the third run. Sends are not queued, so rec0 to rec2 all come
        // before outer-end.
        if (++depth < 3) mc.SendMsg("outer2");
    });
    mc.AddListener("inner", inner);
    mc.AddListener("outer", outer);
    mc.AddListener("outer2", recursive);
    mc.SendMsg("outer");
    EXPECT_EQ(trace, (std::vector<std::string>{"outer-begin", "inner", "rec0", "rec1", "rec2", "outer-end"}));
}

TEST_F(MessageCenterTest, ChangesDuringDeliveryAffectLaterHandlersOnly) {
    Listener a{"a"}, b{"b"}, late{"late"};
    auto killer = MsgHandler::slot(this, "k", [&](const KeyAndValue*) {
        trace.push_back("k");
        mc.RemoveListener("m", {&b, &Listener::onMsg});  // later in this delivery: skipped
        mc.AddListener("m", {&late, &Listener::onMsg});  // first runs on the next send
        a.life.expire();                                 // owner gone: never called again
    });
    mc.AddListener("m", {&a, &Listener::onMsg});
    mc.AddListener("m", killer);
    mc.AddListener("m", {&b, &Listener::onMsg});
    mc.SendMsg("m");
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "k"}));
    trace.clear();
    mc.RemoveListener("m", killer);
    mc.SendMsg("m");
    EXPECT_EQ(trace, (std::vector<std::string>{"late"}));
    // The handler of a was not removed by hand, yet the count is 1: an entry whose owner has
    // expired does not count.
    EXPECT_EQ(mc.listenerCount("m"), 1);
}

// The exception passes through SendMsg to the sender, and b is not called in that delivery. The
// removal made before the throw still holds, so once thrower is removed too, the next send reaches
// b alone.
TEST_F(MessageCenterTest, HandlerExceptionStopsTheDeliveryAndLeavesTheCenterUsable) {
    Listener a{"a"}, b{"b"};
    auto thrower = MsgHandler::slot(this, "t", [&](const KeyAndValue*) {
        mc.RemoveListener("m", {&a, &Listener::onMsg});
        throw std::runtime_error("boom");
    });
    mc.AddListener("m", {&a, &Listener::onMsg});
    mc.AddListener("m", thrower);
    mc.AddListener("m", {&b, &Listener::onMsg});
    EXPECT_THROW(mc.SendMsg("m"), std::runtime_error);
    EXPECT_EQ(trace, (std::vector<std::string>{"a"}));
    mc.RemoveListener("m", thrower);
    trace.clear();
    mc.SendMsg("m");
    EXPECT_EQ(trace, (std::vector<std::string>{"b"}));
}

// A send without a payload hands the handler a null pointer, while a payload with neither key nor
// value is still an object. Handlers have to check the pointer before they look at the key.
TEST_F(MessageCenterTest, PayloadKeepsNullKeyApartFromEmptyKey) {
    std::vector<const KeyAndValue*> seen;
    mc.AddListener("m", MsgHandler::slot(this, "s", [&](const KeyAndValue* kv) { seen.push_back(kv); }));
    mc.SendMsg("m");
    KeyAndValue both{std::nullopt, std::any{}};
    mc.SendMsg("m", both);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], nullptr);
    EXPECT_FALSE(seen[1]->key.has_value());
    EXPECT_FALSE(seen[1]->hasValue());
    KeyAndValue v(5);
    EXPECT_FALSE(v.key.has_value());
    EXPECT_EQ(v.getOr<int>(0), 5);
    // get asks for the stored type exactly: an int read as float gives null and is not converted.
    EXPECT_EQ(v.get<float>(), nullptr);
}

struct Counter {
    int made = 0;
    Counter() { ++constructions; }
    static inline int constructions = 0;
};

// Counter is private to this source, so no other test can have created the instance before the
// first check.
TEST(SingletonTest, FirstReadCreatesOneInstanceForever) {
    EXPECT_FALSE(Singleton<Counter>::exists());
    Counter& first = Singleton<Counter>::_Instance();
    first.made = 3;
    EXPECT_EQ(&Singleton<Counter>::_Instance(), &first);
    EXPECT_EQ(Singleton<Counter>::_Instance().made, 3);
    EXPECT_EQ(Counter::constructions, 1);
}

}  // namespace
