// The UI module's entries in the component registry.
#include "engine/ui/UiComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/IdleAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PostProcessVolume.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

// Hands the registry one name and type pair for each UI component. The string is the name by which
// layouts ask for the type, so changing one breaks layouts that still use the old name. Selectable
// has no entry because its constructors are protected: it serves only as a base for controls such
// as Toggle and Slider.
void RegisterUiComponents(ComponentRegistry& r) {
  r.Register<Canvas>("Canvas");
  r.Register<CanvasScaler>("CanvasScaler");
  r.Register<CanvasGroup>("CanvasGroup");
  r.Register<RectMask2D>("RectMask2D");
  r.Register<Image>("Image");
  r.Register<HitTest>("HitTest");
  r.Register<Text>("Text");
  r.Register<Button>("Button");
  r.Register<Toggle>("Toggle");
  r.Register<ToggleGroup>("ToggleGroup");
  r.Register<Slider>("Slider");
  r.Register<InputField>("InputField");
  r.Register<ScrollRect>("ScrollRect");
  r.Register<RecyclingList>("RecyclingList");
  r.Register<IdleAnimation>("IdleAnimation");
  r.Register<PostProcessVolume>("PostProcessVolume");
}

}  // namespace engine
