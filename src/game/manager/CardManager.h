// The rule manager of the card board: the row of up to three face-down cards dealt after every
// cultivation turn (monsters, story events, item finds, shops), the two single-card rows (a fight
// an event forces, the heaven trial), and carrying out the card the player picks. The row lives in
// the player record, so a restarted game shows the same cards.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "framework/events/Events.h"
#include "game/data/PlayerData.h"
#include "game/manager/BaseManager.h"

class CardManager : public BaseManager<CardManager> {
 public:
  // Base weights of the card kinds, and the cards per dealt row.
  int32_t MonsterWeight = 80;
  int32_t EventWeight = 4;
  int32_t ItemWeight = 3;
  int32_t ShopWeight = 10;
  int32_t GenerateCardCount = 3;
  // Row position of the card chosen last; −1 when it was not in the row.
  int32_t SelectCardIndex = -1;
  // The row is the heaven trial.
  bool OnChallenge = false;

  // Entering a life: listens for CultivateFinish (once for the process), then resumes the saved row.
  // A single trial card is resumed as the heaven trial (ChallengeLawCardEvent); any other row as it
  // is (RefreshCardEvent).
  void InitMgr() override;
  // The end of a life: empties the row and ends a trial.
  void ClearMgr() override;

  // Deals a new row after a cultivation turn.
  void OnCultivateFinish(const CultivateFinish& evt);
  // Empties the row, deals up to three cards (a position whose draw gives nothing is left out) and
  // raises RefreshCardEvent.
  void GenerateRandomCards();
  // Empties the row.
  void ClearCurrentCards();
  // The kind of the next card, drawn by weight; kinds already in the row (event, item, shop) weigh 0.
  CardType GetRandomCardType();
  // A monster of the player's tier near the target grade, or none (logged "无合适的怪").
  std::optional<CardInfo> GenerateRandomMonster();
  // A story event that may be dealt now, or none (logged "无合适事件").
  std::optional<CardInfo> GenerateRandomEvent();
  // Jade or a rock from the item-card table.
  CardInfo GenerateRandomItem();
  // A shop card; no draw.
  CardInfo GenerateShopCard();
  // Whether the row holds a card that blocks another of this kind: any event or item card for those
  // kinds, and for every kind a card of the same kind and id.
  bool HasSameCard(CardType type, int32_t proId) const;
  // Draw ids: Time × (row length + 250), and proId × Time × (row length + 360), wrapping at 32 bits.
  int32_t GetRandomParams() const;
  int32_t GetRandomParams(int32_t proId) const;
  // Replaces the row with one fight against monster `monsterProId` (left as it was for an id not in
  // the table); raises RefreshCardEvent either way.
  void FightMonster(int32_t monsterProId);
  // Replaces the row with the heaven-trial card of the player's tier and starts the trial (left as
  // it was when the tier has no trial monster); raises ChallengeLawCardEvent either way.
  void ChallengeLawCard();
  // The player chose `card`: notes its row position (−1 when not in the row), empties the row,
  // carries the card out and raises SelectCardEvent.
  void SelectCard(const CardInfo& card);
  // Carries a card out: a fight, a story event, an item grant or the shop; then asks for a save.
  void ExcuteCard(const CardInfo& card);
  // After a fight: empties the row and ends the trial.
  void FinishAttack();

 private:
  std::vector<CardInfo>& Row() const;

  // The item-card draw, in draw order (the order matters): item id -> base weight, and item id ->
  // the amount a card of it gives. Jade, the five element rocks, the law rock.
  static constexpr std::array<std::pair<int32_t, int32_t>, 7> _RandomItemProbilityDict = {
      {{1, 80}, {11, 5}, {12, 5}, {13, 5}, {14, 5}, {15, 5}, {16, 0}}};
  static constexpr std::array<std::pair<int32_t, int32_t>, 7> _RandomItemDict = {
      {{1, 20}, {11, 1}, {12, 1}, {13, 1}, {14, 1}, {15, 1}, {16, 1}}};
  bool _Listening = false;
};
