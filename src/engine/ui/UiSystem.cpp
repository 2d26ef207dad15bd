// The canvas walk shared by drawing and hit queries (so both agree on what is in front), the
// sizing of root canvases, and the layout and render hooks of the UI service.
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

// The canvases that take their own place in the drawing order, in hierarchy order.
void CollectSortingRoots(const GameObject& o, bool insideCanvas, std::vector<const Canvas*>& out) {
  if (!o.ActiveSelf()) return;
  const Canvas* c = EnabledCanvasOn(o);
  if (c && (!insideCanvas || c->OverrideSorting)) out.push_back(c);
  for (auto& ch : o.Children()) CollectSortingRoots(*ch, insideCanvas || c, out);
}

std::vector<const Canvas*> SortedRoots(const Scene& scene) {
  std::vector<const Canvas*> roots;
  for (auto& r : scene.Roots()) CollectSortingRoots(*r, false, roots);
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->SortingOrder < b->SortingOrder; });
  return roots;
}

// Walks one sorting root depth-first in sibling order; the visitor decides whether a clip mask lets
// the walk through. Transparent or non-blocking subtrees are still walked: a group below may ignore
// its parents.
template <class Visitor>
void WalkNode(const GameObject& o, const GameObject& top, GroupState state, Visitor& v) {
  if (!o.ActiveSelf()) return;
  // One look at each component: this walk runs every frame and for every pointer event.
  const RectMask2D* mask = nullptr;
  Graphic* graphic = nullptr;
  bool grouped = false, moreGraphics = false;
  for (auto& c : o.Components()) {
    Component* p = c.get();
    if (!p->Enabled()) continue;
    if (auto* g = dynamic_cast<Graphic*>(p)) {
      moreGraphics = moreGraphics || graphic;
      if (!graphic) graphic = g;
    } else if (dynamic_cast<const CanvasGroup*>(p)) {
      grouped = true;
    } else if (auto* m = dynamic_cast<const RectMask2D*>(p)) {
      if (!mask) mask = m;
    } else if (auto* cv = dynamic_cast<const Canvas*>(p); cv && cv->OverrideSorting && &o != &top) {
      return;  // drawn in its own turn
    }
  }
  if (grouped) state = state.Below(o);
  if (mask && !v.PushMask(*mask)) return;
  if (moreGraphics) {
    for (auto& c : o.Components())
      if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->Enabled()) v.Visit(*g, state);
  } else if (graphic) {
    v.Visit(*graphic, state);
  }
  for (auto& ch : o.Children()) WalkNode(*ch, top, state, v);
  if (mask) v.PopMask();
}

template <class Visitor>
void WalkSortingRoot(const Canvas& canvas, Visitor& v) {
  const GameObject& top = *canvas.GetGameObject();
  GroupState above = top.Parent() ? GroupStateOf(*top.Parent()) : GroupState{};
  WalkNode(top, top, above, v);
}

struct DrawVisitor {
  DrawContext& Ctx;
  uint64_t Serial;
  bool PushMask(const RectMask2D& m) {
    Ctx.PushClip(m.WorldClip());
    return true;
  }
  void PopMask() { Ctx.PopClip(); }
  void Visit(Graphic& g, const GroupState& s) {
    g.Drawn = {Serial, Ctx.Position()};
    if (s.Alpha > 0) g.Draw(Ctx, s.Alpha);
  }
};

struct HitVisitor {
  Vec2 World;
  int SortingOrder = 0;
  int DrawIndex = 0;
  std::vector<RaycastResult>& Out;
  bool PushMask(const RectMask2D& m) const { return m.Contains(World); }
  void PopMask() const {}
  void Visit(Graphic& g, const GroupState& s) {
    int index = DrawIndex++;
    // A graphic flattened by a zero scale (a dialog about to grow) neither takes nor blocks hits,
    // whatever its own hit shape says.
    if (s.BlocksRaycasts && g.RaycastTarget && !g.Transform().WorldMatrix().IsSingular() && g.Raycast(World))
      Out.push_back({&g, g.GetGameObject(), SortingOrder, index});
  }
};

void FitRootCanvases(const GameObject& o, const Screen& screen) {
  if (!o.ActiveSelf()) return;
  if (Canvas* c = EnabledCanvasOn(o)) {
    if (auto* scaler = o.GetComponent<CanvasScaler>(); scaler && scaler->Enabled()) scaler->Apply(screen);
    else c->FitToScreen(screen, 1.0f);
    return;  // canvases below are not roots
  }
  for (auto& ch : o.Children()) FitRootCanvases(*ch, screen);
}

const Canvas* FirstRootCanvas(const GameObject& o) {
  if (!o.ActiveSelf()) return nullptr;
  if (const Canvas* c = EnabledCanvasOn(o)) return c;
  for (auto& ch : o.Children())
    if (const Canvas* c = FirstRootCanvas(*ch)) return c;
  return nullptr;
}

}  // namespace

void DrawCanvases(const Scene& scene, DrawContext& ctx, uint64_t serial) {
  DrawVisitor v{ctx, serial};
  for (const Canvas* c : SortedRoots(scene)) WalkSortingRoot(*c, v);
}

std::vector<RaycastResult> RaycastAll(const Scene& scene, Vec2 screen) {
  std::vector<RaycastResult> hits;
  HitVisitor v{{}, 0, 0, hits};
  for (const Canvas* c : SortedRoots(scene)) {
    v.World = c->Camera().ScreenToWorld(screen);
    v.SortingOrder = c->SortingOrder;
    WalkSortingRoot(*c, v);
  }
  // The walk ran back to front; the front-most hit comes first.
  std::reverse(hits.begin(), hits.end());
  return hits;
}

// -------------------------------------------------------------------------------------- UiSystem

UiSystem::UiSystem(Runtime& runtime) : _Runtime(runtime) {
  _LayoutHook = runtime.AddHook(Phase::Layout, [this] { UpdateLayout(); });
  _RenderHook = runtime.AddHook(Phase::Render, [this] {
    if (!_BeginFrame) return;
    if (DrawContext* ctx = _BeginFrame()) {
      Draw(*ctx);
      if (_EndFrame) _EndFrame();
    }
  });
}

UiSystem::~UiSystem() {
  _Runtime.RemoveHook(_LayoutHook);
  _Runtime.RemoveHook(_RenderHook);
}

void UiSystem::UpdateLayout() {
  const Screen& screen = _Runtime.Service<Screen>();
  for (auto& r : _Runtime.GetScene().Roots()) FitRootCanvases(*r, screen);
  // Clients may register or unregister others while they run: removals leave holes until the end.
  ++_Iterating;
  for (size_t i = 0; i < _Clients.size(); ++i)
    if (_Clients[i]) _Clients[i]->OnUiLayout();
  if (--_Iterating == 0) std::erase(_Clients, nullptr);
}

void UiSystem::SetFrame(std::function<DrawContext*()> begin, std::function<void()> end) {
  _BeginFrame = std::move(begin);
  _EndFrame = std::move(end);
}

void UiSystem::Draw(DrawContext& ctx) const { DrawCanvases(_Runtime.GetScene(), ctx, ++_Serial); }

bool UiSystem::Frozen(const Graphic& graphic) const {
  return _Serial > 0 && graphic.Drawn.Serial == _Serial && graphic.Drawn.Position < _FrozenEnd;
}

CanvasCamera UiSystem::MainCamera() const {
  for (auto& r : _Runtime.GetScene().Roots())
    if (const Canvas* c = FirstRootCanvas(*r)) return c->Camera();
  return {1.0f, static_cast<float>(_Runtime.Service<Screen>().Height)};
}

void UiSystem::AddLayoutClient(ILayoutClient* client) {
  if (std::find(_Clients.begin(), _Clients.end(), client) == _Clients.end()) _Clients.push_back(client);
}

void UiSystem::RemoveLayoutClient(ILayoutClient* client) {
  auto it = std::find(_Clients.begin(), _Clients.end(), client);
  if (it == _Clients.end()) return;
  if (_Iterating) *it = nullptr;
  else _Clients.erase(it);
}

}  // namespace engine
