// The UI service of a runtime: sizes the root canvases in the Layout phase, keeps the controls that
// follow layout current, draws every canvas in drawing order (into the frame target in the Render
// phase, or into any DrawContext on demand) and answers hit queries in the same order.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/DrawContext.h"
#include "engine/ui/Canvas.h"

namespace engine {

class Runtime;
class Graphic;

// Something that must see the final layout of a frame before it is drawn (control tints, recycled cells).
class ILayoutClient {
 public:
  virtual ~ILayoutClient() = default;
  virtual void OnUiLayout() = 0;
};

// One graphic under a point.
struct RaycastResult {
  Graphic* Target = nullptr;
  GameObject* Object = nullptr;
  int SortingOrder = 0;  // of the canvas it sorts in
  int DrawIndex = 0;     // position in the frame's drawing order
};

// The draw walk: every canvas of the scene into `ctx`, sorting roots in ascending sorting order (ties
// in hierarchy order), each depth-first in sibling order, with group alpha and clip masks applied.
// Each graphic notes where in the context's commands it was drawn, tagged with `serial`.
void DrawCanvases(const Scene& scene, DrawContext& ctx, uint64_t serial = 0);
// Every active raycast-target graphic under the screen pixel whose groups block raycasts and whose clip
// masks contain the point, front-most first (higher sorting order, then later in drawing order).
std::vector<RaycastResult> RaycastAll(const Scene& scene, Vec2 screen);

class UiSystem {
 public:
  // Adds the Layout and Render hooks to `runtime`.
  explicit UiSystem(Runtime& runtime);
  ~UiSystem();
  UiSystem(const UiSystem&) = delete;

  // Sizes the root canvases from the screen and runs the layout clients (the Layout hook calls it).
  void UpdateLayout();
  // The draw walk of this runtime's scene into `ctx`.
  void Draw(DrawContext& ctx) const;
  // What the Render hook draws into: `begin` starts a frame and returns its context (null skips the
  // frame), `end` finishes it (composes, presents). Without them the hook draws nothing.
  void SetFrame(std::function<DrawContext*()> begin, std::function<void()> end);
  // Which of the last frame's draw commands are frozen: the renderer's count of those under its
  // front-most full-frame dim or hidden by an opaque cover (0: none). The application sets it after
  // each frame.
  void SetFrozenDraws(size_t end) { _FrozenEnd = end; }
  // True when `graphic` was drawn in the last frame under a full-frame dim or hidden by a cover: what
  // a modal screen covers holds still (idle animations wait) rather than moving behind the dim, and
  // the picture of it can be kept.
  bool Frozen(const Graphic& graphic) const;
  // The camera of the first root canvas (in hierarchy order), or a 1:1 camera when there is none.
  CanvasCamera MainCamera() const;

  // Layout clients register while enabled; a client must unregister before it dies.
  void AddLayoutClient(ILayoutClient* client);
  void RemoveLayoutClient(ILayoutClient* client);

 private:
  Runtime& _Runtime;
  int _LayoutHook = 0, _RenderHook = 0;
  std::function<DrawContext*()> _BeginFrame;
  std::function<void()> _EndFrame;
  std::vector<ILayoutClient*> _Clients;
  int _Iterating = 0;
  mutable uint64_t _Serial = 0;  // of the last Draw
  size_t _FrozenEnd = 0;
};

}  // namespace engine
