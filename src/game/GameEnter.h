// The game's entry: the component on the first scene's object whose start-up brings up the managers,
// the screen root, the splash and the tip layer, and whose InitGame handler loads the tables, the
// player record and the ads. Launch puts it into an application with everything it needs.
#pragma once
#include <string>

#include "engine/core/Object.h"
#include "framework/events/Events.h"

namespace engine {
class Application;
}

class GameEnter : public engine::ComponentOf<GameEnter> {
 public:
  // Where the player's store lives: "<dataDir>/store.db" (the folder is made), or the user's data
  // folder when empty. Throws engine::StoreError when the folder cannot be made or there is none.
  static std::string StorePath(const std::string& dataDir);
  // Prepares `app` for the game and places the entry in its scene: opens the store at `storePath`
  // (throws engine::StoreError naming the file when it cannot), registers every component the
  // layouts name, saves on pause. The start-up runs on the
  // app's next frame. Returns the entry component.
  static GameEnter* Launch(engine::Application& app, const std::string& storePath);
  // The end of the game: saves the record as a pause does, tells the scene singletons that the
  // application quits, then closes the store.
  static void Shutdown();

  // Handler of InitGame: tables, then settings and record (always under the empty user id), then the
  // ad network; then InitFinish, and a dialog over the menu when the stored record (or the whole
  // store file) could not be read and was kept aside. A configuration or store error propagates and
  // stops start-up.
  static void InitGame(const ::InitGame& evt);

 protected:
  // The start-up routine: platform, frame rate, InitGame handler, managers, screen root, splash, tip
  // layer. A failing step is logged and the steps after it do not run.
  void Start() override;
  // Leaves the bus: a later runtime (a test, a restart) subscribes its own entry.
  void OnDestroy() override;
};
