// The object pool: only released objects come back, parked inactive under the pool.
#include <gtest/gtest.h>

#include "framework/FwFixture.h"
#include "framework/pool/Pool.h"

namespace fwtest {
namespace {

class PoolTest : public FrameworkTest {};

TEST_F(PoolTest, OnlyReleasedObjectsComeBackLastReleasedFirst) {
  Pool* pool = Pool::Instance();
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->Get(1), nullptr);  // the pool makes nothing itself
  engine::GameObject* a = World().CreateObject("A");
  engine::GameObject* b = World().CreateObject("B");
  pool->Release(1, a);
  pool->Release(1, b);
  EXPECT_FALSE(a->ActiveSelf());
  EXPECT_EQ(a->Parent(), pool->GetGameObject());
  EXPECT_EQ(pool->Get(2), nullptr);  // kinds are separate
  EXPECT_EQ(pool->Get(1), b);
  EXPECT_EQ(pool->Get(1), a);
  EXPECT_EQ(pool->Get(1), nullptr);
}

TEST_F(PoolTest, ADoubleReleaseIsRefusedAndInitEmptiesEverything) {
  Pool* pool = Pool::Instance();
  engine::GameObject* a = World().CreateObject("A");
  pool->Release(3, a);
  pool->Release(3, a);
  EXPECT_EQ(Logs.Errors("对象池重复回收"), 1);
  EXPECT_EQ(pool->Get(3), a);
  EXPECT_EQ(pool->Get(3), nullptr);

  engine::ObjectRef b(World().CreateObject("B"));
  pool->Release(4, b.Get());
  pool->Init();
  EXPECT_TRUE(pool->PoolDict.empty());
  EXPECT_EQ(pool->Get(4), nullptr);
  Frame();
  EXPECT_FALSE(b);  // what the pool held is gone with it
}

}  // namespace
}  // namespace fwtest
