// The script runner: drives the real game headless from a file of JSON commands, one per line, on the
// virtual clock — advance time, click, drag and type through the real hit queries, take screenshots,
// write the visible state. Tests and anyone checking the game use it through `jianxiu --script`.
#pragma once
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace engine {
class Application;
class GameObject;
}  // namespace engine
class BasePanel;

class ScriptRunner {
 public:
  // Pointer moves a drag makes between its two ends, one frame each.
  static constexpr int DragSteps = 12;

  // An entry point a script may call with {"call": NAME} or {"call": [NAME, args...]}: the game's own
  // openers of dialogs, tips and screens, so a script can show them without playing up to them.
  // Returns an empty text on success, else why it failed.
  using Entry = std::function<std::string(const nlohmann::json& args)>;

  explicit ScriptRunner(engine::Application& app);

  // Runs one command line; false with `error` set when it fails. Blank lines and lines starting with
  // "#" do nothing.
  bool RunLine(const std::string& line, std::string& error);
  // Runs every line of `script` in order, stopping at the first failure (printed to `errors` as
  // "<name>:<line>: <why>"). Returns 0 when every command ran, 1 on a failure, and 1 too when the game
  // ended (quit) while commands were left.
  int Run(std::istream& script, const std::string& name, std::ostream& errors);
  // Run on a file; 1 when it cannot be read.
  int RunFile(const std::string& path, std::ostream& errors);

  // Runs after every command that succeeded (a script played in a window draws and presents a frame).
  std::function<void()> AfterLine;

  // Adds or replaces a callable entry point.
  void AddEntry(const std::string& name, Entry entry);
  // The names callable with "call", sorted.
  std::vector<std::string> EntryNames() const;

  // ---- The pieces of the commands, for tests.
  // The open screen whose class is `className`, or null.
  static BasePanel* FindPanel(const std::string& className);
  // Resolves "Panel/Name" or "Panel/Name[k]": the k-th active object of that name inside the open
  // screen, in hierarchy order (the screen's own root included). Null with `error` set otherwise.
  static engine::GameObject* Resolve(const std::string& address, std::string& error);
  // The world centre of an object's rectangle.
  static engine::Vec2 CenterOf(const engine::GameObject& object);
  // The state written by {"state": FILE}: open screens per layer with their drawing orders, the texts
  // of each open screen, the stored player record and the three stored settings; keys in that order.
  static nlohmann::ordered_json State();

 private:
  bool Click(const std::string& address, std::string& error);
  bool Drag(const std::string& from, const std::string& to, std::string& error);
  bool Type(const std::string& address, const std::string& text, std::string& error);
  bool Call(const nlohmann::json& call, std::string& error);
  // Checks that a press at the object's centre reaches it: nothing else in front of it.
  bool Reachable(const engine::GameObject& object, const std::string& address, engine::Vec2& world,
                 std::string& error);
  void Frame();
  void AddGameEntries();

  engine::Application& _App;
  std::map<std::string, Entry> _Entries;
};
