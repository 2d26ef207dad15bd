// The tip layer: the static calls that raise its events, the rising tip, and the reward pop-ups with
// their flying icons.
#include "game/panels/AutoTipPanel.h"

#include <algorithm>
#include <memory>

#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Log.h"
#include "framework/audio/Audio.h"
#include "framework/audio/SoundDef.h"
#include "framework/events/EventManger.h"
#include "framework/res/PathDef.h"
#include "framework/res/ResLoader.h"
#include "framework/ui/UIManager.h"
#include "game/config/Config.h"
#include "game/data/ConstDef.h"

namespace {

// Each flying icon leaves this long after the one before it.
constexpr float FlyStagger = 0.0133333f * 10;
// Each icon flies for this long. With starts about 0.133 apart, the fifth leaves 0.533 after the
// first and arrives at about 0.933.
constexpr float FlyDuration = 0.4f;
constexpr float FlyEndScale = 0.4f;
constexpr float PopDuration = 0.8f;
constexpr float PopHold = 0.5f;
// Has to agree with the children named S_Item1 to S_Item5 in the reward entry; a higher number
// finds no image and is skipped.
constexpr int FlyImageCount = 5;

// The first open screen that can tell where rewards fly, searching the layers Low, Normal, High.
IRewardFlyTarget* OpenFlyTarget() {
  UIManager& ui = UIManager::Instance();
  for (auto layer : {UIManager::UILayer::Low, UIManager::UILayer::Normal, UIManager::UILayer::High}) {
    UIManager::UIGroup* group = ui.GetGroup(layer);
    if (!group || group->Layer != layer) continue;
    // The cast gives null both for a null panel and for one that is no fly target, so the search
    // simply moves on.
    for (const auto& panel : group->panelList)
      if (auto* target = dynamic_cast<IRewardFlyTarget*>(panel.Get())) return target;
  }
  return nullptr;
}

}  // namespace

// ------------------------------------------------------------------------------------------ statics

void AutoTipPanel::ShowTip(const std::string& tip) {
  // The static calls only raise an event, and the panel that subscribed in OnInit displays it, so
  // callers need no panel of their own. Empty text raises nothing.
  if (tip.empty()) return;
  EventManger::Instance().Excute(ShowTipEvent{.Tip = tip});
}

void AutoTipPanel::ShowReward(const std::vector<ItemInfo>& rewards) {
  if (rewards.empty()) return;
  EventManger::Instance().Excute(ShowRewardEvent{.RewardList = rewards});
}

engine::Vec2 AutoTipPanel::ScreenToLocal(engine::GameObject* go, engine::Vec2 screenPoint) {
  // Without an object there is no local space to convert into, so the point comes back unchanged.
  if (!go) return screenPoint;
  return engine::ScreenToLocal(go->Transform(), screenPoint);
}

// ------------------------------------------------------------------------------------------- layer

engine::CanvasCamera AutoTipPanel::UICamera() const { return engine::CameraOf(*GetGameObject()); }

void AutoTipPanel::RaiseAboveOtherScreens() { GetGameObject()->SetAsLastSibling(); }

void AutoTipPanel::OnInit() {
  BasePanel::OnInit();
  _TipRect = GetFObject("F_TipContent");
  // The same object as _TipRect, fetched a second time by component: one handle moves the tip, the
  // other fades it.
  _TipCanvas = GetFObject<engine::CanvasGroup>("F_TipContent");
  _TipTxt = GetFObject<engine::Text>("F_TipTxt");
  if (_TipCanvas) _TipCanvas->Alpha = 0;

  _RewardGroup.Init(GetFObject<FUniversalPanel>("F_RewardItem"),
                    [this](int index, FUniversalPanel* entry) { RenderRewardItem(index, entry); }, 0);

  SubEvent<ShowTipEvent>([this](const ShowTipEvent& e) { ShowTip(e); });
  SubEvent<ShowRewardEvent>([this](const ShowRewardEvent& e) { ShowReward(e); });
}

// --------------------------------------------------------------------------------------------- tip

void AutoTipPanel::ShowTip(const ShowTipEvent& evt) {
  // A tip that arrives while another is rising is dropped, not queued. _TipTween is the busy mark,
  // and OnTipTweenEnd clears it.
  if (_TipTween) return;
  engine::GameObject* content = _TipRect.Get();
  if (!content || !_TipCanvas || !_TipTxt) return;
  RaiseAboveOtherScreens();
  _TipTxt->SetText(evt.Tip);
  // The previous tip ended raised by TipRise and fully transparent, so position and alpha both
  // have to be put back before the next rise.
  content->Transform().SetAnchoredPosition({0, 0});
  _TipCanvas->Alpha = 1;

  // One progress value drives both the rise and the fade of the last third.
  auto progress = std::make_shared<float>(0.0f);
  // The tween runs on after this method returns, so its setter captures handles and checks them at
  // each step instead of keeping raw pointers to the objects.
  engine::Ref<engine::CanvasGroup> canvas = _TipCanvas;
  engine::ObjectRef rect = _TipRect;
  engine::Tween& tween = engine::Tweens().To(
      this, [progress] { return *progress; },
      [progress, canvas, rect](float p) {
        *progress = p;
        if (engine::GameObject* o = rect.Get()) o->Transform().SetAnchoredPosition({0, TipRise * p});
        // Alpha stays 1 up to p = 0.66, is 0.5 at 0.825 and reaches 0 at 0.99. The clamp holds it
        // at 0 for the last step, where the formula would turn slightly negative.
        if (engine::CanvasGroup* g = canvas.Get())
          g->Alpha = p > 0.66f ? std::clamp(1.0f - (p - 0.66f) / 0.33f, 0.0f, 1.0f) : 1.0f;
      },
      1.0f, TipDuration);
  tween.OnComplete([this] { OnTipTweenEnd(); });
  _TipTween = &tween;
}

void AutoTipPanel::OnTipTweenEnd() {
  if (_TipCanvas) _TipCanvas->Alpha = 0;
  // Must be reset whenever the tween completes, or each later tip would be turned away at the top
  // of ShowTip.
  _TipTween = nullptr;
}

// ----------------------------------------------------------------------------------------- rewards

void AutoTipPanel::FillFlyPositions() {
  // Filled once and then reused, so later movement of the counters is not followed. If no fly
  // target is open the map stays empty, and the next reward tries again.
  if (!_FlyPosDict.empty()) return;
  IRewardFlyTarget* main = OpenFlyTarget();
  if (!main) return;
  // Relies on the rock ids forming one unbroken run from MetalRockId to LawRockId, both ends
  // included.
  for (int32_t id = ConstDef::MetalRockId; id <= ConstDef::LawRockId; ++id) {
    engine::Vec3 p = main->GetPos(id);
    _FlyPosDict[id] = {p.X, p.Y};
  }
  engine::Vec3 jade = main->GetPos(ConstDef::JadeId);
  _FlyPosDict[ConstDef::JadeId] = {jade.X, jade.Y};
}

void AutoTipPanel::ShowReward(const ShowRewardEvent& evt) {
  // Kept in the panel because RenderRewardItem is handed only an index and reads the reward from
  // this list. It has to be set before the group is refreshed.
  _RewardList = evt.RewardList;
  if (_RewardList.empty()) return;
  // Comes before the refresh, since each entry looks up its destination in the map while it is
  // being rendered.
  FillFlyPositions();
  if (Audio* audio = Audio::Instance()) audio->PlaySound(SoundDef::RewardSound);
  RaiseAboveOtherScreens();
  _RewardGroup.Refresh(static_cast<int>(_RewardList.size()));
}

void AutoTipPanel::RenderRewardItem(int index, FUniversalPanel* entry) {
  if (!entry || index < 0 || index >= static_cast<int>(_RewardList.size())) return;
  engine::GameObject* entryObject = entry->GetGameObject();
  const ItemInfo reward = _RewardList[static_cast<size_t>(index)];
  const cfg::Item* item = Config::Table().TbItem().GetOrDefault(reward.ItemId);
  if (!item) Log::Error("奖励的物品不存在: " + std::to_string(reward.ItemId));
  // An unknown item, a missing icon name or an amount of 0 or less hides the entry. It still
  // counts in the spacing below, so the other rewards keep their places.
  if (!item || item->IconRes.empty() || reward.ItemNum <= 0) {
    entryObject->SetActive(false);
    return;
  }

  // Rewards shown together stand side by side, centred.
  float count = static_cast<float>(_RewardList.size());
  engine::RectTransform& entryRt = entryObject->Transform();
  // Three rewards sit at −1, 0 and 1 times RewardSpacing, two at −0.5 and 0.5. The height set on
  // the entry is kept.
  entryRt.SetAnchoredPosition({(static_cast<float>(index) - (count - 1) / 2) * RewardSpacing,
                               entryRt.AnchoredPosition().Y});

  ResLoader::SwitchSprite(entry->GetFObject<engine::Image>("S_Icon"), PathDef::UIItemPath, item->IconRes);
  if (auto* num = entry->GetFObject<engine::Text>("S_Num")) num->SetText("+" + std::to_string(reward.ItemNum));

  // The icons are looked up by name the first time an entry is used and kept under that entry, so
  // a reused entry skips the search.
  auto& images = _FlyDict[entry];
  if (images.empty())
    for (int k = 1; k <= FlyImageCount; ++k)
      images.emplace_back(entry->GetFObject<engine::Image>("S_Item" + std::to_string(k)));
  std::vector<engine::Image*> flying;
  for (auto& ref : images) {
    engine::Image* image = ref.Get();
    if (!image) continue;
    // A display still running on this entry from an earlier reward gives way to this one.
    engine::Tweens().Kill(image->GetGameObject());
    // Hidden until its own start in FlyReward; a killed flight never reaches the step that would
    // have hidden it.
    image->GetGameObject()->SetActive(false);
    ResLoader::SwitchSprite(image, PathDef::UIItemPath, item->IconRes);
    flying.push_back(image);
  }

  // A reward whose counter is not on screen (no main screen, an item without a counter) flies to the
  // middle of the screen, where a camera-space canvas has its world origin, rather than into the
  // bottom-left corner.
  auto found = _FlyPosDict.find(reward.ItemId);
  engine::Vec2 target;
  if (found != _FlyPosDict.end()) {
    target = found->second;
  } else {
    engine::Vec2 corners[4];
    GetGameObject()->Transform().GetWorldCorners(corners);
    // Corners 0 and 2 are diagonal opposites, so their mean is the centre.
    target = (corners[0] + corners[2]) * 0.5f;
  }

  engine::GameObject* showItem = entry->GetFObject("S_ShowItem");
  if (!showItem) return;
  // Stops the earlier sequence on this entry, which is found through the SetTarget call at the
  // end. Left running, it would scale the same object and launch its icons a second time.
  engine::Tweens().Kill(entryObject);
  engine::RectTransform& showRt = showItem->Transform();
  showRt.SetLocalScale({0, 0});
  // The callback runs long after this method has returned, so it gets checked handles and skips
  // whatever has been destroyed by then.
  engine::ObjectRef entryRef(entryObject), showRef(showItem);
  std::vector<engine::Ref<engine::Image>> flyRefs(flying.begin(), flying.end());
  engine::Sequence& seq = engine::Tweens().NewSequence();
  seq.Append(engine::Tweens().Scale(showRt, 1.0f, PopDuration).SetEase(engine::Ease::OutBounce));
  // The pop takes 0.8 and the hold 0.5, so the icons leave 1.3 after the reward appears.
  seq.AppendInterval(PopHold);
  seq.AppendCallback([this, entryRef, showRef, flyRefs, target] {
    engine::GameObject* from = entryRef.Get();
    if (!from) return;
    std::vector<engine::Image*> alive;
    for (auto& ref : flyRefs)
      if (ref) alive.push_back(ref.Get());
    // The start point is read only now, so the icons leave from where the entry stands at this
    // moment, not where it was when the reward was rendered.
    FlyReward(from->Transform().Position(), target, alive);
    if (engine::GameObject* s = showRef.Get()) s->Transform().SetLocalScale({0, 0});
  });
  seq.SetTarget(entryObject);
}

void AutoTipPanel::FlyReward(engine::Vec2 startPos, engine::Vec2 endPos, const std::vector<engine::Image*>& images) {
  engine::CanvasCamera camera = UICamera();
  engine::GameObject* layer = GetGameObject();
  // Both ends go from world to screen to the layer's local space, and are turned back into world
  // points below because the icons are moved by world position.
  engine::Vec2 start = ScreenToLocal(layer, camera.WorldToScreen(startPos));
  engine::Vec2 end = ScreenToLocal(layer, camera.WorldToScreen(endPos));
  // The icons hang below their entry, so they are placed by world point, taken back from the layer's space.
  engine::Vec2 startWorld = layer->Transform().LocalToWorld(start);
  engine::Vec2 endWorld = layer->Transform().LocalToWorld(end);
  for (size_t i = 0; i < images.size(); ++i) {
    engine::Image* image = images[i];
    if (!image) continue;
    engine::GameObject* object = image->GetGameObject();
    engine::RectTransform& rt = object->Transform();
    // An earlier flight left the icon at its destination and shrunk to FlyEndScale, so both are
    // reset before it is shown again.
    rt.SetPosition(startWorld);
    rt.SetLocalScale({1, 1});
    engine::ObjectRef ref(object);
    engine::Sequence& seq = engine::Tweens().NewSequence();
    // Icon 0 leaves at once and icon 3 after about 0.4.
    seq.AppendInterval(static_cast<float>(i) * FlyStagger);
    seq.AppendCallback([ref] {
      if (engine::GameObject* o = ref.Get()) o->SetActive(true);
    });
    seq.Append(engine::Tweens().Move(rt, endWorld, FlyDuration));
    // Joined to the move, so the icon shrinks to 0.4 of its size during the flight and not after
    // it.
    seq.Join(engine::Tweens().Scale(rt, FlyEndScale, FlyDuration));
    seq.AppendCallback([ref] {
      if (engine::GameObject* o = ref.Get()) o->SetActive(false);
    });
    seq.SetEase(engine::Ease::OutQuad);
    // Tied to the icon's own object, which is what lets RenderRewardItem stop this flight when the
    // entry is needed for a new reward.
    seq.SetTarget(object);
  }
}
