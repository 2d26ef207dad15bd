// One busy frame of every screen of the game, in the real game at 540 × 960 with its real layouts and
// pictures: the frame's update, its drawing and the post effects, timed on the wall clock until the GL
// work is finished (llvmpipe draws in its own threads, so the main thread's CPU time says nothing).
// Each benchmark reports the 50th and 90th percentile of its frames; bench/frames.sh runs them on two
// cores and prints the table. The window variant needs a display (xvfb-run); it is skipped without one.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameBench.h"
#include "engine/app/Application.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/RecyclingList.h"
#include "framework/audio/EffectManager.h"
#include "framework/ui/UIManager.h"
#include "game/config/Config.h"
#include "game/data/ConstDef.h"
#include "game/data/Data.h"
#include "game/panels/EventPanel.h"
#include "game/panels/ForgePanel.h"
#include "game/panels/MainPanel.h"
#include "game/panels/MenuPanel.h"
#include "game/panels/Opening.h"
#include "game/panels/PlayerInfoPanel.h"
#include "game/panels/ShopPanel.h"
#include "game/panels/SwordPanel.h"
#include "game/script/ScriptRunner.h"

namespace {

constexpr int WarmFrames = 30;     // caches filled, grow-ins finished
constexpr int MeasuredFrames = 400;

// A game of the benchmark's own, shut down with its folder at the end.
struct Game {
  explicit Game(const std::string& tag, bool windowed = false)
      : Folder(gamebench::FreshFolder(tag)), App(gamebench::Launch(Folder, gamebench::ExistingPlayer(), windowed)) {
    Runner = std::make_unique<ScriptRunner>(*App);
    gamebench::AdvanceToMenu(*App);
  }
  ~Game() {
    Runner.reset();
    App.reset();
    GameEnter::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(Folder, ignored);
  }
  bool Run(std::initializer_list<std::string> lines) { return gamebench::RunLines(*Runner, lines, Error); }
  // A life in progress at realm 3 with jade, rocks, a full rack and half the sword kinds found, on its
  // main screen: the background every in-life screen opens over.
  bool EnterLife() {
    if (!Run({"{\"call\": [\"Script.SkipStoryEvents\"]}"})) return false;
    PlayerData& p = *Data::PlayerData;
    p.GameStart = true;
    p.Level = 3;
    p.LevelQulity = 3;
    p.Exp = 500;
    p.Life = 40;
    p.MonsterLevel = 3;
    p.Time = 40;
    p.RandomSeed = 20240310;
    p.ItemData.ItemList = {{ConstDef::SoltId, 6}, {ConstDef::JadeId, 500}, {ConstDef::MetalRockId, 3}};
    p.SwordData.SwordList = {{1, 101, 0, 0}, {2, 102, 0, 0}, {3, 103, 0, 0}, {4, 308, 0, 0}, {5, 104, 0, 0}};
    bool take = true;
    for (const cfg::Sword& row : Config::Table().TbSword().DataList()) {
      if (take) p.SwordData.UnlockList.push_back(row.Id);
      take = !take;
    }
    MenuPanel* menu = UIManager::Instance().Get<MenuPanel>();
    if (!menu) return (Error = "no menu", false);
    menu->OnContinueBtnClick();  // the main screen opens and the life is entered, as the menu does
    App->Advance(1.0);
    return UIManager::Instance().Get<MainPanel>() != nullptr || (Error = "no main screen", false);
  }

  std::filesystem::path Folder;
  std::unique_ptr<engine::Application> App;
  std::unique_ptr<ScriptRunner> Runner;
  std::string Error;
};

// Waits until the GL work of the frame is done: glFinish through SDL's context (the window and the
// offscreen output alike). Looked up each time: each benchmark's game loads the GL library anew,
// not always at the same address.
void FinishGl() {
  using Fn = void (*)();
  if (Fn finish = reinterpret_cast<Fn>(SDL_GL_GetProcAddress("glFinish"))) finish();
}

// Nanoseconds on a CPU so far of this process's threads: the calling thread's and all the others'
// (llvmpipe's rasterisers, mostly), from the scheduler's own account in /proc. Zero where there is none.
struct ThreadTimes {
  double Own = 0, Others = 0;
};
ThreadTimes ReadThreadTimes() {
  ThreadTimes t;
  const std::string self = std::to_string(gettid());
  std::error_code ec;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
    std::ifstream in(task.path() / "schedstat");
    double ns = 0;
    if (!(in >> ns)) continue;
    (task.path().filename() == self ? t.Own : t.Others) += ns;
  }
  return t;
}

// How a frame is drawn: whole, as the headless output does, or as a window draws it, redrawing in the
// frame target only what changed and then composing (or copying) the target onto the output.
enum class Redraw { Whole, AsAWindow };

// Times `MeasuredFrames` whole frames after `WarmFrames`: `beforeFrame` (the screen's own motion), one
// step of the runtime, drawing, presenting, and the GL work finished.
void MeasureFrames(benchmark::State& state, Game& game, const std::function<void()>& beforeFrame,
                   Redraw redraw = Redraw::Whole) {
  engine::Renderer* renderer = game.App->GetRenderer();
  if (!renderer) {
    state.SkipWithError("no renderer");
    return;
  }
  if (redraw == Redraw::AsAWindow) renderer->SetPartialRedraw(true);
  long long damaged = 0, framesChanged = 0;
  engine::Runtime& rt = game.App->GetRuntime();
  const auto frame = [&] {
    if (beforeFrame) beforeFrame();
    rt.Step(1.0 / 60);
    game.App->RenderFrame();
    renderer->Present();
    FinishGl();
  };
  for (int i = 0; i < WarmFrames; ++i) frame();
  std::vector<double> ms;
  ms.reserve(MeasuredFrames);
  const ThreadTimes before = ReadThreadTimes();
  for (auto _ : state) {
    const gamebench::Clock::time_point start = gamebench::Clock::now();
    frame();
    const double took = std::chrono::duration<double>(gamebench::Clock::now() - start).count();
    state.SetIterationTime(took);
    ms.push_back(took * 1000);
    if (renderer->LastFrameChanged()) ++framesChanged;
    for (const engine::PixelBox& b : renderer->LastDamage()) damaged += b.Area();
  }
  const ThreadTimes after = ReadThreadTimes();
  const double frames = std::max<size_t>(1, ms.size());
  // CPU per frame: the game's thread (update, recording, batching, the driver's binning) and the
  // others (the raster), which two cores share: a frame's work, apart from when the scheduler runs it.
  state.counters["main_cpu_ms"] = (after.Own - before.Own) / 1e6 / frames;
  state.counters["raster_cpu_ms"] = (after.Others - before.Others) / 1e6 / frames;
  gamebench::SetPercentiles(state, std::move(ms));
  // What share of the scene a frame redrew, and how many frames changed the output: a window's
  // frames are only cheap for the right reason when the motion is really there.
  state.counters["redrawn"] = damaged / (frames * renderer->OutputWidth() * renderer->OutputHeight());
  state.counters["changed"] = framesChanged / frames;
  state.counters["draw_calls"] = renderer->LastFrameStats().DrawCalls;
  // Screens' worth of pixels filled with blending and without: where the frame's cost goes.
  const double screen = static_cast<double>(renderer->OutputWidth()) * renderer->OutputHeight();
  state.counters["blended_fill"] = renderer->LastFrameStats().BlendedFill / screen;
  state.counters["opaque_fill"] = renderer->LastFrameStats().OpaqueFill / screen;
  state.counters["nearest_triangles"] = renderer->LastFrameStats().NearestTriangles;
  state.counters["software"] = renderer->IsSoftware() ? 1 : 0;
  state.SetLabel(renderer->BackendName());
}

void BM_MenuFrame(benchmark::State& state) {
  Game game("frames-menu");
  if (!ScriptRunner::FindPanel("MenuPanel")) return state.SkipWithError("no menu");
  MeasureFrames(state, game, {});
}

// The menu in a real window (a display is needed: xvfb-run).
void BM_MenuWindowFrame(benchmark::State& state) {
  std::unique_ptr<Game> game;
  try {
    game = std::make_unique<Game>("frames-window", true);
  } catch (const std::exception& e) {
    return state.SkipWithError(e.what());
  }
  if (!ScriptRunner::FindPanel("MenuPanel")) return state.SkipWithError("no menu");
  MeasureFrames(state, *game, [&] {
    // The window's own events, as its loop polls them every frame.
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
  });
}

void BM_TalentFrame(benchmark::State& state) {
  Game game("frames-talent");
  if (!game.Run({"{\"call\": [\"Script.SkipStoryEvents\"]}", "{\"click\": \"MenuPanel/F_NewGameBtn\"}",
                 "{\"advance\": 1}"}) ||
      !ScriptRunner::FindPanel("ChooseAttributePanel"))
    return state.SkipWithError(("no talent screen " + game.Error).c_str());
  MeasureFrames(state, game, {});
}

// The main screen in a fight, six swords striking a monster that outlasts them, with the hit's screen
// effect on the upper part of its real curve (moving every frame, as during a hit) and the vignette
// on: all three post effects every frame. Drawn as a window draws it.
void BM_MainHitFrame(benchmark::State& state) {
  Game game("frames-main");
  if (!game.EnterLife()) return state.SkipWithError(game.Error.c_str());
  MainPanel* main = UIManager::Instance().Get<MainPanel>();
  const auto fight = [&] {
    return game.Run({"{\"call\": [\"CardManager.SetRow\", [[0, 1010, 1000000]]]}", "{\"advance\": 0.6}",
                     "{\"click\": \"MainPanel/S_Img[0]\"}", "{\"advance\": 0.6}"});
  };
  if (!fight() || !main->IsFighting()) return state.SkipWithError(("no fight " + game.Error).c_str());
  int frame = 0;
  MeasureFrames(
      state, game,
      [&] {
        if (!main->IsFighting()) fight();
        if (EffectManager* effects = EffectManager::Instance()) {
          // From the curve's peak down to half of it, one step a frame, again and again.
          const float t = 0.05f + static_cast<float>(frame++ % 6) / 60;
          const float v = effects->ChormaticCurve.Keys.empty() ? 1 : effects->ChormaticCurve.Evaluate(t);
          effects->ChangeChromaticAberration(v);
          effects->ChangeLensDistortion(v);
          effects->ChangeVignette(0.4f);
        }
      },
      Redraw::AsAWindow);
}

// The forge over the main screen with a slot's picker open.
void BM_ForgeFrame(benchmark::State& state) {
  Game game("frames-forge");
  if (!game.EnterLife()) return state.SkipWithError(game.Error.c_str());
  ForgePanel::_SelectStove = 1;
  ForgePanel::Open();
  auto* forge = UIManager::Instance().Get<ForgePanel>();
  if (!forge) return state.SkipWithError("no forge");
  forge->SelectForgeItem(0, ForgePanel::RockMaterial);
  game.App->Advance(1.0);
  MeasureFrames(state, game, {});
}

// The collection scrolling at a steady fling, up and down its whole length, drawn as a window draws it.
void BM_CollectionScrollFrame(benchmark::State& state) {
  Game game("frames-collection");
  if (!game.EnterLife()) return state.SkipWithError(game.Error.c_str());
  SwordPanel::Open();
  SwordPanel* panel = UIManager::Instance().Get<SwordPanel>();
  if (!panel) return state.SkipWithError("no collection");
  engine::ScrollRect& scroll = *panel->List()->GetGameObject()->GetComponent<engine::ScrollRect>();
  game.App->Advance(1.0);
  float y = 0, step = 45;
  MeasureFrames(
      state, game,
      [&] {
        y += step;
        if (y > 6000 || y < 0) step = -step;
        scroll.SetContentAnchoredPosition({0, y});
      },
      Redraw::AsAWindow);
}

template <class Panel>
void InLifeScreen(benchmark::State& state, const char* tag, const std::function<void()>& open) {
  Game game(tag);
  if (!game.EnterLife()) return state.SkipWithError(game.Error.c_str());
  open();
  game.App->Advance(1.0);  // past the screen's growing in
  if (!UIManager::Instance().Get<Panel>()) return state.SkipWithError("the screen did not open");
  MeasureFrames(state, game, {});
}

// A screen coming in: the shop's frame growing from nothing over the dimmed main screen, as every
// dialog opens, begun again as soon as it has grown; drawn as a window draws it.
void BM_ShopGrowingInFrame(benchmark::State& state) {
  Game game("frames-growing");
  if (!game.EnterLife()) return state.SkipWithError(game.Error.c_str());
  ShopPanel::Open();
  game.App->Advance(1.0);
  ShopPanel* shop = UIManager::Instance().Get<ShopPanel>();
  engine::GameObject* frame = shop ? shop->GetFObject("F_Frame") : nullptr;
  if (!frame) return state.SkipWithError("no shop frame");
  const int growFrames = static_cast<int>(ShopPanel::OpenDuration * 60);
  int n = 0;
  MeasureFrames(
      state, game,
      [&] {
        if (n++ % growFrames == 0) GrowIn(frame, ShopPanel::OpenDuration);
      },
      Redraw::AsAWindow);
}

void BM_EventFrame(benchmark::State& state) {
  InLifeScreen<EventPanel>(state, "frames-event", [] {
    EventPanel::ShowEventHook = nullptr;  // the life's own story events were skipped, this one is shown
    EventPanel::ShowEvent(900001);
  });
}
void BM_ShopFrame(benchmark::State& state) { InLifeScreen<ShopPanel>(state, "frames-shop", [] { ShopPanel::Open(); }); }
void BM_SummaryFrame(benchmark::State& state) {
  InLifeScreen<PlayerInfoPanel>(state, "frames-summary", [] { PlayerInfoPanel::Open(); });
}

#define FRAME_BENCH(fn) BENCHMARK(fn)->Iterations(MeasuredFrames)->UseManualTime()->Unit(benchmark::kMillisecond)
FRAME_BENCH(BM_MenuFrame);
FRAME_BENCH(BM_TalentFrame);
FRAME_BENCH(BM_MainHitFrame);
FRAME_BENCH(BM_ForgeFrame);
FRAME_BENCH(BM_CollectionScrollFrame);
FRAME_BENCH(BM_ShopGrowingInFrame);
FRAME_BENCH(BM_EventFrame);
FRAME_BENCH(BM_ShopFrame);
FRAME_BENCH(BM_SummaryFrame);
FRAME_BENCH(BM_MenuWindowFrame);

}  // namespace

BENCHMARK_MAIN();
