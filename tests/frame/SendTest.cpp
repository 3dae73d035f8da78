/*
 * Drives the message hub Send through its typed interface: a listener is an object plus a member
 * function named as template argument, registered per kind, and SendMsg calls the listeners in
 * registration order before it returns. Most listeners write what they receive to g_log, which the
 * fixture empties before each test; comparing the whole vector shows order, missing calls and
 * extra calls at once. The delivery tests fix the rule that a send works on the list as it stood
 * when that send began. The last part checks at compile time which payloads and listeners the
 * templates accept.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/Send.h"
#include "tests/platform/SceneFixture.h"

namespace {
std::vector<std::string> g_log;

// The id in front of each entry tells objects apart: object "a" receiving 1 logs "a:1".
struct Listener {
  std::string id;
  void OnMsg(const msg::ValueChange& p) { g_log.push_back(id + ":" + std::to_string(p.newValue)); }
  void Other(const msg::ValueChange&) { g_log.push_back(id + ":other"); }
  void OnExp(const msg::ExpChange& p) { g_log.push_back(id + ":exp" + std::to_string(p.needExp)); }
  void OnGrade(const msg::GradeChange& p) { g_log.push_back(id + ":grade" + std::to_string(p.grade)); }
};
// Adds nothing; it only provides a second pointer type for the same object.
struct DerivedListener : Listener {};

class SendTest : public ll::test::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    g_log.clear();
  }
};

// The braces fill old value, new value and display kind. The old value can stay 0 because the
// listeners here look only at the new one.
void Gold(int32_t v) { Send::SendMsg<SendType::GoldChange>({0, v, UIInfoType::Gold}); }
void Listen(Listener& l) { Send::RegisterMsg<SendType::GoldChange, &Listener::OnMsg>(&l); }
void Unlisten(Listener& l) { Send::UnregisterMsg<SendType::GoldChange, &Listener::OnMsg>(&l); }
}  // namespace

TEST_F(SendTest, RegistrationIsIdempotentPerObjectAndMethod) {
  Listener a{"a"};
  Listen(a);
  Listen(a);
  // Another method on the same object, or the same method for another kind, counts as a separate
  // listener; only the exact repeat above is ignored.
  Send::RegisterMsg<SendType::GoldChange, &Listener::Other>(&a);
  Send::RegisterMsg<SendType::FurChange, &Listener::OnMsg>(&a);
  Gold(1);
  Send::SendMsg<SendType::FurChange>({0, 2, UIInfoType::Fur});
  EXPECT_EQ(g_log, (std::vector<std::string>{"a:1", "a:other", "a:2"}));
}

TEST_F(SendTest, FreshListenerRemovesTheRegisteredOne) {
  Listener a{"a"}, b{"b"};
  Listen(a);
  Listen(b);
  Unlisten(a);
  Unlisten(a);                                                         // not registered: nothing
  Send::UnregisterMsg<SendType::DiamondChange, &Listener::OnMsg>(&a);  // no list: nothing
  Gold(5);
  EXPECT_EQ(g_log, (std::vector<std::string>{"b:5"}));
  Unlisten(b);
  Gold(6);                                     // empty list: nobody
  Send::SendMsg<SendType::TimeUpdate>({0.f});  // never registered: dropped
  Send::SendMsg<SendType::StartBattle>();
  EXPECT_EQ(g_log, (std::vector<std::string>{"b:5"}));
  // The list stays after its last listener has left, whereas sending a kind nobody registered for
  // does not create one.
  EXPECT_TRUE(Send::Instance().HasList(SendType::GoldChange));
  EXPECT_FALSE(Send::Instance().HasList(SendType::TimeUpdate));
}

TEST_F(SendTest, AListenerIsItsObjectAndMethodWhateverPointerItCameThrough) {
  DerivedListener d;
  d.id = "d";
  Send::RegisterMsg<SendType::GoldChange, &Listener::OnMsg>(&d);
  Listener* base = &d;
  // Were this taken as a second listener, Gold(3) would log "d:3" twice and the single removal
  // below would leave one behind for Gold(4).
  Send::RegisterMsg<SendType::GoldChange, &Listener::OnMsg>(base);  // the same listener
  Gold(3);
  Send::UnregisterMsg<SendType::GoldChange, &Listener::OnMsg>(base);
  Gold(4);
  EXPECT_EQ(g_log, (std::vector<std::string>{"d:3"}));
}

TEST_F(SendTest, OneMethodServesEveryKindOfItsPayloadOrOfABaseOfIt) {
  Listener a{"a"};
  for (int i = 0; i < 2; ++i) {  // per kind, idempotent
    Send::RegisterMsg<SendType::GoldChange, &Listener::OnMsg>(&a);
    Send::RegisterMsg<SendType::CapacityChange, &Listener::OnMsg>(&a);
    Send::RegisterMsg<SendType::ExpChange, &Listener::OnMsg>(&a);  // ExpChange extends ValueChange
    Send::RegisterMsg<SendType::ExpChange, &Listener::OnExp>(&a);
  }
  Gold(1);
  Send::SendMsg<SendType::CapacityChange>({0, 2, UIInfoType::Capacity});
  // The inner braces are the ValueChange part, followed by needExp. OnMsg sees the base and logs
  // 3, OnExp sees the whole payload and logs 120.
  Send::SendMsg<SendType::ExpChange>({{0, 3, UIInfoType::EXP}, 120});
  EXPECT_EQ(g_log, (std::vector<std::string>{"a:1", "a:2", "a:3", "a:exp120"}));
  // Removal is per kind as well: the same method keeps receiving GoldChange, so 5 arrives and 6
  // does not.
  Send::UnregisterMsg<SendType::CapacityChange, &Listener::OnMsg>(&a);
  g_log.clear();
  Gold(5);
  Send::SendMsg<SendType::CapacityChange>({0, 6, UIInfoType::Capacity});
  EXPECT_EQ(g_log, (std::vector<std::string>{"a:5"}));
}

TEST_F(SendTest, ReRegisteringPutsAListenerAtTheEnd) {
  Listener a{"a"}, b{"b"};
  Listen(a);
  Listen(b);
  // Removal gives up the place in the order, so registering again puts this listener behind the
  // other one.
  Unlisten(a);
  Listen(a);
  Gold(1);
  EXPECT_EQ(g_log, (std::vector<std::string>{"b:1", "a:1"}));
}

namespace {
// Unregisters itself from inside its own call. It counts its calls instead of logging them, which
// keeps it out of the g_log comparison.
struct SelfRemover {
  int calls{0};
  void OnMsg(const msg::ValueChange&) {
    ++calls;
    Send::UnregisterMsg<SendType::GoldChange, &SelfRemover::OnMsg>(this);
  }
};
// Registers another listener during delivery; toAdd must be set before the first send. On a second
// send the registration is a repeat and changes nothing.
struct Adder {
  Listener* toAdd{nullptr};
  void OnMsg(const msg::ValueChange&) {
    g_log.push_back("adder");
    Listen(*toAdd);
  }
};
// Unregisters a listener that stands later in the list and has not been called yet in the same
// delivery. On later sends the removal finds nothing to do.
struct RemovesOther {
  Listener* victim{nullptr};
  void OnMsg(const msg::ValueChange&) {
    g_log.push_back("remover");
    Unlisten(*victim);
  }
};
// Sends again from inside a delivery, but only for the value 1, so the nesting stops at the second
// level.
struct Nester {
  void OnMsg(const msg::ValueChange& p) {
    g_log.push_back("nest" + std::to_string(p.newValue));
    if (p.newValue == 1) Gold(2);
  }
};
}  // namespace

// The self-remover is registered first on purpose of order: were the live list walked, its removal
// would shift the others and the adder could be skipped.
TEST_F(SendTest, ChangesDuringDeliveryAffectOnlyLaterSends) {
  SelfRemover self;
  Send::RegisterMsg<SendType::GoldChange, &SelfRemover::OnMsg>(&self);
  Listener late{"late"}, victim{"victim"};
  Adder adder{&late};
  RemovesOther remover{&victim};
  Send::RegisterMsg<SendType::GoldChange, &Adder::OnMsg>(&adder);
  Send::RegisterMsg<SendType::GoldChange, &RemovesOther::OnMsg>(&remover);
  Listen(victim);
  Gold(1);
  // The removed victim is still called in the delivery under way; the added one is not.
  EXPECT_EQ(g_log, (std::vector<std::string>{"adder", "remover", "victim:1"}));
  EXPECT_EQ(self.calls, 1);
  g_log.clear();
  Gold(2);
  // Both removals and the addition have now taken effect, with the added listener at the end of
  // the order.
  EXPECT_EQ(g_log, (std::vector<std::string>{"adder", "remover", "late:2"}));
  EXPECT_EQ(self.calls, 1);
}

TEST_F(SendTest, NestedSendsDeliverAtOnceAndSeeEarlierChanges) {
  Nester n;
  Listener after{"after"};
  Send::RegisterMsg<SendType::GoldChange, &Nester::OnMsg>(&n);
  Listen(after);
  Gold(1);
  // The inner send runs through the whole list before the outer one goes on, so the second
  // listener receives 2 before 1. A listener that keeps the last value it was given would end up
  // with the older one.
  EXPECT_EQ(g_log, (std::vector<std::string>{"nest1", "nest2", "after:2", "after:1"}));
}

namespace {
// What the typed layer refuses to compile: a listener of another kind's payload, a payload of
// the wrong types, and a kind with data sent without it.
struct Wrong {
  void OnFarmRate(const msg::FarmRate&) {}
  void ByValue(msg::ValueChange) {}
  void OnExp(const msg::ExpChange&) {}
};
// The requires expression turns a rejected call into false instead of a compile error, which lets
// the test assert refusals. The call is only checked, never run, so no object is needed.
template <SendType K, auto Method>
concept Registrable = requires(Wrong* w) {
  Send::RegisterMsg<K, Method>(w);
};
template <SendType K>
concept SendableEmpty = requires {
  Send::SendMsg<K>();
};
}  // namespace

// The static_asserts are decided when the test is compiled; only the payload order at the end is
// checked at run time.
TEST_F(SendTest, PayloadMismatchesDoNotCompile) {
  static_assert(Registrable<SendType::FarmRate, &Wrong::OnFarmRate>);
  static_assert(!Registrable<SendType::GoldChange, &Wrong::OnFarmRate>, "another kind's payload");
  static_assert(!Registrable<SendType::GoldChange, &Wrong::ByValue>, "listeners take the payload by reference");
  // The reverse is allowed, as the ExpChange registrations of OnMsg show: a listener may take a
  // base of the payload, but a GoldChange has no needExp to offer.
  static_assert(!Registrable<SendType::GoldChange, &Wrong::OnExp>, "a derived payload is not the kind's");
  static_assert(Registrable<SendType::ExpChange, &Wrong::OnExp>);
  static_assert(SendableWith<SendType::GoldChange, int32_t, int32_t, UIInfoType>);
  static_assert(!SendableWith<SendType::GoldChange, int32_t, int32_t, PayType>, "the display kind is a UIInfoType");
  static_assert(!SendableWith<SendType::GoldChange, float, int32_t, UIInfoType>, "no narrowing");
  static_assert(!SendableWith<SendType::FarmRate, double>, "no narrowing");
  static_assert(!SendableWith<SendType::TaskValueChange, int32_t>, "a task kind is a TaskType");
  static_assert(SendableEmpty<SendType::StartBattle>);
  static_assert(!SendableEmpty<SendType::GoldChange>, "a value change has data");
  // The catalogue's payload order.
  const msg::ExpChange exp{{1, 2, UIInfoType::EXP}, 3};
  // The 4 is the numeric value of UIInfoType::EXP, so this fails on a renumbered enumeration as
  // well as on reordered fields.
  EXPECT_EQ((std::vector<int>{exp.oldValue, exp.newValue, static_cast<int>(exp.type), exp.needExp}),
            (std::vector<int>{1, 2, 4, 3}));
  const msg::GoldAdd add{PayType::Fur, 9};
  EXPECT_EQ(add.type, PayType::Fur);
  EXPECT_EQ(add.amount, 9);
}
