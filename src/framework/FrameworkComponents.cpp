// The framework's component names.
#include "framework/FrameworkComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "framework/audio/Audio.h"
#include "framework/audio/EffectManager.h"
#include "framework/controls/XButton.h"
#include "framework/controls/XControls.h"
#include "framework/layout/AutoFitMask.h"
#include "framework/layout/SafeAreaAdapter.h"
#include "framework/pool/Pool.h"
#include "framework/reddot/XRed.h"
#include "framework/ui/FUniversalPanel.h"
#include "framework/ui/UIRoot.h"

// Each name is given as a string apart from the C++ type, so a class can be renamed without
// touching layouts as long as its string stays. Changing a string breaks the layouts that still
// use the old one.
void RegisterFrameworkComponents(engine::ComponentRegistry& registry) {
  registry.Register<UIRoot>("UIRoot");
  registry.Register<FUniversalPanel>("FUniversalPanel");
  registry.Register<XButton>("XButton");
  // The XControls types add nothing to their engine bases, yet need their own entries to be
  // created under these names.
  registry.Register<XImage>("XImage");
  registry.Register<XInput>("XInput");
  registry.Register<XText>("XText");
  registry.Register<XToggle>("XToggle");
  registry.Register<Audio>("Audio");
  registry.Register<EffectManager>("EffectManager");
  registry.Register<SafeAreaAdapter>("SafeAreaAdapter");
  registry.Register<AutoFitMask>("AutoFitMask");
  registry.Register<XRed>("XRed");
  registry.Register<Pool>("Pool");
}
