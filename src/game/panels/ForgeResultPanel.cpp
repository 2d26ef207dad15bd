// The forge result screen: opening it for a given sword, and filling it from a forge.
#include "game/panels/ForgeResultPanel.h"

#include <string>

#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Log.h"
#include "framework/audio/Audio.h"
#include "framework/audio/SoundDef.h"
#include "framework/controls/XButton.h"
#include "framework/res/PathDef.h"
#include "framework/res/ResLoader.h"
#include "framework/ui/UIManager.h"
#include "game/config/Config.h"
#include "game/data/ConstDef.h"
#include "game/manager/SwordManager.h"

// Fills the result screen by two routes. ShowGetSword checks the sword kind against the table,
// opens the panel and passes the id on, while a forge hands over its whole result. That second
// route switches between the sword and failure contents and, on success, reuses the id route for
// the texts and picture. The id route leaves the contents' visibility alone, so a sword shown
// through ShowGetSword appears in whatever state the layout starts with.
void ForgeResultPanel::ShowGetSword(int32_t proId) {
  if (ShowGetSwordHook) {
    ShowGetSwordHook(proId);
    return;
  }
  // An unknown kind would leave the layout's own sword on screen.
  if (!Config::Table().TbSword().GetOrDefault(proId)) {
    Log::Error("获得的剑不存在: " + std::to_string(proId));
    return;
  }
  if (ForgeResultPanel* panel = UIManager::Instance().Show<ForgeResultPanel>()) panel->SetInfo(proId);
}

void ForgeResultPanel::OnInit() {
  BasePanel::OnInit();
  if (engine::GameObject* frame = GetFObject("F_Frame")) {
    engine::RectTransform& rt = frame->Transform();
    // The scale is set before the tween starts, so the frame grows from 60% and, with OutBack,
    // slightly overshoots full size before settling.
    rt.SetLocalScale({0.6f, 0.6f});
    engine::Tweens().Scale(rt, 1.0f, OpenDuration).SetEase(engine::Ease::OutBack);
  }
  if (auto* confirm = GetFObject<XButton>("F_ComfirmBtn")) confirm->ClickEvent = [this] { OnClickComfirmBtn(); };
  // The group starts with no entries. Its callback reads _LostNum at draw time instead of
  // receiving the amount.
  _LostGroup.Init(GetFObject<FUniversalPanel>("F_Item"), [this](int, FUniversalPanel* entry) {
    const cfg::Item* jade = Config::Table().TbItem().GetOrDefault(ConstDef::JadeId);
    if (!jade) return;
    ResLoader::SwitchSprite(entry->GetFObject<engine::Image>("S_Item"), PathDef::UIItemPath, jade->IconRes);
    if (auto* name = entry->GetFObject<engine::Text>("S_Name"))
      name->SetText(jade->Name + " " + std::to_string(_LostNum));
  }, 0);
}

void ForgeResultPanel::SetInfo(const ForgeResult& result) {
  bool made = result.swordInfo.has_value();
  GetFObject("F_SwordContent")->SetActive(made);
  GetFObject("F_FaildContent")->SetActive(!made);
  if (made) {
    SetInfo(result.swordInfo->ProID);
    // Only a forge result plays the sound; a sword shown by id stays silent here.
    if (Audio* audio = Audio::Instance()) audio->PlaySound(SoundDef::SwordSound);
    return;
  }
  _LostNum = result.lostNum;
  // The amount is stored first because the entry callback reads it. A loss of 20 gives one entry
  // ending in 20 and hides F_LostDesc; a loss of 0 gives no entry and shows F_LostDesc instead.
  _LostGroup.Refresh(_LostNum > 0 ? 1 : 0);
  GetFObject("F_LostDesc")->SetActive(_LostNum <= 0);
}

void ForgeResultPanel::SetInfo(int32_t proId) {
  const cfg::Sword* sword = Config::Table().TbSword().GetOrDefault(proId);
  if (!sword) {
    Log::Error("获得的剑不存在: " + std::to_string(proId));
    return;
  }
  if (auto* name = GetFObject<engine::Text>("F_SwordName")) name->SetText(sword->SwordName);
  ResLoader::SwitchSprite(GetFObject<engine::Image>("F_Sword"), PathDef::UISwordPath, sword->Img);
  if (auto* attack = GetFObject<engine::Text>("F_Attack"))
    attack->SetText("伤害：" + std::to_string(sword->Attack) + "%");
  if (auto* desc = GetFObject<engine::Text>("F_Desc")) desc->SetText(SwordManager::Instance().GetSwordDesc(*sword));
}

void ForgeResultPanel::OnClickComfirmBtn() { CloseSelf(); }
