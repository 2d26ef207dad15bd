// The renderer made on a thread of its own. Starting the video driver (SDL's video, the GL library,
// Mesa's driver) is most of a cold start, and nothing a game does before its
// first frame needs it: the application starts it here and takes it at the first frame. Where there
// are no threads to spare (the browser) or the platform wants its window made on the main thread
// (Android), it is made at once, in the constructor.
#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace engine {

class Renderer;

class RendererStart {
 public:
  // Starts making a window of `width` × `height` titled `title`, or a headless output of that size;
  // `fullscreen` turns the window to the whole desktop once it is open.
  RendererStart(bool headless, const std::string& title, int width, int height, bool fullscreen);
  // Waits for a start still running; a renderer never taken is destroyed on this thread.
  ~RendererStart();
  RendererStart(const RendererStart&) = delete;
  RendererStart& operator=(const RendererStart&) = delete;

  // True once the renderer (or the failure to make one) is there, so Take will not wait.
  bool Ready() const;
  // Waits for the renderer and makes its GL context current on the calling thread, the one that
  // draws from then on. Null when none could be made (the reasons are logged). Once only.
  std::unique_ptr<Renderer> Take();

 private:
  void Make(bool headless, const std::string& title, int width, int height, bool fullscreen);

  std::unique_ptr<Renderer> _Renderer;
  void* _Context = nullptr;  // the GL context the thread released, to make current on the taker's
  std::thread _Thread;
  std::atomic<bool> _Done{false};
  bool _Taken = false;
};

}  // namespace engine
