// The running set of tweens and the kinds the screens make: values through getter and setter
// (every shortcut is one of these) and shakes.
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

// Keeps the set of running tweens and steps it once a frame from a runtime hook. The makers build
// a ValueTween or a ShakeTween, hand it to Register, which stamps its birth time, and tie it to a
// target; from then on Update passes elapsed time to Advance. A tween that ends is only flagged
// `_Killed` and stays in its slot while `_Busy` is above zero, because callbacks may add, kill or
// adopt tweens in the middle of a step. When the outermost Busy guard closes, Compact drops
// flagged tweens and empty slots. Adopt moves a tween out of the set when a sequence takes it
// over.
float Mix(float a, float b, float t) { return a + (b - a) * t; }
Vec2 Mix(Vec2 a, Vec2 b, float t) { return {Mix(a.X, b.X, t), Mix(a.Y, b.Y, t)}; }
Color Mix(Color a, Color b, float t) { return {Mix(a.R, b.R, t), Mix(a.G, b.G, t), Mix(a.B, b.B, t), Mix(a.A, b.A, t)}; }

// From the value read at the start to a fixed end. Plain interpolation, so angles count whole turns.
template <class T>
class ValueTween final : public Tween {
 public:
  ValueTween(std::function<T()> get, std::function<void(T)> set, T end, double duration)
      : _Get(std::move(get)), _Set(std::move(set)), _End(end), _Duration(std::max(duration, 0.0)) {}

 protected:
  double CycleDuration() const override { return _Duration; }
  // Reading the start here and not in the constructor lets the value move freely until the tween
  // really starts. Without a getter the start stays a value-initialised T.
  void Begin() override {
    if (TargetAlive() && _Get) _Start = _Get();
  }
  // `eased` is not clamped, so a curve that overshoots goes past the end: from 10 to 20 at 1.1
  // writes 21. The shortcut setters hold raw pointers, so the life check has to come before the
  // call.
  void Apply(double eased, bool) override {
    if (TargetAlive() && _Set) _Set(Mix(_Start, _End, static_cast<float>(eased)));
  }

 private:
  std::function<T()> _Get;
  std::function<void(T)> _Set;
  T _Start{}, _End;
  double _Duration;
};

enum class ShakeKind { Position, Rotation, Scale };

// Offsets computed when the shake starts; between two offsets the value eases out-quadratic.
class ShakeTween final : public Tween {
 public:
  // A negative duration becomes 0 and a negative strength loses its sign; the sign of each offset
  // comes from the random angle alone.
  ShakeTween(RectTransform& rt, ShakeKind kind, double duration, float strength, int vibrato, float randomness,
             bool fadeOut)
      : _Rt(&rt), _Kind(kind), _Duration(std::max(duration, 0.0)), _Strength(std::fabs(strength)),
        _Vibrato(vibrato), _Randomness(randomness), _FadeOut(fadeOut) {
    SetEase(Ease::Linear);  // steps of equal time
  }

 protected:
  double CycleDuration() const override { return _Duration; }

  void Begin() override {
    if (!TargetAlive()) return;
    switch (_Kind) {
      case ShakeKind::Position: _Start = _Rt->Position(); break;
      // An angle needs one number, so it travels in X and Y stays 0; Apply reads X back.
      case ShakeKind::Rotation: _Start = {_Rt->Rotation(), 0}; break;
      case ShakeKind::Scale: _Start = _Rt->LocalScale(); break;
    }
    // The small bias keeps 0.7 s × 10 (6.9999999 in binary fractions) at 7 steps.
    int steps = static_cast<int>(std::floor(_Vibrato * _Duration + 1e-4));
    // Two steps are the least that work: one out and one back. It also keeps `steps - 1`, the
    // divisor of the fade below, above zero.
    steps = std::max(steps, 2);
    // Every offset starts at zero and the loop below leaves the last one untouched, which is what
    // makes the shake end on its start value.
    _Offsets.assign(steps, Vec2{});
    float angle = RandomUnit() * 360.0f;
    for (int i = 0; i + 1 < steps; ++i) {
      // Each direction is roughly opposite the one before. With a randomness of 90 the turn lies
      // between 90 and 270 degrees; with 0 it is exactly 180, a shake along one line.
      if (i > 0) angle += 180.0f + (RandomUnit() * 2.0f - 1.0f) * _Randomness;
      // With strength 20 and 5 steps the fading sizes are 20, 15, 10 and 5, and the fifth step
      // goes to zero.
      float size = _FadeOut ? _Strength * static_cast<float>(steps - 1 - i) / static_cast<float>(steps - 1)
                            : _Strength;
      float r = angle * Deg2Rad;
      // Rotation and scale have one degree of freedom: the direction only says which way, the
      // size is the whole offset (on both scale axes, so the picture keeps its proportions).
      float signed_ = std::cos(r) >= 0 ? size : -size;
      switch (_Kind) {
        case ShakeKind::Position: _Offsets[i] = Vec2{std::cos(r), std::sin(r)} * size; break;
        case ShakeKind::Rotation: _Offsets[i] = Vec2{signed_, 0}; break;
        case ShakeKind::Scale: _Offsets[i] = Vec2{signed_, signed_}; break;
      }
    }
    // The last step leads back to where the shake began.
  }

  void Apply(double eased, bool) override {
    if (!TargetAlive() || _Offsets.empty()) return;
    int steps = static_cast<int>(_Offsets.size());
    // Splits the loop into equal steps. With 4 steps and `eased` 0.625, x is 2.5: step 2, half of
    // its time gone, so out-quadratic puts the value 0.75 of the way from offset 1 to offset 2.
    double x = std::clamp(eased, 0.0, 1.0) * steps;
    // At `eased` 1, x equals `steps`, one past the last index. The cap keeps the last step, and `x
    // - step` is then 1, its exact end.
    int step = std::min(static_cast<int>(x), steps - 1);
    Vec2 from = step > 0 ? _Offsets[step - 1] : Vec2{};
    Vec2 offset = Mix(from, _Offsets[step], static_cast<float>(Evaluate(Ease::OutQuad, x - step)));
    // Writes the remembered start plus the offset, not a change to the current value, so errors
    // don't add up; whatever else moves the same property during the shake is overwritten.
    switch (_Kind) {
      case ShakeKind::Position: _Rt->SetPosition(_Start + offset); break;
      case ShakeKind::Rotation: _Rt->SetRotation(_Start.X + offset.X); break;
      case ShakeKind::Scale: _Rt->SetLocalScale(_Start + offset); break;
    }
  }

 private:
  RectTransform* _Rt;
  ShakeKind _Kind;
  double _Duration;
  float _Strength;
  int _Vibrato;
  float _Randomness;
  bool _FadeOut;
  Vec2 _Start;
  std::vector<Vec2> _Offsets;
};

}  // namespace

// ---------------------------------------------------------------------------------------- running set

TweenManager::TweenManager(Runtime& runtime) : _Runtime(runtime) {
  _Hook = _Runtime.AddHook(Phase::Tweens, [this] {
    const Clock& clock = _Runtime.GetClock();
    Update(clock.DeltaTime(), clock.UnscaledDeltaTime());
    // A tween still waiting out its delay draws nothing new, yet its time must keep running.
    if (Count() > 0) _Runtime.RequestFrame();
  });
}

TweenManager::~TweenManager() {
  _Runtime.RemoveHook(_Hook);
  // A Busy guard opened by a destructor now counts from 1 to 2 and back, so it never reaches the
  // zero that calls Compact on a vector being cleared.
  _Busy = 1;  // nothing below may compact while the set is being torn down
  _Tweens.clear();
}

// Takes ownership. The returned reference survives growth of the vector, since only the pointers
// move, and holds until the tween is destroyed. The birth times give the length of its first step
// in Update.
Tween& TweenManager::Register(std::unique_ptr<Tween> tween) {
  Tween& t = *tween;
  t._Manager = this;
  t._BornGameTime = _Runtime.GetClock().GameTime();
  t._BornRealTime = _Runtime.GetClock().RealTime();
  _Tweens.push_back(std::move(tween));
  return t;
}

void TweenManager::Update(double gameDelta, double realDelta) {
  Busy busy(*this);
  const Clock& clock = _Runtime.GetClock();
  // Tweens made during this step wait for the next one.
  size_t count = _Tweens.size();
  // Goes by index, not iterator, because a callback may append a tween and reallocate the vector.
  // The guard above keeps the slots from shifting meanwhile.
  for (size_t i = 0; i < count; ++i) {
    Tween* t = _Tweens[i].get();
    // A slot is null when Adopt took its tween during this step.
    if (!t || t->_Killed) continue;
    // Tested before the pause, so a paused tween whose target died is dropped as well.
    if (!t->Alive()) {
      t->_Killed = true;  // its target is gone: end silently
      continue;
    }
    if (t->_Paused) continue;
    double dt = t->_Unscaled ? realDelta : gameDelta;
    // The frame's delta may cover time before the tween existed, so the first step counts from its
    // birth. Made at game time 5.00 and first stepped at 5.01, it moves by 0.01 even if the frame
    // took 0.03.
    if (t->_Fresh) {
      t->_Fresh = false;
      dt = t->_Unscaled ? clock.RealTime() - t->_BornRealTime : clock.GameTime() - t->_BornGameTime;
      dt = std::max(dt, 0.0);
    }
    t->Advance(dt);
  }
}

void TweenManager::Compact() {
  // Destroying a tween may run destructors that make or kill tweens; keep the set stable meanwhile.
  ++_Busy;
  // The dead are moved out first and destroyed last, when `_Tweens` is whole again, so a
  // destructor that registers a tween doesn't disturb a running loop. A tween killed by such a
  // destructor stays flagged until the next Compact.
  std::vector<std::unique_ptr<Tween>> dead;
  for (auto& t : _Tweens)
    if (t && t->_Killed) dead.push_back(std::move(t));
  std::erase_if(_Tweens, [](const std::unique_ptr<Tween>& t) { return !t; });
  dead.clear();
  --_Busy;
}

// The last reason that applies is not what counts: the checks stop at the first one found, which
// is then logged. A refused tween stays where it was.
std::unique_ptr<Tween> TweenManager::Adopt(Tween& tween, const Sequence& into) {
  const char* why = nullptr;
  if (tween._Manager != this) why = "it belongs to another tween manager";
  else if (tween._Parent) why = "it is already inside a sequence";
  else if (tween._Killed) why = "it has ended";
  else if (tween._Started || tween._Elapsed > 0 || !tween._Fresh) why = "it is already playing";
  else if (tween._Loops < 0) why = "it loops forever";
  // Climbs from the receiving sequence through its parents. If B sits in A, adding A to B meets A
  // on the second round and is refused; otherwise the two would own each other.
  for (const Tween* s = &into; s && !why; s = s->_Parent)
    if (s == &tween) why = "the sequence would contain itself";
  auto it = std::find_if(_Tweens.begin(), _Tweens.end(), [&](const auto& p) { return p.get() == &tween; });
  if (!why && it == _Tweens.end()) why = "it is not a running tween";
  if (why) {
    log::Error(std::string("a tween cannot join the sequence: ") + why);
    return nullptr;
  }
  std::unique_ptr<Tween> owned = std::move(*it);
  // Erasing during a step would shift later tweens down by one, and the index loops in Update and
  // Kill would skip one. The null slot left instead is passed over until Compact.
  if (_Busy == 0) _Tweens.erase(it);  // while stepping, the empty slot is dropped afterwards
  return owned;
}

int TweenManager::Kill(const Object* target, bool complete) {
  // Untied tweens have a null target, so without this test a null argument would match them all.
  if (!target) return 0;
  Busy busy(*this);
  int killed = 0;
  // The size is read anew on each pass, so a tween that a callback adds for the same target is
  // killed and counted too.
  for (size_t i = 0; i < _Tweens.size(); ++i) {
    Tween* t = _Tweens[i].get();
    if (!t || t->_Killed || t->_Target != target) continue;
    t->Kill(complete);
    ++killed;
  }
  return killed;
}

// Flagged tweens and empty slots may still sit in the vector, so its size would be too high. The
// frame hook relies on this number to stop asking for frames.
int TweenManager::Count() const {
  int n = 0;
  for (auto& t : _Tweens)
    if (t && !t->_Killed) ++n;
  return n;
}

void TweenManager::SetRandomSource(std::function<float()> unit) { _Random = std::move(unit); }

// The built-in state starts from a constant, so without a replaced source the same order of calls
// gives the same shakes in each run.
float TweenManager::Random01() {
  if (_Random) return _Random();
  // SplitMix64: shakes need no more than a cheap, evenly spread stream.
  uint64_t z = (_RandomState += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // Keeps the top 24 bits, as many as a float holds exactly, so the largest result is 1 − 2⁻²⁴ and
  // rounding never yields 1.
  return static_cast<float>(z >> 40) / static_cast<float>(1u << 24);
}

// -------------------------------------------------------------------------------------------- makers

Tween& TweenManager::To(const Object* target, std::function<float()> get, std::function<void(float)> set, float end,
                        double duration) {
  return Register(std::make_unique<ValueTween<float>>(std::move(get), std::move(set), end, duration))
      .SetTarget(target);
}

Tween& TweenManager::To(const Object* target, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end,
                        double duration) {
  return Register(std::make_unique<ValueTween<Vec2>>(std::move(get), std::move(set), end, duration))
      .SetTarget(target);
}

Tween& TweenManager::To(const Object* target, std::function<Color()> get, std::function<void(Color)> set, Color end,
                        double duration) {
  return Register(std::make_unique<ValueTween<Color>>(std::move(get), std::move(set), end, duration))
      .SetTarget(target);
}

// The transform is both what the accessors touch and what the tween is tied to, so the tween ends
// with it and the raw pointer isn't used afterwards. The other shortcuts follow the same pattern.
Tween& TweenManager::Move(RectTransform& rt, Vec2 world, double duration) {
  RectTransform* r = &rt;
  return To(r, [r] { return r->Position(); }, [r](Vec2 v) { r->SetPosition(v); }, world, duration);
}

Tween& TweenManager::LocalMove(RectTransform& rt, Vec2 local, double duration) {
  RectTransform* r = &rt;
  return To(r, [r] { return r->LocalPosition(); }, [r](Vec2 v) { r->SetLocalPosition(v); }, local, duration);
}

Tween& TweenManager::AnchorMove(RectTransform& rt, Vec2 anchored, double duration) {
  RectTransform* r = &rt;
  return To(r, [r] { return r->AnchoredPosition(); }, [r](Vec2 v) { r->SetAnchoredPosition(v); }, anchored,
            duration);
}

Tween& TweenManager::AnchorMoveY(RectTransform& rt, float y, double duration) {
  RectTransform* r = &rt;
  // X is read again at each write, so another tween or a layout can move it at the same time.
  return To(r, [r] { return r->AnchoredPosition().Y; },
            [r](float v) { r->SetAnchoredPosition({r->AnchoredPosition().X, v}); }, y, duration);
}

// Takes no shortest way round: from a reading of 350 to 10 it turns back through 340 degrees.
Tween& TweenManager::Rotate(RectTransform& rt, float degrees, double duration) {
  RectTransform* r = &rt;
  return To(r, [r] { return r->Rotation(); }, [r](float v) { r->SetRotation(v); }, degrees, duration);
}

Tween& TweenManager::Scale(RectTransform& rt, Vec2 scale, double duration) {
  RectTransform* r = &rt;
  return To(r, [r] { return r->LocalScale(); }, [r](Vec2 v) { r->SetLocalScale(v); }, scale, duration);
}

Tween& TweenManager::Fade(Graphic& graphic, float alpha, double duration) {
  Graphic* g = &graphic;
  return To(g, [g] { return g->GetColor().A; }, [g](float a) { g->SetAlpha(a); }, alpha, duration);
}

Tween& TweenManager::Fade(CanvasGroup& group, float alpha, double duration) {
  CanvasGroup* g = &group;
  return To(g, [g] { return g->Alpha; }, [g](float a) { g->Alpha = a; }, alpha, duration);
}

Tween& TweenManager::ColorTo(Graphic& graphic, Color color, double duration) {
  Graphic* g = &graphic;
  return To(g, [g] { return g->GetColor(); }, [g](Color c) { g->SetColor(c); }, color, duration);
}

Tween& TweenManager::ShakePosition(RectTransform& rt, double duration, float strength, int vibrato, float randomness,
                                   bool fadeOut) {
  return Register(std::make_unique<ShakeTween>(rt, ShakeKind::Position, duration, strength, vibrato, randomness,
                                               fadeOut))
      .SetTarget(&rt);
}

Tween& TweenManager::ShakeRotation(RectTransform& rt, double duration, float strength, int vibrato, float randomness,
                                   bool fadeOut) {
  return Register(std::make_unique<ShakeTween>(rt, ShakeKind::Rotation, duration, strength, vibrato, randomness,
                                               fadeOut))
      .SetTarget(&rt);
}

Tween& TweenManager::ShakeScale(RectTransform& rt, double duration, float strength, int vibrato, float randomness,
                                bool fadeOut) {
  return Register(std::make_unique<ShakeTween>(rt, ShakeKind::Scale, duration, strength, vibrato, randomness,
                                               fadeOut))
      .SetTarget(&rt);
}

Sequence& TweenManager::NewSequence() {
  auto seq = std::make_unique<Sequence>(*this);
  // Taken before the move: Register returns a plain Tween, while callers need the Sequence. The
  // object itself stays at the same address.
  Sequence& s = *seq;
  Register(std::move(seq));
  return s;
}

TweenManager& Tweens() { return Runtime::Current().Service<TweenManager>(); }

}  // namespace engine
