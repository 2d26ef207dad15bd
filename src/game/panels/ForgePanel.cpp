// The opener of ForgePanel.
#include "game/panels/ForgePanel.h"

#include "framework/Log.h"

void ForgePanel::Open() {
  if (OpenHook) {
    OpenHook();
    return;
  }
  Log::Error("ForgePanel未加入游戏，无法打开");
}
