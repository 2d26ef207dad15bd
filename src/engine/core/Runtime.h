// The runtime: one scene, its clock and scheduler, the engine services, and the fixed frame order.
// Exactly one runtime is current at a time; tests make their own, the game makes one at start.
#pragma once
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

namespace engine {

// The steps of a frame that services can hook into; they run in this order within Step.
enum class Phase { FixedTick, Input, Tweens, Layout, Render };

class Runtime {
 public:
  // Becomes the current runtime until destroyed (the previous one is current again afterwards; one
  // destroyed out of order just leaves the chain).
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;

  static Runtime& Current();
  static bool HasCurrent();

  Scene& GetScene() { return _Scene; }
  Clock& GetClock() { return _Clock; }
  Scheduler& GetScheduler() { return _Scheduler; }

  // The service of type T, created on first use (from `Runtime&` when it takes one); services are
  // destroyed in reverse order of creation, after the scene's objects.
  template <class T>
  T& Service() {
    for (auto& s : _Services)
      if (s.Type == typeid(T)) return *static_cast<T*>(s.Ptr.get());
    std::shared_ptr<void> made;
    if constexpr (std::is_constructible_v<T, Runtime&>) made = std::make_shared<T>(*this);
    else made = std::make_shared<T>();
    T* raw = static_cast<T*>(made.get());
    _Services.push_back({typeid(T), std::move(made)});
    return *raw;
  }
  // The service if it was created, else null.
  template <class T>
  T* FindService() const {
    for (auto& s : _Services)
      if (s.Type == typeid(T)) return static_cast<T*>(s.Ptr.get());
    return nullptr;
  }

  // Adds a callback to a frame phase; returns an id for RemoveHook. Hooks of a phase run in the order added.
  int AddHook(Phase phase, std::function<void()> fn);
  void RemoveHook(int id);

  // Runs one frame that lasted `frameDelta` seconds (counted as at most `maxDelta`, so that a hitch
  // does not throw the game forward): time → fixed ticks → input → updates → timers and routines →
  // tweens → end-of-frame destruction → layout → render.
  void Step(double frameDelta, double maxDelta = Clock::MaxFrameDelta);
  // Runs frames of `frameStep` seconds until `seconds` have passed (a last shorter frame for the rest).
  void Advance(double seconds, double frameStep = 1.0 / 60.0);

  // Headless waiting: one frame that lasts until the next timer or routine wait is due (at most `limit`
  // seconds; a frame of 0 when something is due now). Returns the seconds the frame lasted.
  double SkipToNextDue(double limit);
  // Something moves on its own (a tween, an animation, a list gliding): the window loop must run the
  // next frame even if this one drew nothing new. Cleared when a frame starts.
  void RequestFrame() { _FrameRequested = true; }
  bool FrameRequested() const { return _FrameRequested; }
  // Something moves slowly and for as long as the screen is shown (a title floating, a sword
  // swaying): the window loop runs the next frame, but may run such frames at a lower rate.
  void RequestAmbientFrame() { _AmbientRequested = true; }
  bool AmbientFrameRequested() const { return _AmbientRequested; }
  void RequestQuit() { _QuitRequested = true; }
  bool QuitRequested() const { return _QuitRequested; }

 private:
  struct ServiceEntry {
    std::type_index Type;
    std::shared_ptr<void> Ptr;
  };
  struct Hook {
    int Id;
    Phase At;
    std::function<void()> Fn;
  };
  void RunHooks(Phase phase);
  void Frame(double frameDelta, double maxDelta);

  Runtime* _Previous;
  Clock _Clock;
  Scheduler _Scheduler{_Clock};
  std::vector<ServiceEntry> _Services;
  Scene _Scene;
  std::vector<Hook> _Hooks;
  int _NextHook = 1;
  bool _QuitRequested = false;
  bool _FrameRequested = false;
  bool _AmbientRequested = false;
};

}  // namespace engine
