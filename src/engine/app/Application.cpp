// The application shell. The window loop and the headless driver share everything but where time
// comes from (the wall clock or the caller) and when frames are drawn (every frame or on demand).
#include "engine/app/Application.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/app/RendererStart.h"
#include "engine/app/StartupTrace.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PostProcessVolume.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// Takes a frame's draws and keeps none: walking the screens through it sets their texts while the
// renderer is still starting, so the first frame only draws them.
class DiscardContext final : public DrawContext {
 public:
  void DrawTriangles(Texture*, const DrawVertex*, int, const int*, int) override {}
  void PushClip(const Rect&) override {}
  void PopClip() override {}
};

}  // namespace

Viewport Viewport::Fit(int windowWidth, int windowHeight) {
  Viewport v{0, 0, windowWidth, windowHeight};
  // Wider than 9:16: keep the height and centre a 9:16 column.
  if (static_cast<long long>(windowWidth) * 16 > static_cast<long long>(windowHeight) * 9) {
    v.Width = windowHeight * 9 / 16;
    v.X = (windowWidth - v.Width) / 2;
  }
  return v;
}

std::string FindAssetRoot(const std::string& explicitRoot, const std::string& fallback) {
  namespace fs = std::filesystem;
  if (!explicitRoot.empty()) return explicitRoot;
  if (char* base = SDL_GetBasePath()) {
    fs::path beside = fs::path(base) / "assets";
    SDL_free(base);
    if (fs::is_directory(beside)) return beside.string();
  }
  return fallback;
}

Application::Application(AppOptions options) : _Options(std::move(options)) {
#if defined(__GLIBC__)
  // Pictures, text blocks and frames are large blocks that come and go screen by screen (and pictures
  // are made on the decoder's thread): a fixed threshold keeps them mapped on their own and returned
  // when freed, where glibc's sliding one would soon keep them in heaps that never shrink.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  // A fixed threshold also fixes the trim threshold at 128 KB: every frame's smaller blocks (the
  // driver's, the batches') freed at the top of the heap were handed back to the system and faulted in
  // again on the next frame, over half the main thread's time in a frame. Up to 16 MB free at the top
  // stays for the next frame.
  mallopt(M_TRIM_THRESHOLD, 16 * 1024 * 1024);
  // One heap for every thread. glibc gives each new thread that allocates an arena of its own, and the
  // renderer's thread makes the driver (a few thousand allocations of Mesa's and LLVM's) in a fresh one:
  // its SDL renderer took 3 ms longer to make there than on the main thread. Besides the main thread
  // the game's threads allocate little (the decoder's pictures are mapped blocks of their own), so they
  // hardly ever wait for the heap's lock.
  mallopt(M_ARENA_MAX, 1);
#endif
  if (_Options.Headless) {
    // Headless frames still go through OpenGL: SDL's offscreen driver gives a context through EGL.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Android's back key reaches the game (which closes its topmost screen) instead of ending the activity.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  // Named drivers leave SDL's batching off unless asked; set here, before the renderer's thread reads it.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  // Audio starts with the audio device, once the first screen is up (or at the first sound before it):
  // nothing on the way to the first frame plays one. Video starts with the renderer, on its thread.
  if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0)
    throw std::runtime_error(std::string("SDL could not start: ") + SDL_GetError());
  _SdlStarted = true;
  AssetStore::StartDecoder();
  _Start = std::make_unique<RendererStart>(_Options.Headless, _Options.Title, _Options.Width, _Options.Height,
                                           _Options.Fullscreen);
  if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf could not start: ") + TTF_GetError());
  // Both decoders set up here, on the main thread: the asset store decodes on a thread of its own.
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);

  _Runtime = std::make_unique<Runtime>();
  Runtime& rt = *_Runtime;

  AssetStore& assets = rt.Service<AssetStore>();
  assets.SetRoot(_Options.AssetRoot);
  ComponentRegistry& registry = rt.Service<ComponentRegistry>();
  assets.SetRegistry(&registry);
  rt.Service<TextService>().SetFallback([&assets] { return assets.LoadFont(Text::FallbackFont); });
  RegisterUiComponents(registry);
  RegisterAudioComponents(registry);
  rt.Service<EventSystem>();
  rt.Service<UiSystem>();
  rt.Service<TweenManager>();
  // A full desktop's size is known only once the window is open; any other starts at the size asked.
  if (_Options.Fullscreen && !_Options.Headless) TakenRenderer();
  else ApplyWindowSize(_Options.Width, _Options.Height);
}

Application::~Application() {
  _Start.reset();
  _Runtime.reset();
  _Renderer.reset();
  if (_SdlStarted) {
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
  }
}

Renderer& Application::TakenRenderer() {
  if (_Renderer) return *_Renderer;
  if (_Start) {
    _Renderer = _Start->Take();
    _Start.reset();
  }
  if (!_Renderer) throw std::runtime_error("no renderer could be created (see the log above)");
  // A window manager or a high-density display may have given another size than the one asked for.
  ApplyWindowSize(_Renderer->OutputWidth(), _Renderer->OutputHeight());
  return *_Renderer;
}

AssetStore& Application::Assets() { return _Runtime->Service<AssetStore>(); }
ComponentRegistry& Application::Registry() { return _Runtime->Service<ComponentRegistry>(); }
EventSystem& Application::Events() { return _Runtime->Service<EventSystem>(); }

void Application::ApplyWindowSize(int width, int height) {
  _Viewport = Viewport::Fit(width, height);
  Screen& screen = _Runtime->Service<Screen>();
  screen.Insets = _Options.SafeInsets;
  screen.SetSize(_Viewport.Width, _Viewport.Height);
  RectTransform::Touch();
}

Vec2 Application::WorldToScreen(Vec2 world) const {
  CanvasCamera cam = _Runtime->Service<UiSystem>().MainCamera();
  Vec2 p = cam.WorldToScreen(world);
  return {p.X + _Viewport.X, p.Y + _Viewport.Y};
}

Vec2 Application::ScreenToWorld(Vec2 screen) const {
  CanvasCamera cam = _Runtime->Service<UiSystem>().MainCamera();
  return cam.ScreenToWorld({screen.X - _Viewport.X, screen.Y - _Viewport.Y});
}

void Application::RenderFrame() {
  UiSystem& ui = _Runtime->Service<UiSystem>();
  if (!_Renderer && _Start && !_Start->Ready()) {
    ui.UpdateLayout();
    DiscardContext texts;
    ui.Draw(texts);
  }
  Renderer& renderer = TakenRenderer();
  ui.UpdateLayout();
  CanvasCamera cam = ui.MainCamera();
  Mat3 camera = Mat3::Translate({static_cast<float>(_Viewport.X), static_cast<float>(_Viewport.Y)}) *
                Renderer::CanvasCamera(cam.ScaleFactor, _Viewport.Height);
  DrawContext& ctx = renderer.BeginFrame(camera, Color::FromRgb(0x1B1B1F));
  ui.Draw(ctx);
  // A simulated notch is drawn as the phone shows it, so a screenshot tells what stays visible.
  const ScreenInsets& cut = _Options.SafeInsets;
  if (cut != ScreenInsets{} && cam.ScaleFactor > 0) {
    const float s = cam.ScaleFactor, w = _Viewport.Width / s, h = _Viewport.Height / s;
    const auto band = [&](float x, float y, float bw, float bh) {
      if (bw > 0 && bh > 0) ctx.DrawQuad(nullptr, Mat3::Identity(), {x, y, bw, bh}, {0, 0, 1, 1}, Color::Black());
    };
    band(0, h - cut.Top / s, w, cut.Top / s);
    band(0, 0, w, cut.Bottom / s);
    band(0, 0, cut.Left / s, h);
    band(w - cut.Right / s, 0, cut.Right / s, h);
  }
  PostSettings post;
  for (PostProcessVolume* v : _Runtime->GetScene().FindObjectsOfType<PostProcessVolume>()) {
    post.ChromaticAberration = v->ChromaticAberration;
    post.LensDistortion = v->LensDistortion;
    post.Vignette = v->Vignette;
    break;
  }
  renderer.EndFrame(post);
  ui.SetFrozenDraws(renderer.LastUnderlayEnd());
  // Not before the first interactive frame (the start waits for nothing of it), and a little a frame
  // after it, while the first screen is looked at: a screen opened later finds the variants compiled.
  if (!_WarmUp.Done() && _InteractiveDrawn) {
    _WarmUp.Step(renderer.Sdl(), WarmUpMsPerFrame);
    _Runtime->RequestFrame();
  }
  _InteractiveDrawn = _Runtime->Service<StartupTrace>().Interactive();
}

bool Application::SaveScreenshot(const std::string& path) {
  RenderFrame();
  return TakenRenderer().SaveScreenshot(path);
}

void Application::Advance(double seconds) {
  if (!_Options.LogStartup || _Runtime->Service<StartupTrace>().Logged()) {
    _Runtime->Advance(seconds, _Options.FrameStep);
    return;
  }
  // Frame by frame until the start-up line is out, so it is drawn on the frame the game became ready.
  for (double left = seconds; left > 1e-9;) {
    const double dt = std::min(left, _Options.FrameStep);
    _Runtime->Advance(dt, _Options.FrameStep);
    left -= dt;
    ReportStartupHeadless();
  }
}

void Application::ReportStartupHeadless() {
  StartupTrace& trace = _Runtime->Service<StartupTrace>();
  if (!trace.Pending()) return;
  RenderFrame();
  _Renderer->Present();
  // Reading a pixel back waits for llvmpipe to finish the frame, as a window's swap does.
  Uint32 pixel = 0;
  SDL_Rect one{0, 0, 1, 1};
  SDL_RenderReadPixels(_Renderer->Sdl(), &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
  trace.Report();
  _Runtime->Service<AudioDevice>();
}

// Pointer positions go in as screen pixels of the viewport, the space the event system works in.
void Application::PointerDown(Vec2 world) { Events().PushPointerDown(_Runtime->Service<UiSystem>().MainCamera().WorldToScreen(world)); }
void Application::PointerMove(Vec2 world) { Events().PushPointerMove(_Runtime->Service<UiSystem>().MainCamera().WorldToScreen(world)); }
void Application::PointerUp(Vec2 world) { Events().PushPointerUp(_Runtime->Service<UiSystem>().MainCamera().WorldToScreen(world)); }
void Application::TypeText(const std::string& utf8) { Events().PushText(utf8); }

void Application::Resize(int width, int height) {
  TakenRenderer().Resize(width, height);
  ApplyWindowSize(_Renderer->OutputWidth(), _Renderer->OutputHeight());
}

void Application::Pause(bool paused) {
  if (_Paused == paused) return;
  _Paused = paused;
  if (OnPause) OnPause(paused);
}

Vec2 Application::WindowToViewport(int x, int y) const {
  // Mouse positions come in window points; on a high-density display the output has more pixels.
  int pointsW = 0, pointsH = 0;
  SDL_GetWindowSize(_Renderer->Window(), &pointsW, &pointsH);
  float sx = pointsW > 0 ? static_cast<float>(_Renderer->OutputWidth()) / pointsW : 1.0f;
  float sy = pointsH > 0 ? static_cast<float>(_Renderer->OutputHeight()) / pointsH : 1.0f;
  return {x * sx - _Viewport.X, y * sy - _Viewport.Y};
}

bool Application::PollEvents(bool& running) {
  SDL_Event e;
  EventSystem& events = Events();
  bool any = false;
  while (SDL_PollEvent(&e)) {
    any = true;
    switch (e.type) {
      case SDL_QUIT:
        // Closing the window counts as going to the background: the game saves before it ends.
        Pause(true);
        running = false;
        break;
      case SDL_APP_WILLENTERBACKGROUND: Pause(true); break;
      case SDL_APP_DIDENTERFOREGROUND: Pause(false); break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Resize(e.window.data1, e.window.data2);
        // What the window showed may be gone: the next frame is drawn and shown whole.
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
            e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          _Renderer->Invalidate();
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET: _Renderer->Invalidate(); break;
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_F11) {
          SDL_Window* w = _Renderer->Window();
          bool full = SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP;
          SDL_SetWindowFullscreen(w, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        } else {
          events.HandleSdlEvent(e);
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) {
          Vec2 p = WindowToViewport(e.button.x, e.button.y);
          if (e.type == SDL_MOUSEBUTTONDOWN) events.PushPointerDown(p);
          else events.PushPointerUp(p);
        }
        break;
      case SDL_MOUSEMOTION:
        events.PushPointerMove(WindowToViewport(e.motion.x, e.motion.y));
        break;
      default: events.HandleSdlEvent(e); break;
    }
  }
  return any;
}

bool Application::WindowFrame() {
  bool running = true;
  // The window comes with the renderer: until it is taken (by this frame's drawing, after the first
  // screens have started alongside it) there are no events of its own to handle.
  const bool events = _Renderer ? PollEvents(running) : false;
  if (!running || _Runtime->QuitRequested()) return false;
  Uint64 now = SDL_GetPerformanceCounter();
  double dt = static_cast<double>(now - _LastFrame) / static_cast<double>(SDL_GetPerformanceFrequency());
  _LastFrame = now;
  // Time spent waiting for something to happen passed for the game as well: it is not a hitch to hide.
  _Runtime->Step(dt, _Waited ? std::max(dt, Clock::MaxFrameDelta) : Clock::MaxFrameDelta);
  _Waited = false;
  const bool starting = !_Renderer;
  RenderFrame();
  // Waiting for the renderer's start is no slow frame to hide either: the next step counts it in full.
  if (starting) _Waited = true;
  const bool changed = _Renderer->LastFrameChanged();
  if (changed) _Renderer->Present();
  if (StartupTrace& trace = _Runtime->Service<StartupTrace>(); trace.Pending()) {
    trace.Report();
    _Runtime->Service<AudioDevice>();  // the first screen is up: open the sound device behind it
  }
  // Nothing moved, nothing was touched and nothing asked for another frame: the next one would draw
  // the same, so the loop may wait for an event or a timer.
  const TweenManager* tweens = _Runtime->FindService<TweenManager>();
  const bool busy = events || _Runtime->FrameRequested() || (tweens && tweens->Count() > 0);
  _Settled = !changed && !busy && !_Runtime->AmbientFrameRequested();
  // Only slow ambient motion on screen: it moves about a pixel a frame at a quarter of the rate, so
  // the eye does not tell it from 60 frames a second, and it costs a quarter of the power.
  _Ambient = !busy && !_Settled;
  return true;
}

double Application::IdleWait() const {
  // Timers run on game time, which a faster game speed shortens; a slower one only wakes us early.
  const double scale = std::max(1.0, _Runtime->GetClock().TimeScale());
  return std::min(_Runtime->GetScheduler().SecondsToNextDue() / scale, MaxIdleWait);
}

#ifdef __EMSCRIPTEN__
// A hidden page gets no frames, so a pause polled from SDL's queue would come too late to save: the
// page's own hide and show events pause and resume at once, from inside the browser's handler.
extern "C" EMSCRIPTEN_KEEPALIVE void EnginePageVisibility(Application* app, int hidden) { app->Pause(hidden != 0); }

EM_JS(void, WatchPageVisibility, (Application* app), {
  document.addEventListener('visibilitychange', () => Module._EnginePageVisibility(app, document.hidden ? 1 : 0));
  window.addEventListener('pagehide', () => Module._EnginePageVisibility(app, 1));
});
#endif

int Application::Run() {
  if (_Options.Headless) {
    // Without a window there is no wall clock to follow: run until asked to quit, on the virtual clock.
    while (!_Runtime->QuitRequested()) Advance(_Options.FrameStep);
    return 0;
  }
  // The first screens start once the window is there: their waits (a login, the splash's pause) are
  // then the player's to see, not spent behind a window still opening, and start-up measurements that
  // leave the waits out leave out no driver time with them.
  TakenRenderer();
  _LastFrame = SDL_GetPerformanceCounter();
#ifdef __EMSCRIPTEN__
  // The browser owns the loop: it calls a frame at each display refresh, and Run never returns (the
  // application and everything above it on the stack stay alive for the page's lifetime).
  WatchPageVisibility(this);
  emscripten_set_main_loop_arg(
      [](void* self) {
        if (!static_cast<Application*>(self)->WindowFrame()) emscripten_cancel_main_loop();
      },
      this, 0, 1);
  return 0;
#else
  constexpr double target = 1.0 / 60;
  Uint64 freq = SDL_GetPerformanceFrequency();
  for (;;) {
    Uint64 start = SDL_GetPerformanceCounter();
    if (!WindowFrame()) break;
    if (_Settled) {
      // The event stays queued for the next frame; a timer due before anything happens ends the wait.
      const int ms = static_cast<int>(std::ceil(IdleWait() * 1000));
      if (ms > 0) {
        SDL_WaitEventTimeout(nullptr, ms);
        _Waited = true;
        continue;
      }
    }
    const double interval = _Ambient ? 1.0 / AmbientFrameRate : target;
    double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(freq);
    if (spent >= interval) continue;
    // While only ambient motion runs, a touch must not wait for the next slow frame.
    if (_Ambient) SDL_WaitEventTimeout(nullptr, static_cast<int>((interval - spent) * 1000));
    else SDL_Delay(static_cast<Uint32>((target - spent) * 1000));
  }
  return 0;
#endif
}

}  // namespace engine
