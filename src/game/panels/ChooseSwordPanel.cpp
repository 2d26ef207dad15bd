// The sword choice screen's opener.
#include "game/panels/ChooseSwordPanel.h"

void ChooseSwordPanel::ShowOverSolt() {
  if (ShowOverSoltHook) ShowOverSoltHook();
}
