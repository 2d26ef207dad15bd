// The breakthrough reward: the three offers drawn for this life and realm, and taking one.
#include "game/panels/LevelUpRewardPanel.h"

#include <string>

#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Log.h"
#include "framework/audio/Audio.h"
#include "framework/audio/SoundDef.h"
#include "framework/controls/XButton.h"
#include "framework/events/EventManger.h"
#include "framework/res/PathDef.h"
#include "framework/res/ResLoader.h"
#include "framework/ui/FUniversalPanel.h"
#include "framework/ui/UIManager.h"
#include "framework/util/DeterministicRandomUtil.h"
#include "game/config/Config.h"
#include "game/data/ConstDef.h"
#include "game/data/Data.h"
#include "game/manager/PlayerManager.h"
#include "game/manager/RuleSupport.h"
#include "game/panels/Opening.h"

namespace {

// Offers rewards drawn without repeats from a fixed pool and grants the ones clicked. OnInit draws
// the offers for the current level and lays out one entry for each, and RenderItem binds every
// entry's button to OnSelect. A click hands its offer to PlayerManager at once and is counted.
// When enough have been taken the panel closes, and only then do the finish check and the
// attribute event run.
constexpr float ShakeDuration = 0.2f;

}  // namespace

// Each pair is an item id and the amount granted. The order matters as much as the contents: a
// draw is a position in this list, so moving a row changes what a given seed offers. The list is
// returned by value, which lets DrawOffers erase from its own copy.
std::vector<ItemInfo> LevelUpRewardPanel::RewardPool() {
  return {{ConstDef::JadeId, 20},     {ConstDef::TalentId, 1},    {ConstDef::FightId, 1},
          {ConstDef::LuckyId, 1},     {ConstDef::MetalRockId, 1}, {ConstDef::WoodRockId, 1},
          {ConstDef::WaterRockId, 1}, {ConstDef::FireRockId, 1},  {ConstDef::SandRockId, 1}};
}

void LevelUpRewardPanel::Open() { OpenOrHook<LevelUpRewardPanel>(); }

void LevelUpRewardPanel::OnInit() {
  BasePanel::OnInit();
  GrowIn(GetFObject("F_Frame"), OpenDuration);
  if (Audio* audio = Audio::Instance()) audio->PlaySound(SoundDef::LevelUpSound);
  if (auto* title = GetFObject<engine::Text>("F_Title")) title->SetText("突破成功");
  const int32_t level = Data::PlayerData ? Data::PlayerData->Level : 0;
  if (auto* desc = GetFObject<engine::Text>("F_Desc"))
    desc->SetText(Data::PlayerData ? Config::Table().TbLevel().GetLevelDesc(level, Data::PlayerData->LevelQulity) : "");

  _SelectInfos = DrawOffers(level);
  _SelectGroup.Init(GetFObject<FUniversalPanel>("F_Select"),
                    [this](int index, FUniversalPanel* entry) { RenderItem(index, entry); }, 0);
  _SelectGroup.Refresh(static_cast<int>(_SelectInfos.size()));
}

std::vector<ItemInfo> LevelUpRewardPanel::DrawOffers(int32_t level) {
  std::vector<ItemInfo> pool = RewardPool();
  std::vector<ItemInfo> offers;
  // The draws hang on the seed and the realm alone, so a reloaded breakthrough offers the same three.
  for (int32_t i = FirstDrawId; i < FirstDrawId + OfferCount; ++i) {
    const int32_t size = static_cast<int32_t>(pool.size());
    // The upper bound is the current pool size, and the draw number times the level serves as the
    // key. At level 3, successive draws use keys 3 apart.
    const int32_t k = DeterministicRandomUtil::NextInt(0, size, rules::WrapMul(i, level));
    // A skipped draw leaves fewer offers, which is why the layout and the closing test count
    // _SelectInfos instead of assuming the full number.
    if (k < 0 || k >= size) continue;
    offers.push_back(pool[static_cast<size_t>(k)]);
    // Removing the drawn row keeps an item from being offered twice and shrinks the next range: 9
    // rows, then 8, then 7.
    pool.erase(pool.begin() + k);
  }
  return offers;
}

std::string LevelUpRewardPanel::GetDesc(const ItemInfo& itemInfo) {
  const cfg::Item* item = Config::Table().TbItem().GetOrDefault(itemInfo.ItemId);
  // An unknown item is logged but still described, with its id in place of the name.
  if (!item) Log::Error("奖励的物品不存在: " + std::to_string(itemInfo.ItemId));
  return (item ? item->Name : std::to_string(itemInfo.ItemId)) + "\n+" + std::to_string(itemInfo.ItemNum);
}

void LevelUpRewardPanel::RenderItem(int index, FUniversalPanel* entry) {
  if (!entry || index < 0 || index >= static_cast<int>(_SelectInfos.size())) return;
  const ItemInfo& offer = _SelectInfos[static_cast<size_t>(index)];
  engine::GameObject* object = entry->GetGameObject();
  engine::RectTransform& rt = object->Transform();
  const float count = static_cast<float>(_SelectInfos.size());
  // Spreads the entries evenly around x = 0. Three offers sit at -1, 0 and 1 times the spacing,
  // two at -0.5 and 0.5.
  rt.SetAnchoredPosition({(static_cast<float>(index) - (count - 1) / 2) * EntrySpacing, rt.AnchoredPosition().Y});

  if (auto* txt = entry->GetFObject<engine::Text>("S_Txt")) txt->SetText(GetDesc(offer));
  if (const cfg::Item* item = Config::Table().TbItem().GetOrDefault(offer.ItemId))
    ResLoader::SwitchSprite(entry->GetFObject<engine::Image>("S_Icon"), PathDef::UIItemPath, item->IconRes);
  if (auto* button = object->GetComponent<XButton>()) {
    button->Interactable = true;
    button->ClickEvent = [this, index, entry] { OnSelect(index, entry); };
  }
}

void LevelUpRewardPanel::OnSelect(int index, FUniversalPanel* entry) {
  if (index < 0 || index >= static_cast<int>(_SelectInfos.size())) return;
  engine::GameObject* object = entry->GetGameObject();
  engine::RectTransform& rt = object->Transform();
  engine::Tweens().ShakeScale(rt, ShakeDuration, 1, 10, 90, true);
  engine::Tweens().ShakeRotation(rt, ShakeDuration, 90, 10, 90, true);
  // Disabled before the reward is given, so the same offer cannot be clicked again while others
  // are still open to choose.
  if (auto* button = object->GetComponent<XButton>()) button->Interactable = false;
  ++_SelectNum;
  const ItemInfo offer = _SelectInfos[static_cast<size_t>(index)];
  PlayerManager::Instance().TakeLevelUpReward(offer);
  // Stays open only while picks remain and offers are left. The second test matters when fewer
  // offers were drawn than picks allowed: with two picks but one offer, the first click closes the
  // screen.
  if (_SelectNum < _TotalSelect && _SelectNum < static_cast<int>(_SelectInfos.size())) return;
  // Closing destroys this screen at once: nothing of it is touched afterwards.
  CloseSelf();
  // Both calls go through singletons and use no member of the panel. They run once, after the last
  // pick, not after each reward.
  PlayerManager::Instance().CheckFinishEvent();
  EventManger::Instance().Excute(ChangeAttributeEvent{});
}
