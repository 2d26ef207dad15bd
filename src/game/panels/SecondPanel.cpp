// The dialog: opening and filling it, its two answers, and the ready-made dialogs built on it.
#include "game/panels/SecondPanel.h"

#include <initializer_list>
#include <utility>

#include "engine/ui/Text.h"
#include "framework/Log.h"
#include "framework/controls/XButton.h"
#include "framework/ui/UIManager.h"
#include "game/ads/AdManager.h"
#include "game/config/Config.h"
#include "game/data/ConstDef.h"
#include "game/data/Data.h"
#include "game/manager/PlayerManager.h"
#include "game/panels/AutoTipPanel.h"
#include "game/panels/Opening.h"

namespace {

// `pattern` with each "{i}" replaced by the i-th argument.
std::string Format(std::string pattern, std::initializer_list<std::string> args) {
  int i = 0;
  for (const std::string& arg : args) {
    std::string mark = "{" + std::to_string(i++) + "}";
    // The search resumes behind the inserted text; otherwise an argument that contains its own
    // mark would be replaced again without end.
    for (size_t at = pattern.find(mark); at != std::string::npos; at = pattern.find(mark, at + arg.size()))
      pattern.replace(at, mark.size(), arg);
  }
  return pattern;
}

const char* const JadeOffer = "仙玉不足，是否观看广告获取更多？\n今日次数： {0}/{1} \n (每日{2}次广告后免广告)";
const char* const LifeOffer = "寿元不足，是否观看广告获取更多？\n今日次数： {0}/{1} \n (每日{2}次广告后免广告)";

// The offer's text with today's count, the daily cap, and the cap again as the number of ads
// after which offers are free.
std::string OfferText(const char* pattern) {
  // With 3 ads watched today and a cap of 10, the marks become 3, 10 and 10; without a player the
  // count reads 0.
  int32_t today = Data::PlayerData ? Data::PlayerData->TodayAdNum : 0;
  std::string cap = std::to_string(Config::MaxAdNum());
  return Format(pattern, {std::to_string(today), cap, cap});
}

}  // namespace

// ------------------------------------------------------------------------------------------ openers

void SecondPanel::ShowPanel(Answer call, const std::string& title, const std::string& desc, bool hasCancel) {
  if (ShowPanelHook) {
    ShowPanelHook(std::move(call), title, desc, hasCancel);
    return;
  }
  SecondPanel* panel = UIManager::Instance().Show<SecondPanel>();
  // No panel comes back when the request is dropped, and `call` is then discarded unanswered.
  if (!panel) return;
  panel->SetInfo(std::move(call), title, desc, hasCancel);
}

void SecondPanel::ShowNoEnoughJade() {
  if (ShowNoEnoughJadeHook) {
    ShowNoEnoughJadeHook();
    return;
  }
  if (!Data::PlayerData) return;
  // The limit is tested on AdJadeNum, which GetMoreJade raises, while the offer's text shows
  // TodayAdNum.
  if (Data::PlayerData->AdJadeNum >= Config::MaxAdNum()) {
    AutoTipPanel::ShowTip("仙玉不足");
    return;
  }
  // The answer is a static method, so it needs no dialog alive when it runs.
  ShowPanel(&SecondPanel::GetMoreJade, "提示", OfferText(JadeOffer), true);
}

void SecondPanel::ShowNoEnoughLife() {
  if (ShowNoEnoughLifeHook) {
    ShowNoEnoughLifeHook();
    return;
  }
  if (!Data::PlayerData) return;
  // Lifespan offers have their own count, so using up the jade ones leaves these open.
  if (Data::PlayerData->AdLifeNum >= Config::MaxAdNum()) {
    AutoTipPanel::ShowTip("寿元不足");
    return;
  }
  ShowPanel(&SecondPanel::GetMoreLife, "提示", OfferText(LifeOffer), true);
}

void SecondPanel::GetMoreJade(bool ret) {
  if (!ret) return;
  AdManager::ShowAd([](bool granted) {
    // The ad ends later, when the player data may be gone, so it is tested again here. An ad that
    // was not granted neither counts towards the limit nor gives jade.
    if (!granted || !Data::PlayerData) return;
    Data::PlayerData->AdJadeNum += 1;
    PlayerManager::Instance().AddItem(ConstDef::JadeId, AdJadeReward);
  });
}

void SecondPanel::GetMoreLife(bool ret) {
  if (!ret) return;
  // Captures nothing, as the dialog is already closed when Reply runs this answer.
  AdManager::ShowAd([](bool granted) {
    if (!granted || !Data::PlayerData) return;
    Data::PlayerData->AdLifeNum += 1;
    PlayerManager::Instance().AddItem(ConstDef::LifeId, AdLifeReward);
  });
}

void SecondPanel::ShowGetItem(const ItemInfo& itemInfo) {
  if (ShowGetItemHook) {
    ShowGetItemHook(itemInfo);
    return;
  }
  const cfg::Item* item = Config::Table().TbItem().GetOrDefault(itemInfo.ItemId);
  if (!item) {
    Log::Error("获得的物品不存在: " + std::to_string(itemInfo.ItemId));
    return;
  }
  std::string text = Format("获得{0}+{1}。", {item->Name, std::to_string(itemInfo.ItemNum)});
  // The lambda copies itemInfo because the caller's reference may be gone by the time of the
  // confirm.
  ShowPanel(
      [itemInfo](bool confirmed) {
        if (confirmed) AutoTipPanel::ShowReward({itemInfo});
      },
      "提示", text, false);
}

// ------------------------------------------------------------------------------------------ dialog

void SecondPanel::OnInit() {
  BasePanel::OnInit();
  GrowIn(GetFObject("F_Frame"), OpenDuration);
  _ComfirmBtn = GetFObject<XButton>("F_ComfirmBtn");
  _CancelBtn = GetFObject<XButton>("F_CancelBtn");
  _TitleTxt = GetFObject<engine::Text>("F_Title");
  _DescTxt = GetFObject<engine::Text>("F_Txt");
  if (_ComfirmBtn) {
    // Kept before SetInfo can move the button, since SetInfo restores this x when a cancel button
    // is shown.
    _ComfirmX = _ComfirmBtn->Transform().AnchoredPosition().X;
    _ComfirmBtn->ClickEvent = [this] { OnComfirmBtnClick(); };
  }
  if (_CancelBtn) _CancelBtn->ClickEvent = [this] { OnCancelBtnClick(); };
}

void SecondPanel::SetInfo(Answer call, const std::string& title, const std::string& desc, bool hasCancel) {
  if (!title.empty() && _TitleTxt) _TitleTxt->SetText(title);
  if (!desc.empty() && _DescTxt) _DescTxt->SetText(desc);
  _CallBack = std::move(call);
  if (_CancelBtn) _CancelBtn->GetGameObject()->SetActive(hasCancel);
  if (_ComfirmBtn) {
    engine::RectTransform& rt = _ComfirmBtn->Transform();
    // Sets x in both cases, 0 without cancel and the layout's own with it; the height is
    // untouched.
    rt.SetAnchoredPosition({hasCancel ? _ComfirmX : 0.0f, rt.AnchoredPosition().Y});
  }
}

void SecondPanel::OnComfirmBtnClick() { Reply(true); }
void SecondPanel::OnCancelBtnClick() { Reply(false); }

void SecondPanel::Reply(bool answer) {
  // Closing destroys this dialog at once, so the callback is taken out first.
  Answer call = std::move(_CallBack);
  // A moved-from std::function is left in an unspecified state, so it is emptied outright.
  _CallBack = nullptr;
  // From here on only the locals `call` and `answer` are used. ShowPanel drops requests while a
  // dialog is open, so answering before this line would lose a follow-up dialog.
  CloseSelf();
  if (call) call(answer);
}
