// The heaven-trial result screen: its opener, the pass and failure texts, the drops, and the end of
// the life after the last attempt.
#include "game/panels/FightResultPanel.h"

#include <string>

#include "engine/assets/LayoutContext.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Log.h"
#include "framework/controls/XButton.h"
#include "framework/events/EventManger.h"
#include "framework/res/PathDef.h"
#include "framework/res/ResLoader.h"
#include "framework/ui/UIManager.h"
#include "game/config/Config.h"
#include "game/data/Data.h"
#include "game/manager/Client.h"
#include "game/panels/AutoTipPanel.h"
#include "game/panels/MainPanel.h"
#include "game/panels/MenuPanel.h"

namespace {
// Turns the outcome of a trial into a seal, a title, a text and a row of drops, and lets the
// confirm button decide what follows. ShowResult opens the screen and passes the outcome to
// SetInfo, which works out the attempts left and keeps the drops. OnComfirmBtnClick reads both: it
// either ends the life and goes to the menu, or closes the screen and hands the drops to the
// reward display.
constexpr const char* SealPath = "Image/Event/{0}.png";
}  // namespace

void FightResultPanel::ShowResult(const EndAttackEvent& evt) {
  if (ShowResultHook) {
    ShowResultHook(evt);
    return;
  }
  FightResultPanel* panel = UIManager::Instance().Show<FightResultPanel>();
  if (!panel) return;
  panel->SetInfo(evt);
}

// Each colour passes its present value as the fallback, so a layout that leaves a field out keeps
// the default from the class.
void FightResultPanel::Deserialize(const nlohmann::json& fields, engine::LayoutContext& context) {
  BasePanel::Deserialize(fields, context);
  WinTitleColor = engine::fields::ColorValue(fields, "winTitleColor", WinTitleColor);
  LoseTextColor = engine::fields::ColorValue(fields, "loseTextColor", LoseTextColor);
}

void FightResultPanel::OnInit() {
  BasePanel::OnInit();
  _ResultTxt = GetFObject<engine::Text>("F_Txt");
  _TitleTxt = GetFObject<engine::Text>("F_Title");
  _ComfirmBtn = GetFObject<XButton>("F_ComfirmBtn");
  if (_ComfirmBtn) _ComfirmBtn->ClickEvent = [this] { OnComfirmBtnClick(); };
  _ItemGroup.Init(GetFObject<FUniversalPanel>("F_Item"),
                  [this](int index, FUniversalPanel* entry) { RenderItem(index, entry); }, 0);
}

void FightResultPanel::SetInfo(const EndAttackEvent& evt) {
  _Shown = true;
  const int32_t used = Data::PlayerData ? Data::PlayerData->ChallengeNum : 0;
  // With a maximum of 3 and 2 attempts used, 1 is left. Without a player record nothing counts as
  // used.
  _Left = Config::MaxChallengeNum() - used;

  ResLoader::SwitchSprite(GetFObject<engine::Image>("F_Seal"), SealPath, evt.IsWin ? "TrialPass" : "TrialFail");
  if (_TitleTxt) {
    _TitleTxt->SetText(evt.IsWin ? "试炼通过" : "未通过试炼");
    _TitleTxt->SetColor(evt.IsWin ? WinTitleColor : LoseTextColor);
  }
  std::string text;
  if (evt.IsWin) {
    // The record has already moved on to the next trial: the one just passed is the tier below.
    const int32_t passed = Data::PlayerData ? Data::PlayerData->MonsterLevel - 1 : 0;
    text = "通过" + Config::Table().TbLevel().GetLevelName(passed) + "境天道试炼\n" + "寿元+" +
           std::to_string(evt.AddLife);
  } else {
    text = "剩余试炼次数\n" + std::to_string(_Left) + "次";
    if (_Left <= 0) text += "\n试炼身亡";
  }
  if (_ResultTxt) _ResultTxt->SetText(text);

  if (_Left <= 0 && _ComfirmBtn)
    if (engine::Text* label = _ComfirmBtn->Text.Get()) {
      label->SetText("结束");
      label->SetColor(WinTitleColor);
    }

  _ItemList = evt.DropItems;
  // An outcome without a drop list hides the whole drop area; an empty list keeps the area but
  // draws no entries.
  if (engine::GameObject* content = GetFObject("F_ItemContent")) content->SetActive(_ItemList.has_value());
  _ItemGroup.Refresh(_ItemList ? static_cast<int>(_ItemList->size()) : 0);
}

void FightResultPanel::RenderItem(int index, FUniversalPanel* entry) {
  if (!entry || !_ItemList || index < 0 || index >= static_cast<int>(_ItemList->size())) return;
  const ItemInfo& drop = (*_ItemList)[static_cast<size_t>(index)];
  const float count = static_cast<float>(_ItemList->size());
  engine::RectTransform& rt = entry->Transform();
  // Centres the row on X = 0: three drops stand at -200, 0 and 200, two at -100 and 100. Y stays
  // as the layout set it.
  rt.SetAnchoredPosition({(static_cast<float>(index) - (count - 1) / 2) * ItemSpacing, rt.AnchoredPosition().Y});
  const cfg::Item* item = Config::Table().TbItem().GetOrDefault(drop.ItemId);
  // An id missing from the item table is logged and leaves the entry's picture alone; the amount
  // is still written below.
  if (!item) Log::Error("FightResultPanel: no item " + std::to_string(drop.ItemId));
  else ResLoader::SwitchSprite(entry->GetFObject<engine::Image>("S_Img"), PathDef::UIItemPath, item->IconRes);
  if (auto* num = entry->GetFObject<engine::Text>("S_Num")) num->SetText("+" + std::to_string(drop.ItemNum));
}

void FightResultPanel::OnComfirmBtnClick() {
  // _Left starts at 1 and _Shown at false, so a confirm before SetInfo has run can't end the life.
  if (_Shown && _Left <= 0) {
    // Closing destroys this screen at once: nothing of it is used after.
    CloseSelf();
    Client::Instance().FinishGame(LifeEnd::Trials);
    UIManager::Instance().Close<MainPanel>();
    UIManager::Instance().Show<MenuPanel>();
    return;
  }
  // The drops move into a local because CloseSelf destroys the screen and its members, while the
  // reward display needs them afterwards.
  std::optional<std::vector<ItemInfo>> drops = std::move(_ItemList);
  CloseSelf();
  if (drops) AutoTipPanel::ShowReward(*drops);
  EventManger::Instance().Excute(ChangeAttributeEvent{});
}
