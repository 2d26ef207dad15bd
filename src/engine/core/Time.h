// The frame clock: scaled game time, unscaled real time, frame delta and the fixed step; `Time`
// reads the current runtime's clock the way game code expects a global time source.
#pragma once

namespace engine {

// Something due at time t (a timer, a routine's wait, a tween, a sequence element or callback)
// happens on the first frame whose clock reads at least t − TimeTolerance: sums of 60 Hz frame
// steps land a hair off whole times, and a wait of 0.1 s must not slip to the next frame.
inline constexpr double TimeTolerance = 1e-6;

class Clock {
 public:
  static constexpr double MaxFrameDelta = 0.1;

  // Starts a frame that lasted `rawDelta` seconds of wall (or virtual) time, counted as at most
  // `maxDelta` seconds of frame delta.
  void BeginFrame(double rawDelta, double maxDelta = MaxFrameDelta);

  double GameTime() const { return _GameTime; }
  double RealTime() const { return _RealTime; }
  double DeltaTime() const { return _DeltaTime; }
  double UnscaledDeltaTime() const { return _UnscaledDelta; }
  double FixedDeltaTime() const { return _FixedDelta; }
  double FixedTime() const { return _FixedTime; }
  double TimeScale() const { return _TimeScale; }
  void SetTimeScale(double scale) { _TimeScale = scale < 0 ? 0 : scale; }
  long long FrameCount() const { return _FrameCount; }

  // Takes one fixed step from the accumulated game time; false when less than a step remains.
  bool ConsumeFixedStep();

 private:
  double _GameTime = 0, _RealTime = 0, _DeltaTime = 0, _UnscaledDelta = 0;
  double _FixedDelta = 0.02, _FixedTime = 0, _Accumulator = 0, _TimeScale = 1;
  long long _FrameCount = 0;
};

struct Time {
  static double DeltaTime();
  static double UnscaledDeltaTime();
  static double GameTime();
  static double RealTime();
  static double FixedDeltaTime();
  static double TimeScale();
  static void SetTimeScale(double scale);
  static long long FrameCount();
};

}  // namespace engine
