// Registration of the UI components under their class names, so layouts can create them.
#pragma once

namespace engine {

class ComponentRegistry;

// Registers Canvas, CanvasScaler, CanvasGroup, RectMask2D, Image, HitTest, Text, Button, Toggle,
// ToggleGroup, Slider, InputField, ScrollRect, RecyclingList, IdleAnimation and PostProcessVolume.
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace engine
