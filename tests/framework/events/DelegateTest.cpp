// Delegate identity: what counts as "the same handler" for the bus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/events/Delegate.h"

namespace {

// These tests check when two delegates compare equal and that a call reaches what was bound. A
// delegate is made from a method and an object, from a free function, or from a closure together
// with a key, because closures themselves cannot be compared. Target has two methods of one
// signature, so the table can vary object and method separately.
struct Target {
  int Calls = 0;
  void Hit(int n) { Calls += n; }
  void Miss(int n) { Calls -= n; }
  int Peek(int n) const { return Calls + n; }
};
int g_Total = 0;
void AddTotal(int n) { g_Total += n; }
void SubTotal(int n) { g_Total -= n; }

using IntDelegate = Delegate<void(int)>;

TEST(DelegateTest, EqualityFollowsTargetAndMethodOrKey) {
  Target x, y;
  // Only the addresses of these two serve as keys; their values are not read.
  static int key1, key2;
  struct Case {
    const char* Name;
    IntDelegate A, B;
    bool Equal;
  };
  // The row using &x both as key and as bound object shows that a key never matches a method
  // binding, even at the same address.
  const std::vector<Case> cases = {
      {"same method, same object", MakeDelegate<&Target::Hit>(&x), MakeDelegate<&Target::Hit>(&x), true},
      {"same method, other object", MakeDelegate<&Target::Hit>(&x), MakeDelegate<&Target::Hit>(&y), false},
      {"other method, same object", MakeDelegate<&Target::Hit>(&x), MakeDelegate<&Target::Miss>(&x), false},
      {"same free function", MakeDelegate<&AddTotal>(), MakeDelegate<&AddTotal>(), true},
      {"other free function", MakeDelegate<&AddTotal>(), MakeDelegate<&SubTotal>(), false},
      {"same key, different closures", IntDelegate::Keyed(&key1, [](int) {}), IntDelegate::Keyed(&key1, [](int) {}),
       true},
      {"different keys", IntDelegate::Keyed(&key1, [](int) {}), IntDelegate::Keyed(&key2, [](int) {}), false},
      {"key equal to a bound object", IntDelegate::Keyed(&x, [](int) {}), MakeDelegate<&Target::Hit>(&x), false},
      {"empty and empty", IntDelegate{}, IntDelegate{}, true},
      {"empty and bound", IntDelegate{}, MakeDelegate<&AddTotal>(), false},
      {"null target is empty", IntDelegate::Bind<&Target::Hit>(static_cast<Target*>(nullptr)), IntDelegate{}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(c.A == c.B, c.Equal);
    // Compared both ways round, since equality must be symmetric.
    EXPECT_EQ(c.B == c.A, c.Equal);
  }
}

TEST(DelegateTest, CallsReachTheirTargetAndCopiesShareTheClosure) {
  Target x;
  MakeDelegate<&Target::Hit>(&x)(3);
  EXPECT_EQ(x.Calls, 3);
  // Peek is const and returns a value: Calls is 3 from the line before, and 3 + 4 = 7.
  EXPECT_EQ(MakeDelegate<&Target::Peek>(&x)(4), 7);

  g_Total = 0;
  MakeDelegate<&AddTotal>()(5);
  EXPECT_EQ(g_Total, 5);

  static int key;
  std::vector<int> seen;
  // The closure counts its own calls. Shared between copies, it yields 10 + 1 and then 10 + 2; a
  // separate closure per copy would yield 11 twice.
  IntDelegate keyed = IntDelegate::Keyed(&key, [&seen, count = 0](int n) mutable { seen.push_back(n + ++count); });
  IntDelegate copy = keyed;
  keyed(10);
  copy(10);
  EXPECT_EQ(seen, (std::vector<int>{11, 12}));
  EXPECT_FALSE(IntDelegate{});
  EXPECT_TRUE(copy);
}

}  // namespace
