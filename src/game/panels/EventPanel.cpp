// The event screen's opener.
#include "game/panels/EventPanel.h"

void EventPanel::ShowEvent(int32_t eventId) {
  if (ShowEventHook) ShowEventHook(eventId);
}
