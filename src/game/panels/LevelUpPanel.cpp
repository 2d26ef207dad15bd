// The opener of LevelUpPanel.
#include "game/panels/LevelUpPanel.h"

#include "framework/Log.h"

void LevelUpPanel::Open() {
  if (OpenHook) {
    OpenHook();
    return;
  }
  Log::Error("LevelUpPanel未加入游戏，无法打开");
}
