// One card of the current row on the main screen: its face by card kind, and the animations of
// being dealt, chosen, struck, defeated, winning against the player and being discarded.
#pragma once
#include <cstdint>
#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/data/PlayerData.h"

namespace engine {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine
class FUniversalPanel;
class XButton;

class CardItem : public engine::ComponentOf<CardItem> {
 public:
  CardItem() = default;
  // A copy is a new, unbound card: it finds its own elements on its first SetInfo, never the original's.
  CardItem(const CardItem& other) : ComponentOf(other) {}

  // Binds the elements on the first call, then draws the face of `info`. A null card logs
  // "卡牌空数据" and keeps the previous face. The card is kept as a copy: the board empties its row
  // when a card is chosen, and the widget must still know what it shows.
  void SetInfo(const CardInfo* info);
  // Deals the card into its resting place `endPos` (scene position) as position `index` of the row.
  void PlayOpenCard(int32_t index, engine::Vec3 endPos);
  // Discards an unchosen card: it sinks away to the right.
  void PlayBack();
  // The hit reaction of a monster card when a strike lands.
  void BeAttack();
  // After a fight: hidden when the player won, running away when the player lost.
  void AttackOver(bool isWin);

  // The card's button action: carries the card out through the board and plays the choose
  // animation; a card other than a monster is then consumed after 0.5 s. No card: nothing.
  void OnClickCard();
  void PlaySelect();
  // Waits `delay` seconds, then greys and fades the card out; ends with HideAndReset().
  void PlayHide(float delay);
  // Puts the card aside right of its resting place, fully opaque and untinted, and switches it off so
  // it stays out of view until the next deal shows it again.
  void HideAndReset();
  // Shrinks the card away to the right; `delay` shortens the motion, nothing waits.
  void PlayRunAway(float delay);
  // Stores `cardValue` as the shown card's Value (no card: nothing).
  void SetValue(int32_t cardValue);

  // The card shown, or null before the first card.
  const CardInfo* Info() const { return _CardInfo ? &*_CardInfo : nullptr; }
  int32_t Index() const { return _Index; }
  engine::Vec3 EndPos() const { return _EndPos; }

 private:
  void Bind();
  void ShowHp();

  std::optional<CardInfo> _CardInfo;
  FUniversalPanel* _Fp = nullptr;
  engine::Ref<XButton> _Btn;
  engine::Ref<engine::CanvasGroup> _CanvasGroup;
  engine::Ref<engine::Text> _Desc, _Hp, _Level;
  engine::Ref<engine::Image> _Img, _GreyImage;
  bool _Bound = false;
  int32_t _Index = 0;
  engine::Vec3 _EndPos{0, 0, 0};
};
