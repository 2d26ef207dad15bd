// The start-up trace: how long the start took to an interactive first screen, and how much of it the
// game spent in the waits its start-up screens prescribe (a login, a fixed pause), so a measurement can
// leave those out. A runtime service; the application logs one line once the game marks itself ready.
#pragma once

namespace engine {

class StartupTrace {
 public:
  // Milliseconds since the process started its static initialisation (just before main).
  static double SinceProcessStart();

  // A prescribed wait begins or ends; overlapping waits count once. Ending with none open is ignored.
  void BeginWait();
  void EndWait();
  // Wall time spent inside waits so far (an open wait counts up to now), milliseconds.
  double WaitMs() const;

  // The game's first interactive screen is open: the application draws the next frame and then logs
  // "startup: interactive after X ms, start-up waits Y ms" (once).
  void MarkInteractive() { _Interactive = true; }
  bool Interactive() const { return _Interactive; }
  bool Pending() const { return _Interactive && !_Logged; }
  bool Logged() const { return _Logged; }
  // Logs the line (once) and returns the interactive time in milliseconds since the process start.
  double Report();

 private:
  int _OpenWaits = 0;
  double _WaitStart = 0, _WaitMs = 0;
  bool _Interactive = false, _Logged = false;
};

}  // namespace engine
