// One strike of one sword against a monster card: the base damage and every effect that acts inside
// a strike, the vulnerability mark, the 999 immunity, and the crit draw with its id.
#include <functional>

#include "support/game/RulesFixture.h"

namespace rulestest {
namespace {

// The three monsters share tier 3, so the player's level alone decides the realm cases: 3 is the
// same realm, 4 and 5 are above it.
constexpr int32_t Normal = 501;  // tier 3, grade 3, 1000 health
constexpr int32_t Immune = 502;  // tier 3, grade 999
constexpr int32_t Trial = 503;   // tier 3, grade 99, 5000 health

// One row of the table: the set-up of a strike, then what it must give. Rows use designated
// initialisers, which must follow the order of the fields, so a new field has to be placed where
// the rows can name it in turn. Fields left out describe a plain sword against the normal monster.
struct StrikeCase {
  const char* Name;
  E Effect = static_cast<E>(0);
  int32_t Ev = 0, Ev2 = 0;
  int32_t SwordAttack = 150;
  // An effect belongs to the sword kind, not to the single sword, so each row needs its own kind.
  // A number given here must not be one that another row or StrikeContent uses.
  int32_t Kind = 0;  // 0: a kind of its own
  int32_t SwordExValue = 0;
  int32_t Monster = Normal;
  // The value the card has left, which may differ from the monster's full health, and its
  // vulnerability mark.
  int32_t CardValue = 1000, CardMark = 0;
  int32_t Level = 0, Lifespan = 50;
  bool InTrial = false;
  // Damage of the strikes already made in this fight, oldest first. Some effects count the
  // entries, others add them up: {500, 250} at 60 per cent gives 450.
  std::vector<int64_t> Earlier = {};
  // Runs once the sword is on the rack, for rows that need more in the record, such as rocks or a
  // second sword.
  std::function<void(Life&)> Setup = {};
  // What the strike gives.
  int64_t Damage = 0;
  // No row expects a super crit; that needs a crit draw on top of a mark and is covered by the
  // crit test below.
  bool Crit = false, Super = false, LevelKill = false, Behead = false;
  int32_t MarkAfter = 0;
  int32_t SwordExAfter = -1;  // -1: unchanged
  // Matches the default Lifespan, so a row that sets another lifespan must set this one too.
  int32_t LifespanAfter = 50;
};

// Player attack A = 200 throughout; a sword of Attack 150 strikes for 300 before its effect.
const std::vector<StrikeCase>& Cases() {
  // Bonuses add to the sword's Attack before A is applied: three rocks at 20 make 150 + 60 = 210
  // per cent of 200, or 420. Execution measures against full health: 30 per cent of 1000 is 300,
  // and at or below that the damage is raised to what is left, so a strike already above it is no
  // execution. The percentage effect likewise takes the larger number: 10 per cent of 5000 beats
  // 300, of 2000 does not.
  static const std::vector<StrikeCase> cases = {
      {.Name = "base damage is Attack per cent of A", .Damage = 300},
      {.Name = "effect without a rule", .Effect = E::AttributeToAttribute, .Ev = 4, .Ev2 = 9, .Damage = 300},
      {.Name = "cultivated bonus", .Effect = E::Cultivate_AddDamage, .Ev = 2, .SwordExValue = 30, .Damage = 360},
      {.Name = "devoured bonus", .Effect = E::Immolate, .Ev = 5, .SwordExValue = 45, .Damage = 390},
      {.Name = "missed-turn bonus is spent",
       .Effect = E::NoAttack_AddDamage, .Ev = 20, .SwordExValue = 20, .Damage = 340, .SwordExAfter = 0},
      {.Name = "missed-turn bonus kept against 999",
       .Effect = E::NoAttack_AddDamage, .Ev = 20, .SwordExValue = 20, .Monster = Immune, .Damage = 340,
       .SwordExAfter = 20},
      {.Name = "strike counted", .Effect = E::Limit_AttackCount, .Ev = 3, .SwordExValue = 1, .Damage = 300,
       .SwordExAfter = 2},
      {.Name = "per rock held",
       .Effect = E::RockToDamage, .Ev = 11, .Ev2 = 20,
       .Setup = [](Life& l) { l.P().ItemData.ItemList.push_back({11, 3}); }, .Damage = 420},
      {.Name = "per element sword, itself included",
       .Effect = E::AddElementDamage, .Ev2 = 15, .Kind = 203,
       .Setup = [](Life& l) { l.P().SwordData.SwordList.push_back({2, 301, 0, 0}); }, .Damage = 360},
      {.Name = "partner sword on the rack",
       .Effect = E::Sword_AddDamage, .Ev = 204, .Ev2 = 60,
       .Setup = [](Life& l) { l.P().SwordData.SwordList.push_back({2, 204, 0, 0}); }, .Damage = 420},
      {.Name = "partner sword missing", .Effect = E::Sword_AddDamage, .Ev = 204, .Ev2 = 60, .Damage = 300},
      {.Name = "per earlier strike",
       .Effect = E::Attack_AddDamage, .Ev = 20, .Earlier = {10, 10, 10}, .Damage = 420},
      {.Name = "share of the damage so far",
       .Effect = E::TotalSwordDamage, .Ev = 60, .Earlier = {500, 250}, .Damage = 450},
      {.Name = "share never below A", .Effect = E::TotalSwordDamage, .Ev = 60, .Earlier = {100}, .Damage = 200},
      {.Name = "first sword of the fight deals A", .Effect = E::TotalSwordDamage, .Ev = 60, .Damage = 200},
      {.Name = "lifespan above the floor pays for a crit",
       .Effect = E::LifeToCrit, .Ev = 30, .Lifespan = 31, .Damage = 600, .Crit = true, .LifespanAfter = 30},
      {.Name = "lifespan at the floor", .Effect = E::LifeToCrit, .Ev = 30, .Lifespan = 30, .Damage = 300, .LifespanAfter = 30},
      {.Name = "vulnerability placed", .Effect = E::EasyHurt, .Damage = 300, .MarkAfter = 1},
      {.Name = "vulnerability taken and placed again",
       .Effect = E::EasyHurt, .CardMark = 1, .Damage = 600, .Crit = true, .MarkAfter = 1},
      {.Name = "pending mark doubles an ordinary strike", .CardMark = 1, .Damage = 600, .Crit = true},
      {.Name = "execution below the threshold",
       .Effect = E::Beheaded, .Ev = 30, .SwordAttack = 50, .CardValue = 280, .Damage = 280, .Behead = true},
      {.Name = "execution at the threshold",
       .Effect = E::Beheaded, .Ev = 30, .SwordAttack = 50, .CardValue = 300, .Damage = 300, .Behead = true},
      {.Name = "no execution above the threshold",
       .Effect = E::Beheaded, .Ev = 30, .SwordAttack = 50, .CardValue = 310, .Damage = 100},
      {.Name = "execution takes a pending mark first",
       .Effect = E::Beheaded, .Ev = 30, .SwordAttack = 50, .CardValue = 280, .CardMark = 1, .Damage = 280,
       .Crit = true, .Behead = true},
      {.Name = "execution that is no raise",
       .Effect = E::Beheaded, .Ev = 30, .SwordAttack = 150, .CardValue = 280, .Damage = 300},
      {.Name = "no execution against 999",
       .Effect = E::Beheaded, .Ev = 30, .SwordAttack = 50, .Monster = Immune, .CardValue = 280, .Damage = 100},
      {.Name = "percentage of the remaining value",
       .Effect = E::PercentageAttack, .Ev = 10, .CardValue = 5000, .Damage = 500},
      {.Name = "percentage below the base", .Effect = E::PercentageAttack, .Ev = 10, .CardValue = 2000, .Damage = 300},
      {.Name = "no percentage against 999",
       .Effect = E::PercentageAttack, .Ev = 10, .Monster = Immune, .CardValue = 5000, .Damage = 300},
      {.Name = "realm suppression", .Effect = E::LevelKill, .CardValue = 1000, .Level = 5, .Damage = 1000,
       .LevelKill = true},
      {.Name = "no suppression at the same realm", .Effect = E::LevelKill, .Level = 3, .Damage = 300},
      {.Name = "no suppression against 999", .Effect = E::LevelKill, .Monster = Immune, .Level = 5, .Damage = 300},
      {.Name = "low-realm multiplier", .Effect = E::LowLevelAttack, .Ev = 100, .Level = 5, .Damage = 900, .Crit = true},
      {.Name = "low-realm multiplier truncated", .Effect = E::LowLevelAttack, .Ev = 50, .Level = 5, .Damage = 300,
       .Crit = true},
      {.Name = "low-realm multiplier of zero", .Effect = E::LowLevelAttack, .Ev = 30, .Level = 4, .Damage = 0,
       .Crit = true},
      {.Name = "no low-realm multiplier at the same realm", .Effect = E::LowLevelAttack, .Ev = 100, .Level = 3,
       .Damage = 300},
      {.Name = "no low-realm multiplier against 999", .Effect = E::LowLevelAttack, .Ev = 100, .Monster = Immune,
       .Level = 5, .Damage = 300},
      {.Name = "attribute bonus as the damage line shows it",
       .Effect = E::AttributeToDamage, .Ev = 5, .Ev2 = 10, .Setup = [](Life& l) { l.P().Lucky = 4; }, .Damage = 380},
      {.Name = "carried damage as the damage line shows it",
       .Effect = E::Reincarnation_AddDamage, .Ev = 26, .Ev2 = 20,
       .Setup = [](Life& l) { l.P().ReincarnationSwordDamage = 25; }, .Damage = 350},
      {.Name = "a trial card counts the damage up",
       .Monster = Trial, .CardValue = 100, .InTrial = true, .Damage = 300},
  };
  return cases;
}

// Rows without a kind get 700 plus their position, which keeps them apart from the fixed kinds
// 203, 204 and 301. Content and test both ask here, so they agree on the number.
int32_t KindOf(size_t index, const StrikeCase& c) { return c.Kind ? c.Kind : 700 + static_cast<int32_t>(index); }

Content StrikeContent() {
  Content content;
  // The table is built from the same rows the test walks through, so a new row brings its sword
  // kind along.
  for (size_t i = 0; i < Cases().size(); ++i) {
    const StrikeCase& c = Cases()[i];
    content.AddSword(KindOf(i, c), 2, c.SwordAttack, c.Effect, c.Ev, c.Ev2);
  }
  // These two serve as second swords on the rack: 301 for the element row and 204 as the partner
  // sword.
  content.AddSword(301, 3, 100);
  content.AddSword(204, 2, 100);
  content.AddMonster(Normal, 3, 3, 1000);
  content.AddMonster(Immune, 3, 999, 1000);
  content.AddMonster(Trial, 3, 99, 5000);
  return content;
}

// Calls DoAttack once per row on a card of its own and checks everything the strike may touch: the
// event it returns, the card, the sword and the lifespan.
TEST(StrikeTest, EachEffectInsideAStrike) {
  InLife(StrikeContent(), [](Life& life) {
    for (size_t i = 0; i < Cases().size(); ++i) {
      const StrikeCase& c = Cases()[i];
      SCOPED_TRACE(c.Name);
      life.Reset();
      // With A at 200, each per cent of Attack is worth 2 damage, so 150 gives the 300 that most
      // rows start from.
      life.P().Attack = 200;
      life.P().Level = c.Level;
      life.P().Life = c.Lifespan;
      life.Rack({KindOf(i, c)});
      life.P().SwordData.SwordList[0].ExValue = c.SwordExValue;
      if (c.Setup) c.Setup(life);
      // Set for every row because the manager is shared: a trial row would otherwise make the next
      // card count up.
      CardManager::Instance().OnChallenge = c.InTrial;
      CardInfo card{CardType::Monster, c.Monster, c.CardValue, c.CardMark};
      std::vector<SwordAttackEvent> earlier;
      for (int64_t d : c.Earlier) earlier.push_back(SwordAttackEvent{.Damage = d});
      const cfg::Monster& monster = Config::Table().TbMonster().Get(c.Monster);

      // Taken after Setup on purpose. Setup may push another sword, which can move the list's
      // storage and leave an earlier reference dangling.
      SwordInfo& sword = life.P().SwordData.SwordList[0];
      SwordAttackEvent hit = PlayerManager::Instance().DoAttack(sword, card, monster, earlier);

      EXPECT_EQ(hit.Damage, c.Damage);
      // The event carries the sword's number on the rack, not its kind.
      EXPECT_EQ(hit.SwrodId, 1);
      EXPECT_EQ(hit.IsCrit, c.Crit);
      EXPECT_EQ(hit.IsSuperCrit, c.Super);
      EXPECT_EQ(hit.IsLevelKill, c.LevelKill);
      EXPECT_EQ(hit.IsBeHead, c.Behead);
      // Stays false for the vulnerability rows too: the mark they place shows on the card, not in
      // what DoAttack returns.
      EXPECT_FALSE(hit.IsEasyHurt);
      // A trial card adds the damage up, 100 + 300 = 400, while others lose it. The value is not
      // held at 0: 280 - 300 leaves -20.
      int32_t expectedValue = c.InTrial ? c.CardValue + static_cast<int32_t>(c.Damage)
                                        : c.CardValue - static_cast<int32_t>(c.Damage);
      EXPECT_EQ(card.Value, expectedValue);
      EXPECT_EQ(hit.CardValue, expectedValue);
      EXPECT_EQ(card.ExValue, c.MarkAfter);
      // Read from the record rather than from the event, so it shows that a spent or counted value
      // really reaches the player's sword.
      EXPECT_EQ(life.P().SwordData.SwordList[0].ExValue, c.SwordExAfter < 0 ? c.SwordExValue : c.SwordExAfter);
      EXPECT_EQ(life.P().Life, c.LifespanAfter);
    }
  });
}

// Damage is formed in 64 bits; the card takes it whole and clamps, so a strike past 2^31 kills rather
// than wrapping round to heal the monster, and a trial's sum stops at the top of the range.
TEST(StrikeTest, AStrikePast32BitsKillsAndATrialSumNeverWraps) {
  Content content;
  content.AddSword(101, 1, 150);
  content.AddMonster(Normal, 3, 3, 1000);
  content.AddMonster(Trial, 3, 99, 5000);
  InLife(content, [](Life& life) {
    // A itself still fits in 32 bits; it is the percentage that carries the damage past the range.
    life.P().Attack = 2000000000;  // 150 per cent: 3 000 000 000 damage
    life.Rack({101});
    struct Case {
      int32_t Monster;
      bool InTrial;
      // The card's value around the strike. 1000 - 3000000000 lies below the range and stops at
      // its bottom; -1000000000 + 3000000000 = 2000000000 still fits and must come out exact, so
      // the clamp acts on the result and not on the damage.
      int32_t Before, After;
    } cases[] = {
        {Normal, false, 1000, INT32_MIN},
        {Normal, false, INT32_MAX, -852516353},  // exact: 2147483647 − 3000000000
        {Trial, true, 0, INT32_MAX},
        {Trial, true, -1000000000, 2000000000},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.Before);
      CardManager::Instance().OnChallenge = c.InTrial;
      CardInfo card{CardType::Monster, c.Monster, c.Before, 0};
      const cfg::Monster& monster = Config::Table().TbMonster().Get(c.Monster);
      SwordAttackEvent hit = PlayerManager::Instance().DoAttack(life.P().SwordData.SwordList[0], card, monster, {});
      // The event keeps the damage unclamped, even where the card could not take the whole of it.
      ASSERT_EQ(hit.Damage, 3000000000);
      EXPECT_EQ(card.Value, c.After);
      EXPECT_EQ(hit.CardValue, c.After);
    }
    // The last two cases leave the trial switch on, and the manager outlives this test.
    CardManager::Instance().OnChallenge = false;
  });
}

// The crit draw is NextInt(0, 100, Time × (sword number + 1996)) against the base chance plus luck
// (with its sword bonus) × LuckToCritProbility; turns are tried until both outcomes were seen.
TEST(StrikeTest, CritDrawUsesTheTurnAndTheSwordNumber) {
  Content content;
  content.AddSword(101, 1, 150, E::ProbalityCrit, 15);
  content.AddSword(105, 1, 100, E::AddAttribute, 5, 2);  // luck +2
  content.AddSword(108, 1, 100, E::EasyHurt);
  // A million health keeps the card far from running out, so the damage seen is that of the draw
  // alone.
  content.AddMonster(Normal, 3, 3, 1000000);
  InLife(content, [](Life& life) {
    life.P().Attack = 200;
    life.P().Lucky = 3;  // 5 with the bonus: 15 + 5 × 5 = 40 per cent
    // The order on the rack gives the numbers: 105 is 1, 108 is 2 and 101 is 3. The striking sword
    // is therefore at index 2 and its draw uses 3 + 1996; reordering this list changes the id.
    life.Rack({105, 108, 101});
    const cfg::Monster& monster = Config::Table().TbMonster().Get(Normal);
    bool sawCrit = false, sawPlain = false;
    for (int32_t time = 1; time <= 200 && !(sawCrit && sawPlain); ++time) {
      life.P().Time = time;
      int32_t r = DeterministicRandomUtil::NextInt(0, 100, time * (3 + 1996));
      // Strictly below the chance: 39 crits and 40 does not.
      bool expected = r < 40;
      CardInfo card{CardType::Monster, Normal, 1000000, 0};
      SwordAttackEvent hit = PlayerManager::Instance().DoAttack(life.P().SwordData.SwordList[2], card, monster, {});
      ASSERT_EQ(hit.IsCrit, expected) << "turn " << time;
      EXPECT_EQ(hit.Damage, expected ? 600 : 300);
      EXPECT_FALSE(hit.IsSuperCrit);
      (expected ? sawCrit : sawPlain) = true;

      // After a vulnerability strike the same draw crits ×4 as a super crit, or is doubled once.
      CardInfo marked{CardType::Monster, Normal, 1000000, 0};
      // Sword 108 strikes just to place the mark, so its own damage is not checked.
      PlayerManager::Instance().DoAttack(life.P().SwordData.SwordList[1], marked, monster, {});
      SwordAttackEvent after = PlayerManager::Instance().DoAttack(life.P().SwordData.SwordList[2], marked, monster, {});
      // Mark and crit each double: 300 × 2 × 2 = 1200 with both, 600 with the mark alone. The mark
      // by itself already counts as a crit, and the two together make the super crit.
      EXPECT_EQ(after.Damage, expected ? 1200 : 600);
      EXPECT_TRUE(after.IsCrit);
      EXPECT_EQ(after.IsSuperCrit, expected);
      // The mark is used up by the strike it strengthened, so it cannot double a second one.
      EXPECT_EQ(marked.ExValue, 0);
    }
    // Guards against a run of turns with a single outcome, which would leave half of the rule
    // unchecked.
    EXPECT_TRUE(sawCrit && sawPlain);
  });
}

}  // namespace
}  // namespace rulestest
