// What the rules expect of the shipped globals, items, realms, swords, monsters, goods and
// achievements: every id a rule looks up exists, every number sits where the rules can use it.
#include <algorithm>
#include <map>
#include <set>

#include "ShippedTables.h"

namespace content {
namespace {

using cfg::Effect;

// Thresholds of furnaces 2-4 (unlocked kinds of the grade below), fixed in the sword rules.
const std::map<int32_t, size_t> StoveUnlockNum = {{2, 10}, {3, 7}, {4, 12}};
// The one item allowed in a grade 4 recipe. It lies just above the element rocks 11 to 15, so
// IsElementRock does not match it.
constexpr int32_t LawRock = 16;
// A drop with this id stands for a random element rock, so DropsAndFollowUpsResolve accepts it
// without an item row.
constexpr int32_t RandomRock = 999;

bool IsElementRock(int32_t id) { return id >= 11 && id <= 15; }

// ---------------------------------------------------------------- globals and items

TEST_F(ShippedTables, GlobalsAreCleanNumbersInWorkingRanges) {
  // A value that is not a plain integer silently reads as 0, so each must split into exactly itself.
  for (int32_t id : {1, 3, 5, 6, 7}) {
    const std::string& text = T().TbGlobal().Get(id).Value;
    EXPECT_EQ(Config::GetSplitInts(text, "_").size(), 1u) << "global " << id << " = \"" << text << "\"";
  }
  EXPECT_GE(Config::InitSwordSlot(), 1);
  EXPECT_GE(Config::MaxChallengeNum(), 1);
  EXPECT_GT(Config::FightAddAttackPercent(), 0);
  EXPECT_GT(Config::LuckToCritProbility(), 0);
  // Grades 1 .. MaxMonsterQuality-1 are dealt; the trial grade 99 must stay out of the board.
  EXPECT_GE(Config::MaxMonsterQuality(), 2);
  EXPECT_LT(Config::MaxMonsterQuality(), 99);

  const std::string& lives = T().TbGlobal().Get(8).Value;
  // Split keeps each piece, so equal counts mean that no lifespan was lost in reading: "10_x_30"
  // has three pieces, and a list of two would fail.
  EXPECT_EQ(Config::ChallengeLifeList().size(), Split(lives, "_").size()) << "unreadable piece in \"" << lives << "\"";
  ASSERT_GE(Config::ChallengeLifeList().size(), 10u) << "one trial lifespan per monster tier 0-9";
  for (int32_t tier = 0; tier <= 9; ++tier) EXPECT_GT(Config::GetChallengeLife(tier), 0) << "tier " << tier;
}

TEST_F(ShippedTables, EveryItemIdHasAChineseNameAndAnIcon) {
  std::set<std::string> icons;
  for (int32_t id : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 20, 25, 26, 27}) {
    const cfg::Item* item = T().TbItem().GetOrDefault(id);
    ASSERT_NE(item, nullptr) << "item " << id;
    EXPECT_TRUE(HasHanzi(item->Name) && !HasAsciiAlnum(item->Name)) << "item " << id << " name " << item->Name;
    EXPECT_TRUE(IsPictureName(item->IconRes)) << "item " << id << " icon \"" << item->IconRes << "\"";
    // insert reports false for a value already present, so the second use of an icon fails. Realm
    // names, sword pictures and monster sprites are checked the same way.
    EXPECT_TRUE(icons.insert(item->IconRes).second) << "icon " << item->IconRes << " used twice";
  }
  // The forge shows the earth rock and the law rock icons in its empty rock slots.
  EXPECT_EQ(T().TbItem().Get(15).IconRes, "SoilRock");
  EXPECT_EQ(T().TbItem().Get(LawRock).IconRes, "LawRock");
}

// ---------------------------------------------------------------- realms

TEST_F(ShippedTables, RealmsRunFromMortalToTheLastRealmWithGradedStages) {
  const cfg::TbLevel& levels = T().TbLevel();
  std::map<int32_t, std::vector<const cfg::Level*>> byRealm;
  // The rows of a realm keep their file order, while the map sorts the realms, so begin() is the
  // lowest one. rows[0] below is simply the first row written for a realm, whatever its stage.
  for (const cfg::Level& row : levels.DataList()) byRealm[row.LevelNum].push_back(&row);
  ASSERT_EQ(byRealm.size(), static_cast<size_t>(Config::MaxLevel() + 1)) << "realms 0.." << Config::MaxLevel();
  ASSERT_EQ(byRealm.begin()->first, 0);

  for (int32_t realm : {0, Config::MaxLevel()}) {
    ASSERT_EQ(byRealm[realm].size(), 1u) << "realm " << realm << " is a single stage";
    EXPECT_EQ(byRealm[realm][0]->Quality, 0) << "realm " << realm;
  }
  EXPECT_GT(byRealm[0][0]->Attack, 0) << "a new life takes its attack from realm 0";

  std::set<std::string> realmNames;
  for (auto& [realm, rows] : byRealm) {
    EXPECT_TRUE(realmNames.insert(rows[0]->LevelName).second) << "realm name " << rows[0]->LevelName << " repeats";
    for (const cfg::Level* row : rows) {
      EXPECT_EQ(row->LevelName, rows[0]->LevelName) << "realm " << realm;
      EXPECT_TRUE(HasHanzi(row->LevelName) && !HasAsciiAlnum(row->LevelName)) << row->LevelName;
    }
    // The first and the last realm have a single row of Quality 0, so the stage checks below,
    // which count from 1, do not apply to them.
    if (realm == 0 || realm == Config::MaxLevel()) continue;
    ASSERT_GE(rows.size(), 3u) << "realm " << realm << " needs several stages";
    for (size_t i = 0; i < rows.size(); ++i) {
      // Stages are looked up by number, not by row order: with four rows the stages 1, 2, 3 and 4
      // must all exist, and 1, 2, 3, 5 fails at 4.
      const cfg::Level* row = levels.GetLevelCfg(realm, static_cast<int32_t>(i) + 1);
      ASSERT_NE(row, nullptr) << "realm " << realm << " has no stage " << i + 1;
      EXPECT_TRUE(HasHanzi(row->QualityName)) << "realm " << realm << " stage " << i + 1;
      if (i > 0) {
        // Stage i is the one just below stage i + 1, and the ASSERT of the previous round has
        // proved that it exists.
        const cfg::Level* lower = levels.GetLevelCfg(realm, static_cast<int32_t>(i));
        EXPECT_GT(row->Attack, lower->Attack) << "realm " << realm << " stage " << i + 1;
        EXPECT_GT(row->Need, lower->Need) << "realm " << realm << " stage " << i + 1;
      }
      // The same stage of the next realm is worth more and costs more.
      if (realm > 1) {
        const cfg::Level* before = levels.GetLevelCfg(realm - 1, static_cast<int32_t>(i) + 1);
        // Null means the realm below has fewer stages, which is allowed; the extra stage then has
        // nothing to be compared with. Realm 1 is left out because the single stage of realm 0 is
        // 0, not 1.
        if (before != nullptr) {
          EXPECT_GT(row->Attack, before->Attack) << "realm " << realm << " stage " << i + 1;
          EXPECT_GT(row->Need, before->Need) << "realm " << realm << " stage " << i + 1;
        }
      }
    }
  }
  // The last realm has no numbered stage to match with its counterpart below, so its one row is
  // held against each row of the realm before.
  const cfg::Level* last = byRealm[Config::MaxLevel()][0];
  for (const cfg::Level* row : byRealm[Config::MaxLevel() - 1]) {
    EXPECT_GT(last->Attack, row->Attack) << "the last breakthrough must outweigh every stage before it";
    EXPECT_GT(last->Need, row->Need);
  }
}

TEST_F(ShippedTables, EveryBreakthroughOffersExistingStagesWithAPositiveNeed) {
  const cfg::TbLevel& levels = T().TbLevel();
  for (int32_t realm = 0; realm < Config::MaxLevel(); ++realm) {
    // Realm 0 is left from its one grade 0, the other realms from each grade between 1 and their
    // highest.
    std::vector<int32_t> grades = {0};
    if (realm > 0) {
      grades.clear();
      for (int32_t q = 1; q <= levels.GetLevelMaxQuality(realm); ++q) grades.push_back(q);
    }
    int32_t nextMax = levels.GetLevelMaxQuality(realm + 1);
    for (int32_t q : grades) {
      EXPECT_GT(levels.GetNextBreakNeed(realm, q), 0) << "realm " << realm << " stage " << q;
      // The grades the breakthrough screen offers without the high-breakthrough effect.
      int32_t low = std::max(q - 1, 1);
      // Grade q offers q - 1 to q + 1 of the next realm, kept between 1 and its highest grade.
      // With a highest of 4, grade 2 offers 1 to 3, grade 4 offers 3 and 4, and grade 0 offers
      // just 1.
      int32_t high = std::min(q + 1, nextMax);
      if (low > high) {
        // The range is empty on the step into the last realm: low is at least 1, while the highest
        // grade there is 0. Its single row is looked up as grade 0 instead. In an earlier realm an
        // empty range would leave the player no stage to break through to, hence the ASSERT.
        ASSERT_EQ(realm, Config::MaxLevel() - 1) << "no stage offered from realm " << realm << " stage " << q;
        EXPECT_NE(levels.GetLevelCfg(realm + 1, 0), nullptr);
        continue;
      }
      for (int32_t g = low; g <= high; ++g)
        EXPECT_NE(levels.GetLevelCfg(realm + 1, g), nullptr) << "realm " << realm + 1 << " stage " << g;
    }
  }
}

// ---------------------------------------------------------------- swords

const std::set<Effect> RuleEffects = {
    Effect::AddAttribute,      Effect::LevelUP_AddAttribute, Effect::AddDropRock,
    Effect::Cultivate_AddAttribyte, Effect::Cultivate_AddDamage, Effect::AttributeToDamage,
    Effect::ReduceForgeCost,   Effect::ReduceLevelUpNeed,    Effect::Limit_AttackCount,
    Effect::Shop_FreeDice,     Effect::RockToDamage,         Effect::AddElementDamage,
    Effect::Reincarnation_AddDamage, Effect::ProbalityCrit,  Effect::EasyHurt,
    Effect::MoreChange,        Effect::HighLevel,            Effect::Immolate,
    Effect::Beheaded,          Effect::PercentageAttack,     Effect::LevelKill,
    Effect::TotalSwordDamage,  Effect::RandomForge,          Effect::KillAddLife,
    Effect::LifeToCrit,        Effect::LowLevelAttack,       Effect::Attribute_AddAttack,
    Effect::Shop_FreeItem,     Effect::Sell_AddPrice,        Effect::Sword_AddDamage,
    Effect::NoAttack_AddDamage, Effect::Attack_AddDamage,
};

TEST_F(ShippedTables, SwordGradesAreWideEnoughForTheFurnaces) {
  EXPECT_GE(SwordsOfGrade(1).size(), 12u);
  EXPECT_GE(SwordsOfGrade(2).size(), 9u);
  EXPECT_GE(SwordsOfGrade(3).size(), 14u);
  EXPECT_GE(SwordsOfGrade(4).size(), 6u);
  // Furnace 4, for example, asks for 12 unlocked kinds of grade 3, so the table needs at least 12
  // kinds of that grade.
  for (auto [stove, needed] : StoveUnlockNum)
    EXPECT_GE(SwordsOfGrade(stove - 1).size(), needed) << "furnace " << stove << " could never open";
  for (const cfg::Sword& sword : T().TbSword().DataList()) {
    EXPECT_GE(sword.Id, 100) << "sword ids share recipes with item ids below 100";
    EXPECT_TRUE(sword.Quality >= 1 && sword.Quality <= 4) << sword.Id;
  }
  // The element swords have fixed ids, five in grade 2 and five in grade 3. Get throws when one is
  // missing, which ends the test.
  for (int32_t id = 201; id <= 205; ++id) EXPECT_EQ(T().TbSword().Get(id).Quality, 2) << "element sword " << id;
  for (int32_t id = 301; id <= 305; ++id) EXPECT_EQ(T().TbSword().Get(id).Quality, 3) << "element sword " << id;
}

TEST_F(ShippedTables, EveryRecipeFillsItsFurnaceAndIsItsOwn) {
  const cfg::TbSword& swords = T().TbSword();
  for (int32_t grade = 1; grade <= 4; ++grade) {
    // The map is new for each grade, so two grades may share a recipe set, but two swords of one
    // grade may not.
    std::map<std::set<int32_t>, int32_t> seen;
    for (const cfg::Sword* sword : SwordsOfGrade(grade)) {
      const std::vector<int32_t>& merge = sword->Merge;
      ASSERT_EQ(merge.size(), 2u) << "sword " << sword->Id << ": the furnaces have two slots";
      for (int32_t entry : merge) {
        // Entries of 100 and more name sword kinds, below that items.
        const cfg::Sword* part = entry >= 100 ? swords.GetOrDefault(entry) : nullptr;
        // What an entry may be depends on the grade: element rocks for grade 1, swords one grade
        // down for 2 to 4, and for grade 4 also the law rock. part stays null for entries below
        // 100, so an item in a grade 2 or 3 recipe stops at the ASSERT.
        if (grade == 1) {
          EXPECT_TRUE(IsElementRock(entry)) << "sword " << sword->Id << " entry " << entry;
        } else if (grade == 4 && entry < 100) {
          EXPECT_EQ(entry, LawRock) << "sword " << sword->Id;
        } else {
          ASSERT_NE(part, nullptr) << "sword " << sword->Id << " entry " << entry;
          EXPECT_EQ(part->Quality, grade - 1) << "sword " << sword->Id << " entry " << entry;
        }
      }
      if (grade == 4) {
        // With two entries, exactly one law rock leaves the other to be a grade 3 sword.
        EXPECT_EQ(std::count(merge.begin(), merge.end(), LawRock), 1) << "sword " << sword->Id;
      }
      // Recipes are compared as sets and the first match wins, so a repeated set hides a sword.
      std::set<int32_t> set(merge.begin(), merge.end());
      // A set drops order and repeats, so {11, 12} equals {12, 11}, and 11 twice becomes {11}. On
      // a clash emplace keeps the first sword, so the message can name both.
      auto [at, fresh] = seen.emplace(set, sword->Id);
      EXPECT_TRUE(fresh) << "swords " << at->second << " and " << sword->Id << " share a recipe";
    }
  }
  // Every lower sword leads somewhere: it is an ingredient of a sword one grade up.
  for (int32_t grade = 1; grade <= 2; ++grade) {
    // A grade 2 sword counts as used as soon as one grade 3 recipe lists its id. The loop stops at
    // 2, so grade 3 swords are not held to this.
    for (const cfg::Sword* sword : SwordsOfGrade(grade)) {
      bool used = false;
      for (const cfg::Sword* upper : SwordsOfGrade(grade + 1))
        used = used || std::count(upper->Merge.begin(), upper->Merge.end(), sword->Id) > 0;
      EXPECT_TRUE(used) << "sword " << sword->Id << " is no ingredient of any grade-" << grade + 1 << " sword";
    }
  }
}

TEST_F(ShippedTables, PricesAndDamageRiseWithTheGrade) {
  for (int32_t grade = 1; grade < 4; ++grade) {
    // The weakest and cheapest sword of a grade has to top the highest attack and cost of the
    // grade below. With a grade 1 maximum of 30, a grade 2 sword of 30 already fails.
    int32_t maxAttack = 0, maxCost = 0;
    for (const cfg::Sword* sword : SwordsOfGrade(grade)) {
      EXPECT_GT(sword->Attack, 0) << sword->Id;
      EXPECT_GT(sword->Cost, 0) << sword->Id;
      maxAttack = std::max(maxAttack, sword->Attack);
      maxCost = std::max(maxCost, sword->Cost);
    }
    for (const cfg::Sword* sword : SwordsOfGrade(grade + 1)) {
      EXPECT_GT(sword->Attack, maxAttack) << "sword " << sword->Id << " against grade " << grade;
      EXPECT_GT(sword->Cost, maxCost) << "sword " << sword->Id << " against grade " << grade;
    }
  }
}

TEST_F(ShippedTables, SwordsCarryEveryRuleEffectAndOnlyThose) {
  // The check goes both ways: an effect outside RuleEffects fails at its sword, and a rule effect
  // that no sword carries fails after the loop. A new effect therefore takes an entry in
  // RuleEffects and a sword that has it.
  std::set<Effect> carried;
  for (const cfg::Sword& sword : T().TbSword().DataList()) {
    carried.insert(sword.Effect);
    EXPECT_TRUE(RuleEffects.count(sword.Effect)) << "sword " << sword.Id << " carries " << cfg::ToString(sword.Effect)
                                                 << ", which no rule applies";
  }
  for (Effect effect : RuleEffects) EXPECT_TRUE(carried.count(effect)) << "no sword carries " << cfg::ToString(effect);
}

// How the sword description is filled: which placeholders exist for each effect.
enum class DescKind { Replaced, ItemAndAmount, FirstValue, SecondValue, Plain };

// An effect not listed falls to Plain, and its description must then hold no opening brace. A new
// effect whose text is filled in needs a case here.
DescKind KindOf(Effect effect) {
  switch (effect) {
    case Effect::AddAttribute: return DescKind::Replaced;
    case Effect::LevelUP_AddAttribute: case Effect::Challenge_AddAttribute: case Effect::Cultivate_AddAttribyte:
    case Effect::AttributeToDamage: case Effect::RockToDamage:
      return DescKind::ItemAndAmount;
    case Effect::Cultivate_AddDamage: case Effect::ReduceLevelUpNeed: case Effect::Limit_AttackCount:
    case Effect::AddElementDamage: case Effect::ProbalityCrit: case Effect::Beheaded: case Effect::PercentageAttack:
    case Effect::TotalSwordDamage: case Effect::NoAttack_AddDamage: case Effect::Attack_AddDamage:
      return DescKind::FirstValue;
    case Effect::Sword_AddDamage: return DescKind::SecondValue;
    default: return DescKind::Plain;
  }
}

// Plain descriptions are shown as written, so they must state the number the rule uses.
const std::map<Effect, bool> PlainNumberIsSecond = {
    {Effect::AddDropRock, false},  {Effect::ReduceForgeCost, false}, {Effect::Shop_FreeDice, false},
    {Effect::MoreChange, false},   {Effect::Immolate, false},        {Effect::KillAddLife, false},
    {Effect::LifeToCrit, false},   {Effect::Shop_FreeItem, false},   {Effect::Sell_AddPrice, false},
    {Effect::Reincarnation_AddDamage, true}, {Effect::Attribute_AddAttack, true},
};

TEST_F(ShippedTables, DescriptionsMatchWhatTheirEffectFillsIn) {
  const cfg::Tables& t = T();
  for (const cfg::Sword& sword : t.TbSword().DataList()) {
    std::set<int> used = Placeholders(sword.Desc);
    SCOPED_TRACE("sword " + std::to_string(sword.Id) + " " + sword.SwordName + ": " + sword.Desc);
    EXPECT_TRUE(HasHanzi(sword.SwordName) && !HasAsciiAlnum(sword.SwordName));
    EXPECT_TRUE(HasHanzi(sword.Desc));
    switch (KindOf(sword.Effect)) {
      case DescKind::Replaced:
        // EffectValue is an item id for this kind, limited to the attributes 3 to 5. The
        // placeholders are not looked at.
        EXPECT_TRUE(sword.EffectValue >= 3 && sword.EffectValue <= 5) << "attribute item id";
        EXPECT_NE(t.TbItem().GetOrDefault(sword.EffectValue), nullptr);
        break;
      case DescKind::ItemAndAmount:
        EXPECT_NE(t.TbItem().GetOrDefault(sword.EffectValue), nullptr) << "{0} names item " << sword.EffectValue;
        EXPECT_TRUE(std::includes(std::set<int>{0, 1}.begin(), std::set<int>{0, 1}.end(), used.begin(), used.end()));
        EXPECT_NE(sword.EffectValue2, 0);
        break;
      case DescKind::FirstValue:
      case DescKind::SecondValue:
        // Together the two checks demand {0} and no other number; as used is a set, {0} may occur
        // more than once.
        EXPECT_TRUE(used.empty() || used == std::set<int>{0});
        EXPECT_TRUE(used.count(0)) << "the number comes only through {0}";
        break;
      case DescKind::Plain: {
        EXPECT_EQ(sword.Desc.find('{'), std::string::npos) << "shown as written, placeholders stay raw";
        // The map tells which of the two values the text has to state in digits. An effect missing
        // from it may have a text without a number.
        auto number = PlainNumberIsSecond.find(sword.Effect);
        if (number != PlainNumberIsSecond.end()) {
          int32_t value = number->second ? sword.EffectValue2 : sword.EffectValue;
          EXPECT_NE(sword.Desc.find(std::to_string(value)), std::string::npos) << "states " << value;
        }
        break;
      }
    }
    // Here EffectValue is the id of the partner sword, which is why KindOf files this effect under
    // SecondValue.
    if (sword.Effect == Effect::Sword_AddDamage) {
      EXPECT_NE(t.TbSword().GetOrDefault(sword.EffectValue), nullptr) << "partner sword " << sword.EffectValue;
    }
    // The text shows the first value while the strike adds the second: they must agree.
    if (sword.Effect == Effect::AddElementDamage) {
      EXPECT_EQ(sword.EffectValue, sword.EffectValue2);
    }
    // Both effects keep an item id in EffectValue, and PlainNumberIsSecond takes their number from
    // EffectValue2.
    if (sword.Effect == Effect::Reincarnation_AddDamage || sword.Effect == Effect::Attribute_AddAttack) {
      EXPECT_NE(t.TbItem().GetOrDefault(sword.EffectValue), nullptr) << "item " << sword.EffectValue;
    }
  }
}

TEST_F(ShippedTables, SwordPicturesAreDistinctAndOneIsTheEmptySlot) {
  std::set<std::string> pictures;
  for (const cfg::Sword& sword : T().TbSword().DataList()) {
    EXPECT_TRUE(IsPictureName(sword.Img)) << "sword " << sword.Id << " \"" << sword.Img << "\"";
    EXPECT_TRUE(pictures.insert(sword.Img).second) << "picture " << sword.Img << " used twice";
  }
  EXPECT_TRUE(pictures.count("Sword112")) << "the forge's empty sword slot shows Sword112";
}

// ---------------------------------------------------------------- monsters

TEST_F(ShippedTables, EveryTierDealsEveryGradeAndHasOneTrial) {
  int32_t maxGrade = Config::MaxMonsterQuality() - 1;
  for (int32_t tier = 0; tier <= Config::MaxLevel(); ++tier) {
    // count[grade] creates a 0 for a grade that no monster has, so a missing grade fails the
    // comparison as well. Tiers 0 to 3 need two kinds per grade, the later tiers one.
    std::map<int32_t, int> count;
    for (const cfg::Monster* monster : MonstersOfTier(tier)) ++count[monster->Quality];
    for (int32_t grade = 1; grade <= maxGrade; ++grade)
      EXPECT_GE(count[grade], tier < 4 ? 2 : 1) << "tier " << tier << " grade " << grade;
    EXPECT_EQ(count[99], 1) << "tier " << tier << " heaven trial";
  }
  for (const cfg::Monster& monster : T().TbMonster().DataList()) {
    // Besides the dealt grades only 99, the trial, and 999 are allowed. A 999 monster has to be
    // summoned by a Fight option, as the event checks demand.
    bool dealt = monster.Quality >= 1 && monster.Quality <= maxGrade;
    EXPECT_TRUE(dealt || monster.Quality == 99 || monster.Quality == 999) << "monster " << monster.Id << " grade "
                                                                           << monster.Quality;
    EXPECT_TRUE(monster.MonsterLevel >= 0 && monster.MonsterLevel <= Config::MaxLevel()) << monster.Id;
  }
}

TEST_F(ShippedTables, MonstersGrowWithGradeAndTier) {
  int32_t maxGrade = Config::MaxMonsterQuality() - 1;
  int32_t previousTrial = 0;
  std::map<int32_t, int32_t> previousTierMin;
  for (int32_t tier = 0; tier <= Config::MaxLevel(); ++tier) {
    std::map<int32_t, std::pair<int32_t, int32_t>> range;  // grade -> (min, max) hp
    int32_t trial = 0;
    for (const cfg::Monster* m : MonstersOfTier(tier)) {
      EXPECT_GT(m->Hp, 0) << m->Id;
      if (m->Quality == 99) trial = m->Hp;
      if (m->Quality < 1 || m->Quality > maxGrade) continue;
      // The range opens with one hp at both ends and then widens: hp of 30, 20 and 50 give (30,
      // 30), (20, 30) and (20, 50).
      auto [it, fresh] = range.emplace(m->Quality, std::make_pair(m->Hp, m->Hp));
      if (!fresh) it->second = {std::min(it->second.first, m->Hp), std::max(it->second.second, m->Hp)};
    }
    // Grades of one tier may not overlap: the weakest monster of grade 2 must top the strongest of
    // grade 1.
    for (int32_t grade = 2; grade <= maxGrade; ++grade)
      EXPECT_GT(range[grade].first, range[grade - 1].second) << "tier " << tier << " grade " << grade;
    EXPECT_GT(trial, range[maxGrade].second) << "tier " << tier << ": the trial tops the tier";
    // A tier without a trial leaves trial at 0, which fails here even in tier 0.
    EXPECT_GT(trial, previousTrial) << "tier " << tier;
    for (int32_t grade = 1; grade <= maxGrade; ++grade) {
      if (tier > 0) {
        // Tiers are compared by the lowest hp of each grade, so their ranges may overlap. The new
        // minimum is stored after this check; stored before, it would be compared with itself.
        EXPECT_GT(range[grade].first, previousTierMin[grade]) << "tier " << tier << " grade " << grade;
      }
      previousTierMin[grade] = range[grade].first;
    }
    previousTrial = trial;
  }
}

TEST_F(ShippedTables, DropsAndFollowUpsResolve) {
  const cfg::Tables& t = T();
  bool randomRock = false, winEvent = false, failEvent = false;
  std::set<int32_t> lawTiers;
  std::set<std::string> sprites;
  for (const cfg::Monster& m : t.TbMonster().DataList()) {
    SCOPED_TRACE("monster " + std::to_string(m.Id) + " " + m.MosnterName);
    EXPECT_TRUE(HasHanzi(m.MosnterName) && !HasAsciiAlnum(m.MosnterName));
    EXPECT_TRUE(IsPictureName(m.Sprite)) << m.Sprite;
    EXPECT_TRUE(sprites.insert(m.Sprite).second) << "sprite " << m.Sprite << " used twice";
    EXPECT_TRUE(m.DropProbility > 0 && m.DropProbility <= 100);
    EXPECT_FALSE(m.DropItem.empty());
    for (const auto& drop : m.DropItem) {
      EXPECT_TRUE(drop.Id == RandomRock || t.TbItem().GetOrDefault(drop.Id) != nullptr) << "drop " << drop.Id;
      EXPECT_GT(drop.Num, 0);
      EXPECT_GT(drop.Probility, 0);
      randomRock = randomRock || drop.Id == RandomRock;
      // Trial and story monsters have grades from MaxMonsterQuality up and are left out, so a law
      // rock they drop does not make their tier count.
      if (drop.Id == LawRock && m.Quality < Config::MaxMonsterQuality()) lawTiers.insert(m.MonsterLevel);
    }
    // An id of 0 or less means that no event follows. The flag records that at least one monster
    // has a follow-up, which the end of the test requires.
    if (m.WinEventId > 0) {
      winEvent = true;
      EXPECT_NE(t.TbEvent().GetOrDefault(m.WinEventId), nullptr) << "win event " << m.WinEventId;
    }
    if (m.FaildEventId > 0) {
      failEvent = true;
      EXPECT_NE(t.TbEvent().GetOrDefault(m.FaildEventId), nullptr) << "fail event " << m.FaildEventId;
    }
  }
  EXPECT_TRUE(randomRock) << "no monster drops a random element rock";
  EXPECT_TRUE(winEvent && failEvent) << "follow-up stories of fights";
  // The law rock is a reward of the later tiers: absent at first, then in every tier from its first one on.
  ASSERT_FALSE(lawTiers.empty());
  // The set is sorted, so begin() is the first tier with a law rock. If that is 4, tiers 4 to
  // MaxLevel must all have one.
  EXPECT_GT(*lawTiers.begin(), 0);
  for (int32_t tier = *lawTiers.begin(); tier <= Config::MaxLevel(); ++tier) EXPECT_TRUE(lawTiers.count(tier)) << tier;
}

// ---------------------------------------------------------------- goods and achievements

TEST_F(ShippedTables, GoodsSellRocksAttributesAndLifespanForJade) {
  const cfg::Tables& t = T();
  ASSERT_GE(t.TbGoods().DataList().size(), 8u);
  bool rock = false, attribute = false, lifespan = false;
  for (const cfg::Goods& goods : t.TbGoods().DataList()) {
    EXPECT_NE(t.TbItem().GetOrDefault(goods.Item.Id), nullptr) << "goods " << goods.Id << " item " << goods.Item.Id;
    EXPECT_GT(goods.Item.Num, 0) << "goods " << goods.Id;
    EXPECT_GT(goods.Price, 0) << "goods " << goods.Id;
    // The item id tells the category: 11 to 16 are rocks, 3 to 5 attributes and 2 is lifespan. At
    // least one good of each is needed, and other items may be sold too.
    rock = rock || (goods.Item.Id >= 11 && goods.Item.Id <= LawRock);
    attribute = attribute || (goods.Item.Id >= 3 && goods.Item.Id <= 5);
    lifespan = lifespan || goods.Item.Id == 2;
  }
  EXPECT_TRUE(rock && attribute && lifespan);
}

TEST_F(ShippedTables, AchievementsAreNamedAndDescribed) {
  ASSERT_GE(T().TbAchievement().DataList().size(), 5u);
  for (const cfg::Achievement& row : T().TbAchievement().DataList()) {
    // ASCII letters and digits are barred from the name but not from the description, which may
    // state counts.
    EXPECT_TRUE(HasHanzi(row.Name) && !HasAsciiAlnum(row.Name)) << row.Id;
    EXPECT_TRUE(HasHanzi(row.Desc)) << row.Id;
  }
}

}  // namespace
}  // namespace content
