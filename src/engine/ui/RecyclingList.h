// A recycling list on a scroll view: only the cells that can be seen exist as active copies of a cell
// template; cells leaving the view are reused for the ones entering it, and each (cell, index) pair is
// handed to the render callback when it starts being shown.
#pragma once
#include <functional>
#include <vector>

#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiSystem.h"

namespace engine {

class RecyclingList : public ComponentOf<RecyclingList>, public ILayoutClient {
 public:
  using CountFn = std::function<int()>;
  using RenderFn = std::function<void(GameObject* cell, int index)>;
  RecyclingList() = default;
  // A copy keeps the settings and the cells of the copied tree, not the callbacks (code sets those).
  RecyclingList(const RecyclingList& o);

  // The cell template (kept inactive); its copies go under the scroll view's content and keep its name.
  Ref<GameObject> Cell;
  Vec2 Spacing{0, 0};  // between cells
  Vec2 Padding{0, 0};  // before the first and after the last line, and at the sides of a line
  int PerLine = 1;     // cells side by side across the scroll direction

  void SetItemCount(CountFn count) { _CountFn = std::move(count); }
  void SetRenderCell(RenderFn render) { _RenderFn = std::move(render); }
  // Reads the item count again, resizes the content, keeps the position within range and renders every
  // shown cell again.
  void Rebuild();
  // Renders every shown cell again (the data changed, not the count).
  void Refresh();
  // Scrolls so that the line holding `index` starts the view (as far as the content allows), stopping
  // any movement.
  void ScrollToIndex(int index);

  int ItemCount() const { return _Count; }
  // The active cell showing `index`, or null when it is not shown.
  GameObject* CellAt(int index) const;
  // Indices shown now, ascending.
  std::vector<int> ShownIndices() const;
  // Brings the shown cells in line with the view (run after every scroll and layout).
  void UpdateCells();

  void OnUiLayout() override { UpdateCells(); }
  void RemapRefs(const RefRemapper& remap) override;
  // Fields: "cell" (path to the template), "spacing" [x, y], "padding" [x, y], "perLine".
  void Deserialize(const nlohmann::json& fields, LayoutContext& context) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Shown {
    int Index;
    Ref<GameObject> Object;
  };
  ScrollRect* Scroll() const { return GetGameObject()->GetComponent<ScrollRect>(); }
  int Axis() const;  // 1 = vertical list, 0 = horizontal
  Vec2 CellSize() const;
  float ContentLength() const;
  // Where the view starts along the scroll direction, measured from the content's start edge, and its length.
  bool ViewWindow(float& offset, float& length) const;
  void Place(GameObject& cell, int index) const;
  void ResizeContent();

  CountFn _CountFn;
  RenderFn _RenderFn;
  int _Count = 0;
  std::vector<Shown> _Shown;
  std::vector<Ref<GameObject>> _Pool;
  int _ScrollListener = 0;
  bool _Updating = false;
};

}  // namespace engine
