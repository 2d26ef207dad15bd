// Which idle animations count as ambient motion (drawn at the window loop's lower rate) and which ask
// for every frame: the fastest its rect's corners move decides, turns counting by the rect's reach.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/ui/IdleAnimation.h"

namespace {

using engine::IdleAnimation;

TEST(AmbientMotion, SlowIdleAnimationsAreAmbientAndFastOnesAskForEveryFrame) {
  const struct {
    const char* What;
    engine::Vec2 Size;
    void (*Keys)(IdleAnimation&);
    bool Ambient;
  } cases[] = {
      {"a title floating 12 units in 2.5 s", {800, 300},
       [](IdleAnimation& a) { a.Position = {{0, {0, 0}}, {2.5f, {0, 12}}, {5, {0, 0}}}; }, true},
      {"a sword swaying 3 degrees in 2 s", {120, 300},
       [](IdleAnimation& a) { a.Rotation = {{0, -1.5f}, {2, 1.5f}, {4, -1.5f}}; }, true},
      {"a glow turning once in 12 s", {600, 600},
       [](IdleAnimation& a) {
         a.Smooth = false;
         a.Rotation = {{0, 0}, {12, 360}};
       },
       false},
      {"the same turn on a small dot", {10, 10},
       [](IdleAnimation& a) {
         a.Smooth = false;
         a.Rotation = {{0, 0}, {12, 360}};
       },
       true},
      {"a jump of 100 units in a second", {100, 100},
       [](IdleAnimation& a) { a.Position = {{0, {0, 0}}, {1, {100, 0}}, {2, {0, 0}}}; }, false},
      {"a colour pulse", {500, 500},
       [](IdleAnimation& a) { a.Tint = {{0, engine::Color::White()}, {0.8f, {1, 1, 1, 0.6f}}, {1.6f, engine::Color::White()}}; },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    engine::Runtime rt;
    engine::GameObject* o = rt.GetScene().CreateObject("Animated");
    o->Transform().SetSizeDelta(c.Size);
    c.Keys(*o->AddComponent<IdleAnimation>());
    rt.Step(1.0 / 60);
    EXPECT_EQ(rt.AmbientFrameRequested(), c.Ambient);
    EXPECT_EQ(rt.FrameRequested(), !c.Ambient);
  }
}

}  // namespace
