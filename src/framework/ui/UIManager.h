// The screen manager: opens a screen by its class from its layout, puts it on the layer it asks for
// with a drawing order, initialises it, finds it again and closes it. One group of open screens per
// layer, always walked Low, Normal, High.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "framework/core/Singleton.h"
#include "framework/ui/TypeName.h"

class BasePanel;

class UIManager : public Singleton<UIManager> {
 public:
  enum class UILayer : std::int32_t { Low = 0, Normal = 1, High = 2 };
  // −10000, 0 and 1 for Low, Normal and High; any other value counts as Normal.
  static std::int32_t BaseSortOf(UILayer layer);

  // The open screens of one layer, in opening order.
  class UIGroup {
   public:
    UILayer Layer = UILayer::Normal;
    std::vector<engine::Ref<BasePanel>> panelList;
    engine::ObjectRef parent;  // the layer object of the root

    // Runs the screen's OnInit (an exception is logged and the opening goes on), then lists it.
    void OpenPanel(BasePanel& panel);
    // Base drawing order of the layer + 100 × the screens open in it.
    std::int32_t GetSortLayer();
    // The first open screen that `matches`, in opening order; null if none.
    BasePanel* Find(bool (*matches)(const BasePanel&));
    // Closes the first open screen that `matches`, then stops.
    void CloseFirst(bool (*matches)(const BasePanel&));
    // Closes the screen if this group holds it: OnClose, unlisted, destroyed at once. False if not held.
    bool Close(BasePanel& panel);
    // OnClose of every screen in opening order (each still listed and found by Get meanwhile), then
    // the list empties of them and each is destroyed at the end of the frame. A screen opened from an
    // OnClose stays open.
    void CloseAll();

   private:
    void DropDead();
    std::vector<engine::Ref<BasePanel>> _Closing;  // the screens CloseAll is closing
  };

  // Loads the root layout, creates it at the top level and one group per layer. Refused (logged) while a
  // live root made by an earlier call exists.
  void InitRoot();

  // Opens screen T from `panelPath`, or from "UIPanel/<class name>.prefab" when empty. Null when a T is
  // already open (logged: class name + "界面已存在"), when the layout is missing, when its root has no
  // T, or before InitRoot. The screen is listed, initialised and drawn in order when this returns.
  template <class T>
  T* Show(const std::string& panelPath = "") {
    return static_cast<T*>(ShowPanel(ClassName<T>(), panelPath, &IsA<T>));
  }
  // Loads the layouts of screens the one on show may open next, one every other frame from `after`
  // seconds on (dropped if `owner` goes first), so their pictures decode on the store's thread before
  // a tap opens them rather than during the opening. A layout cached already costs nothing; a missing
  // one is logged and skipped.
  void PrefetchLater(std::vector<std::string> classNames, const engine::Object* owner, double after = 0.1);
  // The first open screen that is a T (subclasses count), searching Low, Normal, High; null if none.
  template <class T>
  T* Get() {
    return static_cast<T*>(Find(&IsA<T>));
  }
  // In every layer, closes the earliest-opened screen that is a T.
  template <class T>
  void Close() {
    for (auto& [layer, group] : panelGroupDict) group.CloseFirst(&IsA<T>);
  }
  // Closes that screen in whichever group holds it; nothing when none does.
  void Close(BasePanel* panel);
  // Closes every open screen of every group (destroyed at the end of the frame).
  void CloseAll();
  // The back key: offered to the open screens from the front-most down (highest drawing order, the
  // later-opened first among equals) until one takes it (BasePanel::OnBack). InitRoot routes the
  // engine's back key here.
  void Back();

  // The group of a layer, or null before InitRoot.
  UIGroup* GetGroup(UILayer layer);

 private:
  template <class T>
  static bool IsA(const BasePanel& panel) {
    return dynamic_cast<const T*>(&panel) != nullptr;
  }
  BasePanel* ShowPanel(const std::string& className, const std::string& panelPath,
                       bool (*matches)(const BasePanel&));
  BasePanel* Find(bool (*matches)(const BasePanel&));

  // Ordered by layer value, which is the walk order Low, Normal, High.
  std::map<UILayer, UIGroup> panelGroupDict;
};
