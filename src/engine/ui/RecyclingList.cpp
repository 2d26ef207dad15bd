// The recycling list: which lines of cells the view can see, handing cells from the lines that left
// to the lines that entered, placing them, and calling the render callback for each new pair.
#include "engine/ui/RecyclingList.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/LayoutContext.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

// Shows a long list with few objects by working out which lines of cells overlap the view and
// moving cell objects between a shown list and a pool. UpdateCells is the centre: it runs on
// enable, layout and scroll events, and at the end of Rebuild and ScrollToIndex. Each run sizes
// the content, measures the view in the content's space, frees cells outside the index range, then
// fills the gaps from the pool or with new copies of the template. The item count is read only in
// Rebuild, so a change in the data's length has no effect before that call.
float& At(Vec2& v, int axis) { return axis == 0 ? v.X : v.Y; }
float At(const Vec2& v, int axis) { return axis == 0 ? v.X : v.Y; }

}  // namespace

// The copied cell references still name the source tree's objects until RemapRefs redirects them.
// The listener id and update flag start at their defaults, as the copy registers its own listener
// in Awake.
RecyclingList::RecyclingList(const RecyclingList& o)
    : ComponentOf(o),
      ILayoutClient(o),
      Cell(o.Cell),
      Spacing(o.Spacing),
      Padding(o.Padding),
      PerLine(o.PerLine),
      _Count(o._Count),
      _Shown(o._Shown),
      _Pool(o._Pool) {}

// Vertical wins when the scroll view allows both directions, and also when there is no scroll
// view.
int RecyclingList::Axis() const {
  ScrollRect* s = Scroll();
  return !s || s->Vertical ? 1 : 0;
}

// Needs a template and a scroll view with content; callers check both first.
Vec2 RecyclingList::CellSize() const {
  // Measured as the template would be under the content, wherever the template itself sits.
  const RectTransform& t = Cell->Transform();
  // Anchors stretched from 0 to 1 in content 400 wide, with a size delta of -20, give a cell 380
  // wide.
  Vec2 contentSize = Scroll()->Content->Size();
  return (t.AnchorMax() - t.AnchorMin()).Scale(contentSize) + t.SizeDelta();
}

// The division rounds up so a part-filled line counts: 10 cells at 3 per line make 4 lines. With
// cells of 50, spacing 10 and padding 5 the length is 10 + 200 + 30 = 240.
float RecyclingList::ContentLength() const {
  int axis = Axis();
  int perLine = std::max(1, PerLine);
  int lines = (_Count + perLine - 1) / perLine;
  Vec2 cell = CellSize();
  return 2 * At(Padding, axis) + lines * At(cell, axis) + std::max(0, lines - 1) * At(Spacing, axis);
}

void RecyclingList::ResizeContent() {
  RectTransform& content = *Scroll()->Content.Get();
  int axis = Axis();
  RectTransform* parent = content.Parent();
  Vec2 parentSize = parent ? parent->Size() : Vec2{};
  Vec2 sd = content.SizeDelta();
  // A rect's size is its anchor span times the parent's size plus the size delta, solved here for
  // the delta: length 240 with anchors 0 to 1 in a parent of 100 needs 140.
  At(sd, axis) = ContentLength() - (At(content.AnchorMax(), axis) - At(content.AnchorMin(), axis)) * At(parentSize, axis);
  // Runs on every update, so an unchanged size is not written again.
  if (std::fabs(At(sd, axis) - At(content.SizeDelta(), axis)) > 1e-4f) content.SetSizeDelta(sd);
}

// Takes the bounding box of the view's corners in content space, so scaling between the two is
// accounted for. The offset is negative when the content is pulled past its start. On false the
// outputs are left untouched.
bool RecyclingList::ViewWindow(float& offset, float& length) const {
  ScrollRect* s = Scroll();
  const RectTransform* content = s ? s->Content.Get() : nullptr;
  if (!content) return false;
  const RectTransform& view = s->ViewRect();
  Mat3 toContent = content->WorldMatrix().Inverse() * view.WorldMatrix();
  Rect v = view.LocalRect();
  Vec2 corners[4] = {{v.X, v.Y}, {v.X + v.W, v.Y}, {v.X, v.Y + v.H}, {v.X + v.W, v.Y + v.H}};
  Vec2 lo = toContent.Apply(corners[0]), hi = lo;
  for (const Vec2& c : corners) {
    Vec2 p = toContent.Apply(c);
    lo = {std::min(lo.X, p.X), std::min(lo.Y, p.Y)};
    hi = {std::max(hi.X, p.X), std::max(hi.Y, p.Y)};
  }
  Rect r = content->LocalRect();
  // Vertical lists run down from the content's top edge, horizontal ones right from its left edge.
  if (Axis() == 1) {
    offset = r.Max().Y - hi.Y;
    length = hi.Y - lo.Y;
  } else {
    offset = lo.X - r.X;
    length = hi.X - lo.X;
  }
  return true;
}

void RecyclingList::Place(GameObject& cell, int index) const {
  const RectTransform& t = Cell->Transform();
  RectTransform& rt = cell.Transform();
  int perLine = std::max(1, PerLine);
  int line = index / perLine, across = index % perLine;
  Vec2 size = CellSize(), pivot = t.Pivot();
  Vec2 aMin = t.AnchorMin(), aMax = t.AnchorMax(), pos = t.AnchoredPosition(), sd = t.SizeDelta();
  auto alongY = [&](int slot) {  // from the top edge down
    aMin.Y = aMax.Y = 1;
    sd.Y = size.Y;
    // The pivot term turns the cell's top edge into its anchored position: slot 2 with height 50,
    // spacing 10, padding 5 and pivot 0.5 gives -(5 + 120) - 25 = -150.
    pos.Y = -(Padding.Y + slot * (size.Y + Spacing.Y)) - (1 - pivot.Y) * size.Y;
  };
  auto alongX = [&](int slot) {  // from the left edge right
    aMin.X = aMax.X = 0;
    sd.X = size.X;
    pos.X = Padding.X + slot * (size.X + Spacing.X) + pivot.X * size.X;
  };
  if (Axis() == 1) {
    alongY(line);
    if (perLine > 1) alongX(across);  // a single column keeps the template's horizontal anchoring
  } else {
    alongX(line);
    if (perLine > 1) alongY(across);
  }
  rt.SetAnchors(aMin, aMax);
  rt.SetSizeDelta(sd);
  rt.SetPivot(pivot);
  rt.SetAnchoredPosition(pos);
}

void RecyclingList::UpdateCells() {
  // Stops re-entry: a render callback that scrolls the view would otherwise change the lists while
  // they are being worked on.
  if (_Updating) return;
  _Updating = true;
  // Cells destroyed elsewhere are dropped first, so the code below can use pooled references
  // without a null check.
  std::erase_if(_Shown, [](const Shown& s) { return !s.Object; });
  std::erase_if(_Pool, [](const Ref<GameObject>& r) { return !r; });

  ScrollRect* scroll = Scroll();
  GameObject* tpl = Cell.Get();
  if (tpl && tpl->ActiveSelf()) tpl->SetActive(false);  // the template itself is never a cell
  RectTransform* content = scroll ? scroll->Content.Get() : nullptr;
  // This empty range stands when there is nothing to show, which sends every shown cell to the
  // pool.
  int first = 0, last = -1;
  if (tpl && content && _Count > 0 && IsActiveAndEnabled()) {
    ResizeContent();
    float offset = 0, length = 0;
    ViewWindow(offset, length);
    int axis = Axis(), perLine = std::max(1, PerLine);
    int lines = (_Count + perLine - 1) / perLine;
    float cell = At(CellSize(), axis), stride = cell + At(Spacing, axis), pad = At(Padding, axis);
    if (stride > 0 && length > 0) {
      int firstLine = std::max(0, static_cast<int>(std::floor((offset - pad) / stride)));
      if (pad + firstLine * stride + cell <= offset) ++firstLine;  // the view starts in the gap after it
      int lastLine = std::min(lines - 1, static_cast<int>(std::floor((offset + length - pad) / stride)));
      if (lastLine >= 0 && pad + lastLine * stride >= offset + length) --lastLine;  // it starts past the view
      if (firstLine <= lastLine) {
        first = firstLine * perLine;
        // The last line may be part-filled: 10 cells at 3 per line end at index 9, not 11.
        last = std::min(_Count - 1, (lastLine + 1) * perLine - 1);
      }
    }
  }

  // Cells whose index left the range are free; keep the rest where they are.
  std::vector<Shown> kept;
  for (auto& s : _Shown) {
    if (s.Index >= first && s.Index <= last) kept.push_back(s);
    else _Pool.push_back(s.Object);
  }
  _Shown = std::move(kept);
  std::vector<Shown> fresh;
  for (int i = first; i <= last; ++i) {
    // Cells that stayed in range are neither moved nor rendered again.
    if (CellAt(i)) continue;
    GameObject* obj = nullptr;
    if (!_Pool.empty()) {
      obj = _Pool.back().Get();
      _Pool.pop_back();
    } else {
      obj = Runtime::Current().GetScene().Instantiate(*tpl, content->GetGameObject());
    }
    Place(*obj, i);
    obj->SetActive(true);
    _Shown.push_back({i, obj});
    fresh.push_back({i, obj});
  }
  // Only leftovers are switched off, after the reuse above, so a cell handed straight to a new
  // index is not toggled off and on.
  for (auto& r : _Pool)
    if (GameObject* o = r.Get()) o->SetActive(false);
  // Keeps the ascending order that ShownIndices promises, since new cells were added at the end.
  std::sort(_Shown.begin(), _Shown.end(), [](const Shown& a, const Shown& b) { return a.Index < b.Index; });
  // Rendered once placed and active, so a cell's own components see their final state.
  if (_RenderFn)
    for (auto& s : fresh)
      if (GameObject* o = s.Object.Get()) _RenderFn(o, s.Index);
  _Updating = false;
}

// Emptying the shown list into the pool makes UpdateCells treat every visible index as new, and so
// render it. Without a count callback the list is empty.
void RecyclingList::Rebuild() {
  _Count = _CountFn ? std::max(0, _CountFn()) : 0;
  // Every shown cell is rendered again; the objects are reused where their lines stay in view.
  for (auto& s : _Shown) _Pool.push_back(s.Object);
  _Shown.clear();
  ScrollRect* scroll = Scroll();
  if (scroll && scroll->Content && Cell && _Count > 0) {
    ResizeContent();
    // A shorter list must not leave the view past its end.
    float offset = 0, length = 0;
    if (ViewWindow(offset, length)) {
      // With content 240 long and a view of 100 the largest offset is 140, so an offset of 200
      // moves the content back by 60.
      float maxOffset = std::max(0.0f, At(scroll->Content->Size(), Axis()) - length);
      if (offset > maxOffset) {
        Vec2 pos = scroll->Content->AnchoredPosition();
        if (Axis() == 1) pos.Y -= offset - maxOffset;
        else pos.X += offset - maxOffset;
        _Updating = true;  // one update below covers the move
        scroll->SetContentAnchoredPosition(pos);
        _Updating = false;
      }
    }
  }
  UpdateCells();
}

// Works on a copy of the list, as a callback may cause an update that changes `_Shown`.
void RecyclingList::Refresh() {
  if (!_RenderFn) return;
  std::vector<Shown> shown = _Shown;
  for (auto& s : shown)
    if (GameObject* o = s.Object.Get()) _RenderFn(o, s.Index);
}

// An index out of range is clamped to the first or last item. Without items, a template or content
// nothing happens.
void RecyclingList::ScrollToIndex(int index) {
  ScrollRect* scroll = Scroll();
  if (!scroll || !scroll->Content || !Cell || _Count <= 0) return;
  ResizeContent();
  int axis = Axis(), perLine = std::max(1, PerLine);
  int line = std::clamp(index, 0, _Count - 1) / perLine;
  float stride = At(CellSize(), axis) + At(Spacing, axis);
  float offset = 0, length = 0;
  if (!ViewWindow(offset, length)) return;
  float maxOffset = std::max(0.0f, At(scroll->Content->Size(), axis) - length);
  float target = std::clamp(At(Padding, axis) + line * stride, 0.0f, maxOffset);
  scroll->StopMovement();
  Vec2 pos = scroll->Content->AnchoredPosition();
  if (axis == 1) pos.Y += target - offset;
  else pos.X -= target - offset;
  scroll->SetContentAnchoredPosition(pos);
  // Called directly because the scroll view raises no event when the position does not change,
  // though the resize may have changed what is visible.
  UpdateCells();
}

GameObject* RecyclingList::CellAt(int index) const {
  for (auto& s : _Shown)
    if (s.Index == index) return s.Object.Get();
  return nullptr;
}

std::vector<int> RecyclingList::ShownIndices() const {
  std::vector<int> out;
  for (auto& s : _Shown)
    if (s.Object) out.push_back(s.Index);
  return out;
}

void RecyclingList::Awake() {
  if (GameObject* tpl = Cell.Get()) tpl->SetActive(false);
  if (ScrollRect* s = Scroll()) {
    Ref<RecyclingList> self(this);
    // Captures a reference rather than `this`, and checks it on each call, so the listener does
    // nothing once the list is gone.
    _ScrollListener = s->OnValueChanged.AddListener([self](Vec2) {
      if (RecyclingList* l = self.Get()) l->UpdateCells();
    });
  }
}

void RecyclingList::OnEnable() {
  Runtime::Current().Service<UiSystem>().AddLayoutClient(this);
  UpdateCells();
}

// Only layout updates stop here; the scroll listener stays until OnDestroy. The lookup accepts a
// missing UI system.
void RecyclingList::OnDisable() {
  if (auto* ui = Runtime::Current().FindService<UiSystem>()) ui->RemoveLayoutClient(this);
}

void RecyclingList::OnDestroy() {
  if (ScrollRect* s = Scroll()) s->OnValueChanged.RemoveListener(_ScrollListener);
}

// Shown and pooled cells are remapped too, because the copy constructor takes them over from the
// source.
void RecyclingList::RemapRefs(const RefRemapper& remap) {
  remap(Cell);
  for (auto& s : _Shown) remap(s.Object);
  for (auto& r : _Pool) remap(r);
}

void RecyclingList::Deserialize(const nlohmann::json& j, LayoutContext& context) {
  context.ReadRef(j, "cell", Cell);
  Spacing = fields::Vector2(j, "spacing", Spacing);
  Padding = fields::Vector2(j, "padding", Padding);
  PerLine = fields::Int(j, "perLine", PerLine);
  if (PerLine < 1) throw LayoutError("field \"perLine\" must be at least 1");
}

}  // namespace engine
