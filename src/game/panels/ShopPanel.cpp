// The shop screen's opener.
#include "game/panels/ShopPanel.h"

void ShopPanel::Open() {
  if (OpenHook) OpenHook();
}
