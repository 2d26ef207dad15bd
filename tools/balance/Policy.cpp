// The three players a designer compares: greedy (fighting power first, the best expected value at
// every choice), cautious (comprehension first, only sure fights and trials, waits for top grades),
// and random (a floor: any legal choice).
#include "balance/Policy.h"

#include <algorithm>
#include <limits>

#include "game/config/Config.h"
#include "game/data/ConstDef.h"
#include "game/data/Data.h"
#include "game/manager/PlayerManager.h"
#include "game/manager/SwordManager.h"

namespace sim {
namespace {

using cfg::Effect;

// Follows the global pointer on each call, so no reference is kept from one decision to the next.
// The player data must exist before a policy is asked anything.
PlayerData& P() { return *Data::PlayerData; }

int32_t Jade() { return P().GetItemNum(ConstDef::JadeId); }

// ------------------------------------------------------------------------------------ what things are worth

// A rough worth of `num` of item `id` in units where a year of lifespan is 5. `fightWeight` and
// `talentWeight` tilt a style towards its attribute.
double ItemValue(int32_t id, int32_t num, double fightWeight, double talentWeight) {
  // A negative count gives a negative worth, so losses and gains add up on one scale: 20 jade lost
  // is -5, the same as a year of lifespan lost. With greedy's fight weight of 40, one point of
  // that attribute equals eight years. An id without a case of its own counts 1 apiece, unless it
  // lies in the rock range below.
  switch (id) {
    case ConstDef::JadeId: return 0.25 * num;
    case ConstDef::LifeId: return 5.0 * num;
    case ConstDef::TalentId: return talentWeight * num;
    case ConstDef::FightId: return fightWeight * num;
    case ConstDef::LuckyId: return 10.0 * num;
    case ConstDef::SoltId: return 50.0 * num;
    case ConstDef::ExpId: return 0.3 * num;
    case ConstDef::AttackId:
    case ConstDef::ExtraAttack: return 0.5 * num;
    case ConstDef::LawRockId: return 15.0 * num;
    case ConstDef::ReincarnationDamage: return 1.0 * num;
    default: break;
  }
  if (id >= ConstDef::MetalRockId && id <= ConstDef::SandRockId) return 6.0 * num;
  return 1.0 * num;
}

// May give null for an id without a row; the callers check for it.
const cfg::Monster* MonsterOf(int32_t id) { return Config::Table().TbMonster().GetOrDefault(id); }

// Greedy and cautious differ in their weights and margins only.
struct Style {
  // The three values add up to four in both styles: one point already in the first attribute, as
  // Random::Attributes also starts with, and the three to spend.
  std::array<int32_t, 3> Points;   // final attribute values for 3 spendable points
  double FightWeight, TalentWeight;
  // At 1.3 a monster with 100 health is taken on when the estimate reaches 130.
  double FightMargin;              // expected damage over health needed to take a fight
  double TrialMargin;
  bool WaitForTopGrade;
  int32_t ForgeReserve;           // jade kept after paying for a forge
  int32_t RefreshReserve;          // jade kept after paying for a refresh; negative: never refresh
};

// One decision maker for both greedy and cautious: it scores the choices in numbers and takes the
// highest, with the Style tilting the scores and setting the limits. The comparisons are strict,
// so of equal choices the earlier one wins.
class Sensible final : public Policy {
 public:
  Sensible(std::string name, Style style) : _Name(std::move(name)), _S(style) {}
  std::string Name() const override { return _Name; }

  std::array<int32_t, 3> Attributes(int32_t points) override {
    // Greedy's main attribute is index 1 and cautious's is index 0, by the larger weight. Five
    // points make greedy's {1, 3, 0} into {1, 5, 0}; fewer than three would take from the same
    // place.
    std::array<int32_t, 3> a = _S.Points;
    // More points than the style plans for (an ad) go to its main attribute.
    a[_S.FightWeight >= _S.TalentWeight ? 1 : 0] += points - 3;
    return a;
  }

  int StartSword(const std::vector<int32_t>& offer) override {
    int best = 0;
    for (int i = 1; i < static_cast<int>(offer.size()); ++i)
      if (SwordPower(offer[static_cast<size_t>(i)]) > SwordPower(offer[static_cast<size_t>(best)])) best = i;
    return best;
  }

  int PickCard(const std::vector<CardInfo>& row) override {
    // The bar starts at zero, so cards scored zero or less, such as a monster that cannot be
    // beaten, are left alone. If no card passes, the answer is -1.
    int best = -1;
    double bestValue = 0;
    for (int i = 0; i < static_cast<int>(row.size()); ++i) {
      double v = CardValue(row[static_cast<size_t>(i)]);
      if (v > bestValue) best = i, bestValue = v;
    }
    return best;
  }

  int PickOption(const cfg::Event& evt) override {
    int best = 0;
    // Unlike PickCard, this starts from minus infinity: an event has to be answered, so the least
    // bad option is taken even when all score below zero.
    double bestValue = -std::numeric_limits<double>::infinity();
    for (int i = 0; i < static_cast<int>(evt.Options.size()); ++i) {
      double v = OptionValue(evt.Options[static_cast<size_t>(i)]);
      if (v > bestValue) best = i, bestValue = v;
    }
    return best;
  }

  int32_t PickGrade(const std::vector<int32_t>& offered, const std::vector<int32_t>& affordable) override {
    if (affordable.empty()) return -1;
    // The last entry in a list is taken as its top grade. A style that waits answers -1 while the
    // top grade offered is out of reach, but gives up waiting once 2 or less of Life is left and
    // takes the best it can pay for.
    if (_S.WaitForTopGrade && affordable.back() != offered.back() && P().Life > 2) return -1;
    return affordable.back();
  }

  int PickReward(const std::vector<ItemInfo>& offers) override {
    int best = 0;
    for (int i = 1; i < static_cast<int>(offers.size()); ++i)
      if (Value(offers[static_cast<size_t>(i)]) > Value(offers[static_cast<size_t>(best)])) best = i;
    return best;
  }

  int PickForge(const std::vector<ForgeChoice>& choices) override {
    int best = -1;
    for (int i = 0; i < static_cast<int>(choices.size()); ++i) {
      const ForgeChoice& c = choices[static_cast<size_t>(i)];
      // Cautious keeps 20 jade: with 50 in hand a forge costing 31 would leave 19 and is skipped.
      // Greedy's reserve is 0, so it may spend everything.
      if (Jade() - c.Cost < _S.ForgeReserve) continue;
      // A kind that is already known has to bring a gain; a new kind is worth forging even without
      // one.
      if (!c.NewKind && c.Gain <= 0) continue;
      if (best < 0) {
        best = i;
        continue;
      }
      const ForgeChoice& b = choices[static_cast<size_t>(best)];
      // A new kind first (it opens furnaces for every later life), then the larger gain.
      if (c.NewKind != b.NewKind ? c.NewKind : c.Gain > b.Gain) best = i;
    }
    return best;
  }

  int PickGoods(const std::vector<ShopChoice>& set, const std::vector<bool>& bought) override {
    int best = -1;
    double bestRatio = 0;
    for (int i = 0; i < static_cast<int>(set.size()); ++i) {
      const ShopChoice& c = set[static_cast<size_t>(i)];
      if (bought[static_cast<size_t>(i)] || c.Price > Jade()) continue;
      double value = ItemValue(c.Goods->Item.Id, c.Goods->Item.Num, _S.FightWeight, _S.TalentWeight);
      // Compares the goods with the jade they cost, at ItemValue's rate of 0.25 per jade. Goods
      // worth 15 at a price of 40 give 15 / 10 = 1.5 and qualify, since more than 1 is needed. The
      // floor of 1.0 avoids a division by zero for free goods and stops very cheap ones from
      // getting a huge ratio.
      double ratio = value / std::max(1.0, 0.25 * c.Price);
      if (ratio > 1.0 && ratio > bestRatio) best = i, bestRatio = ratio;
    }
    return best;
  }

  // Greedy's reserve of 100 means that a refresh for 10 needs at least 110 jade. Cautious has -1
  // and so never refreshes.
  bool Refresh(int32_t price) override { return _S.RefreshReserve >= 0 && Jade() - price >= _S.RefreshReserve; }

  bool TakeTrial(int64_t estimate, int32_t trialHp) override {
    // Cautious asks for a quarter more than the trial's health: 250 estimated damage for 200.
    // Greedy accepts an even match.
    return static_cast<double>(estimate) >= _S.TrialMargin * trialHp;
  }

  int32_t SellOnOverflow() override {
    const auto& rack = SwordManager::Instance().GetSwordList();
    int32_t id = rack.empty() ? 0 : rack.front().ID;
    int64_t weakest = std::numeric_limits<int64_t>::max();
    for (const SwordInfo& s : rack) {
      // The rating goes by the sword's kind, with the ExValue of this one sword on top, so two
      // swords of the same kind can differ. What is returned is the ID of the single sword, not
      // its kind, and 0 for an empty rack.
      int64_t power = SwordPower(s.ProID) + s.ExValue;
      if (power < weakest) weakest = power, id = s.ID;
    }
    return id;
  }

 private:
  double Value(const ItemInfo& item) const { return ItemValue(item.ItemId, item.ItemNum, _S.FightWeight, _S.TalentWeight); }

  bool Beatable(const cfg::Monster& m) const {
    return static_cast<double>(EstimateDamage(m, false)) >= _S.FightMargin * m.Hp;
  }

  double CardValue(const CardInfo& card) const {
    switch (card.CardType) {
      case CardType::Monster: {
        const cfg::Monster* m = MonsterOf(card.ProId);
        if (!m || !Beatable(*m)) return -1;
        // A beatable monster starts level with a jade card and rises with quality and drop chance:
        // quality 2 and a drop value of 50 give 10 + 4 + 5 = 19, more than the 16 of a non-jade
        // item card.
        return 10 + 2.0 * m->Quality + m->DropProbility / 10.0;
      }
      case CardType::Event: return 12;
      case CardType::Item: return card.ProId == ConstDef::JadeId ? 10 : 16;
      // With under 20 jade a shop falls to 1, below the other cards worth picking but still above
      // picking nothing.
      case CardType::Shop: return Jade() >= 20 ? 11 : 1;
    }
    return 0;
  }

  double OptionValue(const cfg::EventOption& o) const {
    using T = cfg::OptionType;
    switch (o.ResultType) {
      case T::Item: {
        if (o.ResultParams1 == ConstDef::JadeId && o.ResultParams2 < 0 && Jade() < -o.ResultParams2) return -5;
        return ItemValue(o.ResultParams1, o.ResultParams2, _S.FightWeight, _S.TalentWeight);
      }
      case T::Sword: {
        const cfg::Sword* s = Config::Table().TbSword().GetOrDefault(o.ResultParams1);
        return s ? 30.0 + 20.0 * s->Quality : 0;
      }
      case T::SwordHome: return 45;
      case T::Event:
      case T::Travel: return 4;
      case T::Fight: {
        const cfg::Monster* m = MonsterOf(o.ResultParams1);
        // An unknown monster counts as unbeatable. The -30 makes such a fight lose to most plain
        // losses, though not to a restart.
        return m && Beatable(*m) ? 20 : -30;
      }
      case T::GambleStone: {
        if (_S.ForgeReserve > 0 || Jade() < o.ResultParams1) return -10;
        // The stake sets the chance, which is weighed against a worth of 6, the figure ItemValue
        // uses for one rock. Stakes of 5, 10 and 15 come to 0.55, 0.5 and 0.75 after the jade is
        // taken off. Another stake has a chance of 0 and scores as a pure cost.
        const int32_t chance = o.ResultParams1 == 5 ? 30 : o.ResultParams1 == 10 ? 50 : o.ResultParams1 == 15 ? 75 : 0;
        return chance * 6.0 / 100 - 0.25 * o.ResultParams1;
      }
      case T::Flag: return 1;
      case T::Quit: return -2;
      // Far below the other scores, so a life is restarted only when the event leaves no other
      // option.
      case T::Restart: return -1000;
      case T::None:
      case T::Achievement: return 0;
    }
    return 0;
  }

  std::string _Name;
  Style _S;
};

// Any legal choice, uniformly.
class Random final : public Policy {
 public:
  std::string Name() const override { return "random"; }
  // Gives an index from 0 to n - 1, or -1 when there is nothing to choose from; the distribution
  // must not be built with an upper end below its lower end.
  int Pick(int n) { return n <= 0 ? -1 : std::uniform_int_distribution<int>(0, n - 1)(Rng); }
  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(Rng) < p; }

  std::array<int32_t, 3> Attributes(int32_t points) override {
    // One point is already in the first attribute, so the result adds up to points + 1.
    std::array<int32_t, 3> a{1, 0, 0};
    for (int32_t i = 0; i < points; ++i) ++a[static_cast<size_t>(Pick(3))];
    return a;
  }
  int StartSword(const std::vector<int32_t>& offer) override { return Pick(static_cast<int>(offer.size())); }
  int PickCard(const std::vector<CardInfo>& row) override { return Pick(static_cast<int>(row.size())); }
  // An event needs an index as its answer, so the -1 of an empty list is raised to 0. PickReward
  // does the same.
  int PickOption(const cfg::Event& evt) override { return std::max(0, Pick(static_cast<int>(evt.Options.size()))); }
  int32_t PickGrade(const std::vector<int32_t>&, const std::vector<int32_t>& affordable) override {
    // Passes half the time even when a grade is affordable, so waiting is among the random choices
    // too.
    if (affordable.empty() || !Chance(0.5)) return -1;
    return affordable[static_cast<size_t>(Pick(static_cast<int>(affordable.size())))];
  }
  int PickReward(const std::vector<ItemInfo>& offers) override { return std::max(0, Pick(static_cast<int>(offers.size()))); }
  int PickForge(const std::vector<ForgeChoice>& choices) override {
    return Chance(0.3) ? Pick(static_cast<int>(choices.size())) : -1;
  }
  int PickGoods(const std::vector<ShopChoice>& set, const std::vector<bool>& bought) override {
    // Gathers the goods that are unsold and affordable first and draws among those, which gives
    // them equal chances without drawing again after a miss.
    std::vector<int> open;
    for (int i = 0; i < static_cast<int>(set.size()); ++i)
      if (!bought[static_cast<size_t>(i)] && set[static_cast<size_t>(i)].Price <= Jade()) open.push_back(i);
    if (open.empty() || !Chance(0.5)) return -1;
    return open[static_cast<size_t>(Pick(static_cast<int>(open.size())))];
  }
  bool Refresh(int32_t) override { return Chance(0.2); }
  bool TakeTrial(int64_t, int32_t) override { return Chance(0.1); }
  int32_t SellOnOverflow() override {
    const auto& rack = SwordManager::Instance().GetSwordList();
    return rack.empty() ? 0 : rack[static_cast<size_t>(Pick(static_cast<int>(rack.size())))].ID;
  }
};

}  // namespace

// The braces fill Style in the order of its fields, so a field added in the middle would shift the
// values after it. An unknown name gives null, which the command line parser relies on to refuse
// it.
std::unique_ptr<Policy> MakePolicy(const std::string& name) {
  if (name == "greedy")
    return std::make_unique<Sensible>(name, Style{{1, 3, 0}, 40, 25, 1.0, 1.0, false, 0, 100});
  if (name == "cautious")
    return std::make_unique<Sensible>(name, Style{{3, 1, 0}, 25, 40, 1.3, 1.25, true, 20, -1});
  if (name == "random") return std::make_unique<Random>();
  return nullptr;
}

// Has to be kept in step with the names that MakePolicy accepts.
std::vector<std::string> PolicyNames() { return {"greedy", "cautious", "random"}; }

// ------------------------------------------------------------------------------------------- judging

int64_t SwordPower(int32_t kind) {
  // A quick rating of a kind on its own, without regard to the player or the rest of the rack;
  // EstimateDamage does the detailed count. Unknown kinds rate 0. An attack of 80 with a crit
  // value of 25 rates 100.
  const cfg::Sword* s = Config::Table().TbSword().GetOrDefault(kind);
  if (!s) return 0;
  int64_t power = s->Attack;
  switch (s->Effect) {
    case Effect::ProbalityCrit: power += power * s->EffectValue / 100; break;
    case Effect::Attack_AddDamage: power += s->EffectValue; break;
    case Effect::AddElementDamage: power += s->EffectValue2; break;
    // Rated as if the doubling applied all the time, although in EstimateDamage it depends on the
    // player's Life.
    case Effect::LifeToCrit: power *= 2; break;
    case Effect::EasyHurt: power += 60; break;
    default: break;
  }
  return power;
}

const cfg::Monster* TrialMonster() {
  // A quality of 99 marks the trial row for a monster level. The loop goes by reference because
  // the address of the row in the table is returned; without a matching row the result is null.
  for (const cfg::Monster& m : Config::Table().TbMonster().DataList())
    if (m.MonsterLevel == P().MonsterLevel && m.Quality == 99) return &m;
  return nullptr;
}

// Plays the rack through once, in order, without changing the game. An ordinary fight stops at the
// strike that uses up the monster's health, while a trial adds up the whole rack. Order matters,
// because some effects look at the strikes or damage before them.
int64_t EstimateDamage(const cfg::Monster& m, bool trial) {
  PlayerManager& player = PlayerManager::Instance();
  SwordManager& swords = SwordManager::Instance();
  const int64_t a = player.GetAttack();
  const int32_t level = P().Level;
  // Quality 999 turns off the effects that ignore plain damage: the level advantage, the share of
  // health and the finishing blow.
  const bool immune = m.Quality == 999;
  const bool above = !immune && level > m.MonsterLevel;
  // Against a monster of lower level this effect counts as a certain kill, so the largest 32-bit
  // number stands in for the damage.
  if (!trial && above && !swords.GetEffectSword(Effect::LevelKill)->empty()) return std::numeric_limits<int32_t>::max();
  int64_t total = 0;
  int strikes = 0;
  bool mark = false;
  const int64_t hp = m.Hp;
  for (const SwordInfo& s : swords.GetSwordList()) {
    const cfg::Sword* row = Config::Table().TbSword().GetOrDefault(s.ProID);
    if (!row) continue;
    // Sword attacks are percentages of the player's attack: 120 with an attack of 50 gives 60.
    // Multiplying before dividing keeps the rounding loss below one point.
    int64_t d = row->Attack * a / 100;
    const int64_t ev = row->EffectValue, ev2 = row->EffectValue2;
    // In an ordinary fight this is the health still left; in a trial it is the damage dealt so
    // far.
    const int64_t remaining = trial ? total : hp - total;
    bool marks = false;
    switch (row->Effect) {
      case Effect::Cultivate_AddDamage:
      case Effect::Immolate:
      case Effect::NoAttack_AddDamage: d += s.ExValue * a / 100; break;
      // EffectValue names what to count and EffectValue2 is the percentage for each: 3 pieces at
      // 20 percent with an attack of 50 add 30.
      case Effect::RockToDamage: d += player.GetValue(static_cast<int32_t>(ev)) * a * ev2 / 100; break;
      case Effect::AttributeToDamage: d += player.GetValue(static_cast<int32_t>(ev)) * ev2 * a / 100; break;
      case Effect::Reincarnation_AddDamage: d += player.GetValue(static_cast<int32_t>(ev)) * a / 100; break;
      case Effect::AddElementDamage: d += swords.GetElementSwordNum() * a * ev2 / 100; break;
      case Effect::Sword_AddDamage:
        if (swords.GetSwordNum(static_cast<int32_t>(ev)) >= 1) d += ev2 * a / 100;
        break;
      // Grows with the number of swords that struck earlier, so it adds nothing in first place. In
      // third place, with a value of 10 and an attack of 50, it adds 2 * 50 * 10 / 100 = 10.
      case Effect::Attack_AddDamage: d += strikes * a * ev / 100; break;
      // Replaces the sword's own damage with a share of the total so far, but not less than the
      // player's plain attack.
      case Effect::TotalSwordDamage: d = std::max(a, total * ev / 100); break;
      case Effect::ProbalityCrit: {
        // A trial is one throw that must pass: only a certain crit counts there.
        const int64_t chance = std::clamp<int64_t>(ev + player.GetValue(ConstDef::LuckyId) * Config::LuckToCritProbility(), 0, 100);
        // An ordinary fight uses the average: a 40 percent chance of double damage turns 100 into
        // 140.
        if (!trial) d = d * (100 + chance) / 100;
        else if (chance >= 100) d *= 2;
        break;
      }
      case Effect::LifeToCrit:
        if (P().Life > ev) d *= 2;
        break;
      case Effect::EasyHurt:
        // Such a sword leaves a mark that doubles the next strike, and it profits from a mark left
        // by the one before it.
        if (mark) d *= 2;
        marks = true;
        break;
      case Effect::LowLevelAttack:
        if (above) d *= ev * (level - m.MonsterLevel + 1) / 100;
        break;
      case Effect::PercentageAttack:
        if (!immune) d = std::max(d, remaining * ev / 100);
        break;
      case Effect::Beheaded:
        // Once the health left is at or below the given share, the strike deals at least all of
        // it. With 200 health and a value of 20 that begins at 40.
        if (!immune && !trial && remaining <= hp * ev / 100) d = std::max(d, remaining);
        break;
      default: break;
    }
    // Swords with EasyHurt were already doubled in their own case, so they are left out to avoid
    // counting the mark twice.
    if (mark && row->Effect != Effect::EasyHurt) d *= 2;
    // Set anew after each strike, so a mark lasts for one strike: after an EasyHurt sword, a
    // strike of 50 counts 100 and the one after it is back to normal.
    mark = marks;
    total += d;
    ++strikes;
    if (!trial && total >= hp) break;
  }
  return total;
}

}  // namespace sim
