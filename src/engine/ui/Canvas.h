// Canvases: the root canvas sized by its scaler from the screen, nested canvases that override the
// drawing order, the canvas camera between world units and screen pixels, and the rect clip mask.
#pragma once
#include "engine/core/Object.h"
#include "engine/core/Screen.h"

namespace engine {

// World (root canvas units, y up, origin bottom-left) ↔ screen pixels (y down from the top-left).
struct CanvasCamera {
  float ScaleFactor = 1.0f;
  float ScreenHeight = 960.0f;

  Vec2 WorldToScreen(Vec2 world) const { return {world.X * ScaleFactor, ScreenHeight - world.Y * ScaleFactor}; }
  Vec2 ScreenToWorld(Vec2 screen) const { return {screen.X / ScaleFactor, (ScreenHeight - screen.Y) / ScaleFactor}; }
};

class Canvas : public ComponentOf<Canvas> {
 public:
  // A nested canvas that overrides sorting is drawn by its own sorting order among the canvases;
  // otherwise it belongs to its parent canvas. A root canvas always sorts by its own order.
  bool OverrideSorting = false;
  int SortingOrder = 0;

  // True for a root canvas (no canvas above it).
  bool IsRootCanvas() const;
  // True when this canvas starts its own place in the drawing order (root, or overriding).
  bool IsSortingRoot() const { return IsRootCanvas() || OverrideSorting; }
  // The root canvas this one sits in (itself when it is the root).
  const Canvas& RootCanvas() const;
  // The camera of the root canvas: its scale factor and the current screen height.
  CanvasCamera Camera() const;
  // The scale factor the root canvas was last sized with (1 before the first sizing).
  float ScaleFactor() const { return RootCanvas()._ScaleFactor; }

  // Sizes a root canvas to screen / scale with its bottom-left corner at the world origin (the UI
  // service does it every layout, through the scaler when there is one).
  void FitToScreen(const Screen& screen, float scale);

  // Fields: "overrideSorting", "sortingOrder".
  void Deserialize(const nlohmann::json& fields, LayoutContext& context) override;

 protected:
  void Awake() override;

 private:
  float _ScaleFactor = 1.0f;
};

// Scales the root canvas on its object from a reference resolution, matching width, height or between.
class CanvasScaler : public ComponentOf<CanvasScaler> {
 public:
  Vec2 ReferenceResolution{1080, 1920};
  // 0 matches the width, 1 the height; in between blends the two in log space.
  float MatchWidthOrHeight = 0.0f;

  // 2^((1 − m)·log2(W / refW) + m·log2(H / refH)); a degenerate size gives 1.
  static float ScaleFactorFor(Vec2 screen, Vec2 reference, float match);
  // Resizes the canvas on this object for `screen` (a no-op without a root canvas here).
  void Apply(const Screen& screen);

  // Fields: "referenceResolution" [w, h], "matchWidthOrHeight".
  void Deserialize(const nlohmann::json& fields, LayoutContext& context) override;

 protected:
  void OnEnable() override;
};

// Clips everything below it (itself included) to its rect, for drawing and for hits.
class RectMask2D : public ComponentOf<RectMask2D> {
 public:
  // The world-aligned bounds of the rect, the clip the draw walk pushes.
  Rect WorldClip() const;
  // True when the world point lies inside the rect.
  bool Contains(Vec2 world) const;
};

// The canvas an object draws in (nearest enabled canvas of it or its ancestors), or null.
Canvas* CanvasOf(const GameObject& object);
// The camera of the root canvas above `object`; without a canvas, a 1:1 camera on the current screen.
// The enabled canvas on the object itself (not its parents), or null.
Canvas* EnabledCanvasOn(const GameObject& object);
CanvasCamera CameraOf(const GameObject& object);
// A screen pixel in `rect`'s local space (relative to its pivot), through its canvas camera.
Vec2 ScreenToLocal(const RectTransform& rect, Vec2 screen);
// True when the screen pixel falls inside `rect`.
bool RectContainsScreenPoint(const RectTransform& rect, Vec2 screen);

}  // namespace engine
