// The application shell: SDL start-up, the runtime with its engine services, the window loop, and the
// headless driver (virtual clock, injected pointer and text, frames rendered on demand to PNG).
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/render/DriverWarmUp.h"

namespace engine {

class AssetStore;
class ComponentRegistry;
class Renderer;
class RendererStart;
class EventSystem;
class UiSystem;

struct AppOptions {
  bool Headless = false;
  int Width = 540;               // window or headless output, pixels
  int Height = 960;
  std::string Title;              // the window's title, given by the application
  std::string AssetRoot;         // folder with the assets; empty: next to the executable, then the build's
  bool Fullscreen = false;
  double FrameStep = 1.0 / 60;   // headless frame length on the virtual clock
  ScreenInsets SafeInsets;       // a notch or rounded corners to simulate, output pixels
  // Headless: draw a frame once the game marks itself interactive and log the start-up line (a window
  // draws its frames anyway and always logs it).
  bool LogStartup = false;
};

// The display's portrait viewport inside a window of any shape: the largest centred rectangle no wider
// than 9:16 (taller phones use the whole screen; wider windows get bars at the sides).
struct Viewport {
  int X = 0, Y = 0, Width = 0, Height = 0;
  static Viewport Fit(int windowWidth, int windowHeight);
};

class Application {
 public:
  // Starts SDL, the runtime and its services, and the renderer: on a thread of its own where there is
  // one, taken at its first use (the first frame, GetRenderer), so the game's start runs while the
  // video driver starts. Throws std::runtime_error with a clear message when SDL cannot start, and at
  // the renderer's first use when it could not be made. Until then the screen has the size asked for.
  explicit Application(AppOptions options);
  ~Application();
  Application(const Application&) = delete;

  Runtime& GetRuntime() { return *_Runtime; }
  AssetStore& Assets();
  ComponentRegistry& Registry();
  EventSystem& Events();
  // The renderer, waiting for its start if it is still running; never null (throws instead).
  Renderer* GetRenderer() { return &TakenRenderer(); }
  const AppOptions& Options() const { return _Options; }

  // Called when the application goes to the background or the window is being closed (a desktop close
  // counts as a pause): the game saves here. The argument is true when pausing, false when resuming.
  std::function<void(bool)> OnPause;

  // The window loop at 60 frames per second until the runtime is asked to quit or the window closes.
  // A frame is shown only when it differs from the last one; while nothing changes, moves or is asked
  // for, the loop sleeps until an event or the next timer (at most MaxIdleWait, for code that polls).
  // In the browser the page calls the frames and Run does not return.
  int Run();
  // Enters or leaves the paused state, telling OnPause on a change; the window loop calls it on the
  // platform's background and close events, the page on its hide and show events.
  void Pause(bool paused);

  // Headless driving on the virtual clock.
  // Runs the game for `seconds` in frames of Options().FrameStep.
  void Advance(double seconds);
  // Pointer at a world (root canvas) position, through the same hit queries as the mouse.
  void PointerDown(Vec2 world);
  void PointerMove(Vec2 world);
  void PointerUp(Vec2 world);
  // The window (or the headless output) takes a new size in pixels, as when the player turns or resizes it.
  void Resize(int width, int height);
  // Types text into the focused input field.
  void TypeText(const std::string& utf8);
  // Draws the current state as one frame (layout included) and keeps it for screenshots.
  void RenderFrame();
  // Renders a frame and writes it as PNG; false and a log line on failure.
  bool SaveScreenshot(const std::string& path);
  // World (root canvas) position to output pixels and back, through the canvas camera.
  Vec2 WorldToScreen(Vec2 world) const;
  Vec2 ScreenToWorld(Vec2 screen) const;

 private:
  // Handles the queued SDL events; true when there was any.
  bool PollEvents(bool& running);
  // Seconds the settled window loop may sleep: until the next timer, at most MaxIdleWait.
  double IdleWait() const;
  // A mouse position in window points to viewport pixels, the space the event system works in.
  Vec2 WindowToViewport(int x, int y) const;
  void ApplyWindowSize(int width, int height);
  // The renderer once its start is over (waited for here), the screen sized to its real output.
  Renderer& TakenRenderer();
  // One frame of the window loop on the wall clock; false once the game should end.
  bool WindowFrame();
  // Headless start-up line: the first interactive frame drawn and finished, then the line.
  void ReportStartupHeadless();

  AppOptions _Options;
  bool _SdlStarted = false;
  std::unique_ptr<Runtime> _Runtime;
  std::unique_ptr<RendererStart> _Start;  // until the renderer is taken
  std::unique_ptr<Renderer> _Renderer;
  Viewport _Viewport;
  bool _Paused = false;
  unsigned long long _LastFrame = 0;   // performance counter at the previous window frame
  bool _Settled = false;               // the last window frame changed nothing and nothing moves
  bool _Waited = false;                // the loop slept since the last window frame
  bool _Ambient = false;               // only ambient motion runs: frames at AmbientFrameRate
  // The driver's shader variants, compiled on the frames after the first interactive one.
  DriverWarmUp _WarmUp;
  bool _InteractiveDrawn = false;
  static constexpr double WarmUpMsPerFrame = 2;
  static constexpr double MaxIdleWait = 0.5;
  static constexpr double AmbientFrameRate = 15;
};

// The asset folder to use: the explicit one, else "assets" beside the executable, else the fallback.
std::string FindAssetRoot(const std::string& explicitRoot, const std::string& fallback);

}  // namespace engine
