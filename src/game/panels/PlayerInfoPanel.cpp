// The opener of PlayerInfoPanel.
#include "game/panels/PlayerInfoPanel.h"

#include "framework/Log.h"

void PlayerInfoPanel::Open() {
  if (OpenHook) {
    OpenHook();
    return;
  }
  Log::Error("PlayerInfoPanel未加入游戏，无法打开");
}
