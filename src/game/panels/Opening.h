// How the game's screens come up: the dialogs' grow-in, and the openers that a test or the simulator
// may take over.
#pragma once

#include "framework/ui/UIManager.h"

namespace engine {
class GameObject;
}

// The dialog's entrance: its frame (when it has one) grows from nothing to full size over `duration`.
void GrowIn(engine::GameObject* frame, float duration);

// Shows the screen T, or calls T::OpenHook instead when one is set (tests and the simulator see what
// would open without loading its layout).
template <class T>
void OpenOrHook() {
  if (T::OpenHook) {
    T::OpenHook();
    return;
  }
  UIManager::Instance().Show<T>();
}
