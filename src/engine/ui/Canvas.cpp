// Canvases, the scaler's match rule, the canvas camera conversions and the rect clip mask.
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/assets/AssetStore.h"
#include "engine/assets/LayoutContext.h"
#include "engine/core/Runtime.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// Finds canvases by walking up the object tree, sizes the root one to the screen and converts
// screen points into its space. CanvasScaler computes a scale factor and FitToScreen stores it on
// the root canvas together with the new rect. Camera reads that factor back from the root, and
// ScreenToLocal and RectContainsScreenPoint go through it, so their results are only right once
// the scaler has run for the current screen. Disabled canvases are passed over in these walks.
Canvas* EnabledCanvasOn(const GameObject& o) {
  for (auto& c : o.Components())
    if (auto* cv = dynamic_cast<Canvas*>(c.get()); cv && cv->Enabled()) return cv;
  return nullptr;
}

// ------------------------------------------------------------------------------------------ Canvas

bool Canvas::IsRootCanvas() const {
  for (const GameObject* o = GetGameObject()->Parent(); o; o = o->Parent())
    if (EnabledCanvasOn(*o)) return false;
  return true;
}

// Keeps climbing after a hit, so the topmost enabled canvas wins, not the nearest. With none
// above, the canvas is its own root.
const Canvas& Canvas::RootCanvas() const {
  const Canvas* root = this;
  for (const GameObject* o = GetGameObject()->Parent(); o; o = o->Parent())
    if (const Canvas* c = EnabledCanvasOn(*o)) root = c;
  return *root;
}

// Only a root canvas is given a scale factor by the scaler, so a nested canvas has to use its
// root's and not its own.
CanvasCamera Canvas::Camera() const {
  return {RootCanvas()._ScaleFactor, static_cast<float>(Runtime::Current().Service<Screen>().Height)};
}

void Canvas::Deserialize(const nlohmann::json& j, LayoutContext&) {
  OverrideSorting = fields::Bool(j, "overrideSorting", OverrideSorting);
  SortingOrder = fields::Int(j, "sortingOrder", SortingOrder);
}

void Canvas::Awake() {
  // Any canvas in a scene makes sure the UI service (layout and drawing) runs.
  Runtime::Current().Service<UiSystem>();
}

void Canvas::FitToScreen(const Screen& screen, float scale) {
  _ScaleFactor = scale;
  RectTransform& rt = Transform();
  // The size in canvas units: a 1920 × 1080 screen at scale 1.5 gives 1280 × 720. The scale must
  // not be 0; ScaleFactorFor returns a positive one.
  Vec2 size{screen.Width / scale, screen.Height / scale};
  // Only write what changed: every write invalidates the cached matrices of the whole tree.
  if (!rt.Parent()) {
    if (!(rt.SizeDelta() == size)) rt.SetSizeDelta(size);
    if (rt.Rotation() != 0) rt.SetRotation(0);
    if (!(rt.LocalScale() == Vec2{1, 1})) rt.SetLocalScale({1, 1});
    Vec2 pos = rt.Pivot().Scale(size);
    if (!(rt.AnchoredPosition() == pos)) rt.SetAnchoredPosition(pos);
  } else {
    // A root canvas can still sit under an object without a canvas. Its size and world position
    // are set then, whatever the parent's rect is, while rotation and scale stay as they are.
    if (!(rt.Size() == size)) rt.SetSize(size);
    Vec2 pos = rt.Pivot().Scale(size);
    if (!(rt.Position() == pos)) rt.SetPosition(pos);
  }
}

// ------------------------------------------------------------------------------------ CanvasScaler

float CanvasScaler::ScaleFactorFor(Vec2 screen, Vec2 reference, float match) {
  // A screen or reference without area has no usable ratio or logarithm, so the scale falls back
  // to 1.
  if (screen.X <= 0 || screen.Y <= 0 || reference.X <= 0 || reference.Y <= 0) return 1.0f;
  float m = std::clamp(match, 0.0f, 1.0f);
  // Blending logarithms makes doubling and halving cancel out: twice the reference width and half
  // its height at match 0.5 give 1, where a plain average would give 1.25. Match 0 follows the
  // width alone, 1 the height alone.
  float logW = std::log2(screen.X / reference.X), logH = std::log2(screen.Y / reference.Y);
  return std::exp2((1 - m) * logW + m * logH);
}

void CanvasScaler::Apply(const Screen& screen) {
  auto* canvas = GetGameObject() ? GetGameObject()->GetComponent<Canvas>() : nullptr;
  // A nested canvas is skipped, since resizing it to the screen would break its place in the
  // parent.
  if (!canvas || !canvas->Enabled() || !canvas->IsRootCanvas()) return;
  Vec2 size{static_cast<float>(screen.Width), static_cast<float>(screen.Height)};
  const float scale = ScaleFactorFor(size, ReferenceResolution, MatchWidthOrHeight);
  canvas->FitToScreen(screen, scale);
  // Pictures loaded from now on come in the smallest size that is still drawn no larger than it is.
  if (auto* store = Runtime::Current().FindService<AssetStore>()) store->SetPictureScale(scale);
}

void CanvasScaler::Deserialize(const nlohmann::json& j, LayoutContext&) {
  ReferenceResolution = fields::Vector2(j, "referenceResolution", ReferenceResolution);
  MatchWidthOrHeight = fields::Float(j, "matchWidthOrHeight", MatchWidthOrHeight);
}

void CanvasScaler::OnEnable() {
  // Size the canvas at once, so code running before the first layout sees the real rects.
  Apply(Runtime::Current().Service<Screen>());
}

// -------------------------------------------------------------------------------------- RectMask2D

Rect RectMask2D::WorldClip() const {
  // The clip is the upright box around all four corners, so a turned mask lets through more than
  // its own shape: 100 × 100 turned by 45 degrees clips to about 141 × 141.
  Vec2 c[4];
  Transform().GetWorldCorners(c);
  float x0 = c[0].X, x1 = c[0].X, y0 = c[0].Y, y1 = c[0].Y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, c[i].X);
    x1 = std::max(x1, c[i].X);
    y0 = std::min(y0, c[i].Y);
    y1 = std::max(y1, c[i].Y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// Asks the transform itself and not the box of WorldClip, so for a turned mask the two can
// disagree near the corners.
bool RectMask2D::Contains(Vec2 world) const { return Transform().ContainsWorldPoint(world); }

// ------------------------------------------------------------------------------------- conversions

Canvas* CanvasOf(const GameObject& object) {
  // Starts at the object itself and stops at the first hit, so this is the nearest canvas, unlike
  // RootCanvas.
  for (const GameObject* o = &object; o; o = o->Parent())
    if (Canvas* c = EnabledCanvasOn(*o)) return c;
  return nullptr;
}

CanvasCamera CameraOf(const GameObject& object) {
  if (Canvas* c = CanvasOf(object)) return c->Camera();
  // Without a canvas above, one screen pixel counts as one unit.
  return {1.0f, static_cast<float>(Runtime::Current().Service<Screen>().Height)};
}

Vec2 ScreenToLocal(const RectTransform& rect, Vec2 screen) {
  return rect.WorldToLocal(CameraOf(*rect.GetGameObject()).ScreenToWorld(screen));
}

bool RectContainsScreenPoint(const RectTransform& rect, Vec2 screen) {
  return rect.ContainsWorldPoint(CameraOf(*rect.GetGameObject()).ScreenToWorld(screen));
}

}  // namespace engine
