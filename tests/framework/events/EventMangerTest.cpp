// The event bus: delivery order, lazy removal of owned subscriptions, duplicate refusals with their
// log lines, and the list changing under a delivery (subscribe, nested raise, throw).
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "support/LogLines.h"
#include "engine/core/Scene.h"
#include "framework/events/EventManger.h"

namespace {

using ErrorLog = testing_support::LogLines;

// A subscriber that writes its name (and the record's id) into a shared call log.
struct Listener {
  std::string Tag;
  // Points to the fixture's log and is not owned, so the log must outlive the listener.
  std::vector<std::string>* Calls = nullptr;
  void OnItem(const ItemChangeEvent& e) { Calls->push_back(Tag + ":" + std::to_string(e.ItemId)); }
  // Has the same signature as OnItem, for the case where two methods of one object must count as
  // two handlers.
  void OnItemOther(const ItemChangeEvent& e) { Calls->push_back(Tag + "/other"); }
};

// A free function has no object to carry the log, so it finds the log here. The fixture sets the
// pointer before each test and clears it afterwards.
std::vector<std::string>* g_FreeCalls = nullptr;
void FreeOnItem(const ItemChangeEvent& e) { g_FreeCalls->push_back("free:" + std::to_string(e.ItemId)); }

class EventMangerTest : public ::testing::Test {
 protected:
  void SetUp() override { g_FreeCalls = &Calls; }
  void TearDown() override { g_FreeCalls = nullptr; }

  // All listeners write to one log, which makes the order across subscribers visible. Delegates
  // hold a listener's address, so the returned object must be in its final place before it is
  // registered.
  Listener Make(std::string tag) { return Listener{std::move(tag), &Calls}; }
  // Turns "no list was ever made for this type" into 0. Tests that care about the difference ask
  // the bus directly.
  std::size_t Count() const { return Bus.SubscriptionCount<ItemChangeEvent>().value_or(0); }

  // A separate bus for each test, not the shared Instance(), so subscriptions cannot carry over
  // from one test to the next.
  EventManger Bus;
  engine::Scene World;
  std::vector<std::string> Calls;
  ErrorLog Errors;
};

TEST_F(EventMangerTest, DeliversToEverySubscriberInSubscriptionOrder) {
  Listener a = Make("a"), b = Make("b");
  engine::GameObject* panel = World.CreateObject("MainPanel");
  // The four kinds of subscription are mixed on purpose: a plain method, an owned one, a free
  // function and a keyed closure. They must share one order, with no kind called ahead of another.
  Bus.Register(MakeDelegate<&Listener::OnItem>(&a));
  Bus.Register(panel, MakeDelegate<&Listener::OnItem>(&b));
  Bus.Register(MakeDelegate<&FreeOnItem>());
  Bus.Register(EventManger::CallBackType<ItemChangeEvent>::Keyed(
      &Calls, [this](const ItemChangeEvent& e) { Calls.push_back("closure:" + std::to_string(e.ItemId)); }));

  Bus.Excute(ItemChangeEvent{.ItemId = 11});
  Bus.Excute(ItemChangeEvent{.ItemId = 12});

  EXPECT_EQ(Calls, (std::vector<std::string>{"a:11", "b:11", "free:11", "closure:11", "a:12", "b:12", "free:12",
                                             "closure:12"}));
  EXPECT_TRUE(Errors.ErrorLines().empty());
}

TEST_F(EventMangerTest, RaisingATypeNobodySubscribedToDoesNothingAndCreatesNoList) {
  Bus.Excute(LevelUpEvent{});
  // An empty optional, not 0: raising the event has not created a list. Registering for another
  // type below does not create one either, because lists are kept per event type.
  EXPECT_FALSE(Bus.SubscriptionCount<LevelUpEvent>().has_value());
  Listener a = Make("a");
  Bus.Register(MakeDelegate<&Listener::OnItem>(&a));
  EXPECT_FALSE(Bus.SubscriptionCount<LevelUpEvent>().has_value());
  EXPECT_EQ(Bus.SubscriptionCount<ItemChangeEvent>(), 1u);
}

// Each case registers on a fresh bus; the survivors are then raised once to see which stayed.
struct RegistrationCase {
  const char* Name;
  // The arguments are the bus, listeners a and b, and the objects named OwnerA and OwnerB, in that
  // order.
  std::function<void(EventManger&, Listener&, Listener&, engine::GameObject*, engine::GameObject*)> Subscribe;
  // Its size is also the expected number of subscriptions, since each one that was kept is called
  // once by the single raise.
  std::vector<std::string> Delivered;
  std::vector<std::string> ErrorLines;
};

TEST_F(EventMangerTest, DuplicateRegistrationsAreRefusedWithTheirLogLine) {
  using CB = EventManger::CallBackType<ItemChangeEvent>;
  // Static, so that the lambdas in the table can use their addresses without a capture.
  static int keyA, keyB;
  const std::vector<RegistrationCase> cases = {
      {"same method on the same object twice",
       [](EventManger& bus, Listener& a, Listener&, engine::GameObject*, engine::GameObject*) {
         bus.Register(MakeDelegate<&Listener::OnItem>(&a));
         bus.Register(MakeDelegate<&Listener::OnItem>(&a));
       },
       {"a:1"},
       {"重复添加事件ItemChangeEvent"}},
      {"same free function twice",
       [](EventManger& bus, Listener&, Listener&, engine::GameObject*, engine::GameObject*) {
         bus.Register(MakeDelegate<&FreeOnItem>());
         bus.Register(MakeDelegate<&FreeOnItem>());
       },
       {"free:1"},
       {"重复添加事件ItemChangeEvent"}},
      {"an owned subscription with an equal handler counts for a plain one",
       [](EventManger& bus, Listener& a, Listener&, engine::GameObject* owner, engine::GameObject*) {
         bus.Register(owner, MakeDelegate<&Listener::OnItem>(&a));
         // A plain registration is compared with the handlers of owned entries too, so this one is
         // refused although it names no owner.
         bus.Register(MakeDelegate<&Listener::OnItem>(&a));
       },
       {"a:1"},
       {"重复添加事件ItemChangeEvent"}},
      {"one owner with two different handlers keeps the first",
       [](EventManger& bus, Listener& a, Listener& b, engine::GameObject* owner, engine::GameObject*) {
         bus.Register(owner, MakeDelegate<&Listener::OnItem>(&a));
         // For an owned registration the owner decides: a second handler for the same event is
         // refused even though it differs from the first. The log line then begins with the
         // owner's name.
         bus.Register(owner, MakeDelegate<&Listener::OnItem>(&b));
       },
       {"a:1"},
       {"OwnerA重复添加事件ItemChangeEvent"}},
      {"two owners with the same handler are both kept",
       [](EventManger& bus, Listener& a, Listener&, engine::GameObject* owner, engine::GameObject* other) {
         bus.Register(owner, MakeDelegate<&Listener::OnItem>(&a));
         // An equal handler under another owner is not a duplicate, so the same listener is called
         // twice for one raise.
         bus.Register(other, MakeDelegate<&Listener::OnItem>(&a));
       },
       {"a:1", "a:1"},
       {}},
      {"the same method on two objects is two handlers",
       [](EventManger& bus, Listener& a, Listener& b, engine::GameObject*, engine::GameObject*) {
         bus.Register(MakeDelegate<&Listener::OnItem>(&a));
         bus.Register(MakeDelegate<&Listener::OnItem>(&b));
       },
       {"a:1", "b:1"},
       {}},
      {"two methods on one object are two handlers",
       [](EventManger& bus, Listener& a, Listener&, engine::GameObject*, engine::GameObject*) {
         bus.Register(MakeDelegate<&Listener::OnItem>(&a));
         bus.Register(MakeDelegate<&Listener::OnItemOther>(&a));
       },
       {"a:1", "a/other"},
       {}},
      {"closures under one key are one handler, under two keys two",
       [](EventManger& bus, Listener& a, Listener& b, engine::GameObject*, engine::GameObject*) {
         bus.Register(CB::Keyed(&keyA, [&a](const ItemChangeEvent& e) { a.OnItem(e); }));
         // Writes "b" where the first closure writes "a", so the result shows which was kept. Were
         // this one accepted, the log would read a:1, b:1, b:1.
         bus.Register(CB::Keyed(&keyA, [&b](const ItemChangeEvent& e) { b.OnItem(e); }));
         bus.Register(CB::Keyed(&keyB, [&b](const ItemChangeEvent& e) { b.OnItem(e); }));
       },
       {"a:1", "b:1"},
       {"重复添加事件ItemChangeEvent"}},
  };
  for (const RegistrationCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EventManger bus;
    // A log for this case alone, so that refusals from earlier rows do not count.
    ErrorLog errors;
    Calls.clear();
    Listener a = Make("a"), b = Make("b");
    engine::GameObject* owner = World.CreateObject("OwnerA");
    engine::GameObject* other = World.CreateObject("OwnerB");
    c.Subscribe(bus, a, b, owner, other);
    bus.Excute(ItemChangeEvent{.ItemId = 1});
    EXPECT_EQ(Calls, c.Delivered);
    EXPECT_EQ(errors.ErrorLines(), c.ErrorLines);
    EXPECT_EQ(bus.SubscriptionCount<ItemChangeEvent>(), c.Delivered.size());
  }
}

TEST_F(EventMangerTest, SwitchedOffOwnerIsDroppedAndDoesNotComeBack) {
  Listener a = Make("a");
  engine::GameObject* owner = World.CreateObject("MainPanel");
  Bus.Register(owner, MakeDelegate<&Listener::OnItem>(&a));

  owner->SetActive(false);
  // Switching the owner off does not remove the entry by itself. This delivery finds the owner
  // inactive, skips the handler and drops the entry.
  Bus.Excute(ItemChangeEvent{.ItemId = 1});
  EXPECT_TRUE(Calls.empty());
  EXPECT_EQ(Count(), 0u);

  // If the entry had only been skipped, it would start receiving events again from here on.
  owner->SetActive(true);
  Bus.Excute(ItemChangeEvent{.ItemId = 2});
  EXPECT_TRUE(Calls.empty());
  // The place is free again: the same owner may subscribe anew without a refusal.
  Bus.Register(owner, MakeDelegate<&Listener::OnItem>(&a));
  Bus.Excute(ItemChangeEvent{.ItemId = 3});
  EXPECT_EQ(Calls, std::vector<std::string>{"a:3"});
  EXPECT_TRUE(Errors.ErrorLines().empty());
}

TEST_F(EventMangerTest, DestroyedOwnerIsDroppedButAnInactiveParentDoesNotCount) {
  Listener dead = Make("dead"), child = Make("child");
  engine::GameObject* doomed = World.CreateObject("Doomed");
  engine::GameObject* parent = World.CreateObject("Parent");
  engine::GameObject* inner = World.CreateObject("Inner", parent);
  Bus.Register(doomed, MakeDelegate<&Listener::OnItem>(&dead));
  Bus.Register(inner, MakeDelegate<&Listener::OnItem>(&child));

  // The subscription now refers to an object that no longer exists, and the bus has to notice that
  // before it calls the handler.
  World.DestroyImmediate(doomed);
  parent->SetActive(false);  // only the owner's own flag is consulted
  Bus.Excute(ItemChangeEvent{.ItemId = 5});

  EXPECT_EQ(Calls, std::vector<std::string>{"child:5"});
  EXPECT_EQ(Count(), 1u);
}

TEST_F(EventMangerTest, OneDeliveryDropsTheDeadHeadAndCallsTheRest) {
  Listener a = Make("A"), b = Make("B"), c = Make("C");
  engine::GameObject* owner = World.CreateObject("A");
  Bus.Register(owner, MakeDelegate<&Listener::OnItem>(&a));
  Bus.Register(MakeDelegate<&Listener::OnItem>(&b));
  Bus.Register(MakeDelegate<&Listener::OnItem>(&c));
  owner->SetActive(false);

  // Dropping entry 0 moves B into its place. A walk that then went on to index 1 would miss B, so
  // "B:1" shows that no subscriber is skipped after a removal.
  Bus.Excute(ItemChangeEvent{.ItemId = 1});
  EXPECT_EQ(Calls, (std::vector<std::string>{"B:1", "C:1"}));
  EXPECT_EQ(Count(), 2u);

  Calls.clear();
  Bus.Excute(ItemChangeEvent{.ItemId = 2});
  EXPECT_EQ(Calls, (std::vector<std::string>{"B:2", "C:2"}));
}

TEST_F(EventMangerTest, HandlerSubscribedDuringDeliveryIsCalledInTheSameDelivery) {
  Listener late = Make("late");
  // Enough subscribers that the late one forces the list to grow while the walk holds it.
  std::vector<Listener> early;
  // The vector is filled completely before the loop below takes addresses, because push_back may
  // move the elements and leave earlier addresses dangling.
  for (int i = 0; i < 8; ++i) early.push_back(Make("e" + std::to_string(i)));
  static int key;
  Bus.Register(EventManger::CallBackType<ItemChangeEvent>::Keyed(&key, [&](const ItemChangeEvent& e) {
    Calls.push_back("subscriber:" + std::to_string(e.ItemId));
    // Runs at each delivery: the first time it adds the listener at the end of the list being
    // walked, the second time it is refused as a duplicate.
    Bus.Register(MakeDelegate<&Listener::OnItem>(&late));
  }));
  for (Listener& l : early) Bus.Register(MakeDelegate<&Listener::OnItem>(&l));

  Bus.Excute(ItemChangeEvent{.ItemId = 7});

  // One keyed subscriber, eight early listeners and the late one.
  ASSERT_EQ(Calls.size(), 10u);
  EXPECT_EQ(Calls.front(), "subscriber:7");
  EXPECT_EQ(Calls.back(), "late:7");
  // The second delivery tries to subscribe `late` again and is refused.
  Bus.Excute(ItemChangeEvent{.ItemId = 8});
  EXPECT_EQ(Errors.ErrorLines(), std::vector<std::string>{"重复添加事件ItemChangeEvent"});
  EXPECT_EQ(Count(), 10u);
}

TEST_F(EventMangerTest, NestedDeliveryOfTheSameTypeWalksTheSameList) {
  int depth = 0;
  static int keyA, keyB;
  Bus.Register(EventManger::CallBackType<ItemChangeEvent>::Keyed(&keyA, [&](const ItemChangeEvent& e) {
    Calls.push_back("A" + std::to_string(e.ItemId));
    // Only the first run of this handler raises again; without the depth check each nested
    // delivery would start another without end.
    if (depth++ == 0) Bus.Excute(ItemChangeEvent{.ItemId = 2});
  }));
  Bus.Register(EventManger::CallBackType<ItemChangeEvent>::Keyed(
      &keyB, [&](const ItemChangeEvent& e) { Calls.push_back("B" + std::to_string(e.ItemId)); }));

  Bus.Excute(ItemChangeEvent{.ItemId = 1});
  // The outer raise calls A with 1, and A raises 2, which passes through A and B completely. Only
  // then does the outer walk go on to B with 1, so B sees the later event first.
  EXPECT_EQ(Calls, (std::vector<std::string>{"A1", "A2", "B2", "B1"}));
}

TEST_F(EventMangerTest, HandlerThatDestroysItsOwnerAndRaisesAgainSurvivesItsOwnRemoval) {
  engine::GameObject* owner = World.CreateObject("TipPanel");
  Listener after = Make("after");
  // Captured by value, so the text lives inside the closure. If dropping the subscription
  // destroyed the closure while it was still running, the push_back after the nested raise would
  // read freed memory. The bus therefore has to keep a handler alive until its call returns.
  std::string label = "a label the closure still needs after the nested delivery";
  Bus.Register(owner, EventManger::CallBackType<ItemChangeEvent>::Keyed(owner, [&, label](const ItemChangeEvent& e) {
    if (e.ItemId != 1) return;
    // From here on the owner is dead, so the nested delivery does not call this handler again but
    // removes its entry.
    World.DestroyImmediate(owner);
    Bus.Excute(ItemChangeEvent{.ItemId = 2});  // drops this very subscription
    Calls.push_back(label);
  }));
  Bus.Register(MakeDelegate<&Listener::OnItem>(&after));

  Bus.Excute(ItemChangeEvent{.ItemId = 1});

  // The nested walk removed the owner's entry, so the outer walk's next index is past the end.
  EXPECT_EQ(Calls, (std::vector<std::string>{"after:2", label}));
  EXPECT_EQ(Count(), 1u);
}

TEST_F(EventMangerTest, HandlerExceptionReachesTheRaiserAndLeavesTheListIntact) {
  Listener a = Make("a"), c = Make("c");
  bool throwNext = true;
  static int key;
  Bus.Register(MakeDelegate<&Listener::OnItem>(&a));
  Bus.Register(EventManger::CallBackType<ItemChangeEvent>::Keyed(&key, [&](const ItemChangeEvent&) {
    // std::exchange clears the flag before the throw, so the handler fails on the first delivery
    // and passes on the second.
    if (std::exchange(throwNext, false)) throw std::runtime_error("handler failed");
  }));
  Bus.Register(MakeDelegate<&Listener::OnItem>(&c));

  EXPECT_THROW(Bus.Excute(ItemChangeEvent{.ItemId = 1}), std::runtime_error);
  // The exception ends the walk at the second subscriber, so c does not receive event 1, then or
  // later.
  EXPECT_EQ(Calls, std::vector<std::string>{"a:1"});
  // The subscription that threw is kept like the others.
  EXPECT_EQ(Count(), 3u);

  Bus.Excute(ItemChangeEvent{.ItemId = 2});
  EXPECT_EQ(Calls, (std::vector<std::string>{"a:1", "a:2", "c:2"}));
}

TEST_F(EventMangerTest, UnRegisteredSubscriptionsAreDroppedAtTheNextDelivery) {
  Listener a = Make("a"), b = Make("b");
  engine::GameObject* owner = World.CreateObject("MainPanel");
  Bus.Register(MakeDelegate<&Listener::OnItem>(&a));
  Bus.Register(owner, MakeDelegate<&Listener::OnItem>(&b));
  // The same owner may subscribe to a second event type; the one-handler rule holds within each
  // type.
  Bus.Register(owner, EventManger::CallBackType<SelectCardEvent>::Keyed(
                          owner, [this](const SelectCardEvent& e) { Calls.push_back("card"); }));

  // The delegate is built anew here. It finds the subscription because equality goes by method and
  // object, not by the instance that was registered.
  Bus.UnRegister(MakeDelegate<&Listener::OnItem>(&a));
  // Clears the owner's subscriptions for both event types, which the raise of SelectCardEvent
  // below confirms.
  Bus.UnRegister(owner);
  EXPECT_EQ(Count(), 2u);  // emptied, not yet dropped
  Bus.Excute(ItemChangeEvent{.ItemId = 1});
  Bus.Excute(SelectCardEvent{.Index = 0});
  EXPECT_TRUE(Calls.empty());
  EXPECT_EQ(Count(), 0u);

  // Accepted without a log line, because the emptied entry no longer counts as a duplicate for
  // this owner.
  Bus.Register(owner, MakeDelegate<&Listener::OnItem>(&b));
  Bus.Excute(ItemChangeEvent{.ItemId = 2});
  EXPECT_EQ(Calls, std::vector<std::string>{"b:2"});
  EXPECT_TRUE(Errors.ErrorLines().empty());
}

TEST_F(EventMangerTest, HandlersReceiveTheRecordsFieldsIncludingLists) {
  std::vector<EndAttackEvent> seen;
  static int key;
  // Stores copies, because each record below is a temporary that is gone after its Excute
  // statement.
  Bus.Register(EventManger::CallBackType<EndAttackEvent>::Keyed(&key, [&](const EndAttackEvent& e) { seen.push_back(e); }));
  Bus.Excute(EndAttackEvent{.IsWin = true, .AddLife = 3, .EventId = 42, .DropItems = std::vector<ItemInfo>{{11, 2}}});
  Bus.Excute(EndAttackEvent{});

  ASSERT_EQ(seen.size(), 2u);
  EXPECT_TRUE(seen[0].IsWin);
  EXPECT_FALSE(seen[0].IsChallenge);
  EXPECT_EQ(seen[0].AddLife, 3);
  EXPECT_EQ(seen[0].EventId, 42);
  ASSERT_TRUE(seen[0].DropItems.has_value());
  EXPECT_EQ(*seen[0].DropItems, (std::vector<ItemInfo>{{11, 2}}));
  // A record raised without a list arrives with no list at all, which a handler can tell apart
  // from an empty one.
  EXPECT_FALSE(seen[1].DropItems.has_value());
}

}  // namespace
