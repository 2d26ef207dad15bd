// Shared set-up of the UI tests: a runtime on a 1080 × 1920 screen with a root canvas (scale 1, so
// world units are screen pixels with y flipped), rect helpers, a recording draw context, taps and drags
// through the event system, and graphics that tell which one drew by their colour.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"

namespace ui_test {

using namespace engine;

// Records every draw and clip change in order.
class RecordingContext : public DrawContext {
 public:
  struct Draw {
    Texture* Tex;
    std::vector<DrawVertex> Vertices;
    int ClipDepth;
  };
  std::vector<Draw> Draws;
  std::vector<std::string> Events;  // "draw", "push x,y,w,h", "pop"
  std::vector<Rect> ClipStack;

  void DrawTriangles(Texture* texture, const DrawVertex* v, int n, const int*, int) override {
    Draws.push_back({texture, std::vector<DrawVertex>(v, v + n), static_cast<int>(ClipStack.size())});
    Events.push_back("draw");
  }
  void PushClip(const Rect& r) override {
    ClipStack.push_back(r);
    Events.push_back("push " + std::to_string(int(r.X)) + "," + std::to_string(int(r.Y)) + "," +
                     std::to_string(int(r.W)) + "," + std::to_string(int(r.H)));
  }
  void PopClip() override {
    ClipStack.pop_back();
    Events.push_back("pop");
  }
  // The ids of the drawn quads, read from their red channel (see UiTest::Tag).
  std::vector<int> Ids() const {
    std::vector<int> ids;
    for (auto& d : Draws) ids.push_back(static_cast<int>(d.Vertices[0].Col.R * 255.0f + 0.5f));
    return ids;
  }
};

// Counts presses, releases and clicks on its object.
struct PressProbe : ComponentOf<PressProbe>, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler {
  int Downs = 0, Ups = 0, Clicks = 0;
  void Reset() { Downs = Ups = Clicks = 0; }
  void OnPointerDown(PointerEventData&) override { ++Downs; }
  void OnPointerUp(PointerEventData&) override { ++Ups; }
  void OnPointerClick(PointerEventData&) override { ++Clicks; }
};

// Makes its object a drag object and counts the drag events.
struct DragProbe : ComponentOf<DragProbe>, IBeginDragHandler, IDragHandler, IEndDragHandler {
  int Begins = 0, Drags = 0, Ends = 0;
  void Reset() { Begins = Drags = Ends = 0; }
  void OnBeginDrag(PointerEventData&) override { ++Begins; }
  void OnDrag(PointerEventData&) override { ++Drags; }
  void OnEndDrag(PointerEventData&) override { ++Ends; }
};

// Takes clicks only.
struct ClickProbe : ComponentOf<ClickProbe>, IPointerClickHandler {
  int Clicks = 0;
  void OnPointerClick(PointerEventData&) override { ++Clicks; }
};

class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    log::SetConsoleEnabled(false);
    screen.SetSize(1080, 1920);
    Root = scene.CreateObject("Root");
    RootCanvas = Root->AddComponent<Canvas>();
    Root->AddComponent<CanvasScaler>();
    Frame();
  }

  // Puts `o` at `r` (x, y, w, h) measured from its parent's bottom-left corner.
  static void Place(GameObject* o, Rect r) {
    RectTransform& t = o->Transform();
    t.SetAnchors({0, 0}, {0, 0});
    t.SetPivot({0, 0});
    t.SetAnchoredPosition({r.X, r.Y});
    t.SetSizeDelta({r.W, r.H});
  }
  // Colour whose red channel carries `id` (1..255), so recorded draws say who drew them.
  static Color Tag(int id, float alpha = 1) { return {id / 255.0f, 0, 0, alpha}; }

  GameObject* MakeObject(const char* name, GameObject* parent, Rect r = {0, 0, 100, 100}) {
    GameObject* o = scene.CreateObject(name, parent ? parent : Root);
    Place(o, r);
    return o;
  }
  GameObject* MakeImage(const char* name, GameObject* parent, int id, Rect r = {0, 0, 100, 100}) {
    GameObject* o = MakeObject(name, parent, r);
    o->AddComponent<Image>()->SetColor(Tag(id));
    return o;
  }
  Canvas* MakeCanvas(GameObject* o, bool overrideSorting, int order) {
    auto* c = o->AddComponent<Canvas>();
    c->OverrideSorting = overrideSorting;
    c->SortingOrder = order;
    return c;
  }

  void Frame() { rt.Step(1.0 / 60); }
  std::vector<int> DrawnIds() {
    RecordingContext ctx;
    DrawCanvases(scene, ctx);
    return ctx.Ids();
  }
  // World point (root canvas units) to the screen pixel the event system works in.
  Vec2 Px(Vec2 world) const { return RootCanvas->Camera().WorldToScreen(world); }
  std::vector<std::string> HitNames(Vec2 world) {
    std::vector<std::string> names;
    for (auto& h : RaycastAll(scene, Px(world))) names.push_back(h.Object->Name);
    return names;
  }

  void Tap(Vec2 world) {
    events.PushPointerDown(Px(world));
    events.PushPointerUp(Px(world));
    Frame();
  }
  // Press at `from`, move to `to` in `steps` equal moves (one frame each), release there.
  void Drag(Vec2 from, Vec2 to, int steps = 4) {
    events.PushPointerDown(Px(from));
    Frame();
    for (int i = 1; i <= steps; ++i) {
      events.PushPointerMove(Px(Lerp(from, to, float(i) / steps)));
      Frame();
    }
    events.PushPointerUp(Px(to));
    Frame();
  }
  // Press at the first point, move through the others (a frame each), release at the last.
  void Gesture(const std::vector<Vec2>& points) {
    events.PushPointerDown(Px(points.front()));
    Frame();
    for (size_t i = 1; i < points.size(); ++i) {
      events.PushPointerMove(Px(points[i]));
      Frame();
    }
    events.PushPointerUp(Px(points.back()));
    Frame();
  }

  Runtime rt;
  Scene& scene = rt.GetScene();
  Screen& screen = rt.Service<Screen>();
  EventSystem& events = rt.Service<EventSystem>();
  GameObject* Root = nullptr;
  Canvas* RootCanvas = nullptr;
};

}  // namespace ui_test
