// The main play screen: values, realm, rack, row, the buttons and the fight's presentation.
//
// [SECTION] Set-up and reward targets
// [SECTION] Values, realm, rack, row
// [SECTION] Buttons
// [SECTION] Fights
#include "game/panels/MainPanel.h"

#include <algorithm>
#include <string>

#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/Log.h"
#include "framework/audio/Audio.h"
#include "framework/audio/EffectManager.h"
#include "framework/audio/SoundDef.h"
#include "framework/controls/XButton.h"
#include "framework/ui/FUniversalPanel.h"
#include "game/config/Config.h"
#include "game/data/ConstDef.h"
#include "game/data/Data.h"
#include "game/manager/CardManager.h"
#include "game/manager/PlayerManager.h"
#include "game/manager/RuleSupport.h"
#include "game/manager/SwordManager.h"
#include "game/panels/EventPanel.h"
#include "game/panels/FightResultPanel.h"
#include "game/panels/ForgePanel.h"
#include "game/panels/LevelUpPanel.h"
#include "game/panels/LevelUpRewardPanel.h"
#include "game/panels/PlayerInfoPanel.h"
#include "game/panels/ShopPanel.h"
#include "game/panels/SecondPanel.h"
#include "game/panels/items/AttributeItem.h"
#include "game/panels/items/CardItem.h"
#include "game/panels/items/SwordItem.h"

namespace {

// The widest gap between rack swords, and the width the whole rack may take (canvas units).
constexpr float SwordSpacing = 170.0f;
// Divided by the number of swords this caps the gap: five swords would get 192 and so keep
// SwordSpacing, six are the first to close up, at 160.
constexpr float RackWidth = 960.0f;

// The {0} is filled by Replace0 with the attempts left just before the dialog is shown.
constexpr const char* LawText =
    "挑战天道试炼，成功后可延长寿元，挑战更强的敌人。\n试炼次数用尽后会身死道消，是否开始天道试炼？\n\n（剩余次数：{0}次）";

// Starts a scale shake on `rt` after stopping the previous one held in `pulse` at rest: a shake returns
// to where it started, so one begun mid-shake would leave the element out of shape.
void Pulse(engine::TweenRef& pulse, engine::RectTransform& rt, float duration, float strength) {
  if (engine::Tween* running = pulse.Get()) {
    running->Kill(false);
    rt.SetLocalScale({1, 1});
  }
  // The new tween is stored back through the caller's reference, which is how the next call on the
  // same element finds it and stops it.
  pulse = engine::TweenRef(&engine::Tweens().ShakeScale(rt, duration, strength, 10, 90));
}

// Replaces the first "{0}" and no later one; the 3 is the length of that marker. A text without
// the marker comes back unchanged.
std::string Replace0(std::string text, const std::string& value) {
  size_t at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, value);
  return text;
}

}  // namespace

// -------------------------------------------------------------------- [SECTION] Set-up and reward targets

void MainPanel::OnInit() {
  BasePanel::OnInit();
  _AttributeGroup.Init(GetFObject("F_AttributeContent"), false);
  // The row has no template to grow from: a layout with fewer items shows what it has.
  const int shown = std::min(_AttributeGroup.Count, static_cast<int>(attributeList.size()));
  // A short layout loses the values at the end of attributeList: with three items, ids 3, 4 and 5
  // are bound and jade (1) has no widget, so GetPos sends jade to the origin.
  if (shown < static_cast<int>(attributeList.size())) Log::Error("F_AttributeContent少于四个数值");
  _AttributeGroup.Refresh(shown);
  for (int i = 0; i < shown; ++i) BindValue(attributeList[static_cast<size_t>(i)], _AttributeGroup[i]);

  // RenderSword takes its data from _SwordList by index, so the list has to be filled before this
  // group is refreshed; RefreshSword keeps that order. The card group below depends on _CardList
  // in the same way.
  _SwordGroup.Init(GetFObject<FUniversalPanel>("F_SwordItem"),
                   [this](int index, FUniversalPanel* item) { RenderSword(index, item); }, 0);
  auto* cardTemplate = GetFObject<FUniversalPanel>("F_CardItem");
  _CardGroup.Init(cardTemplate, [this](int index, FUniversalPanel* item) { RenderCard(index, item); }, 0);
  // The template's parent is remembered as the centre of the row, the place where RenderCard sends
  // a card dealt alone.
  if (cardTemplate) _CardContent = cardTemplate->GetGameObject()->Parent();
  // The markers are numbered from 1 and the slots from 0, so F_CardPos1 fills slot 0 and
  // F_CardPos3 slot 2. Their positions are read once here; moving a marker later does not move the
  // cards.
  for (int n = 1; n <= 3; ++n)
    _CardPos[static_cast<size_t>(n - 1)] = ScenePos(GetFObject("F_CardPos" + std::to_string(n)));

  // Life and attack have elements of their own outside the attribute row, but they enter the same
  // dictionary, so RefreshAllValue redraws them with the rest.
  BindValue(ConstDef::LifeId, GetFObject<FUniversalPanel>("F_LifeItem"));
  BindValue(ConstDef::AttackId, GetFObject<FUniversalPanel>("F_AttackItem"));

  _LevelTxt = GetFObject<engine::Text>("F_Level");
  _LevelSlider = GetFObject<engine::Slider>("F_ExpSlider");
  _LevelSliderTxt = GetFObject<engine::Text>("F_ExpValue");
  _LevelUpBtn = GetFObject<XButton>("F_LevelUpBtn");
  _LawBtn = GetFObject<XButton>("F_LawBtn");
  _InfoBtn = GetFObject<XButton>("F_InfoBtn");
  _CultivateBtn = GetFObject<XButton>("F_CultivateBtn");
  _CultivateRect = GetFObject<engine::Image>("F_CultivateImg");
  _ForgeBtn = GetFObject<XButton>("F_ForgeBtn");
  _SwordNumTxt = GetFObject<engine::Text>("F_SwordSlot");
  _TopCanvas = GetFObject<engine::CanvasGroup>("F_Top");
  _BottomCanvas = GetFObject<engine::CanvasGroup>("F_Bottom");
  _HurtTxt = GetFObject<engine::Text>("F_HurtTxt");
  _CritTxt = GetFObject<engine::Text>("F_CritTxt");
  _RowHint = GetFObject<engine::Text>("F_RowHint");
  // This group sits on the panel's own object, and SetFightInput uses it to switch input for the
  // whole screen. It is added when the layout has none.
  _CanvasGroup = GetGameObject()->GetComponent<engine::CanvasGroup>();
  if (!_CanvasGroup) _CanvasGroup = GetGameObject()->AddComponent<engine::CanvasGroup>();
  // Nothing of a hit shows until the first strike lands.
  if (engine::Text* hurt = _HurtTxt.Get()) hurt->SetAlpha(0);
  if (engine::Text* crit = _CritTxt.Get()) crit->GetGameObject()->SetActive(false);
  if (engine::Text* hint = _RowHint.Get()) hint->SetAlpha(0);

  if (XButton* b = _LevelUpBtn.Get()) b->ClickEvent = [] { LevelUpPanel::Open(); };
  if (XButton* b = _ForgeBtn.Get()) b->ClickEvent = [] { ForgePanel::Open(); };
  if (XButton* b = _InfoBtn.Get()) b->ClickEvent = [] { PlayerInfoPanel::Open(); };
  if (XButton* b = _LawBtn.Get()) {
    b->ClickEvent = [this] { OnClickLawBtn(); };
    // The trial button is hidden at the highest realm. The LevelUpEvent handler below repeats this
    // test, since a breakthrough is what can reach that realm.
    b->GetGameObject()->SetActive(Data::PlayerData && Data::PlayerData->Level < Config::MaxLevel());
  }
  if (XButton* b = _CultivateBtn.Get()) b->ClickEvent = [this] { OnClickCultivateBtn(); };
  // What a tap or a turn here opens next, its pictures decoded before then rather than on its opening.
  UIManager::Instance().PrefetchLater({ClassName<ForgePanel>(), ClassName<EventPanel>(), ClassName<FightResultPanel>(),
                                       ClassName<LevelUpPanel>(), ClassName<LevelUpRewardPanel>(), ClassName<ShopPanel>(),
                                       ClassName<PlayerInfoPanel>()},
                                      this);

  // The first drawing of realm and rack. The row of cards is not drawn here: the card events
  // subscribed below do that.
  RefreshLevel(false);
  RefreshSword();

  SubEvent<CultivateFinish>([this](const CultivateFinish&) {
    RefreshAllValue();
    RefreshLevel(false);
  });
  SubEvent<LevelUpEvent>([this](const LevelUpEvent&) {
    RefreshAllValue();
    RefreshLevel(true);
    if (XButton* b = _LawBtn.Get())
      b->GetGameObject()->SetActive(Data::PlayerData && Data::PlayerData->Level < Config::MaxLevel());
  });
  SubEvent<ChangeAttributeEvent>([this](const ChangeAttributeEvent& evt) {
    RefreshAllValue();
    // Experience is the one attribute that the progress bar and the breakthrough button depend on,
    // so other changes leave them alone and start no shake on the bar.
    if (evt.AttributeId == ConstDef::ExpId) RefreshLevel(false);
  });
  SubEvent<ItemChangeEvent>([this](const ItemChangeEvent& evt) {
    if (evt.ItemId == ConstDef::SoltId) RefreshSlot();
  });
  SubEvent<RefreshCardEvent>([this](const RefreshCardEvent&) { RefreshCard(); });
  // Choosing one card makes the others in the row play their return; the chosen index is the
  // card's position in the row, the key of _CardDict.
  SubEvent<SelectCardEvent>([this](const SelectCardEvent& evt) {
    for (const auto& [index, card] : _CardDict)
      if (index != evt.Index)
        if (CardItem* item = card.Get()) item->PlayBack();
  });
  SubEvent<SwapSwordEvent>([this](const SwapSwordEvent& evt) {
    // A swap redraws the two widgets in place. Both ids keep their entries in _SwordDict, and each
    // widget is handed the current record of its own id, so the rack need not be rebuilt or spaced
    // again.
    for (int32_t id : {evt.Id, evt.OtherId}) {
      SwordItem* item = Sword(id);
      const SwordInfo* sword = SwordManager::Instance().GetSword(id);
      if (item && sword) item->SetInfo(*sword);
    }
  });
  SubEvent<SwordChangeEvent>([this](const SwordChangeEvent&) {
    RefreshSword();
    RefreshAllValue();
    // Swords can lower the experience a breakthrough needs (the ReduceLevelUpNeed effect), so a
    // changed rack also changes the bar and the button.
    RefreshLevel(false);
  });
  SubEvent<SwordEffectEvent>([this](const SwordEffectEvent& evt) {
    if (SwordItem* item = Sword(evt.Id)) item->EffectSword(evt);
  });
  SubEvent<ChallengeLawCardEvent>([this](const ChallengeLawCardEvent&) { RefreshCard(); });
  // The trial's outcome is shown when its fight ends.
  SubEvent<ChallengeLawFinishEvent>([](const ChallengeLawFinishEvent&) {});
  // A fight reaches the screen as one begin event, its strikes, then an end event. The begin
  // handler sets _Fighting and the end handler clears it and gives input back.
  SubEvent<BeginAttackEvent>([this](const BeginAttackEvent& evt) { OnBeginAttack(evt); });
  SubEvent<SwordAttackEvent>([this](const SwordAttackEvent& evt) { OnSwordAttack(evt); });
  SubEvent<EndAttackEvent>([this](const EndAttackEvent& evt) { OnEndAttack(evt); });
}

// Ties an item id to its widget, adding the AttributeItem component if the element lacks it.
// Binding an id a second time replaces the widget that Value and RefreshAllValue reach. A null
// element is skipped, so the id stays without an entry.
void MainPanel::BindValue(int32_t itemId, FUniversalPanel* item) {
  if (!item) return;
  AttributeItem* widget = item->GetGameObject()->GetComponent<AttributeItem>();
  if (!widget) {
    Log::Error("数值缺少AttributeItem: " + item->GetGameObject()->Name);
    widget = item->GetGameObject()->AddComponent<AttributeItem>();
  }
  _AttributeDict[itemId] = widget;
  widget->SetInfo(itemId, item);
}

engine::Vec3 MainPanel::ScenePos(engine::GameObject* object) const {
  if (!object) return {0, 0, 0};
  const engine::Vec2 p = object->Transform().Position();
  return {p.X, p.Y, 0};
}

engine::Vec3 MainPanel::GetPos(int32_t id) {
  if (id == ConstDef::JadeId)
    if (AttributeItem* jade = Value(ConstDef::JadeId)) return ScenePos(jade->GetGameObject());
  // The range test relies on the rock ids forming one unbroken run from MetalRockId to LawRockId;
  // an unrelated id placed between them would fly to the forge too.
  if (id >= ConstDef::MetalRockId && id <= ConstDef::LawRockId)
    if (XButton* forge = _ForgeBtn.Get()) return ScenePos(forge->GetGameObject());
  return {0, 0, 0};
}

void MainPanel::Update() {
  engine::Text* hint = _RowHint.Get();
  if (!hint) return;
  // A card counts while it can be seen: discarded and escaped cards shrink to nothing, consumed ones
  // are switched off.
  bool cardShown = false;
  for (const auto& [index, card] : _CardDict)
    if (CardItem* c = card.Get())
      cardShown = cardShown || (c->GetGameObject()->ActiveInHierarchy() &&
                                c->GetGameObject()->Transform().LocalScale().X > 0.05f);
  // A running fight keeps the hint hidden even if no card can be seen at that moment.
  const float target = cardShown || _Fighting ? 0.0f : 1.0f;
  const float alpha = hint->GetColor().A;
  // A linear step per frame: at 60 frames a second it is about 0.033, so a full fade takes some 30
  // frames. The min and max on the next line stop the alpha exactly at the target.
  const float step = static_cast<float>(engine::Time::DeltaTime()) / HintFade;
  hint->SetAlpha(alpha < target ? std::min(target, alpha + step) : std::max(target, alpha - step));
}

// Null covers both an index that was not dealt and a widget that no longer exists, so callers need
// one test for the two cases.
CardItem* MainPanel::Card(int32_t index) const {
  auto it = _CardDict.find(index);
  return it == _CardDict.end() ? nullptr : it->second.Get();
}

SwordItem* MainPanel::Sword(int32_t id) const {
  auto it = _SwordDict.find(id);
  return it == _SwordDict.end() ? nullptr : it->second.Get();
}

AttributeItem* MainPanel::Value(int32_t itemId) const {
  auto it = _AttributeDict.find(itemId);
  return it == _AttributeDict.end() ? nullptr : it->second.Get();
}

// ---------------------------------------------------------------------- [SECTION] Values, realm, rack, row

void MainPanel::RefreshAllValue() {
  for (const auto& [id, widget] : _AttributeDict)
    if (AttributeItem* item = widget.Get()) item->RefreshValue();
}

// Works out the experience still required after the swords' reduction, then sets realm text, bar
// and button from that one figure, so that they agree. Without a player record nothing is touched.
void MainPanel::RefreshLevel(bool levelUp) {
  if (!Data::PlayerData) return;
  const PlayerData& p = *Data::PlayerData;
  const cfg::TbLevel& levels = Config::Table().TbLevel();
  const cfg::Level* cfg = levels.GetLevelCfg(p.Level, p.LevelQulity);
  int32_t need = levels.GetNextBreakNeed(p.Level, p.LevelQulity);
  const int32_t cut = SwordManager::Instance().GetSwordEffectValue(cfg::Effect::ReduceLevelUpNeed, 0);
  engine::TweenManager& tweens = engine::Tweens();
  if (engine::Text* level = _LevelTxt.Get()) {
    level->SetText(levels.GetLevelDesc(cfg));
    if (levelUp) {
      engine::RectTransform& rt = level->GetGameObject()->Transform();
      // Both tweens are stopped and the text is put back to scale 1 and rotation 0 first; a second
      // breakthrough during the flourish would otherwise start from a half-grown, tilted text.
      for (engine::TweenRef* running : {&_LevelScale, &_LevelShake})
        if (engine::Tween* t = running->Get()) t->Kill(false);
      rt.SetLocalScale({1, 1});
      rt.SetRotation(0);
      // Two yoyo loops of 0.5 seconds grow the text to 1.5 and bring it back, ending together with
      // the one-second rotation shake.
      _LevelScale = engine::TweenRef(
          &tweens.Scale(rt, 1.5f, 0.5f).SetEase(engine::Ease::OutBounce).SetLoops(2, engine::LoopType::Yoyo));
      _LevelShake = engine::TweenRef(&tweens.ShakeRotation(rt, 1.0f, 30, 10, 90));
    }
  }
  // The cut is a whole percentage and the division drops the fraction: a need of 250 with a cut of
  // 15 gives 3750 / 100 = 37, leaving 213.
  need = rules::WrapSub(need, rules::WrapMul(need, cut) / 100);
  engine::Slider* slider = _LevelSlider.Get();
  XButton* button = _LevelUpBtn.Get();
  // No positive need means there is nothing to gather for, whether the table gives none or the cut
  // takes it all: the bar is full, the figures are blank and the button is off. Returning here
  // also keeps the division below from dividing by zero.
  if (need <= 0) {
    if (engine::Text* t = _LevelSliderTxt.Get()) t->SetText("");
    if (slider) slider->SetValueWithoutNotify(1.0f);
    if (button) button->Interactable = false;
    return;
  }
  if (engine::Text* t = _LevelSliderTxt.Get()) t->SetText(std::to_string(p.Exp) + "/" + std::to_string(need));
  if (slider) {
    // The casts keep the fraction: 30 of 200 is 0.15, where integer division would give 0.
    slider->SetValueWithoutNotify(static_cast<float>(p.Exp) / static_cast<float>(need));
    engine::RectTransform& rt = slider->GetGameObject()->Transform();
    if (levelUp) Pulse(_SliderPulse, rt, 1.0f, 0.5f);
    else Pulse(_SliderPulse, rt, 0.5f, 0.2f);
  }
  // Exactly the needed amount is enough, measured against the reduced need that the text shows.
  if (button) button->Interactable = p.Exp >= need;
}

void MainPanel::RefreshSword() {
  // The order matters: RenderSword reads _SwordList and fills _SwordDict, so the old entries go
  // and the new list is in place before the group is refreshed. PlaceSwords then needs the group's
  // new count.
  _SwordDict.clear();
  _SwordList = SwordManager::Instance().GetSwordList();
  _SwordGroup.Refresh(static_cast<int>(_SwordList.size()));
  PlaceSwords();
  RefreshSlot();
}

void MainPanel::RenderSword(int index, FUniversalPanel* item) {
  SwordItem* widget = item ? item->GetGameObject()->GetComponent<SwordItem>() : nullptr;
  if (!widget || index < 0 || index >= static_cast<int>(_SwordList.size())) return;
  const SwordInfo& sword = _SwordList[static_cast<size_t>(index)];
  // Keyed by the sword's id, not its place in the rack, because the sword events name swords by
  // id.
  _SwordDict[sword.ID] = widget;
  widget->SetInfo(sword);
}

void MainPanel::PlaceSwords() {
  const int count = _SwordGroup.Count;
  // An empty rack has nothing to place and would divide by zero in the spacing.
  if (count <= 0) return;
  // Centred in the rack; a rack fuller than the bar is wide draws its swords closer together.
  const float spacing = std::min(SwordSpacing, RackWidth / static_cast<float>(count));
  for (int i = 0; i < count; ++i) {
    engine::RectTransform& rt = _SwordGroup[i]->GetGameObject()->Transform();
    // Offsets are symmetric about 0: four swords at 170 stand at -255, -85, 85 and 255; eight
    // swords at 120 run from -420 to 420.
    const float x = (static_cast<float>(i) - static_cast<float>(count - 1) / 2.0f) * spacing;
    rt.SetAnchoredPosition({x, rt.AnchoredPosition().Y});
  }
}

void MainPanel::RefreshSlot() {
  PlayerManager& player = PlayerManager::Instance();
  // The check comes before the counts are read, so the text shows the values as they stand after
  // it. It also runs when the layout has no slot text.
  player.CheckOverSlot();
  engine::Text* slot = _SwordNumTxt.Get();
  if (!slot) return;
  slot->SetText(std::to_string(player.GetValue(ConstDef::SwordNum)) + "/" +
                std::to_string(player.GetValue(ConstDef::SoltId)));
  if (engine::GameObject* parent = slot->GetGameObject()->Parent()) parent->SetAsLastSibling();
}

void MainPanel::RefreshCard() {
  _CardDict.clear();
  _CardList = Data::PlayerData ? Data::PlayerData->CardData.Cards : std::vector<CardInfo>{};
  // RenderCard indexes _CardPos by the card's position, so a row longer than the three markers
  // would read past the array. The extra cards are logged and dropped from the drawn copy; the
  // record keeps them.
  if (_CardList.size() > _CardPos.size()) {
    Log::Error("一排卡牌超过三张: " + std::to_string(_CardList.size()));
    _CardList.resize(_CardPos.size());
  }
  _CardGroup.Refresh(static_cast<int>(_CardList.size()));
}

void MainPanel::RenderCard(int index, FUniversalPanel* item) {
  CardItem* widget = item ? item->GetGameObject()->GetComponent<CardItem>() : nullptr;
  if (!widget || index < 0 || index >= static_cast<int>(_CardList.size())) return;
  _CardDict[index] = widget;
  // The widget gets a pointer into _CardList, which was copied and cut to length before the
  // refresh, so the entry does not move while the row is being rendered.
  widget->SetInfo(&_CardList[static_cast<size_t>(index)]);
  // A single card (the heaven trial, a forced fight) stands in the middle of the row.
  const engine::Vec3 target = _CardList.size() == 1 ? ScenePos(_CardContent.Get()) : _CardPos[static_cast<size_t>(index)];
  widget->PlayOpenCard(index, target);
}

// ------------------------------------------------------------------------------------- [SECTION] Buttons

void MainPanel::OnClickCultivateBtn() {
  // Taps are ignored while the picture is still turning, which limits cultivation from this button
  // to one per CultivateSpin.
  if (_OnCultivate) return;
  // The rules redraw the values and deal the next row inside this call, through their events.
  if (!PlayerManager::Instance().Cultivate()) return;
  if (Audio* audio = Audio::Instance()) audio->PlaySound(SoundDef::Cultivate);
  // Raised after the rules have accepted the turn, so a refused tap leaves the button ready for
  // the next one.
  _OnCultivate = true;
  engine::TweenManager& tweens = engine::Tweens();
  if (engine::Image* img = _CultivateRect.Get()) {
    engine::RectTransform& rt = img->GetGameObject()->Transform();
    // The callback holds its own reference to the picture and asks again when the turn ends.
    // Setting the rotation back to 0 lets the next turn start from the same angle.
    engine::Ref<engine::Image> spin = _CultivateRect;
    tweens.Rotate(rt, -360.0f, CultivateSpin).OnComplete([this, spin] {
      _OnCultivate = false;
      if (engine::Image* i = spin.Get()) i->GetGameObject()->Transform().SetRotation(0);
    });
  } else {
    // Without a picture there is no tween whose end could clear the flag, and the button would
    // stay dead after its first use.
    _OnCultivate = false;
  }
  if (XButton* b = _CultivateBtn.Get()) Pulse(_CultivatePulse, b->GetGameObject()->Transform(), 0.5f, 0.5f);
}

void MainPanel::OnClickLawBtn() {
  // Attempts left are the allowed number minus those used: 3 allowed and 1 used shows 2. Without a
  // player record none count as used.
  const int32_t left = Config::MaxChallengeNum() - (Data::PlayerData ? Data::PlayerData->ChallengeNum : 0);
  SecondPanel::ShowPanel(
      [](bool ok) {
        if (ok) CardManager::Instance().ChallengeLawCard();
      },
      "天道试炼", Replace0(LawText, std::to_string(left)), true);
}

// -------------------------------------------------------------------------------------- [SECTION] Fights

void MainPanel::SetFightInput(bool accept) {
  // The swords handle their own drag and tap, which no group switches off.
  for (engine::CanvasGroup* group : {_TopCanvas.Get(), _BottomCanvas.Get(), _CanvasGroup.Get()})
    if (group) group->Interactable = accept;
  engine::TweenManager& tweens = engine::Tweens();
  // Just the two bars fade. The panel's own group loses input but keeps its alpha, since fading it
  // would take the swords and cards of the fight with it.
  for (engine::CanvasGroup* group : {_TopCanvas.Get(), _BottomCanvas.Get()})
    if (group) tweens.Fade(*group, accept ? 1.0f : 0.0f, BarFade);
}

std::string MainPanel::CritLabel(const SwordAttackEvent& evt) {
  // The other flags count only together with IsCrit. The order of the tests is the priority: a
  // strike marked both IsLevelKill and IsBeHead reads 境界压制.
  if (!evt.IsCrit) return "";
  if (evt.IsLevelKill) return "境界压制";
  if (evt.IsBeHead) return "斩杀";
  if (evt.IsSuperCrit) return "暴击叠加";
  return "暴击";
}

void MainPanel::OnBeginAttack(const BeginAttackEvent&) {
  // Set for skipped fights as well, so the empty board's hint stays away until OnEndAttack.
  _Fighting = true;
  // A skipped fight ends on the next frame: fading the bars out would only fight their fade back in.
  if (!Data::BSkipFight()) SetFightInput(false);
}

// Shows one strike. Texts and the card's health are set at once, the sword starts its flight, and
// a sequence timed to the landing plays the hit and then the number's rise and fade.
void MainPanel::OnSwordAttack(const SwordAttackEvent& evt) {
  SwordItem* sword = Sword(evt.SwrodId);
  if (!sword) return;
  if (Data::BSkipFight()) {
    // Only the outcome is shown: the card takes its health after each strike, with no flight.
    if (CardItem* c = Card(CardManager::Instance().SelectCardIndex)) c->SetValue(evt.CardValue);
    return;
  }
  engine::Text* hurt = _HurtTxt.Get();
  engine::Text* crit = _CritTxt.Get();
  // Damage is shown as a loss: 120 becomes "-120".
  if (hurt) hurt->SetText(std::to_string(-evt.Damage));
  if (crit) {
    crit->GetGameObject()->SetActive(evt.IsCrit);
    if (evt.IsCrit) crit->SetText(CritLabel(evt));
  }
  engine::Ref<CardItem> card = Card(CardManager::Instance().SelectCardIndex);
  if (CardItem* c = card.Get()) c->SetValue(evt.CardValue);

  // DoAttack starts the flight and returns the seconds until it lands. With a landing of 0.3 the
  // hit plays at 0.34, the number rises until 0.74 and has faded by 0.94.
  const float landing = sword->DoAttack();
  engine::TweenManager& tweens = engine::Tweens();
  engine::Sequence& seq = tweens.NewSequence();
  seq.AppendInterval(landing + HitDelay);
  // References are captured rather than raw pointers, and each is asked again at the landing,
  // because a card or text may be gone by then.
  seq.AppendCallback([card, hurt = _HurtTxt, crit = _CritTxt] {
    if (CardItem* c = card.Get()) c->BeAttack();
    if (Audio* audio = Audio::Instance()) audio->PlaySound(SoundDef::Attack);
    if (engine::Text* t = crit.Get()) t->SetAlpha(1);
    if (engine::Text* t = hurt.Get()) {
      t->SetAlpha(1);
      engine::RectTransform& rt = t->GetGameObject()->Transform();
      // The previous strike left the number at (100, 200) and scale 1.2, so it goes back to its
      // start before rising again.
      rt.SetAnchoredPosition({0, 0});
      rt.SetLocalScale({1, 1});
    }
    if (EffectManager* effects = EffectManager::Instance()) effects->ScreenShake();
  });
  if (hurt) {
    engine::RectTransform& rt = hurt->GetGameObject()->Transform();
    seq.Append(tweens.AnchorMove(rt, {100, 200}, HurtRise));
    // The fade follows the rise; the growth to 1.2 and the label's fade are joined to it and run
    // over the same HurtFade.
    seq.Append(tweens.Fade(*hurt, 0, HurtFade));
    seq.Join(tweens.Scale(rt, 1.2f, HurtFade));
    if (crit) seq.Join(tweens.Fade(*crit, 0, HurtFade));
  }
  seq.SetTarget(this);
}

void MainPanel::OnEndAttack(const EndAttackEvent& evt) {
  if (CardItem* card = Card(CardManager::Instance().SelectCardIndex)) card->AttackOver(evt.IsWin);
  for (const auto& [id, sword] : _SwordDict)
    if (SwordItem* item = sword.Get()) item->FinishAttack();
  _Fighting = false;
  // Also runs after a skipped fight, whose bars were not faded out, so both kinds of fight end in
  // the same state.
  SetFightInput(true);
  // A fight may cost lifespan or change a value without dropping anything: always show where it ended.
  RefreshAllValue();
  // A trial ends with its own result screen and returns here, so the reward tip below belongs to
  // ordinary fights.
  if (evt.IsChallenge) {
    FightResultPanel::ShowResult(evt);
    return;
  }
  // A fight without drops may carry no list or an empty one; both end without a tip, and the test
  // lets the log line read the first entry.
  if (evt.DropItems && !evt.DropItems->empty()) {
    Log::Info("掉落" + std::to_string(evt.DropItems->front().ItemId));
    AutoTipPanel::ShowReward(*evt.DropItems);
  }
}
