// The opener of FightResultPanel.
#include "game/panels/FightResultPanel.h"

#include "framework/Log.h"

void FightResultPanel::ShowResult(const EndAttackEvent& evt) {
  if (ShowResultHook) {
    ShowResultHook(evt);
    return;
  }
  Log::Error("FightResultPanel未加入游戏，无法打开");
}
