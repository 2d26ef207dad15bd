// The card board: dealing a row by weighted draws, the forced-fight and heaven-trial rows, and
// carrying out the chosen card.
//
// [SECTION] Lifecycle
// [SECTION] Dealing a row
// [SECTION] Single-card rows and the chosen card
#include "game/manager/CardManager.h"

#include <algorithm>

#include "framework/Log.h"
#include "framework/util/DeterministicRandomUtil.h"
#include "game/config/Config.h"
#include "game/data/ConstDef.h"
#include "game/manager/EventMgr.h"
#include "game/manager/ListPool.h"
#include "game/manager/PlayerManager.h"
#include "game/manager/RuleSupport.h"
#include "game/manager/SwordManager.h"
#include "game/panels/ShopPanel.h"

namespace {

// The grade that marks a tier's heaven-trial monster.
constexpr int32_t TrialQuality = 99;

// A monster's weight in the draw by its grade's distance d from the target; 0 leaves it out.
int32_t GradeWeight(int32_t d) {
  switch (d) {
    case -3: return 3;
    case -2: return 5;
    case -1: return 15;
    case 0: return 30;
    case 1: return 15;
    case 2: return 5;
    default: return d >= 3 ? 1 : 0;
  }
}

// What ChallengeLawCard puts up: the card of a trial monster with no damage counted yet.
bool IsTrialCard(const CardInfo& card) {
  if (card.CardType != CardType::Monster || card.Value != 0) return false;
  const cfg::Monster* monster = Config::Table().TbMonster().GetOrDefault(card.ProId);
  return monster && monster->Quality == TrialQuality;
}

}  // namespace

// [SECTION] Lifecycle

std::vector<CardInfo>& CardManager::Row() const { return rules::Record().CardData.Cards; }

void CardManager::InitMgr() {
  // The subscription outlives the life; a second one would only be refused with an error line.
  if (!_Listening) {
    EventManger::Instance().Register<CultivateFinish>(MakeDelegate<&CardManager::OnCultivateFinish>(this));
    _Listening = true;
  }
  // Only the trial card itself comes back as a trial: a fight an event forced, resumed as a trial,
  // would be passed at once (its card starts at the monster's full health) and hand out the trial's
  // lifespan and tier.
  const std::vector<CardInfo>& row = Row();
  OnChallenge = row.size() == 1 && IsTrialCard(row[0]);
  if (OnChallenge) rules::Raise(ChallengeLawCardEvent{});
  else rules::Raise(RefreshCardEvent{});
}

void CardManager::ClearMgr() {
  OnChallenge = false;
  if (rules::HasRecord()) ClearCurrentCards();
}

void CardManager::OnCultivateFinish(const CultivateFinish&) { GenerateRandomCards(); }

// [SECTION] Dealing a row

void CardManager::GenerateRandomCards() {
  ClearCurrentCards();
  for (int32_t i = 0; i < GenerateCardCount; ++i) {
    std::optional<CardInfo> card;
    switch (GetRandomCardType()) {
      case CardType::Monster: card = GenerateRandomMonster(); break;
      case CardType::Event:
        card = GenerateRandomEvent();
        if (!card) card = GenerateRandomMonster();
        break;
      case CardType::Item: card = GenerateRandomItem(); break;
      case CardType::Shop: card = GenerateShopCard(); break;
    }
    // The row grows as it is dealt, so each position draws with its own ids.
    if (card) Row().push_back(*card);
  }
  rules::Raise(RefreshCardEvent{});
}

void CardManager::ClearCurrentCards() { Row().clear(); }

CardType CardManager::GetRandomCardType() {
  using rules::WrapAdd, rules::WrapMul;
  const PlayerData& p = rules::Record();
  const int32_t luck = p.Lucky;
  const int32_t earlyBonus = p.Level < 2 ? 3 : 0;
  struct Kind {
    CardType Type;
    int32_t Weight;
  };
  std::array<Kind, 4> kinds = {{
      {CardType::Monster, MonsterWeight},
      {CardType::Event, WrapAdd(WrapAdd(EventWeight, WrapMul(2, luck)), earlyBonus)},
      {CardType::Item, WrapAdd(WrapAdd(ItemWeight, luck), earlyBonus)},
      {CardType::Shop, WrapAdd(ShopWeight, luck / 3)},
  }};
  if (HasSameCard(CardType::Shop, 0)) kinds[3].Weight = 0;
  if (HasSameCard(CardType::Item, 0)) kinds[2].Weight = 0;
  if (HasSameCard(CardType::Event, 0)) kinds[1].Weight = 0;

  int32_t total = 0;
  for (const Kind& k : kinds) total = WrapAdd(total, k.Weight);
  int32_t r = rules::DrawBelow(total, GetRandomParams());
  for (const Kind& k : kinds) {
    r = rules::WrapSub(r, k.Weight);
    if (r < 0) return k.Type;
  }
  return CardType::Monster;
}

std::optional<CardInfo> CardManager::GenerateRandomMonster() {
  const PlayerData& p = rules::Record();
  const int32_t maxQuality = Config::MaxMonsterQuality();
  const int32_t target = std::min(
      maxQuality,
      rules::WrapAdd(p.MonsterQuality, SwordManager::Instance().GetSwordEffectValue(cfg::Effect::MoreChange, 0)));

  PooledList<std::pair<const cfg::Monster*, int32_t>> candidates =
      ListPool<std::pair<const cfg::Monster*, int32_t>>::Get();
  int32_t total = 0;
  for (const cfg::Monster& monster : Config::Table().TbMonster().DataList()) {
    if (monster.MonsterLevel != p.MonsterLevel || monster.Quality >= maxQuality) continue;
    int32_t weight = GradeWeight(rules::WrapSub(monster.Quality, target));
    if (weight == 0) continue;
    if (HasSameCard(CardType::Monster, monster.Id)) weight = 1;
    candidates->emplace_back(&monster, weight);
    total = rules::WrapAdd(total, weight);
  }
  if (!candidates.empty()) {
    int32_t r = rules::DrawBelow(total, GetRandomParams(total));
    for (const auto& [monster, weight] : candidates) {
      r -= weight;
      if (r < 0) return CardInfo{.CardType = CardType::Monster, .ProId = monster->Id, .Value = monster->Hp, .ExValue = 0};
    }
  }
  Log::Error("无合适的怪");
  return std::nullopt;
}

std::optional<CardInfo> CardManager::GenerateRandomEvent() {
  PooledList<const cfg::Event*> candidates = EventMgr::Instance().GetFitEventList(false);
  if (candidates.empty()) {
    Log::Error("无合适事件");
    return std::nullopt;
  }
  int32_t total = 0;
  for (const cfg::Event* evt : candidates) total = rules::WrapAdd(total, evt->TriggerProbility);
  // Not the type draw's id: with it this draw read the same first sample that chose the type, and only
  // the events at the end of the list were ever dealt. The total stands in the proId place, as in the
  // monster draw; the count of candidates when there is no weight to speak of.
  const int32_t id = GetRandomParams(total > 0 ? total : static_cast<int32_t>(candidates.size()));

  const cfg::Event* taken = nullptr;
  if (total > 0) {
    int32_t r = DeterministicRandomUtil::NextInt(0, total, id);
    for (const cfg::Event* evt : candidates) {
      r = rules::WrapSub(r, evt->TriggerProbility);
      if (r <= 0) {
        taken = evt;
        break;
      }
    }
    if (!taken || taken->Id <= 0) taken = candidates[0];
  } else {
    int32_t r = DeterministicRandomUtil::NextInt(0, 100, id);
    taken = candidates[static_cast<size_t>(r) % candidates.size()];
  }
  if (taken->Id > 0) return CardInfo{.CardType = CardType::Event, .ProId = taken->Id, .Value = 0, .ExValue = 0};
  Log::Error("无合适事件");
  return std::nullopt;
}

CardInfo CardManager::GenerateRandomItem() {
  const int32_t luck = rules::Record().Lucky;
  std::array<int32_t, _RandomItemProbilityDict.size()> weights{};
  int32_t total = 0;
  for (size_t i = 0; i < weights.size(); ++i) {
    auto [itemId, baseWeight] = _RandomItemProbilityDict[i];
    if (itemId == ConstDef::JadeId) weights[i] = baseWeight;
    // The law rock's base weight is 0: luck alone decides whether it can appear at all.
    else if (itemId == ConstDef::LawRockId) weights[i] = rules::WrapAdd(baseWeight, luck) > 5 ? 5 : 0;
    else weights[i] = rules::WrapAdd(baseWeight, luck);
    total = rules::WrapAdd(total, weights[i]);
  }
  // Its own id, as the monster draw has: with the type draw's id, a luck of 0 to 10 never gave jade.
  int32_t r = rules::DrawBelow(total, GetRandomParams(total));
  size_t chosen = 0;  // jade when the walk chooses nothing
  for (size_t i = 0; i < weights.size(); ++i) {
    if (r <= weights[i]) {
      chosen = i;
      break;
    }
    r = rules::WrapSub(r, weights[i]);
  }
  auto [itemId, amount] = _RandomItemDict[chosen];
  return CardInfo{.CardType = CardType::Item, .ProId = itemId, .Value = amount, .ExValue = 0};
}

CardInfo CardManager::GenerateShopCard() {
  return CardInfo{.CardType = CardType::Shop, .ProId = 0, .Value = 0, .ExValue = 0};
}

bool CardManager::HasSameCard(CardType type, int32_t proId) const {
  for (const CardInfo& card : Row()) {
    if (card.CardType != type) continue;
    if (type == CardType::Event || type == CardType::Item || card.ProId == proId) return true;
  }
  return false;
}

int32_t CardManager::GetRandomParams() const {
  int32_t length = static_cast<int32_t>(Row().size());
  return rules::WrapMul(rules::Record().Time, length + 250);
}

int32_t CardManager::GetRandomParams(int32_t proId) const {
  int32_t length = static_cast<int32_t>(Row().size());
  return rules::WrapMul(rules::WrapMul(proId, rules::Record().Time), length + 360);
}

// [SECTION] Single-card rows and the chosen card

void CardManager::FightMonster(int32_t monsterProId) {
  for (const cfg::Monster& monster : Config::Table().TbMonster().DataList()) {
    if (monster.Id != monsterProId) continue;
    ClearCurrentCards();
    Row().push_back(CardInfo{.CardType = CardType::Monster, .ProId = monster.Id, .Value = monster.Hp, .ExValue = 0});
    rules::NoticeSave();
    break;
  }
  rules::Raise(RefreshCardEvent{});
}

void CardManager::ChallengeLawCard() {
  const int32_t tier = rules::Record().MonsterLevel;
  for (const cfg::Monster& monster : Config::Table().TbMonster().DataList()) {
    if (monster.MonsterLevel != tier || monster.Quality != TrialQuality) continue;
    ClearCurrentCards();
    Row().push_back(CardInfo{.CardType = CardType::Monster, .ProId = monster.Id, .Value = 0, .ExValue = 0});
    OnChallenge = true;
    rules::NoticeSave();
    break;
  }
  rules::Raise(ChallengeLawCardEvent{});
}

void CardManager::SelectCard(const CardInfo& card) {
  std::vector<CardInfo>& row = Row();
  SelectCardIndex = -1;
  // The row's own card is found by where it lives (a row may hold two equal monster cards); a copy
  // by its value.
  for (size_t i = 0; i < row.size(); ++i)
    if (&row[i] == &card) SelectCardIndex = static_cast<int32_t>(i);
  if (SelectCardIndex < 0) {
    auto found = std::find(row.begin(), row.end(), card);
    if (found != row.end()) SelectCardIndex = static_cast<int32_t>(found - row.begin());
  }
  CardInfo chosen = card;  // the row is emptied next, and `card` may live in it
  ClearCurrentCards();
  ExcuteCard(chosen);
  rules::Raise(SelectCardEvent{.Index = SelectCardIndex});
}

void CardManager::ExcuteCard(const CardInfo& card) {
  switch (card.CardType) {
    case CardType::Monster: PlayerManager::Instance().DoAttack(card); break;
    case CardType::Event: EventMgr::Instance().TriggerEvent(card.ProId); break;
    case CardType::Item: PlayerManager::Instance().AddItem(card.ProId, card.Value); break;
    case CardType::Shop: ShopPanel::Open(); break;
  }
  rules::NoticeSave();
}

void CardManager::FinishAttack() {
  ClearCurrentCards();
  OnChallenge = false;
}
