// The button's click.
#include "engine/ui/Button.h"

namespace engine {

bool Button::Press() {
  if (!IsInteractable()) return false;
  OnClick.Invoke();
  return true;
}

}  // namespace engine
