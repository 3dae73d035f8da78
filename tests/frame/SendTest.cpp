#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/Send.h"
#include "tests/platform/SceneFixture.h"

namespace {
std::vector<std::string> g_log;

struct Listener {
  std::string id;
  void OnMsg(MsgArgs a) { g_log.push_back(id + ":" + std::to_string(a.empty() ? -1 : a[0].As<int>())); }
  void Other(MsgArgs) { g_log.push_back(id + ":other"); }
};

class SendTest : public ll::test::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    g_log.clear();
  }
};

BroadcastCallBack Cb(Listener& l) { return BroadcastCallBack::Bind<&Listener::OnMsg>(&l); }
}  // namespace

TEST_F(SendTest, RegistrationIsIdempotentPerObjectAndMethod) {
  Listener a{"a"};
  Send::RegisterMsg(SendType::GoldChange, Cb(a));
  Send::RegisterMsg(SendType::GoldChange, Cb(a));
  Send::RegisterMsg(SendType::GoldChange, BroadcastCallBack::Bind<&Listener::Other>(&a));
  Send::RegisterMsg(SendType::FurChange, Cb(a));
  Send::SendMsg(SendType::GoldChange, {1});
  Send::SendMsg(SendType::FurChange, {2});
  EXPECT_EQ(g_log, (std::vector<std::string>{"a:1", "a:other", "a:2"}));
}

TEST_F(SendTest, FreshListenerRemovesTheRegisteredOne) {
  Listener a{"a"}, b{"b"};
  Send::RegisterMsg(SendType::GoldChange, Cb(a));
  Send::RegisterMsg(SendType::GoldChange, Cb(b));
  Send::UnregisterMsg(SendType::GoldChange, Cb(a));
  Send::UnregisterMsg(SendType::GoldChange, Cb(a));  // not registered: nothing
  Send::UnregisterMsg(SendType::ExpAdd, Cb(a));      // no list: nothing
  Send::SendMsg(SendType::GoldChange, {5});
  EXPECT_EQ(g_log, (std::vector<std::string>{"b:5"}));
  Send::UnregisterMsg(SendType::GoldChange, Cb(b));
  Send::SendMsg(SendType::GoldChange, {6});  // empty list: nobody
  Send::SendMsg(SendType::TimeUpdate, {});   // never registered: dropped
  EXPECT_EQ(g_log.size(), 1u);
}

TEST_F(SendTest, ReRegisteringPutsAListenerAtTheEnd) {
  Listener a{"a"}, b{"b"};
  Send::RegisterMsg(SendType::GoldChange, Cb(a));
  Send::RegisterMsg(SendType::GoldChange, Cb(b));
  Send::UnregisterMsg(SendType::GoldChange, Cb(a));
  Send::RegisterMsg(SendType::GoldChange, Cb(a));
  Send::SendMsg(SendType::GoldChange, {1});
  EXPECT_EQ(g_log, (std::vector<std::string>{"b:1", "a:1"}));
}

namespace {
struct SelfRemover {
  int calls{0};
  void OnMsg(MsgArgs) {
    ++calls;
    Send::UnregisterMsg(SendType::GoldChange, BroadcastCallBack::Bind<&SelfRemover::OnMsg>(this));
  }
};
struct Adder {
  Listener* toAdd{nullptr};
  void OnMsg(MsgArgs) {
    g_log.push_back("adder");
    Send::RegisterMsg(SendType::GoldChange, Cb(*toAdd));
  }
};
struct RemovesOther {
  Listener* victim{nullptr};
  void OnMsg(MsgArgs) {
    g_log.push_back("remover");
    Send::UnregisterMsg(SendType::GoldChange, Cb(*victim));
  }
};
struct Nester {
  void OnMsg(MsgArgs a) {
    g_log.push_back("nest" + std::to_string(a[0].As<int>()));
    if (a[0].As<int>() == 1) Send::SendMsg(SendType::GoldChange, {2});
  }
};
}  // namespace

TEST_F(SendTest, ChangesDuringDeliveryAffectOnlyLaterSends) {
  SelfRemover self;
  Send::RegisterMsg(SendType::GoldChange, BroadcastCallBack::Bind<&SelfRemover::OnMsg>(&self));
  Listener late{"late"}, victim{"victim"};
  Adder adder{&late};
  RemovesOther remover{&victim};
  Send::RegisterMsg(SendType::GoldChange, BroadcastCallBack::Bind<&Adder::OnMsg>(&adder));
  Send::RegisterMsg(SendType::GoldChange, BroadcastCallBack::Bind<&RemovesOther::OnMsg>(&remover));
  Send::RegisterMsg(SendType::GoldChange, Cb(victim));
  Send::SendMsg(SendType::GoldChange, {1});
  // The removed victim is still called in the delivery under way; the added one is not.
  EXPECT_EQ(g_log, (std::vector<std::string>{"adder", "remover", "victim:1"}));
  EXPECT_EQ(self.calls, 1);
  g_log.clear();
  Send::SendMsg(SendType::GoldChange, {2});
  EXPECT_EQ(g_log, (std::vector<std::string>{"adder", "remover", "late:2"}));
  EXPECT_EQ(self.calls, 1);
}

TEST_F(SendTest, NestedSendsDeliverAtOnceAndSeeEarlierChanges) {
  Nester n;
  Listener after{"after"};
  Send::RegisterMsg(SendType::GoldChange, BroadcastCallBack::Bind<&Nester::OnMsg>(&n));
  Send::RegisterMsg(SendType::GoldChange, Cb(after));
  Send::SendMsg(SendType::GoldChange, {1});
  EXPECT_EQ(g_log, (std::vector<std::string>{"nest1", "nest2", "after:2", "after:1"}));
}

TEST_F(SendTest, BoxesKeepTheirTypes) {
  Box i(7), f(2.5f), e(UIInfoType::Diamond);
  EXPECT_EQ(i.As<int>(), 7);
  EXPECT_FLOAT_EQ(f.As<float>(), 2.5f);
  EXPECT_EQ(e.As<UIInfoType>(), UIInfoType::Diamond);
  EXPECT_TRUE(e.IsEnum<UIInfoType>());
  EXPECT_FALSE(e.IsEnum<SendType>());
  EXPECT_EQ(e.As<SendType>(), SendType{});  // a mismatch reads the zero value
}
