// Shared set-up of the tween tests: a runtime with its tween manager, a quiet log that still
// counts errors, a plain graphic to fade and tint, and exact stepping of the virtual clock.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "support/LogLines.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace tween_test {

// A graphic that draws nothing: the tweens only touch its colour.
struct PlainGraphic : engine::ComponentOf<PlainGraphic, engine::Graphic> {
  void Draw(engine::DrawContext&, float) override {}
};

class TweenFixture : public ::testing::Test {
 protected:
  TweenFixture() { engine::log::SetConsoleEnabled(false); }

  // Steps the clock to `time` seconds of game time in frames of at most `frame` seconds.
  void RunTo(double time, double frame = 1.0 / 60) {
    while (rt.GetClock().GameTime() < time - 1e-12) {
      double left = time - rt.GetClock().GameTime();
      rt.Step(std::min(left, frame));
    }
  }
  double Now() { return rt.GetClock().GameTime(); }
  engine::GameObject* Make(const char* name, engine::GameObject* parent = nullptr) {
    return rt.GetScene().CreateObject(name, parent);
  }

  engine::Runtime rt;
  engine::TweenManager& tweens = rt.Service<engine::TweenManager>();
  // The error lines logged since the fixture was made.
  std::vector<std::string> Errors() const { return _Logs.ErrorLines(); }

 private:
  testing_support::LogLines _Logs;
};

}  // namespace tween_test
