// The forge result screen's opener.
#include "game/panels/ForgeResultPanel.h"

void ForgeResultPanel::ShowGetSword(int32_t proId) {
  if (ShowGetSwordHook) ShowGetSwordHook(proId);
}
