// The monkey: plays the real game headless as a careless, very fast player — taps, drags and double taps
// on whatever it can see, the back key, window resizes and closes — so that no screen can be driven into a
// crash, an error line in the log, or a record that would not load after the window closed.
#pragma once
#include <cstdint>
#include <deque>
#include <iosfwd>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Application;
class GameObject;
}  // namespace engine

class Monkey {
 public:
  // What a run did, for its closing line.
  struct Tally {
    long long Actions = 0;
    long long Closes = 0;
    long long Resizes = 0;
    std::map<std::string, long long> Screens;  // screen class -> actions made while it was the top screen
  };

  Monkey(engine::Application& app, std::uint32_t seed);

  // Plays for `seconds` on the game clock. Returns 0 when nothing went wrong; else 1, with the fault (an
  // error line of the log, or a stored record that does not read back as the game's own) and the last
  // actions written to `out`. A summary line goes to `out` either way.
  int Run(double seconds, std::ostream& out);

  const Tally& Counts() const { return _Tally; }

  // The objects a tap could reach now: active pictures that take the pointer, on screen and front-most at
  // their centre, across every open screen; each with its world centre.
  struct Target {
    engine::GameObject* Object;
    engine::Vec2 World;
    bool Reacts;  // a press there reaches a handler
  };
  std::vector<Target> Targets() const;

  // Saves as a closing window does and checks what a restart would load: the stored record reads back
  // through a fresh connection and equals the record in memory. Empty when sound, else why not.
  std::string CloseAndCheck();

 private:
  void Step();
  void Tap(engine::Vec2 world);
  void Drag(engine::Vec2 from, engine::Vec2 to);
  void Back();
  void Resize();
  void Frame();
  engine::Vec2 RandomPoint();
  std::string TopScreen() const;
  void Note(const std::string& action);

  engine::Application& _App;
  std::mt19937 _Random;
  Tally _Tally;
  std::deque<std::string> _Recent;  // the last actions, shown with a fault
};
