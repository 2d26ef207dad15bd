// The tip layer: a screen open for as long as the game runs that floats one short tip at a time and
// pops up obtained rewards, whose icons then fly to their counters on the main play screen.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "framework/events/Events.h"
#include "framework/events/ItemInfo.h"
#include "framework/controls/XGroup.h"
#include "framework/ui/BasePanel.h"

namespace engine {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine

// What the tip layer asks of the main play screen: the scene position a reward of item `id` flies to.
class IRewardFlyTarget {
 public:
  virtual ~IRewardFlyTarget() = default;
  virtual engine::Vec3 GetPos(int32_t id) = 0;
};

class AutoTipPanel : public engine::ComponentOf<AutoTipPanel, BasePanel> {
 public:
  // Seconds a tip is on screen, and how far it rises meanwhile (canvas units).
  static constexpr float TipDuration = 2.0f;
  static constexpr float TipRise = 320.0f;
  // Horizontal distance between the centres of rewards shown together (canvas units).
  static constexpr float RewardSpacing = 230.0f;

  // Raises ShowTipEvent with `tip`; nothing for an empty text.
  static void ShowTip(const std::string& tip);
  // Raises ShowRewardEvent with the rewards; nothing for an empty list.
  static void ShowReward(const std::vector<ItemInfo>& rewards);
  // `screenPoint` (pixels, y down) in the local coordinates of `go`'s rectangle, through the camera of
  // the canvas that holds it; relative to its pivot.
  static engine::Vec2 ScreenToLocal(engine::GameObject* go, engine::Vec2 screenPoint);

  // Finds the tip and reward elements and subscribes to the two events.
  void OnInit() override;
  // The tips float over every screen and take no input: the back key goes to the screen below.
  bool OnBack() override { return false; }
  // Shows the tip unless one is on screen (tips are dropped, not queued).
  void ShowTip(const ShowTipEvent& evt);
  // The end of a tip: invisible, and the next tip may show.
  void OnTipTweenEnd();
  // Pops up every reward of the event and flies its icons to their counters.
  void ShowReward(const ShowRewardEvent& evt);
  // Draws reward `index` into `entry`: hidden for an item without icon or an amount of 0 or less.
  void RenderRewardItem(int index, FUniversalPanel* entry);
  // Flies the images from one world position to another, one after the other.
  void FlyReward(engine::Vec2 startPos, engine::Vec2 endPos, const std::vector<engine::Image*>& images);

  // True while a tip is on screen.
  bool IsTipShowing() const { return static_cast<bool>(_TipTween); }
  // Where rewards of each item id fly to (x, y in world units), as filled from the main play screen.
  const std::unordered_map<int32_t, engine::Vec2>& FlyPositions() const { return _FlyPosDict; }

 private:
  // Fills the fly targets once from the open main play screen; nothing while none is open.
  void FillFlyPositions();
  // The camera of the canvas that holds the tip layer, read when needed so a resized window counts.
  engine::CanvasCamera UICamera() const;
  // Draws the layer over every screen of its own layer (a dialog opened after it included).
  void RaiseAboveOtherScreens();

  XGroup<FUniversalPanel> _RewardGroup;
  std::unordered_map<const FUniversalPanel*, std::vector<engine::Ref<engine::Image>>> _FlyDict;
  std::unordered_map<int32_t, engine::Vec2> _FlyPosDict;
  std::vector<ItemInfo> _RewardList;
  engine::Ref<engine::CanvasGroup> _TipCanvas;
  engine::Ref<engine::Text> _TipTxt;
  engine::ObjectRef _TipRect;
  engine::TweenRef _TipTween;
};
