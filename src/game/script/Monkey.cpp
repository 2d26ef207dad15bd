// The monkey's actions and checks.
#include "game/script/Monkey.h"

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <sstream>
#include <string_view>
#include <typeinfo>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"
#include "framework/save/SaveHelper.h"
#include "framework/ui/BasePanel.h"
#include "framework/ui/TypeName.h"
#include "framework/ui/UIManager.h"
#include "game/data/Data.h"
#include "game/script/ScriptRunner.h"

namespace {

// Note drops the oldest entry once the list grows past this, so a fault report shows at most 24
// actions.
constexpr size_t RecentKept = 24;
// Error lines the game writes on purpose in answer to a player's move, each with a tip that tells the
// player: an ad offer taken again before the next video has loaded.
constexpr std::string_view Expected[] = {"CSJ激励视频未加载"};
// Sizes a phone or a desktop window can take: portrait, landscape, square, tiny.
constexpr int Sizes[][2] = {{540, 960}, {1080, 1920}, {960, 540}, {720, 1280}, {600, 600}, {90, 160}, {1280, 720}};

// Parents come before their children in `out`. An inactive object ends the descent, as nothing
// below it can be active in the hierarchy.
void Collect(engine::GameObject* object, std::vector<engine::GameObject*>& out) {
  if (!object->ActiveInHierarchy()) return;
  if (auto* g = object->GetComponent<engine::Graphic>(); g && g->RaycastTarget) out.push_back(object);
  for (const auto& child : object->Children()) Collect(child.get(), out);
}

// The object counts as its own ancestor; a null `object` gives false.
bool IsSelfOrAncestor(const engine::GameObject* ancestor, const engine::GameObject* object) {
  for (const engine::GameObject* o = object; o; o = o->Parent())
    if (o == ancestor) return true;
  return false;
}

std::string Where(engine::Vec2 p) {
  std::ostringstream s;
  s << "(" << static_cast<int>(p.X) << ", " << static_cast<int>(p.Y) << ")";
  return s.str();
}

}  // namespace

// The seed fixes the generator's sequence, and the choices of actions, points and intervals are
// drawn from that one generator. An added or removed draw shifts the choices after it.
Monkey::Monkey(engine::Application& app, std::uint32_t seed) : _App(app), _Random(seed) {}

void Monkey::Frame() { _App.Advance(_App.Options().FrameStep); }

// Callers note an action before doing it, so the screen named is the one the action was aimed at,
// and the last entry of a fault report is the action under way.
void Monkey::Note(const std::string& action) {
  _Recent.push_back(TopScreen() + ": " + action);
  if (_Recent.size() > RecentKept) _Recent.pop_front();
}

// Searches the layers from High to Low and each panel list from its end, so the latest entry of
// the highest layer wins.
std::string Monkey::TopScreen() const {
  UIManager& ui = UIManager::Instance();
  for (UIManager::UILayer layer : {UIManager::UILayer::High, UIManager::UILayer::Normal, UIManager::UILayer::Low}) {
    UIManager::UIGroup* group = ui.GetGroup(layer);
    if (!group) continue;
    for (auto it = group->panelList.rbegin(); it != group->panelList.rend(); ++it) {
      BasePanel* panel = it->Get();
      if (!panel) continue;
      // Dereferencing the pointer makes typeid yield the panel's derived class rather than
      // BasePanel.
      std::string name = BareName(DemangledName(typeid(*panel)));
      // The tip layer is always open and takes no taps of its own.
      if (name != "AutoTipPanel") return name;
    }
  }
  return "(none)";
}

std::vector<Monkey::Target> Monkey::Targets() const {
  engine::Runtime& rt = _App.GetRuntime();
  engine::UiSystem& ui = rt.Service<engine::UiSystem>();
  // Brings the layout up to date first, since the centres below are read from it.
  ui.UpdateLayout();
  const engine::Screen& display = rt.Service<engine::Screen>();
  engine::EventSystem& events = rt.Service<engine::EventSystem>();
  std::vector<engine::GameObject*> found;
  for (const auto& root : rt.GetScene().Roots()) Collect(root.get(), found);
  std::vector<Target> out;
  for (engine::GameObject* object : found) {
    engine::Vec2 world = ScriptRunner::CenterOf(*object);
    engine::Vec2 screen = ui.MainCamera().WorldToScreen(world);
    if (screen.X < 0 || screen.Y < 0 || screen.X > static_cast<float>(display.Width) ||
        screen.Y > static_cast<float>(display.Height))
      continue;
    std::vector<engine::RaycastResult> hits = events.RaycastAll(screen);
    if (hits.empty()) continue;
    const engine::GameObject* front = hits.front().Object;
    // Both directions count as reaching the object: a button whose label is hit in front, or a
    // child whose parent takes the hit. Any other front object covers it, and it is left out.
    if (!IsSelfOrAncestor(object, front) && !IsSelfOrAncestor(front, object)) continue;
    out.push_back({object, world, events.PressTarget(screen) != nullptr});
  }
  return out;
}

engine::Vec2 Monkey::RandomPoint() {
  engine::Runtime& rt = _App.GetRuntime();
  const engine::Screen& display = rt.Service<engine::Screen>();
  std::uniform_real_distribution<float> x(0, static_cast<float>(display.Width)), y(0, static_cast<float>(display.Height));
  // Braces evaluate from left to right, so x is drawn before y and a seed gives the same point
  // again. The result is in world coordinates, as Tap and Drag expect.
  return rt.Service<engine::UiSystem>().MainCamera().ScreenToWorld({x(_Random), y(_Random)});
}

// The frame in between makes the game see press and release in separate frames.
void Monkey::Tap(engine::Vec2 world) {
  _App.PointerDown(world);
  Frame();
  _App.PointerUp(world);
  Frame();
}

void Monkey::Drag(engine::Vec2 from, engine::Vec2 to) {
  constexpr int Steps = 6;
  _App.PointerDown(from);
  Frame();
  // A drag from x = 0 to x = 60 passes 10, 20 and so on to 60. The last step has t = 1, so the
  // pointer is already at `to` when it is released.
  for (int i = 1; i <= Steps; ++i) {
    float t = static_cast<float>(i) / Steps;
    _App.PointerMove({from.X + (to.X - from.X) * t, from.Y + (to.Y - from.Y) * t});
    Frame();
  }
  _App.PointerUp(to);
  Frame();
}

void Monkey::Back() {
  // Android's back key arrives as this key; a desktop's Escape means the same to a player.
  for (SDL_Keycode key : {SDLK_AC_BACK, SDLK_ESCAPE}) {
    // The zeroed event is reused for the release, so key down and key up carry the same key code.
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    _App.Events().HandleSdlEvent(e);
    e.type = SDL_KEYUP;
    _App.Events().HandleSdlEvent(e);
  }
  Frame();
}

void Monkey::Resize() {
  const auto& size = Sizes[std::uniform_int_distribution<size_t>(0, std::size(Sizes) - 1)(_Random)];
  Note("resize " + std::to_string(size[0]) + "x" + std::to_string(size[1]));
  _App.Resize(size[0], size[1]);
  Frame();
  // Draws once at the new size right away instead of waiting for the next periodic render in Run.
  _App.RenderFrame();
  ++_Tally.Resizes;
}

// Pauses the game, compares the stored record with the one in memory, then resumes. Exceptions
// from reading the store become the returned reason, so the resume still runs.
std::string Monkey::CloseAndCheck() {
  if (_App.OnPause) _App.OnPause(true);
  std::string why;
  if (SaveHelper::IsOpen()) {
    try {
      // A second connection sees exactly what a restarted game would load.
      engine::KeyValueStore fresh(SaveHelper::Store().Path());
      if (fresh.TypeOf(Data::PlayerDataKey) == engine::KeyValueStore::ValueType::Text) {
        std::string text = fresh.GetString(Data::PlayerDataKey);
        ::PlayerData stored = ::PlayerData::FromJsonText(text);
        // Both sides are written by ToJsonText, so spacing in the stored text makes no difference.
        // With no record in memory, a stored one merely has to parse.
        if (Data::PlayerData && stored.ToJsonText() != Data::PlayerData->ToJsonText())
          why = "the stored record differs from the one in play after closing";
      } else if (Data::PlayerData) {
        why = "no record is stored after closing";
      }
    } catch (const std::exception& e) {
      why = std::string("the stored record does not read back after closing: ") + e.what();
    }
  }
  if (_App.OnPause) _App.OnPause(false);
  ++_Tally.Closes;
  return why;
}

// One roll of 0 to 99 picks the action: 0-1 resize, 2-3 back, 4-9 wait, 10-15 drag, 16-21 double
// tap, 22-99 tap. The thresholds are cumulative, so their order matters. The tally counts the
// action for the screen that was on top before it.
void Monkey::Step() {
  std::uniform_int_distribution<int> percent(0, 99);
  int roll = percent(_Random);
  ++_Tally.Actions;
  ++_Tally.Screens[TopScreen()];
  if (roll < 2) return Resize();
  if (roll < 4) {
    Note("back");
    return Back();
  }
  if (roll < 10) {
    // Let the game breathe now and then, so fights play out and timed screens move on.
    double wait = std::uniform_real_distribution<double>(0.2, 3.0)(_Random);
    Note("wait " + std::to_string(wait));
    _App.Advance(wait);
    return;
  }
  std::vector<Target> targets = Targets();
  std::vector<Target> reacting;
  for (const Target& t : targets)
    if (t.Reacts) reacting.push_back(t);
  auto pick = [&]() -> engine::Vec2 {
    // Mostly what answers a press (that is how a player moves on), sometimes anything, sometimes nothing.
    int r = percent(_Random);
    // A roll below 75 takes a reacting target, 75 to 91 any target, 92 and up a random point. With
    // nothing reacting, low rolls use the full list; with no targets at all, a random point is
    // used.
    const std::vector<Target>& from = (r < 75 && !reacting.empty()) ? reacting : targets;
    if (r >= 92 || from.empty()) return RandomPoint();
    return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(_Random)].World;
  };
  engine::Vec2 a = pick();
  if (roll < 16) {
    // Both ends are chosen before the pointer goes down, from the same list of targets.
    engine::Vec2 b = pick();
    Note("drag " + Where(a) + " to " + Where(b));
    return Drag(a, b);
  }
  if (roll < 22) {
    Note("double tap " + Where(a));
    Tap(a);
    // The second tap hits the same point even if the first one has opened or closed a screen.
    return Tap(a);
  }
  Note("tap " + Where(a));
  Tap(a);
}

// Alternates steps with periodic renders and close checks until a fault, a quit request or the end
// of the time. The listener records an error line while the game runs, and the loop sees it after
// the current step.
int Monkey::Run(double seconds, std::ostream& out) {
  std::string fault;
  int listener = engine::log::AddListener([&](engine::log::Level level, std::string_view line) {
    // The first error is kept, because later ones are often its consequences.
    if (level != engine::log::Level::Error || !fault.empty()) return;
    // The whole line must equal an expected entry; a longer line that contains it is still a
    // fault.
    if (std::find(std::begin(Expected), std::end(Expected), line) == std::end(Expected)) fault = "error line in the log: " + std::string(line);
  });
  engine::Runtime& rt = _App.GetRuntime();
  // The deadline is tested between steps, so a last wait of up to 3 seconds can run past it.
  double end = rt.GetClock().RealTime() + seconds;
  long long sinceRender = 0, sinceClose = 0;
  std::uniform_int_distribution<int> closeEvery(200, 600);
  long long nextClose = closeEvery(_Random);
  while (fault.empty() && !rt.QuitRequested() && rt.GetClock().RealTime() < end) {
    Step();
    if (++sinceRender >= 30) {
      _App.RenderFrame();
      sinceRender = 0;
    }
    // A fault already found by the step is not replaced by the result of a close check.
    if (++sinceClose >= nextClose && fault.empty()) {
      Note("close");
      fault = CloseAndCheck();
      sinceClose = 0;
      nextClose = closeEvery(_Random);
    }
  }
  // Runs that end before the first interval is up, or that end by a quit request, still get one
  // check.
  if (fault.empty()) {
    Note("close");
    fault = CloseAndCheck();
  }
  // The listener refers to the local `fault`, so it has to be gone before Run returns.
  engine::log::RemoveListener(listener);
  out << "monkey: " << _Tally.Actions << " actions, " << _Tally.Resizes << " resizes, " << _Tally.Closes
      << " closes; screens:";
  for (const auto& [name, n] : _Tally.Screens) out << " " << name << "=" << n;
  out << "\n";
  if (fault.empty()) return 0;
  out << "monkey: " << fault << "\nmonkey: the last actions:\n";
  for (const std::string& a : _Recent) out << "  " << a << "\n";
  return 1;
}
