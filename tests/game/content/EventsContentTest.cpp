// What the story rules expect of the shipped events: the opening of the first life and the ending at
// the last realm fire on their own, every chain and option leads somewhere, and every kind of
// option is in the story.
#include <algorithm>
#include <map>
#include <set>

#include "ShippedTables.h"

namespace content {
namespace {

using cfg::OptionType;

// For this condition type Min and Max are no bounds: Min is the number of a story flag and Max the
// exact value it must have.
constexpr int32_t FlagCondition = 25;
// The reachability check below adds these ids to its targets by hand, so they count as reached
// without an option or a fight naming them.
const std::vector<int32_t> TravelIds = {900021, 900022};

// The record values a condition can test at a moment of a life, with the flags and events so far.
struct LifeState {
  int32_t Level = 0;
  std::map<int32_t, int32_t> Values;  // item id -> value as the condition lookup gives it
  std::set<int32_t> Happened;
  // Flag number -> value; a flag that is absent counts as 0.
  std::map<int32_t, int32_t> Flags;
};

// A fresh life at turn 0: ten lifespan, one point of comprehension, one sword, nothing else.
LifeState FreshLife(int32_t reincarnation) {
  // Level stays 0 and no event has happened, so two fresh lives differ only in value 8. An item id
  // left out of Values reads as 0 in Fits.
  LifeState s;
  s.Values = {{2, 10}, {3, 1}, {7, 0}, {8, reincarnation}, {20, 1}};
  return s;
}

// All tests must pass: the realm, no repeat unless InfiniteType is 1, the pre-event already
// happened, then each condition. A negative LevelCondition and a PreEventId of 0 or less switch
// their tests off.
bool Fits(const cfg::Event& e, const LifeState& s) {
  if (e.LevelCondition >= 0 && e.LevelCondition != s.Level) return false;
  if (s.Happened.count(e.Id) && e.InfiniteType != 1) return false;
  if (e.PreEventId > 0 && !s.Happened.count(e.PreEventId)) return false;
  for (const cfg::Condition& c : e.EventCondition) {
    if (c.Type == FlagCondition) {
      // A condition {25, 4, 1} needs flag 4 to be 1, while {25, 4, 0} also fits a life in which
      // flag 4 was never set.
      auto flag = s.Flags.find(c.Min);
      if ((flag == s.Flags.end() ? 0 : flag->second) != c.Max) return false;
      continue;
    }
    auto it = s.Values.find(c.Type);
    int32_t v = it == s.Values.end() ? 0 : it->second;
    // A bound of 0 or less is not applied: Min 3 with Max 0 means at least 3.
    if (c.Min > 0 && v < c.Min) return false;
    if (c.Max > 0 && v > c.Max) return false;
  }
  return true;
}

// The certain event that fires without a draw in this state (the first with the highest weight of
// at least 100, any-realm events before the realm's), or null.
const cfg::Event* CertainChoice(const cfg::TbEvent& events, const LifeState& s) {
  const cfg::Event* chosen = nullptr;
  for (int32_t key : {-1, s.Level}) {
    for (const cfg::Event& e : events.DataList()) {
      if (e.TriggerType != 2 || e.LevelCondition != key || !Fits(e, s)) continue;
      // The strict > keeps the first event on equal weights: of 100, 150 and 150 in file order the
      // second wins. As the any-realm pass comes first, the realm's own event needs a higher
      // weight to replace one found there.
      if (e.TriggerProbility >= 100 && (chosen == nullptr || e.TriggerProbility > chosen->TriggerProbility)) chosen = &e;
    }
    // At Level -1 both keys are the same, and leaving here spares a second identical pass.
    if (key == s.Level) break;
  }
  return chosen;
}

// Whether a Restart option is reachable from the event through Event options.
bool LeadsToRestart(const cfg::TbEvent& events, int32_t id, std::set<int32_t>& visited) {
  // The set is shared by the whole recursion and starts out empty. An event seen before returns
  // false, which stops endless loops between events that lead to each other and loses nothing,
  // since its options are searched where it was first met. Stories that follow a fight are not
  // walked.
  if (!visited.insert(id).second) return false;
  for (const cfg::EventOption& o : events.Get(id).Options) {
    if (o.ResultType == OptionType::Restart) return true;
    if (o.ResultType == OptionType::Event && LeadsToRestart(events, o.ResultParams1, visited)) return true;
  }
  return false;
}

TEST_F(ShippedTables, TheFirstLifeOpensWithACertainEventOnlyOnce) {
  const cfg::TbEvent& events = T().TbEvent();
  const cfg::Event* opening = CertainChoice(events, FreshLife(1));
  ASSERT_NE(opening, nullptr) << "nothing fires at turn 0 of the first life";
  EXPECT_EQ(opening->InfiniteType, 0);
  EXPECT_FALSE(opening->Options.empty());
  EXPECT_NE(opening->EventDesc.find('~'), std::string::npos) << "the opening tells its story over pages";

  LifeState after = FreshLife(1);
  after.Happened.insert(opening->Id);
  EXPECT_NE(CertainChoice(events, after), opening) << "the opening must not repeat";
  // A fresh life has an empty Happened, so InfiniteType cannot hold the opening back in later
  // lives. Only value 8 differs between them, so the choice has to turn on it, for example through
  // a Max of 1 that life 2 exceeds. Null is fine here: nothing needs to fire in its place.
  for (int32_t life : {2, 5}) {
    EXPECT_NE(CertainChoice(events, FreshLife(life)), opening) << "life " << life << " replays the opening";
  }
}

TEST_F(ShippedTables, TheLastRealmEndsTheLifeThroughACertainEvent) {
  const cfg::TbEvent& events = T().TbEvent();
  for (int32_t life : {1, 6}) {
    LifeState s = FreshLife(life);
    s.Level = Config::MaxLevel();
    const cfg::Event* ending = CertainChoice(events, s);
    ASSERT_NE(ending, nullptr) << "nothing fires on reaching realm " << Config::MaxLevel() << " in life " << life;
    // Nothing has happened yet in s, so in life 1 the opening could still be a candidate. This
    // check makes sure that an event bound to the last realm wins instead.
    EXPECT_EQ(ending->LevelCondition, Config::MaxLevel());
    std::set<int32_t> visited;
    EXPECT_TRUE(LeadsToRestart(events, ending->Id, visited)) << "event " << ending->Id << " never ends the life";
  }
  // An event whose only option restarts ends the life as soon as it opens: it must be reached on purpose.
  for (const cfg::Event& e : events.DataList())
    if (e.Options.size() == 1 && e.Options[0].ResultType == OptionType::Restart) {
      // Trigger types up to 2 are the card and certain events, which come up by themselves; the
      // higher ones have to be named by an option, a fight or the travel list.
      EXPECT_GT(e.TriggerType, 2) << e.Id;
    }
}

TEST_F(ShippedTables, EveryRealmHasCardEvents) {
  for (int32_t realm = 0; realm <= Config::MaxLevel(); ++realm) {
    bool card = false;
    // An any-realm event with LevelCondition -1 does not count here: each realm needs a card event
    // of its own.
    for (const cfg::Event& e : T().TbEvent().DataList())
      card = card || (e.TriggerType <= 1 && e.LevelCondition == realm && e.Id > 0);
    EXPECT_TRUE(card) << "realm " << realm;
  }
}

TEST_F(ShippedTables, CertainEventsThatFireWithoutADrawHappenOnce) {
  // A recurring one would win the check after every turn and shut out every other certain event.
  for (const cfg::Event& e : T().TbEvent().DataList())
    if (e.TriggerType == 2 && e.TriggerProbility >= 100) {
      EXPECT_EQ(e.InfiniteType, 0) << e.Id;
    }
}

TEST_F(ShippedTables, EveryEventReferenceResolves) {
  const cfg::Tables& t = T();
  for (const cfg::Event& e : t.TbEvent().DataList()) {
    SCOPED_TRACE("event " + std::to_string(e.Id) + " " + e.EventTitle);
    EXPECT_GT(e.Id, 0);
    EXPECT_TRUE(e.LevelCondition >= -1 && e.LevelCondition <= Config::MaxLevel());
    if (e.PreEventId > 0) {
      EXPECT_NE(t.TbEvent().GetOrDefault(e.PreEventId), nullptr) << "pre-event " << e.PreEventId;
    }
    for (const cfg::Condition& c : e.EventCondition) {
      // Flags are numbered 1 to 5. For the other types the condition tests an item's value, so
      // Type must be an item id.
      if (c.Type == FlagCondition) EXPECT_TRUE(c.Min >= 1 && c.Min <= 5) << "flag " << c.Min;
      else EXPECT_NE(t.TbItem().GetOrDefault(c.Type), nullptr) << "condition on " << c.Type;
    }
    for (const cfg::EventOption& o : e.Options) {
      SCOPED_TRACE("option " + std::to_string(o.Id) + " " + o.Desc);
      // The kind decides which table ResultParams1 points into. An Item amount may be negative but
      // not 0, and for GambleStone the parameter is a price of 5, 10 or 15 rather than an id.
      // Kinds without a lookup go through default and meet just the range check below.
      switch (o.ResultType) {
        case OptionType::Item:
          EXPECT_NE(t.TbItem().GetOrDefault(o.ResultParams1), nullptr);
          EXPECT_NE(o.ResultParams2, 0);
          break;
        case OptionType::Sword: EXPECT_NE(t.TbSword().GetOrDefault(o.ResultParams1), nullptr); break;
        case OptionType::Event: EXPECT_NE(t.TbEvent().GetOrDefault(o.ResultParams1), nullptr); break;
        case OptionType::Fight: EXPECT_NE(t.TbMonster().GetOrDefault(o.ResultParams1), nullptr); break;
        case OptionType::Flag: EXPECT_TRUE(o.ResultParams1 >= 1 && o.ResultParams1 <= 5); break;
        case OptionType::Achievement: EXPECT_NE(t.TbAchievement().GetOrDefault(o.ResultParams1), nullptr); break;
        case OptionType::GambleStone: EXPECT_TRUE(o.ResultParams1 == 5 || o.ResultParams1 == 10 || o.ResultParams1 == 15); break;
        default: break;
      }
      int32_t type = static_cast<int32_t>(o.ResultType);
      EXPECT_TRUE(type >= 1 && type <= 12) << "option type " << type;
    }
  }
  for (int32_t id : TravelIds) EXPECT_NE(t.TbEvent().GetOrDefault(id), nullptr) << "travel destination " << id;
}

TEST_F(ShippedTables, PreEventChainsEnd) {
  const cfg::TbEvent& events = T().TbEvent();
  for (const cfg::Event& e : events.DataList()) {
    std::set<int32_t> chain = {e.Id};
    // The walk ends at an event without a pre-event or at a missing one, which
    // EveryEventReferenceResolves reports. If 5 waits on 3 and 3 on 5, the chain starts as {5},
    // takes 3 and refuses 5; without the ASSERT the loop would go round for ever.
    for (const cfg::Event* at = &e; at->PreEventId > 0;) {
      at = events.GetOrDefault(at->PreEventId);
      if (at == nullptr) break;
      ASSERT_TRUE(chain.insert(at->Id).second) << "event " << e.Id << " waits on itself";
    }
  }
}

TEST_F(ShippedTables, EventsOnlyReachedByOthersAreReachedAndStoryMonstersSummoned) {
  const cfg::Tables& t = T();
  std::set<int32_t> targets(TravelIds.begin(), TravelIds.end());
  std::set<int32_t> summoned;
  for (const cfg::Monster& m : t.TbMonster().DataList()) {
    // An id of 0 or less, meaning no follow-up, goes in as well; it matches nothing because event
    // ids are above 0.
    targets.insert(m.WinEventId);
    targets.insert(m.FaildEventId);
  }
  for (const cfg::Event& e : t.TbEvent().DataList()) {
    for (const cfg::EventOption& o : e.Options) {
      if (o.ResultType == OptionType::Event) targets.insert(o.ResultParams1);
      if (o.ResultType == OptionType::Fight) summoned.insert(o.ResultParams1);
    }
  }
  for (const cfg::Event& e : t.TbEvent().DataList())
    if (e.TriggerType > 2) {
      EXPECT_TRUE(targets.count(e.Id)) << "event " << e.Id << " can never happen";
    }
  for (const cfg::Monster& m : t.TbMonster().DataList())
    if (m.Quality >= Config::MaxMonsterQuality() && m.Quality != 99) {
      // Monsters from grade MaxMonsterQuality up are not dealt, and 99 is the trial, so a Fight
      // option has to bring in the others.
      EXPECT_TRUE(summoned.count(m.Id)) << "story monster " << m.Id << " is never fought";
    }
}

TEST_F(ShippedTables, EveryKindOfOptionIsInTheStory) {
  std::set<int32_t> types, gamblePrices;
  for (const cfg::Event& e : T().TbEvent().DataList()) {
    for (const cfg::EventOption& o : e.Options) {
      types.insert(static_cast<int32_t>(o.ResultType));
      if (o.ResultType == OptionType::GambleStone) gamblePrices.insert(o.ResultParams1);
    }
  }
  for (int32_t type = 1; type <= 12; ++type) EXPECT_TRUE(types.count(type)) << "no option of type " << type;
  EXPECT_EQ(gamblePrices, (std::set<int32_t>{5, 10, 15}));
}

TEST_F(ShippedTables, FlagsThatAreSetAreReadAndTheOtherWayRound) {
  std::set<std::pair<int32_t, int32_t>> set, read;
  for (const cfg::Event& e : T().TbEvent().DataList()) {
    for (const cfg::EventOption& o : e.Options)
      if (o.ResultType == OptionType::Flag) set.emplace(o.ResultParams1, o.ResultParams2);
    for (const cfg::Condition& c : e.EventCondition)
      if (c.Type == FlagCondition) read.emplace(c.Min, c.Max);
  }
  EXPECT_FALSE(set.empty());
  // Value 0 needs no option to set it, because an unset flag reads as 0. The way back compares
  // flag numbers alone: setting flag 2 to 1 is fine even if conditions only ask whether flag 2 is
  // 0.
  for (auto flag : read) EXPECT_TRUE(set.count(flag) || flag.second == 0) << "flag " << flag.first << " = " << flag.second << " is never set";
  std::set<int32_t> readFlags;
  for (auto flag : read) readFlags.insert(flag.first);
  for (auto flag : set) EXPECT_TRUE(readFlags.count(flag.first)) << "flag " << flag.first << " is set but never read";
}

TEST_F(ShippedTables, EventTextsAreChineseAndSplitIntoRealPages) {
  bool pages = false, lines = false;
  for (const cfg::Event& e : T().TbEvent().DataList()) {
    SCOPED_TRACE("event " + std::to_string(e.Id));
    EXPECT_TRUE(HasHanzi(e.EventTitle) && !HasAsciiAlnum(e.EventTitle)) << e.EventTitle;
    pages = pages || e.EventDesc.find('~') != std::string::npos;
    lines = lines || e.EventDesc.find('&') != std::string::npos;
    // Split keeps empty pieces, so a doubled or trailing ~ gives an empty page and fails here; &
    // does the same for lines.
    for (const std::string& page : Split(e.EventDesc, "~")) {
      EXPECT_TRUE(HasHanzi(page)) << "empty page in " << e.EventDesc;
      for (const std::string& line : Split(page, "&")) EXPECT_FALSE(line.empty()) << "empty line in " << e.EventDesc;
    }
    EXPECT_FALSE(e.Options.empty());
    for (const cfg::EventOption& o : e.Options) {
      EXPECT_TRUE(HasHanzi(o.Desc) && !HasAsciiAlnum(o.Desc)) << "option " << o.Id << " " << o.Desc;
      if (o.ResultDesc.empty()) continue;
      // Result pages are shown without line breaks.
      EXPECT_EQ(o.ResultDesc.find('&'), std::string::npos) << "option " << o.Id;
      for (const std::string& page : Split(o.ResultDesc, "~")) EXPECT_TRUE(HasHanzi(page)) << "option " << o.Id;
    }
  }
  // A single event may do without either mark, but each must be used somewhere in the table.
  EXPECT_TRUE(pages && lines);
}

}  // namespace
}  // namespace content
