// The card widget: the face drawn from the monster, event or item record, and its motions.
#include "game/panels/items/CardItem.h"

#include <algorithm>
#include <string>

#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Log.h"
#include "framework/audio/Audio.h"
#include "framework/audio/SoundDef.h"
#include "framework/controls/XButton.h"
#include "framework/res/PathDef.h"
#include "framework/res/ResLoader.h"
#include "framework/ui/FUniversalPanel.h"
#include "game/config/Config.h"
#include "game/manager/CardManager.h"

namespace {
// Cards arrive from and leave to this far beside their resting place, in scene units.
constexpr float SideOffset = 10.0f;
constexpr float DealDuration = 0.5f;
// Taken off the travel time per position: index 0 takes 0.5 s, index 1 0.4 s, index 2 0.3 s. From
// index 5 on no time would be left, so rows have to stay shorter than that.
constexpr float DealStagger = 0.1f;
constexpr float DealScale = 0.3f;
constexpr float DealRotation = 50.0f;
// Longer than the longest motion of PlaySelect (0.3 s), so the choose animation is over before the
// card starts to fade.
constexpr float HideAfterChoose = 0.5f;

// Drops Z, since the transforms here are positioned in two dimensions.
engine::Vec2 Flat(engine::Vec3 v) { return {v.X, v.Y}; }

// "{value}/{hp}" of a monster card; an unknown monster shows the value alone over 0.
std::string HpText(int32_t value, int32_t proId) {
  const cfg::Monster* monster = Config::Table().TbMonster().GetOrDefault(proId);
  return std::to_string(value) + "/" + std::to_string(monster ? monster->Hp : 0);
}
}  // namespace

// Runs once per widget, as SetInfo sets _Bound before calling it. Without an element index it
// stops early: the texts and images stay unbound, the button gets no action, and later calls do
// not try again. The other methods therefore test each element before using it.
void CardItem::Bind() {
  engine::GameObject* self = GetGameObject();
  _Fp = self->GetComponent<FUniversalPanel>();
  _Btn = self->GetComponent<XButton>();
  _CanvasGroup = self->GetComponent<engine::CanvasGroup>();
  if (!_Fp) {
    Log::Error("卡牌缺少元素索引: " + self->Name);
    return;
  }
  _Desc = _Fp->GetFObject<engine::Text>("S_Desc");
  _Hp = _Fp->GetFObject<engine::Text>("S_HP");
  _Level = _Fp->GetFObject<engine::Text>("S_Level");
  _Img = _Fp->GetFObject<engine::Image>("S_Img");
  _GreyImage = _Fp->GetFObject<engine::Image>("S_Grey");
  if (XButton* btn = _Btn.Get()) btn->ClickEvent = [this] { OnClickCard(); };
}

void CardItem::SetInfo(const CardInfo* info) {
  if (!_Bound) {
    _Bound = true;
    Bind();
  }
  if (!info) {
    Log::Error("卡牌空数据");
    return;
  }
  // The copy is stored before the table lookup. For a ProId without a record, Info() thus already
  // returns the new card, while its texts are blank and the picture is still the previous one.
  _CardInfo = *info;
  // Only a monster fills in hit points and level, so a widget that showed a monster before must be
  // cleared or an item would carry its numbers.
  for (auto* text : {_Desc.Get(), _Hp.Get(), _Level.Get()})
    if (text) text->SetText("");

  const cfg::Tables& tables = Config::Table();
  std::string path, res, desc;
  // Each kind sets its own picture size, applied below together with the sprite, because the same
  // image element serves them all.
  engine::Vec2 size;
  switch (info->CardType) {
    case CardType::Monster: {
      const cfg::Monster* monster = tables.TbMonster().GetOrDefault(info->ProId);
      if (!monster) {
        Log::Error("卡牌怪物不存在: " + std::to_string(info->ProId));
        return;
      }
      path = PathDef::UIMonsterPath, res = monster->Sprite, size = {150, 200}, desc = monster->MosnterName;
      if (engine::Text* hp = _Hp.Get()) hp->SetText(HpText(info->Value, info->ProId));
      if (engine::Text* level = _Level.Get()) level->SetText(tables.TbLevel().GetLevelName(monster->MonsterLevel));
      break;
    }
    case CardType::Event: {
      const cfg::Event* event = tables.TbEvent().GetOrDefault(info->ProId);
      if (!event) {
        Log::Error("卡牌事件不存在: " + std::to_string(info->ProId));
        return;
      }
      path = PathDef::UICommonPath, res = "Event", size = {160, 160}, desc = event->EventTitle;
      break;
    }
    case CardType::Item: {
      const cfg::Item* item = tables.TbItem().GetOrDefault(info->ProId);
      if (!item) {
        Log::Error("卡牌物品不存在: " + std::to_string(info->ProId));
        return;
      }
      path = PathDef::UIItemPath, res = item->IconRes, size = {120, 120}, desc = item->Name;
      break;
    }
    case CardType::Shop:
      path = PathDef::UICommonPath, res = "Shop", size = {170, 170}, desc = "商店";
      break;
  }
  if (engine::Text* d = _Desc.Get()) d->SetText(desc);
  if (engine::Image* img = _Img.Get()) {
    img->GetGameObject()->Transform().SetSize(size);
    ResLoader::SwitchSprite(img, path, res);
  }
}

// Changes the stored copy only. The number on the card follows when BeAttack calls ShowHp.
void CardItem::SetValue(int32_t cardValue) {
  if (_CardInfo) _CardInfo->Value = cardValue;
}

// Sets the starting pose (10 units left of the target, scale 0.3, turned by 50) and then tweens
// position, rotation and scale to rest over the same time. The target is remembered because
// PlayBack and HideAndReset work from it. The object is not switched on here, so a card put away
// by HideAndReset has to be activated by the caller.
void CardItem::PlayOpenCard(int32_t index, engine::Vec3 endPos) {
  _Index = index;
  _EndPos = endPos;
  engine::RectTransform& rt = GetGameObject()->Transform();
  rt.SetPosition({endPos.X - SideOffset, endPos.Y});
  rt.SetLocalScale({DealScale, DealScale});
  rt.SetRotation(DealRotation);
  // Every card of a row starts together; the later ones travel faster and land first.
  const float duration = DealDuration - DealStagger * static_cast<float>(index);
  engine::TweenManager& tweens = engine::Tweens();
  tweens.Move(rt, Flat(endPos), duration).SetEase(engine::Ease::OutBack);
  tweens.Rotate(rt, 0, duration).SetEase(engine::Ease::OutBounce);
  tweens.Scale(rt, 1.0f, duration).SetEase(engine::Ease::OutSine);
}

void CardItem::OnClickCard() {
  if (!_CardInfo) return;
  // Works on a local copy, so the kind tested after SelectCard is that of the card clicked, even
  // if the call changes what this widget holds. A monster is not hidden here: it stays for the
  // fight, whose end reaches it through AttackOver.
  const CardInfo card = *_CardInfo;
  CardManager::Instance().SelectCard(card);
  PlaySelect();
  if (card.CardType != CardType::Monster) PlayHide(HideAfterChoose);
}

void CardItem::PlaySelect() {
  if (Audio* audio = Audio::Instance()) audio->PlaySound(SoundDef::SelectCard);
  engine::RectTransform& rt = GetGameObject()->Transform();
  engine::TweenManager& tweens = engine::Tweens();
  // The target is the parent's origin, not the resting place in the row. The card also stays
  // enlarged at 1.2, the scale BeAttack settles back to.
  tweens.LocalMove(rt, {0, 0}, 0.2f).SetEase(engine::Ease::InOutBack);
  tweens.Scale(rt, 1.2f, 0.3f).SetEase(engine::Ease::OutBack);
  tweens.ShakeRotation(rt, 0.2f, 45, 10, 90);
}

// Snaps to the resting place at full size first, so the exit starts from the same pose wherever
// the card was. The object stays active afterwards and is out of sight only because its scale ends
// at 0.
void CardItem::PlayBack() {
  engine::RectTransform& rt = GetGameObject()->Transform();
  rt.SetPosition(Flat(_EndPos));
  rt.SetLocalScale({1, 1});
  engine::TweenManager& tweens = engine::Tweens();
  tweens.Move(rt, {_EndPos.X + SideOffset, _EndPos.Y}, 0.5f).SetEase(engine::Ease::InBack);
  tweens.Scale(rt, 0.0f, 0.5f).SetEase(engine::Ease::InBounce);
}

void CardItem::ShowHp() {
  if (!_CardInfo) return;
  // The floor applies to the display only: a Value of -15 against 40 hit points reads "0/40",
  // while the stored Value stays -15.
  if (engine::Text* hp = _Hp.Get()) hp->SetText(HpText(std::max(_CardInfo->Value, 0), _CardInfo->ProId));
}

// Shows the stored Value, so SetValue has to be called before this for the hit to appear in the
// number. Scale and colour jump to their extremes at once and ease back within 0.1 s.
void CardItem::BeAttack() {
  ShowHp();
  engine::RectTransform& rt = GetGameObject()->Transform();
  engine::TweenManager& tweens = engine::Tweens();
  rt.SetLocalScale({1.8f, 1.8f});
  tweens.Scale(rt, 1.2f, 0.1f).SetEase(engine::Ease::InOutBounce);
  tweens.ShakeRotation(rt, 0.1f, 10, 10, 90);
  if (engine::Image* img = _Img.Get()) {
    img->SetColor(engine::Color(1, 0, 0, 1));
    tweens.ColorTo(*img, engine::Color::White(), 0.1f);
  }
}

void CardItem::AttackOver(bool isWin) {
  if (isWin)
    PlayHide(0);
  else
    PlayRunAway(0);
}

void CardItem::PlayHide(float delay) {
  engine::TweenManager& tweens = engine::Tweens();
  engine::Sequence& seq = tweens.NewSequence();
  seq.AppendInterval(delay);
  // The sequence's length after the interval is the moment the fades begin. Inserting all three
  // there makes them run side by side, where appending would chain them. With a delay of 0.5 the
  // grey layer is done at 0.7 s, the blackening and the fade-out at 1.3 s, and only then does
  // HideAndReset run.
  const float start = seq.Duration(false);
  if (engine::Image* grey = _GreyImage.Get()) seq.Insert(start, tweens.Fade(*grey, 1, 0.2f));
  if (engine::Image* img = _Img.Get()) seq.Insert(start, tweens.ColorTo(*img, engine::Color(0, 0, 0, 1), 0.8f));
  if (engine::CanvasGroup* group = _CanvasGroup.Get()) seq.Insert(start, tweens.Fade(*group, 0, 0.8f));
  seq.SetTarget(this);
  seq.OnComplete([this] { HideAndReset(); });
}

// Undoes what PlayHide changed (group alpha, picture tint, grey layer), or the next card on this
// widget would start out invisible. Scale and rotation are left alone because PlayOpenCard sets
// both.
void CardItem::HideAndReset() {
  GetGameObject()->Transform().SetPosition({_EndPos.X + SideOffset, _EndPos.Y});
  if (engine::CanvasGroup* group = _CanvasGroup.Get()) group->Alpha = 1;
  if (engine::Image* img = _Img.Get()) img->SetColor(engine::Color::White());
  if (engine::Image* grey = _GreyImage.Get()) grey->SetAlpha(0);
  // Ten units aside is still on screen: the card must not come back into view by itself.
  GetGameObject()->SetActive(false);
}

void CardItem::PlayRunAway(float delay) {
  engine::RectTransform& rt = GetGameObject()->Transform();
  // Starts from the current position rather than _EndPos, since PlaySelect has moved the card out
  // of its row by the time a fight ends.
  const engine::Vec2 from = rt.Position();
  // A delay of 0 gives 0.5 s and a delay of 0.2 gives 0.3 s, so the value passed must stay below
  // 0.5.
  const float duration = 0.5f - delay;
  engine::TweenManager& tweens = engine::Tweens();
  tweens.Move(rt, {from.X + SideOffset, from.Y}, duration).SetEase(engine::Ease::InBack);
  tweens.Scale(rt, 0.0f, duration).SetEase(engine::Ease::InBounce);
}
