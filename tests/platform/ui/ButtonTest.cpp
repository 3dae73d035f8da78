/*
 * Checks how a button's click event stores, removes and calls its listeners. Bound methods append
 * to a shared string log, so the log shows both which listeners ran and in what order. Removal
 * matches on object and method together, while wrapped callables cannot be matched.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Button.h"

namespace ll {
namespace {

struct Target {
  explicit Target(std::vector<std::string>* l) : log(l) {}
  std::vector<std::string>* log;
  void A() { log->push_back("A"); }
  void B() { log->push_back("B"); }
  virtual void V() { log->push_back("base"); }
  virtual ~Target() = default;
};
struct Derived : Target {
  using Target::Target;
  void V() override { log->push_back("derived"); }
};

TEST(ButtonListeners, FreshBindingOfSameObjectAndMethodRemovesTheOldOne) {
  std::vector<std::string> log;
  Target t1(&log), t2(&log);
  ButtonClickedEvent ev;
  ev.AddListener(UiAction::Bind<&Target::A>(&t1));
  ev.AddListener(UiAction::Bind<&Target::B>(&t1));
  ev.AddListener(UiAction::Bind<&Target::A>(&t2));
  ev.RemoveListener(UiAction::Bind<&Target::A>(&t1));  // built afresh
  ev.Invoke();
  // The remaining "A" comes from t2: both objects write the same letter, and its place after "B"
  // shows that the order of adding is kept.
  EXPECT_EQ(log, (std::vector<std::string>{"B", "A"}));
  // a binding of another object or another method removes nothing
  ev.RemoveListener(UiAction::Bind<&Target::A>(&t1));
  ev.RemoveListener(UiAction::Bind<&Target::B>(&t2));
  EXPECT_EQ(ev.ListenerCount(), 2u);
}

TEST(ButtonListeners, CallablesHaveNoIdentityAndVirtualMethodsDispatch) {
  std::vector<std::string> log;
  Derived d(&log);
  ButtonClickedEvent ev;
  auto fn = UiAction::From([&] { log.push_back("fn"); });
  ev.AddListener(fn);
  // Even the very same action removes nothing, so the count stays at 1.
  ev.RemoveListener(fn);
  EXPECT_EQ(ev.ListenerCount(), 1u);
  // Bound through the base class, yet the call reaches the override.
  ev.AddListener(UiAction::Bind<&Target::V>(static_cast<Target*>(&d)));
  ev.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"fn", "derived"}));
  ev.RemoveAllListeners();
  EXPECT_EQ(ev.ListenerCount(), 0u);
}

TEST(ButtonListeners, ListenerRemovedDuringInvokeStillRunsThisTime) {
  std::vector<std::string> log;
  Target t(&log);
  ButtonClickedEvent ev;
  // Removes the second listener while the event is running. The first Invoke still calls it and
  // the second does not, hence one "A".
  ev.AddListener(UiAction::From([&] { ev.RemoveListener(UiAction::Bind<&Target::A>(&t)); }));
  ev.AddListener(UiAction::Bind<&Target::A>(&t));
  ev.Invoke();
  ev.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"A"}));
}

}  // namespace
}  // namespace ll
