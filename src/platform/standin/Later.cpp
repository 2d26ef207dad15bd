// Delayed answers of the stand-in services.
#include "platform/standin/Later.h"

#include <utility>

#include "engine/core/Runtime.h"

void RunLater(double seconds, std::function<void()> fn) {
  if (!engine::Runtime::HasCurrent()) {
    fn();
    return;
  }
  engine::Runtime::Current().GetScheduler().Delay(seconds, std::move(fn));
}
