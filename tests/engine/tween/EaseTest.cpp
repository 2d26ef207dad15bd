// Every easing curve against its closed form, and the pinned ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>

#include "engine/tween/Ease.h"

using namespace engine;

namespace {

// Compares Evaluate with a second statement of each curve, written in double precision as a
// textbook formula. The Curves table pairs an Ease value with its formula, and the parameterized
// test runs once per row under the row's name. Inner points are compared with a small tolerance,
// while the two ends and the values beyond them must match exactly. A separate test pins the
// default curve and how far the back curves overshoot.
constexpr double P = 3.14159265358979323846;

// Four parabolas that meet at height 1, each shifted so that its lowest point is at t = 0. For t =
// 0.5 the second applies: t becomes -0.04545, its square times 7.5625 is 0.015625, and the result
// is 0.765625.
double BounceOut(double t) {
  const double n = 7.5625, d = 2.75;
  // 7.5625 is 2.75 squared, so this arc reaches exactly 1 at t = 1 / 2.75.
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) { t -= 1.5 / d; return n * t * t + 0.75; }
  if (t < 2.5 / d) { t -= 2.25 / d; return n * t * t + 0.9375; }
  // At t = 1 the shifted t is 0.125 / 2.75, which adds 0.015625 to 0.984375 and lands on 1.
  t -= 2.625 / d;
  return n * t * t + 0.984375;
}

// One row of the table. Name becomes part of the test's name, so it must be unique and made of
// letters and digits.
struct Curve {
  const char* Name;
  Ease Which;
  std::function<double(double)> Closed;
};

// C1 sets the overshoot of the back curves. C3 is one more, so that in-back ends on C3 - C1 = 1.
// C2 is the larger overshoot for in-out-back, about 2.595, and C4 and C5 turn time into the angle
// of the elastic sines.
const double C1 = 1.70158, C2 = C1 * 1.525, C3 = C1 + 1, C4 = 2 * P / 3, C5 = 2 * P / 4.5;

const Curve Curves[] = {
    {"Linear", Ease::Linear, [](double t) { return t; }},
    {"InSine", Ease::InSine, [](double t) { return 1 - std::cos(t * P / 2); }},
    {"OutSine", Ease::OutSine, [](double t) { return std::sin(t * P / 2); }},
    {"InOutSine", Ease::InOutSine, [](double t) { return -(std::cos(P * t) - 1) / 2; }},
    {"InQuad", Ease::InQuad, [](double t) { return t * t; }},
    {"OutQuad", Ease::OutQuad, [](double t) { return 1 - (1 - t) * (1 - t); }},
    {"InOutQuad", Ease::InOutQuad, [](double t) { return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2; }},
    {"InCubic", Ease::InCubic, [](double t) { return t * t * t; }},
    {"OutCubic", Ease::OutCubic, [](double t) { return 1 - std::pow(1 - t, 3); }},
    {"InOutCubic", Ease::InOutCubic, [](double t) { return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2; }},
    {"InQuart", Ease::InQuart, [](double t) { return std::pow(t, 4); }},
    {"OutQuart", Ease::OutQuart, [](double t) { return 1 - std::pow(1 - t, 4); }},
    {"InOutQuart", Ease::InOutQuart, [](double t) { return t < 0.5 ? 8 * std::pow(t, 4) : 1 - std::pow(-2 * t + 2, 4) / 2; }},
    {"InQuint", Ease::InQuint, [](double t) { return std::pow(t, 5); }},
    {"OutQuint", Ease::OutQuint, [](double t) { return 1 - std::pow(1 - t, 5); }},
    {"InOutQuint", Ease::InOutQuint, [](double t) { return t < 0.5 ? 16 * std::pow(t, 5) : 1 - std::pow(-2 * t + 2, 5) / 2; }},
    {"InExpo", Ease::InExpo, [](double t) { return std::pow(2, 10 * t - 10); }},
    {"OutExpo", Ease::OutExpo, [](double t) { return 1 - std::pow(2, -10 * t); }},
    {"InOutExpo", Ease::InOutExpo,
     [](double t) { return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2; }},
    {"InCirc", Ease::InCirc, [](double t) { return 1 - std::sqrt(1 - t * t); }},
    {"OutCirc", Ease::OutCirc, [](double t) { return std::sqrt(1 - (t - 1) * (t - 1)); }},
    {"InOutCirc", Ease::InOutCirc,
     [](double t) {
       return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2)) + 1) / 2;
     }},
    {"InBack", Ease::InBack, [](double t) { return C3 * t * t * t - C1 * t * t; }},
    {"OutBack", Ease::OutBack, [](double t) { return 1 + C3 * std::pow(t - 1, 3) + C1 * std::pow(t - 1, 2); }},
    {"InOutBack", Ease::InOutBack,
     [](double t) {
       // At t = 0.5 the first half is ((C2 + 1) - C2) / 2 and the second (-1 + 2) / 2, so the
       // curve has no jump whatever C2 is.
       return t < 0.5 ? (std::pow(2 * t, 2) * ((C2 + 1) * 2 * t - C2)) / 2
                      : (std::pow(2 * t - 2, 2) * ((C2 + 1) * (t * 2 - 2) + C2) + 2) / 2;
     }},
    {"InElastic", Ease::InElastic, [](double t) { return -std::pow(2, 10 * t - 10) * std::sin((t * 10 - 10.75) * C4); }},
    {"OutElastic", Ease::OutElastic, [](double t) { return std::pow(2, -10 * t) * std::sin((t * 10 - 0.75) * C4) + 1; }},
    {"InOutElastic", Ease::InOutElastic,
     [](double t) {
       // At t = 0.5 the angle is -1.125 * C5, a quarter turn back, so the sine is -1 and both
       // halves give 0.5.
       return t < 0.5 ? -(std::pow(2, 20 * t - 10) * std::sin((20 * t - 11.125) * C5)) / 2
                      : (std::pow(2, -20 * t + 10) * std::sin((20 * t - 11.125) * C5)) / 2 + 1;
     }},
    {"InBounce", Ease::InBounce, [](double t) { return 1 - BounceOut(1 - t); }},
    {"OutBounce", Ease::OutBounce, [](double t) { return BounceOut(t); }},
    {"InOutBounce", Ease::InOutBounce,
     [](double t) { return t < 0.5 ? (1 - BounceOut(1 - 2 * t)) / 2 : (1 + BounceOut(2 * t - 1)) / 2; }},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Curve's namespace.
// Failures then print the name and not the raw bytes of the struct.
void PrintTo(const Curve& c, std::ostream* os) { *os << c.Name; }

class EaseTest : public ::testing::TestWithParam<Curve> {};

TEST_P(EaseTest, FollowsItsClosedFormAndLandsExactlyOnTheEnds) {
  const Curve& c = GetParam();
  // The points touch all four arcs of the bounce: up to 0.35 the first, 0.45 to 0.65 the second,
  // 0.8 the third and 0.95 the last. 0.5 is where the in-out curves change formula.
  for (double t : {0.05, 0.2, 0.35, 0.45, 0.5, 0.55, 0.65, 0.8, 0.95})
    EXPECT_NEAR(Evaluate(c.Which, static_cast<float>(t)), c.Closed(t), 2e-4) << c.Name << " at t=" << t;
  // Exact on purpose: formulas that only come close to 0 or 1 have to be pinned at the ends.
  EXPECT_EQ(Evaluate(c.Which, 0.0f), 0.0f) << c.Name;
  EXPECT_EQ(Evaluate(c.Which, 1.0f), 1.0f) << c.Name;
  // Outside [0, 1] the curve holds its end values.
  EXPECT_EQ(Evaluate(c.Which, -0.5f), 0.0f) << c.Name;
  EXPECT_EQ(Evaluate(c.Which, 1.5f), 1.0f) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(AllCurves, EaseTest, ::testing::ValuesIn(Curves),
                         [](const ::testing::TestParamInfo<Curve>& info) { return std::string(info.param.Name); });

TEST(EaseDefaults, TheDefaultIsOutQuadraticAndBackOvershootsByTheStandardAmount) {
  EXPECT_EQ(DefaultEase, Ease::OutQuad);
  // Overshoot 1.70158 is the classic 10 %: out-back peaks at 1.0998, in-back dips to −0.0998.
  double peak = 0, dip = 0;
  // The extremes lie near t = 0.58 for out-back and 0.42 for in-back. The curves are flat there,
  // so steps of 0.001 miss them by far less than the tolerance.
  for (int i = 0; i <= 1000; ++i) {
    peak = std::max<double>(peak, Evaluate(Ease::OutBack, i / 1000.0f));
    dip = std::min<double>(dip, Evaluate(Ease::InBack, i / 1000.0f));
  }
  EXPECT_NEAR(peak, 1.0998, 1e-3);
  EXPECT_NEAR(dip, -0.0998, 1e-3);
}

}  // namespace
