// Shakes: back at the start and within strength for every kind; the number of steps and their
// equal timing; the half-turn between directions; the linear fade; repeatable with one source.
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "TweenFixture.h"

using namespace engine;

namespace {

// Drives position, rotation and scale shakes frame by frame and checks their offset from the
// starting value. Kind picks the shake: Shake starts it and Read brings the changed value into one
// Vec2 form, so the checks can be shared. Feed and Seed replace the random source of the fixture's
// tweens and must be called before the shake they are meant for. Some tests only bound the motion
// over many frames; others stop at the end of each step, where the offset can be worked out by
// hand.
enum class Kind { Position, Rotation, Scale };

class ShakeTest : public tween_test::TweenFixture {
 protected:
  // Replays `values` in a cycle as the shake's random numbers.
  void Feed(std::vector<float> values) {
    // The position is shared, so copies of the function go on through one cycle and do not each
    // start again. The list must not be empty, since its size is the divisor.
    auto i = std::make_shared<size_t>(0);
    tweens.SetRandomSource([values, i] { return values[(*i)++ % values.size()]; });
  }
  // A small linear congruential stream, so each row gets its own repeatable numbers.
  void Seed(uint32_t seed) {
    auto s = std::make_shared<uint32_t>(seed);
    tweens.SetRandomSource([s] {
      *s = *s * 1664525u + 1013904223u;
      // The upper 24 bits over 2^24 give a number from 0 up to but not including 1. A float holds
      // 24 bits exactly, so none is rounded up to 1.
      return static_cast<float>(*s >> 8) / static_cast<float>(1u << 24);
    });
  }
  Tween& Shake(Kind kind, RectTransform& rt, float duration, float strength, int vibrato, float randomness,
               bool fadeOut) {
    switch (kind) {
      case Kind::Position: return tweens.ShakePosition(rt, duration, strength, vibrato, randomness, fadeOut);
      case Kind::Rotation: return tweens.ShakeRotation(rt, duration, strength, vibrato, randomness, fadeOut);
      case Kind::Scale: break;
    }
    return tweens.ShakeScale(rt, duration, strength, vibrato, randomness, fadeOut);
  }
  // What the shake changes, as a point (rotation on x).
  static Vec2 Read(Kind kind, const RectTransform& rt) {
    switch (kind) {
      case Kind::Position: return rt.Position();
      // With y at 0 the length of a difference is just the size of the angle.
      case Kind::Rotation: return {rt.Rotation(), 0};
      case Kind::Scale: break;
    }
    return rt.LocalScale();
  }
};

TEST_F(ShakeTest, EndsWhereItStartedAndNeverGoesBeyondItsStrength) {
  struct Row {
    const char* Name;
    Kind Which;
    float Duration, Strength;
    int Vibrato;
    float Randomness;
    bool FadeOut;
  } rows[] = {
      {"position", Kind::Position, 0.5f, 30, 10, 90, true},
      {"position, no fade", Kind::Position, 1.0f, 50, 20, 45, false},
      {"realm rotation", Kind::Rotation, 1.0f, 30, 10, 90, true},
      {"card rotation", Kind::Rotation, 0.2f, 45, 10, 90, true},
      {"button scale", Kind::Scale, 0.5f, 0.5f, 10, 90, true},
      {"entry scale, no fade", Kind::Scale, 0.2f, 1.0f, 10, 90, false},
  };
  GameObject* parent = Make("Parent");
  // The parent is moved, turned and scaled, and the child below has its own pose, so a shake that
  // assumes zero or identity would not come back to its start.
  parent->Transform().SetAnchoredPosition({300, 200});
  parent->Transform().SetRotation(15);
  parent->Transform().SetLocalScale({1.5f, 1.5f});
  for (const Row& r : rows) {
    for (uint32_t seed : {1u, 7u, 12345u}) {
      Seed(seed);
      RectTransform& rt = Make(r.Name, parent)->Transform();
      rt.SetAnchoredPosition({40, -25});
      rt.SetRotation(20);
      rt.SetLocalScale({1.2f, 0.8f});
      // Must be read before the shake exists, as the checks compare with this value.
      Vec2 start = Read(r.Which, rt);
      double t0 = Now();
      TweenRef shake = &Shake(r.Which, rt, r.Duration, r.Strength, r.Vibrato, r.Randomness, r.FadeOut);
      float widest = 0;
      // The reference turns empty when the shake is over. The limit of 5 s ends the loop if that
      // does not happen, and the duration check then fails.
      while (shake && Now() < t0 + 5) {
        RunTo(Now() + 1.0 / 120, 1.0 / 120);
        Vec2 d = Read(r.Which, rt) - start;
        // A scale shake moves both axes by the same amount; the others move one point.
        float off = r.Which == Kind::Scale ? std::max(std::fabs(d.X), std::fabs(d.Y)) : d.Length();
        EXPECT_LE(off, r.Strength * 1.0001f + 1e-3f) << r.Name << " seed " << seed << " at " << Now() - t0;
        widest = std::max(widest, off);
      }
      EXPECT_NEAR(Now() - t0, r.Duration, 1.0 / 120 + 1e-9) << r.Name;
      // A shake that did nothing would pass the bounds and the return to the start; this rules it
      // out.
      EXPECT_GT(widest, 0.3f * r.Strength) << r.Name << ": it must actually shake";
      Vec2 end = Read(r.Which, rt);
      EXPECT_NEAR(end.X, start.X, 1e-3) << r.Name << " seed " << seed;
      EXPECT_NEAR(end.Y, start.Y, 1e-3) << r.Name << " seed " << seed;
    }
  }
}

TEST_F(ShakeTest, TakesFloorOfVibratoTimesDurationStepsOfEqualTimeAtLeastTwo) {
  // Steps is the whole part of Duration * Vibrato: 0.25 * 10 = 2.5 gives 2. 0.1 * 10 = 1 is raised
  // to 2, as one step could only stay at the start.
  struct Row {
    float Duration;
    int Vibrato;
    int Steps;
  } rows[] = {{0.5f, 10, 5}, {1.0f, 10, 10}, {0.7f, 10, 7}, {0.3f, 20, 6}, {0.25f, 10, 2}, {0.1f, 10, 2}};
  const float strength = 10;
  for (const Row& r : rows) {
    Feed({0.3f});  // randomness 0: every direction is the exact opposite of the one before
    RectTransform& rt = Make("Shaken")->Transform();
    Vec2 start = rt.Position();
    double t0 = Now(), step = r.Duration / r.Steps;
    tweens.ShakePosition(rt, r.Duration, strength, r.Vibrato, 0, false);
    Vec2 previous;
    // The last step leads back to the start and is checked after the loop, so k stops one short.
    for (int k = 1; k < r.Steps; ++k) {
      // Half way through a step the way between opposite points passes near the start.
      RunTo(t0 + (k - 0.5) * step, step / 4);
      // The first step leaves from the start itself and not from an opposite point, so it is left
      // out.
      if (k > 1) {
        EXPECT_LT((rt.Position() - start).Length(), strength * 0.75f) << r.Steps << " steps, k=" << k;
      }
      RunTo(t0 + k * step, step / 4);
      Vec2 off = rt.Position() - start;
      // Without a fade each step but the last ends at full strength. Steps of unequal time would
      // not be at their end point here.
      EXPECT_NEAR(off.Length(), strength, 1e-3) << r.Steps << " steps: the end of step " << k;
      if (k > 1) {
        EXPECT_NEAR(off.X, -previous.X, 1e-3) << r.Steps << " steps, k=" << k;
        EXPECT_NEAR(off.Y, -previous.Y, 1e-3) << r.Steps << " steps, k=" << k;
      }
      previous = off;
    }
    RunTo(t0 + r.Duration, step / 4);
    EXPECT_NEAR((rt.Position() - start).Length(), 0, 1e-3) << r.Steps << " steps";
  }
}

TEST_F(ShakeTest, DirectionsTurnHalfATurnPlusOrMinusTheRandomness) {
  // Random numbers 0, 0.5, 0, ~1 with randomness 90: start at 0°, then turns of 180°, 90°, 270°.
  Feed({0.0f, 0.5f, 0.0f, 0.9999999f});
  RectTransform& rt = Make("Turns")->Transform();
  tweens.ShakePosition(rt, 0.5f, 10, 10, 90, false);  // 5 steps of 0.1 s
  // The directions add up: 0°, then 180°, then 270°, then 540°, which is 180° again. The fifth
  // step goes back to the start.
  const Vec2 want[] = {{10, 0}, {-10, 0}, {0, -10}, {-10, 0}, {0, 0}};
  for (int k = 0; k < 5; ++k) {
    RunTo(0.1 * (k + 1), 0.025);
    EXPECT_NEAR(rt.Position().X, want[k].X, 1e-3) << "step " << k;
    EXPECT_NEAR(rt.Position().Y, want[k].Y, 1e-3) << "step " << k;
  }
}

TEST_F(ShakeTest, FadingOutShrinksEachStepLinearlyToNothing) {
  // The size falls by a quarter of the strength per step: 10, 7.5, 5, 2.5 and 0 for five steps of
  // 0.1 s.
  struct Row {
    Kind Which;
    std::vector<float> Random;
    std::vector<float> Want;  // offset at the end of each step
  } rows[] = {
      // Directions 36°, 216°, 351°, 216°: rotation goes +, −, +, − by the whole size of each step.
      {Kind::Rotation, {0.1f, 0.5f, 0.25f, 0.75f}, {10, -7.5f, 5, -2.5f, 0}},
      {Kind::Position, {0.0f, 0.5f}, {10, -7.5f, 5, -2.5f, 0}},
  };
  for (const Row& r : rows) {
    Feed(r.Random);
    RectTransform& rt = Make("Fading")->Transform();
    double t0 = Now();
    // The position row gets randomness 0, so its directions alternate between 0° and 180° and x
    // shows the whole offset.
    Shake(r.Which, rt, 0.5f, 10, 10, r.Which == Kind::Rotation ? 90.0f : 0.0f, true);
    for (size_t k = 0; k < r.Want.size(); ++k) {
      RunTo(t0 + 0.1 * (k + 1), 0.025);
      EXPECT_NEAR(Read(r.Which, rt).X, r.Want[k], 1e-3) << "step " << k;
    }
  }
}

TEST_F(ShakeTest, AScaleShakePulsesBothAxesTogether) {
  Seed(3);
  RectTransform& rt = Make("Pulse")->Transform();
  // Unequal axes tell an equal amount added to both from a common factor, which would change x
  // more than y.
  rt.SetLocalScale({1.2f, 0.8f});
  tweens.ShakeScale(rt, 0.5f, 0.3f, 10, 90, false);
  bool larger = false, smaller = false;
  // 30 frames of 1/60 s cover the whole 0.5 s.
  for (int frame = 0; frame < 30; ++frame) {
    RunTo(Now() + 1.0 / 60);
    Vec2 off = rt.LocalScale() - Vec2{1.2f, 0.8f};
    ASSERT_NEAR(off.X, off.Y, 1e-5) << "frame " << frame << ": the picture keeps its proportions";
    // A third of the strength has to be passed in each direction, so a tiny wobble does not count.
    larger |= off.X > 0.1f;
    smaller |= off.X < -0.1f;
  }
  EXPECT_TRUE(larger && smaller) << "it grows and shrinks";
}

TEST_F(ShakeTest, TheSameRandomSourceGivesTheSameShake) {
  std::vector<std::vector<float>> runs;
  for (int run = 0; run < 2; ++run) {
    // Seeding again restarts the stream; otherwise the second run would go on with later numbers
    // and take another path.
    Seed(99);
    RectTransform& rt = Make("Again")->Transform();
    tweens.ShakeScale(rt, 0.5f, 0.5f, 10, 90, true);
    std::vector<float> path;
    for (int frame = 0; frame < 30; ++frame) {
      RunTo(Now() + 1.0 / 60);
      path.push_back(rt.LocalScale().X);
      path.push_back(rt.LocalScale().Y);
    }
    runs.push_back(path);
  }
  // Compared without tolerance, though the second run starts later on the clock: the path depends
  // on the random numbers and the time since the shake began.
  EXPECT_EQ(runs[0], runs[1]);
}

}  // namespace
