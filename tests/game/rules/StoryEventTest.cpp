// Story events: which events fit (realm, once-only, recurring, earlier event, conditions and flags),
// certain versus card events, the certain-event check with its draws, starting an event, and every
// kind of option.
#include "support/game/RulesFixture.h"
#include "game/data/DataSaveManager.h"

namespace rulestest {
namespace {

// Keeps the order of the list, so the comparisons below check the order events are offered in as
// well as which ones fit.
std::vector<int32_t> Ids(const PooledList<const cfg::Event*>& events) {
  std::vector<int32_t> out;
  for (const cfg::Event* e : events) out.push_back(e->Id);
  return out;
}

// One event for each rule of fitting. After the options come the realm (-1 for any), the
// recurrence (0 once, 1 recurring, 2 as noted at event 4), the earlier event that must have
// happened, and the conditions. Adding an event here can change the expected lists of every case
// in WhichEventsFit.
Content FitContent() {
  Content c;
  using C = Content;
  c.AddEvent(1, 1, 10, Json::array({C::Option(O::None)}), 2);           // realm 2 only
  c.AddEvent(2, 1, 10);                                                  // any realm, recurring
  c.AddEvent(3, 0, 10, Json::array({C::Option(O::None)}), -1, 0);       // once only
  c.AddEvent(4, 1, 10, Json::array({C::Option(O::None)}), -1, 2);       // "2": offered again by itself, not as a card
  c.AddEvent(5, 1, 10, Json::array({C::Option(O::None)}), -1, 1, 3);    // after event 3
  // Event 5 stays closed until 3 is in the happened list. Since 3 is once-only, the two are not
  // offered together in the cases below: the follow-up takes the place of its opener.
  c.AddEvent(6, 1, 10, Json::array({C::Option(O::None)}), -1, 1, 0, Json::array({C::Condition(2, 10, 0)}));
  // Condition 2 tests lifespan: here a lower bound of 10, and in event 7 an upper bound of 5. The
  // 0 in the unused place is no bound, as event 7 still fits at lifespan -3.
  c.AddEvent(7, 1, 10, Json::array({C::Option(O::None)}), -1, 1, 0, Json::array({C::Condition(2, 0, 5)}));
  c.AddEvent(8, 1, 10, Json::array({C::Option(O::None)}), -1, 1, 0, Json::array({C::Condition(25, 3, 0)}));
  // Condition 25 compares a flag with a value, and a flag that was never set counts as 0. Event 8
  // therefore fits a fresh life and drops out once flag 3 is 1.
  c.AddEvent(9, 1, 10, Json::array({C::Option(O::None)}), -1, 1, 0,
             Json::array({C::Condition(25, 4, 2), C::Condition(20, 1, 2)}));  // flag 4 = 2 and one or two swords
  c.AddEvent(10, 2, 120);                                                // certain
  c.AddEvent(11, 3, 10);                                                 // never indexed
  c.AddEvent(12, 1, 10, Json::array({C::Option(O::None)}), 0);           // realm 0 only
  // The sword that the cases put on the rack to satisfy or break the sword count of event 9.
  c.AddSword(101, 1, 100);
  return c;
}

// Fills the player record for each case, starts the event manager on it and compares both lists of
// fitting events. The last part asks FitEvent directly, where recurrence 2 is treated differently
// from the list.
TEST(StoryEventTest, WhichEventsFit) {
  struct Case {
    const char* Name;
    int32_t Level, Life;
    // Events that already happened. With {3, 4, 2}, event 3 is gone as once-only, 4 is gone from
    // the cards, 2 stays as recurring, and 5 opens because 3 happened.
    std::vector<int32_t> Happened;
    std::vector<std::pair<int32_t, int32_t>> Flags;
    int32_t Swords;
    // Expected card events in order: the any-realm ones first, then those of the player's own
    // realm. That is why 12 comes last at realm 0 and 1 comes last at realm 2.
    std::vector<int32_t> Cards;
  };
  const std::vector<Case> cases = {
      {"a fresh life at realm 0, lifespan 50", 0, 50, {}, {}, 0, {2, 3, 4, 6, 8, 12}},
      {"realm 2: the realm's own event after the any-realm ones", 2, 50, {}, {}, 0, {2, 3, 4, 6, 8, 1}},
      {"once-only and limited-recurring events gone, the follow-up open", 0, 50, {3, 4, 2}, {}, 0, {2, 5, 6, 8, 12}},
      {"lifespan 10 and above; 5 and below, negative included", 0, -3, {}, {}, 0, {2, 3, 4, 7, 8, 12}},
      {"lifespan exactly 5", 0, 5, {}, {}, 0, {2, 3, 4, 7, 8, 12}},
      {"lifespan exactly 10", 0, 10, {}, {}, 0, {2, 3, 4, 6, 8, 12}},
      {"a flag set to 0 still reads 0", 0, 50, {}, {{3, 0}}, 0, {2, 3, 4, 6, 8, 12}},
      {"a flag set otherwise", 0, 50, {}, {{3, 1}}, 0, {2, 3, 4, 6, 12}},
      {"flag 4 at 2 with one sword", 0, 50, {}, {{4, 2}}, 1, {2, 3, 4, 6, 8, 9, 12}},
      {"flag 4 at 2 with three swords", 0, 50, {}, {{4, 2}}, 3, {2, 3, 4, 6, 8, 12}},
  };
  InLife(FitContent(), [&](Life& life) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.Name);
      // The cases share one life, so flags, swords and happened events of the previous case must
      // go before the next one is set up.
      life.Reset();
      life.P().Level = c.Level;
      life.P().Life = c.Life;
      life.P().EventData.TriggedEventList = c.Happened;
      for (auto [flag, value] : c.Flags) life.P().EventData.FlagList.push_back({flag, value});
      // The same entry is repeated, number included, because event 9 depends on how many swords
      // there are: one lies within its range of 1 to 2, three do not.
      life.P().SwordData.SwordList.assign(static_cast<size_t>(c.Swords), SwordInfo{1, 101, 0, 0});
      // Must follow the writes to the record: the manager reads its flags from there when it is
      // initialised, so flags pushed later would not be seen.
      EventMgr::Instance().InitMgr();
      EXPECT_EQ(Ids(EventMgr::Instance().GetFitEventList(false)), c.Cards);
      // The certain list is the same in every case. Event 11, of type 3, turns up in neither list.
      EXPECT_EQ(Ids(EventMgr::Instance().GetFitEventList(true)), (std::vector<int32_t>{10}));
    }
    // Event 4 ("2") still fits by itself after it happened; only the list drops it.
    life.Reset();
    life.P().EventData.TriggedEventList = {4, 3};
    EventMgr::Instance().InitMgr();
    const cfg::TbEvent& table = Config::Table().TbEvent();
    EXPECT_TRUE(EventMgr::Instance().FitEvent(table.Get(4)));
    // Contrast with event 4 above: both have happened, but recurrence 0 closes the event itself,
    // while recurrence 2 closes just its place among the cards.
    EXPECT_FALSE(EventMgr::Instance().FitEvent(table.Get(3)));
    EXPECT_TRUE(EventMgr::Instance().FitEvent(table.Get(2)));
    EXPECT_FALSE(EventMgr::Instance().FitEvent(table.Get(1)));  // another realm
  });
}

// Follows flags through a whole life: unset, set, overwritten, read back on a second start, and
// cleared together with the happened events.
TEST(StoryEventTest, FlagsAreKeptInTheRecordForOneLife) {
  InLife(FitContent(), [](Life& life) {
    EventMgr& events = EventMgr::Instance();
    events.InitMgr();
    // An unset flag has no entry, yet its value reads 0. Code that must tell "unset" from "set to
    // 0" has to use GetFlag, not GetFlagValue.
    EXPECT_EQ(events.GetFlag(4), nullptr);
    EXPECT_EQ(events.GetFlagValue(4), 0);
    events.ChangeFlag(4, 2);
    events.ChangeFlag(1, 9);
    // Setting flag 4 again overwrites its entry in place: the record keeps two entries, with 4
    // still ahead of 1, and not a third one.
    events.ChangeFlag(4, 5);
    EXPECT_EQ(life.P().EventData.FlagList, (std::vector<FlagData>{{4, 5}, {1, 9}}));
    EXPECT_EQ(events.GetFlagValue(4), 5);
    // After the changes the save timer stands exactly NoticeSpace short of DataSaveTime.
    EXPECT_EQ(DataSaveManager::Instance()->Timer, DataSaveManager::DataSaveTime - DataSaveManager::NoticeSpace);

    // Entering again reads the flags back from the record.
    events.InitMgr();
    EXPECT_EQ(events.GetFlagValue(1), 9);
    life.P().EventData.TriggedEventList = {2};
    // Clearing reaches both the record and the manager's own view: the lists are empty and flag 1
    // reads 0 without another InitMgr.
    events.ClearMgr();
    EXPECT_TRUE(life.P().EventData.FlagList.empty());
    EXPECT_TRUE(life.P().EventData.TriggedEventList.empty());
    EXPECT_EQ(events.GetFlagValue(1), 0);
  });
}

// With chances of 100 and more among the certain events, the highest wins outright. Events 22 and
// 23 tie at 150 and the earlier one is taken; 24 has the highest number of the four but is of type
// 1.
TEST(StoryEventTest, TheCertainEventCheck) {
  Content content;
  content.AddEvent(21, 2, 100);
  content.AddEvent(22, 2, 150);
  content.AddEvent(23, 2, 150);
  content.AddEvent(24, 1, 500);  // a card event is never picked here
  InLife(content, [](Life& life) {
    life.P().Time = 4;
    EventMgr::Instance().InitMgr();
    PlayerManager::Instance().CheckEvent();
    EXPECT_EQ(life.Seen.ShownEvents, (std::vector<int32_t>{22}));  // the first of the highest, no draw
    // The check starts the event it picks, so the event is recorded as happened as well as shown.
    EXPECT_EQ(life.P().EventData.TriggedEventList, (std::vector<int32_t>{22}));
  });
}

// With both chances below 100 the check draws twice: once to pick an event by weight, once to
// confirm it. The test repeats both draws with the same ranges and id, so a change to either in
// the rule must be made here too.
TEST(StoryEventTest, TheWeightedCheckAndItsConfirmingDraw) {
  Content content;
  content.AddEvent(31, 2, 30);
  content.AddEvent(32, 2, 50);
  InLife(content, [](Life& life) {
    // Each of the three outcomes has to turn up in the 120 turns; otherwise the comparison could
    // pass without ever reaching one of the branches.
    bool sawFirst = false, sawSecond = false, sawNone = false;
    for (int32_t time = 1; time <= 120; ++time) {
      // The turn is the id of the draws, so it is set anew after the reset. The shown events are
      // cleared too, leaving this turn's pick alone in the list.
      life.Reset();
      life.P().Time = time;
      life.Seen.Clear();
      EventMgr::Instance().InitMgr();
      PlayerManager::Instance().CheckEvent();
      // r in [0, 80): up to 30 picks the first (an r equal to the chance picks it), the rest the second;
      // then p, drawn with the same id, must be below the pick's chance.
      int32_t r = DeterministicRandomUtil::NextInt(0, 80, time);
      int32_t p = DeterministicRandomUtil::NextInt(0, 100, time);
      // The boundary belongs to the first event: r = 30 picks 31 and r = 31 picks 32. The first
      // event thus covers 31 of the 80 values, not 30.
      int32_t pick = r <= 30 ? 31 : 32;
      int32_t chance = pick == 31 ? 30 : 50;
      std::vector<int32_t> expected;
      // Here the comparison is strict. Event 31 is shown at p = 29 and not at p = 30; a failed
      // confirmation shows nothing and does not fall back to the other event.
      if (p < chance) expected.push_back(pick);
      // ASSERT leaves the lambda at the first wrong turn, so one broken rule does not report a
      // failure for each of the 120 turns.
      ASSERT_EQ(life.Seen.ShownEvents, expected) << "turn " << time << " r " << r << " p " << p;
      (expected.empty() ? sawNone : pick == 31 ? sawFirst : sawSecond) = true;
    }
    EXPECT_TRUE(sawFirst && sawSecond && sawNone);
  });
}

// Covers two checks outside the ordinary turn: the one at the start of a life and the one on
// entering at the highest realm. Both events have a chance of 200, so no draw can hide them.
TEST(StoryEventTest, TheStartAndHighestRealmChecks) {
  Content content;
  content.AddEvent(41, 2, 200, Json::array({Content::Option(O::None)}), 0);
  content.AddEvent(49, 2, 200, Json::array({Content::Option(O::None)}), 9);
  InLife(content, [](Life& life) {
    life.Enter();  // realm 0: entering checks nothing
    EXPECT_TRUE(life.Seen.ShownEvents.empty());
    life.P().Time = 1;
    PlayerManager::Instance().CheckStartEvent();
    EXPECT_TRUE(life.Seen.ShownEvents.empty());
    // Turn 0 alone is not enough: with reincarnation 2 nothing is shown, and the same call shows
    // event 41 once reincarnation is 1.
    life.P().Time = 0;
    life.P().Reincarnation = 2;
    PlayerManager::Instance().CheckStartEvent();
    EXPECT_TRUE(life.Seen.ShownEvents.empty());
    life.P().Reincarnation = 1;
    PlayerManager::Instance().CheckStartEvent();
    EXPECT_EQ(life.Seen.ShownEvents, (std::vector<int32_t>{41}));

    life.P().Level = 9;
    life.Enter();  // continuing at the highest realm checks once
    // The list was not cleared, so 41 is still there from the start check. A second check on
    // entering would show up as another 49.
    EXPECT_EQ(life.Seen.ShownEvents, (std::vector<int32_t>{41, 49}));
  });
}

// Starting an event records it, shows it and, when restart is its sole option, ends the life. The
// events below differ in just these options.
TEST(StoryEventTest, StartingAnEvent) {
  Content content;
  content.AddEvent(51, 1, 10);
  content.AddEvent(52, 1, 10, Json::array({Content::Option(O::Restart)}));
  content.AddEvent(53, 1, 10, Json::array({Content::Option(O::Restart), Content::Option(O::None)}));
  InLife(content, [](Life& life) {
    EventMgr& events = EventMgr::Instance();
    events.InitMgr();
    events.TriggerEvent(51);
    events.TriggerEvent(51);
    // Recorded once, shown twice: a repeat leaves the happened list without duplicates but still
    // opens the event.
    EXPECT_EQ(life.P().EventData.TriggedEventList, (std::vector<int32_t>{51}));
    EXPECT_EQ(life.Seen.ShownEvents, (std::vector<int32_t>{51, 51}));
    EXPECT_TRUE(life.P().GameStart);

    events.TriggerEvent(53);  // restart is one way out of two: the life goes on
    EXPECT_TRUE(life.P().GameStart);
    events.TriggerEvent(52);  // the only way out: the life ends now, before any answer
    EXPECT_FALSE(life.P().GameStart);

    events.TriggerEvent(4040);  // not in the table: nothing recorded, nothing shown
    // Events stand in the order they first started. The four shown are 51, 51, 53 and 52, so the
    // event that ends the life is still shown.
    EXPECT_EQ(life.P().EventData.TriggedEventList, (std::vector<int32_t>{51, 53, 52}));
    EXPECT_EQ(life.Seen.ShownEvents.size(), 4u);
  });
}

// Content for the option tests: swords of four grades, a monster to fight, an event to jump to,
// and the two events the travel option chooses between.
Content OptionContent() {
  Content c;
  // Grade q gets q + 1 kinds, numbered from 100q + 1: grade 1 has 101 and 102, grade 4 has 401 to
  // 405. The differing counts let GiftSwordGrades tell which grade's range the second draw used.
  for (int32_t q = 1; q <= 4; ++q)
    for (int32_t n = 0; n < q + 1; ++n) c.AddSword(100 * q + n + 1, q, 100);
  c.AddMonster(605, 0, 5, 500);
  c.AddEvent(900021, 1, 10);
  c.AddEvent(900022, 1, 10);
  c.AddEvent(61, 1, 10);
  return c;
}

// Sends one option of each plain kind through DealEventOption on a single life. What is seen
// builds up from step to step until it is cleared, so the order of the steps matters to the
// expected lists.
TEST(StoryEventTest, PlainOptions) {
  InLife(OptionContent(), [](Life& life) {
    bool menu = false;
    // Stands in for the way back to the menu, so that the restart at the end can be observed.
    Client::Instance().ReturnToMenu = [&] { menu = true; };
    life.Enter();
    EventMgr& events = EventMgr::Instance();
    auto deal = [&](Json option) { events.DealEventOption(cfg::EventOption(option)); };

    deal(Content::Option(O::Item, 13, 2));  // no result text: the item dialog
    EXPECT_EQ(life.P().GetItemNum(13), 2);
    EXPECT_EQ(life.Seen.GetItemDialogs, (std::vector<ItemInfo>{{13, 2}}));
    EXPECT_TRUE(life.Seen.Rewards.empty());

    deal(Content::Option(O::Item, 2, 10, "寿元增加了十载。"));  // a result text: the reward flight
    // Item 2 goes into the lifespan, 50 + 10 = 60, and is reported as a changed attribute.
    EXPECT_EQ(life.P().Life, 60);
    EXPECT_EQ(life.Seen.Rewards, (std::vector<std::vector<ItemInfo>>{{{2, 10}}}));
    EXPECT_EQ(life.Seen.ChangedAttributes, (std::vector<int32_t>{2}));

    deal(Content::Option(O::Sword, 203));
    EXPECT_EQ(life.RackKinds(), (std::vector<int32_t>{203}));
    EXPECT_EQ(life.Seen.GotSwords, (std::vector<int32_t>{203}));

    deal(Content::Option(O::Event, 61));
    EXPECT_EQ(life.Seen.ShownEvents, (std::vector<int32_t>{61}));

    deal(Content::Option(O::Fight, 605));
    // The card takes its value from the monster's health of 500 and starts without a mark.
    EXPECT_EQ(life.P().CardData.Cards, (std::vector<CardInfo>{{CardType::Monster, 605, 500, 0}}));

    deal(Content::Option(O::Flag, 2, 7));
    EXPECT_EQ(events.GetFlagValue(2), 7);

    life.Seen.Clear();
    // A copy of the whole record shows that the next three options change nothing at all,
    // including 77, which is no known kind of option.
    PlayerData before = life.P();
    deal(Content::Option(O::None, 1, 50));
    deal(Content::Option(O::Achievement, 1, 50));
    deal(Content::Option(static_cast<O>(77), 1, 50));
    EXPECT_EQ(life.P(), before);
    EXPECT_TRUE(life.Seen.Journal.empty());

    deal(Content::Option(O::Quit));
    EXPECT_EQ(life.Seen.FakeCloses, 1);

    // Has to come last, since it ends the life: the sword gained above is gone, the life is no
    // longer running and the result is saved.
    deal(Content::Option(O::Restart));
    EXPECT_TRUE(menu);
    EXPECT_FALSE(life.P().GameStart);
    EXPECT_TRUE(life.P().SwordData.SwordList.empty());
    EXPECT_TRUE(life.Saved());
  });
}

// Checks the grade bands of the gift sword at both ends: 0 to 59 gives grade 1, 60 to 84 grade 2,
// 85 to 96 grade 3, and 97 to 99 grade 4.
TEST(StoryEventTest, GiftSwordGrades) {
  InLife(OptionContent(), [](Life& life) {
    struct Edge {
      int32_t R;
      int32_t Grade;
    };
    for (Edge edge : {Edge{0, 1}, Edge{59, 1}, Edge{60, 2}, Edge{84, 2}, Edge{85, 3}, Edge{96, 3}, Edge{97, 4}, Edge{99, 4}}) {
      // The draw depends on the turn squared alone, so the search finds the first turn whose draw
      // is exactly the edge value.
      int32_t time = 1;
      while (DeterministicRandomUtil::NextInt(0, 100, time * time) != edge.R) ++time;
      life.Reset();
      life.Seen.Clear();
      life.P().Time = time;
      EventMgr::Instance().DealEventOption(cfg::EventOption(Content::Option(O::SwordHome)));
      int32_t count = edge.Grade + 1;  // kinds of grade q in the fixture: q + 1
      // The second draw uses the same id with the number of kinds as its range. In grade 2, index
      // 1 gives 200 + 1 + 1 = kind 202.
      int32_t index = DeterministicRandomUtil::NextInt(0, count, time * time);
      int32_t kind = 100 * edge.Grade + index + 1;
      EXPECT_EQ(life.RackKinds(), (std::vector<int32_t>{kind})) << "r " << edge.R;
      EXPECT_EQ(life.Seen.GotSwords, (std::vector<int32_t>{kind}));
    }
  });
}

// With just a grade 1 sword in the table, any draw of 60 or more asks for a grade that has no
// kinds. The option then gives nothing, without falling back to a lower grade.
TEST(StoryEventTest, GiftSwordOfAGradeWithoutKindsGivesNothing) {
  Content content;
  content.AddSword(101, 1, 100);
  InLife(content, [](Life& life) {
    int32_t time = 1;
    while (DeterministicRandomUtil::NextInt(0, 100, time * time) < 60) ++time;
    life.P().Time = time;
    EventMgr::Instance().DealEventOption(cfg::EventOption(Content::Option(O::SwordHome)));
    EXPECT_TRUE(life.P().SwordData.SwordList.empty());
    EXPECT_TRUE(life.Seen.GotSwords.empty());
  });
}

// The travel option starts one of two fixed events, chosen by a draw from {0, 1} with the turn
// squared as id.
TEST(StoryEventTest, Travel) {
  InLife(OptionContent(), [](Life& life) {
    EventMgr::Instance().InitMgr();
    for (int32_t time = 1; time <= 20; ++time) {
      life.Seen.Clear();
      life.P().Time = time;
      EventMgr::Instance().DealEventOption(cfg::EventOption(Content::Option(O::Travel)));
      int32_t i = DeterministicRandomUtil::NextInt(0, 2, time * time);
      EXPECT_EQ(life.Seen.ShownEvents, (std::vector<int32_t>{i == 0 ? 900021 : 900022}));
    }
  });
}

// Pays jade for a stone that may hold a rock. The price sets the chance; a price outside the three
// known ones, such as 7, is still charged but has no chance of a rock.
TEST(StoryEventTest, UncutStones) {
  InLife(OptionContent(), [](Life& life) {
    for (auto [price, chance] : {std::pair{5, 30}, std::pair{10, 50}, std::pair{15, 75}, std::pair{7, 0}}) {
      for (int32_t time = 1; time <= 30; ++time) {
        SCOPED_TRACE(testing::Message() << "price " << price << " turn " << time);
        life.Reset();
        life.Seen.Clear();
        life.P().Time = time;
        // 20 jade covers the dearest stone, 15, so the loop stays clear of the refusal tested at
        // the end.
        life.P().ItemData.ItemList = {{1, 20}};
        EventMgr::Instance().DealEventOption(cfg::EventOption(Content::Option(O::GambleStone, price)));
        int32_t r = DeterministicRandomUtil::NextInt(0, 100, time * time);
        EXPECT_EQ(life.P().GetItemNum(1), 20 - price);
        // The cost is shown as a reward with a negative count, whether or not the stone holds
        // anything.
        EXPECT_EQ(life.Seen.Rewards, (std::vector<std::vector<ItemInfo>>{{{1, -price}}}));
        if (r < chance) {
          // The draw that decided success also picks the rock, items 11 to 15: r = 7 gives 11 + 2
          // = 13. A separate draw here would no longer match the rule.
          ItemInfo rock(11 + r % 5, 1);
          EXPECT_EQ(life.P().GetItemNum(rock.ItemId), 1);
          EXPECT_EQ(life.Seen.GetItemDialogs, (std::vector<ItemInfo>{rock}));
          EXPECT_TRUE(life.Seen.Dialogs.empty());
        } else {
          EXPECT_EQ(life.Seen.Dialogs, (std::vector<std::string>{"提示|原石内部毫无灵性，是块废石。|ok"}));
          EXPECT_TRUE(life.Seen.GetItemDialogs.empty());
        }
      }
    }
    // Not enough jade: a tip, no charge, no stone.
    life.Reset();
    life.Seen.Clear();
    // One jade short of the price of 10.
    life.P().ItemData.ItemList = {{1, 9}};
    EventMgr::Instance().DealEventOption(cfg::EventOption(Content::Option(O::GambleStone, 10)));
    EXPECT_EQ(life.Seen.Tips, (std::vector<std::string>{"仙玉不足"}));
    EXPECT_EQ(life.P().ItemData.ItemList, (std::vector<ItemInfo>{{1, 9}}));
    EXPECT_TRUE(life.Seen.Dialogs.empty());
  });
}

}  // namespace
}  // namespace rulestest
