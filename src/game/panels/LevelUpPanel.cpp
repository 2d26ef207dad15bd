// The breakthrough screen: which grades are offered, what each asks, and the breakthrough itself.
#include "game/panels/LevelUpPanel.h"

#include <algorithm>
#include <string>

#include "engine/ui/Text.h"
#include "framework/Log.h"
#include "framework/controls/XButton.h"
#include "framework/ui/FUniversalPanel.h"
#include "framework/ui/UIManager.h"
#include "game/config/Config.h"
#include "game/data/Data.h"
#include "game/manager/AttributeManager.h"
#include "game/manager/PlayerManager.h"
#include "game/manager/SwordManager.h"
#include "game/panels/LevelUpRewardPanel.h"
#include "game/panels/Opening.h"

namespace {

// The realm from which the next step leads to a realm of one ungraded stage.
constexpr int32_t LastGradedRealm = 8;
constexpr engine::Color Shortfall = engine::Color::FromRgb(0xE0605A);
constexpr engine::Color Enough = engine::Color::FromRgb(0xF3E9D2);

}  // namespace

void LevelUpPanel::Open() { OpenOrHook<LevelUpPanel>(); }

void LevelUpPanel::OnInit() {
  BasePanel::OnInit();
  GrowIn(GetFObject("F_Frame"), OpenDuration);
  if (auto* close = GetFObject<XButton>("F_CloseBtn")) close->ClickEvent = [this] { CloseSelf(); };
  _SelectGroup.Init(GetFObject<FUniversalPanel>("F_Select"),
                    [this](int index, FUniversalPanel* entry) { RenderSelectItem(index, entry); }, 0);
  if (Data::PlayerData) {
    const PlayerData& p = *Data::PlayerData;
    if (auto* now = GetFObject<engine::Text>("F_Now")) {
      std::string realm = Config::Table().TbLevel().GetLevelDesc(p.Level, p.LevelQulity);
      now->SetText("当前境界：" + (realm.empty() ? std::string("凡人") : realm));
    }
    if (auto* exp = GetFObject<engine::Text>("F_Exp")) exp->SetText("当前修为：" + std::to_string(p.Exp));
  }
  CalQuality();
  UIManager::Instance().PrefetchLater({ClassName<LevelUpRewardPanel>()}, this);
}

void LevelUpPanel::CalQuality() {
  _SelectQuality = Grades();
  // At the highest realm nothing is left to reach; the screen says so instead of showing an empty frame.
  if (engine::GameObject* empty = GetFObject("F_Empty")) empty->SetActive(_SelectQuality.empty());
  if (engine::GameObject* hint = GetFObject("F_Hint")) hint->SetActive(!_SelectQuality.empty());
  _SelectGroup.Refresh(static_cast<int>(_SelectQuality.size()));
}

std::vector<int32_t> LevelUpPanel::Grades() {
  std::vector<int32_t> grades;
  if (!Data::PlayerData) return grades;
  const int32_t level = Data::PlayerData->Level;
  const int32_t quality = Data::PlayerData->LevelQulity;
  const int32_t max = Config::Table().TbLevel().GetLevelMaxQuality(level + 1);
  const int32_t high = SwordManager::Instance().GetSwordEffectValue(cfg::Effect::HighLevel, 0) >= 1
                           ? max
                           : std::min(quality + 1, max);
  // A grade the table lacks could not be reached: a click on it would break through to nothing.
  const cfg::TbLevel& levels = Config::Table().TbLevel();
  for (int32_t g = std::max(quality - 1, 1); g <= high; ++g)
    if (levels.GetLevelCfg(level + 1, g)) grades.push_back(g);
  if (grades.empty() && level == LastGradedRealm) grades.push_back(0);
  return grades;
}

int32_t LevelUpPanel::Requirement(int32_t quality) {
  if (!Data::PlayerData) return 0;
  const cfg::Level* cfg = Config::Table().TbLevel().GetLevelCfg(Data::PlayerData->Level + 1, quality);
  if (!cfg) return 0;
  const int32_t need = cfg->Need;
  const int32_t reduce = SwordManager::Instance().GetSwordEffectValue(cfg::Effect::ReduceLevelUpNeed, 0);
  const int32_t r = need + static_cast<int32_t>((static_cast<int64_t>(need) * reduce) / -100);
  // Reductions past the whole need leave nothing to ask, not a negative requirement.
  return std::max(r, 0);
}

void LevelUpPanel::RenderSelectItem(int index, FUniversalPanel* entry) {
  if (!entry || index < 0 || index >= static_cast<int>(_SelectQuality.size()) || !Data::PlayerData) return;
  const int32_t g = _SelectQuality[static_cast<size_t>(index)];
  const cfg::Level* cfg = Config::Table().TbLevel().GetLevelCfg(Data::PlayerData->Level + 1, g);
  engine::GameObject* object = entry->GetGameObject();
  if (!cfg) {
    Log::Error("境界表中没有此品阶: " + std::to_string(Data::PlayerData->Level + 1) + "-" + std::to_string(g));
    object->SetActive(false);
    return;
  }
  // Entries stack downwards around the template's place, the lowest grade on top.
  engine::RectTransform& rt = object->Transform();
  const float count = static_cast<float>(_SelectQuality.size());
  rt.SetAnchoredPosition({rt.AnchoredPosition().X, ((count - 1) / 2 - static_cast<float>(index)) * EntrySpacing});

  const std::string name = cfg->QualityName.empty() ? cfg->LevelName : cfg->QualityName + "-" + cfg->LevelName;
  const int32_t r = Requirement(g);
  const bool enough = Data::PlayerData->Exp >= r;
  if (auto* txt = entry->GetFObject<engine::Text>("S_Txt")) {
    txt->SetText(name);
    txt->SetColor(engine::Color::FromRgb(std::stoul(AttributeManager::GetQualityColor(g), nullptr, 16)));
  }
  if (auto* needTxt = entry->GetFObject<engine::Text>("S_Need")) {
    needTxt->SetText("修为需求：" + std::to_string(r));
    needTxt->SetColor(enough ? Enough : Shortfall);
  }
  if (auto* button = object->GetComponent<XButton>()) {
    button->Interactable = enough;
    button->ClickEvent = [this, g] { OnSelect(g); };
  }
}

void LevelUpPanel::OnSelect(int32_t quality) {
  PlayerManager::Instance().LevelUp(quality);
  // Closing destroys this screen at once: nothing of it is touched afterwards.
  CloseSelf();
  LevelUpRewardPanel::Open();
}
