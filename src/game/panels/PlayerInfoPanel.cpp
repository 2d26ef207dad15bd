// The life summary screen: its opener, the slide-in, the realm and experience, the counters, and the
// question that ends the life.
#include "game/panels/PlayerInfoPanel.h"

#include <string>

#include "engine/app/Clipboard.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/Log.h"
#include "framework/controls/XButton.h"
#include "framework/res/PathDef.h"
#include "framework/res/ResLoader.h"
#include "framework/ui/UIManager.h"
#include "game/config/Config.h"
#include "game/data/Data.h"
#include "game/data/LifeSeed.h"
#include "game/manager/Client.h"
#include "game/manager/PlayerManager.h"
#include "game/panels/AutoTipPanel.h"
#include "game/panels/Opening.h"
#include "game/panels/SecondPanel.h"

void PlayerInfoPanel::Open() { OpenOrHook<PlayerInfoPanel>(); }

void PlayerInfoPanel::OnInit() {
  BasePanel::OnInit();
  if (engine::GameObject* frame = GetFObject("F_Frame")) {
    engine::RectTransform& rt = frame->Transform();
    // Placed 1000 to the right before the tween starts; OutBack carries it slightly past zero
    // before it settles.
    rt.SetAnchoredPosition({SlideFromX, 0});
    engine::Tweens().AnchorMove(rt, {0, 0}, SlideDuration).SetEase(engine::Ease::OutBack);
  }
  if (auto* close = GetFObject<XButton>("F_CloseBtn")) close->ClickEvent = [this] { CloseSelf(); };
  if (auto* finish = GetFObject<XButton>("F_FinishBtn")) finish->ClickEvent = [this] { OnClickFinishBtn(); };
  if (Data::PlayerData) {
    // The seed replays this life: shown whole, and a tap puts it where the player can paste it.
    const std::string seed = lifeseed::Text(Data::PlayerData->RandomSeed);
    if (auto* text = GetFObject<engine::Text>("F_Seed")) text->SetText("天命之数 " + seed + "（点击复制）");
    // The handler keeps its own copy of the seed, since the local string is gone by the time of a
    // tap.
    if (auto* copy = GetFObject<XButton>("F_SeedBtn"))
      copy->ClickEvent = [seed] {
        AutoTipPanel::ShowTip(engine::SetClipboardText(seed) ? "已复制天命之数" : "无法复制天命之数");
      };
  }
  RefreshLevel();
  FUniversalPanel* item = GetFObject<FUniversalPanel>("F_Item");
  // Read before Init, so the base height is in place whenever the group first calls RenderItem.
  if (item) _ItemY = item->Transform().AnchoredPosition().Y;
  _ItemGroup.Init(item, [this](int index, FUniversalPanel* entry) { RenderItem(index, entry); },
                  static_cast<int>(_List.size()));
}

void PlayerInfoPanel::RefreshLevel() {
  if (!Data::PlayerData) return;
  const PlayerData& p = *Data::PlayerData;
  const cfg::TbLevel& levels = Config::Table().TbLevel();
  const cfg::Level* cfg = levels.GetLevelCfg(p.Level, p.LevelQulity);
  // With 30 experience and a need of 120 the text reads 30/120 and the bar stands at 0.25; a need
  // of zero or less takes the other branch, which also keeps the division from meeting a zero.
  const int32_t need = levels.GetNextBreakNeed(p.Level, p.LevelQulity);
  if (auto* level = GetFObject<engine::Text>("F_Level")) level->SetText(levels.GetLevelDesc(cfg));
  // The last realm has no breakthrough ahead: the experience stands alone over a full bar.
  if (auto* value = GetFObject<engine::Text>("F_ExpValue"))
    value->SetText(need > 0 ? std::to_string(p.Exp) + "/" + std::to_string(need) : std::to_string(p.Exp));
  if (auto* slider = GetFObject<engine::Slider>("F_ExpSlider"))
    slider->SetValueWithoutNotify(need > 0 ? static_cast<float>(p.Exp) / static_cast<float>(need) : 1.0f);
}

void PlayerInfoPanel::RenderItem(int index, FUniversalPanel* entry) {
  if (!entry || index < 0 || index >= static_cast<int>(_List.size())) return;
  const int32_t id = _List[static_cast<size_t>(index)];
  engine::RectTransform& rt = entry->Transform();
  // Gives -0.5 for even places and 0.5 for odd ones, so the two columns lie evenly about the
  // centre. Place 5 lands at x 190 and two rows, or 300 units, below the template's height.
  const float column = static_cast<float>(index % 2) - 0.5f;
  rt.SetAnchoredPosition({column * ColumnSpacing, _ItemY - static_cast<float>(index / 2) * RowSpacing});
  // An id the table lacks is logged and its name left blank; the icon stays as it was, and the
  // value is still shown.
  const cfg::Item* item = Config::Table().TbItem().GetOrDefault(id);
  if (!item) Log::Error("PlayerInfoPanel: no item " + std::to_string(id));
  if (auto* name = entry->GetFObject<engine::Text>("S_Txt")) name->SetText(item ? item->Name : "");
  if (item) ResLoader::SwitchSprite(entry->GetFObject<engine::Image>("S_Icon"), PathDef::UIItemPath, item->IconRes);
  if (auto* value = entry->GetFObject<engine::Text>("S_Value"))
    value->SetText(std::to_string(PlayerManager::Instance().GetValue(id)));
}

void PlayerInfoPanel::OnClickFinishBtn() {
  // The answer may come after this panel is gone, so the callback holds a Ref and does nothing
  // when it yields null.
  engine::Ref<PlayerInfoPanel> self(this);
  SecondPanel::ShowPanel(
      [self](bool ret) {
        if (PlayerInfoPanel* panel = self.Get()) panel->FinishReincarnation(ret);
      },
      "提示", "是否结束此世轮回？", true);
}

void PlayerInfoPanel::FinishReincarnation(bool ret) {
  if (!ret) return;
  // Closing destroys the panel, so nothing of it may be touched afterwards; the life is ended
  // through the Client singleton.
  CloseSelf();
  Client::Instance().FinishAll(LifeEnd::Chosen);
}
