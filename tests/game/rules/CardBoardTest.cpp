// The card board: the kind draw and its walk, one event / item / shop card per row, monster weights
// around the target grade, the event and item draws, the trial and forced-fight rows, resuming a
// saved row, and the chosen card.
#include <array>
#include <map>
#include <set>

#include "support/game/RulesFixture.h"
#include "game/data/DataSaveManager.h"

namespace rulestest {
namespace {

constexpr int32_t Gate = 690;  // tier 3 trial monster

Content BoardContent() {
  Content c;
  c.SetGlobal(6, "10");  // grades below 10 are dealt
  const int32_t grades[] = {1, 2, 5, 7, 9};
  for (int32_t g : grades) c.AddMonster(600 + g, 3, g, 100 * g);
  c.AddMonster(Gate, 3, 99, 5000);
  c.AddMonster(610, 3, 10, 1000);  // grade 10: not below the bound, never dealt
  c.AddMonster(620, 4, 5, 500);    // another tier
  c.AddSword(120, 1, 100, E::MoreChange, 2);
  c.AddSword(100, 1, 100);
  return c;
}

void Board(Life& life, int32_t time) {
  life.Reset();
  life.P().MonsterLevel = 3;
  life.P().Time = time;
}

// The walk of the kind draw: the first kind for which r − weight goes below 0.
CardType WalkKinds(int32_t r, const std::array<int32_t, 4>& weights) {
  const CardType kinds[] = {CardType::Monster, CardType::Event, CardType::Item, CardType::Shop};
  for (int i = 0; i < 4; ++i) {
    r -= weights[static_cast<size_t>(i)];
    if (r < 0) return kinds[i];
  }
  return CardType::Monster;
}

TEST(CardBoardTest, KindWeightsAndTheirWalk) {
  struct Case {
    const char* Name;
    int32_t Luck, Level;
    std::vector<CardInfo> Row;
    std::array<int32_t, 4> Weights;
  };
  const std::vector<Case> cases = {
      {"luck 0, realm 0, empty row", 0, 0, {}, {80, 7, 6, 10}},
      {"luck 3, realm 2", 3, 2, {}, {80, 10, 6, 11}},
      {"luck 6, realm 1, an event in the row", 6, 1, {{CardType::Event, 5, 0, 0}}, {80, 0, 12, 12}},
      {"an item and a shop in the row", 0, 0, {{CardType::Item, 11, 1, 0}, {CardType::Shop, 0, 0, 0}}, {80, 7, 0, 0}},
  };
  InLife(BoardContent(), [&](Life& life) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.Name);
      int32_t total = c.Weights[0] + c.Weights[1] + c.Weights[2] + c.Weights[3];
      for (int32_t time = 1; time <= 150; ++time) {
        Board(life, time);
        life.P().Lucky = c.Luck;
        life.P().Level = c.Level;
        life.P().CardData.Cards = c.Row;
        int32_t id = time * (static_cast<int32_t>(c.Row.size()) + 250);
        int32_t r = DeterministicRandomUtil::NextInt(0, total, id);
        ASSERT_EQ(CardManager::Instance().GetRandomCardType(), WalkKinds(r, c.Weights)) << "turn " << time << " r " << r;
      }
    }
  });
}

// Turns whose first draw with this range and id form lands on r; searched, since draws are hashed.
int32_t TurnDrawing(int32_t r, int32_t range, int32_t idFactor) {
  for (int32_t time = 1; time < 20000; ++time)
    if (DeterministicRandomUtil::NextInt(0, range, time * idFactor) == r) return time;
  return -1;
}

TEST(CardBoardTest, KindWalkBoundaries) {
  InLife(BoardContent(), [](Life& life) {
    // Weights 80 / 7 / 6 / 10: r 79 is a monster, 80 an event, 86 an event, 87 an item, 93 a shop.
    const std::pair<int32_t, CardType> edges[] = {{79, CardType::Monster}, {80, CardType::Event}, {86, CardType::Event},
                                                  {87, CardType::Item},    {92, CardType::Item},  {93, CardType::Shop}};
    for (auto [r, kind] : edges) {
      int32_t time = TurnDrawing(r, 103, 250);
      ASSERT_GT(time, 0) << "no turn draws " << r;
      Board(life, time);
      EXPECT_EQ(CardManager::Instance().GetRandomCardType(), kind) << "r " << r;
    }
  });
}

TEST(CardBoardTest, ARowHoldsAtMostOneEventItemAndShopCard) {
  Content content = BoardContent();
  for (int32_t id = 1; id <= 6; ++id) content.AddEvent(8000 + id, 1, 10);
  InLife(content, [](Life& life) {
    Board(life, 0);
    life.Enter();
    std::set<CardType> kindsSeen;
    int repeatedMonsters = 0;
    for (int32_t time = 1; time <= 300; ++time) {
      life.P().Time = time;
      life.P().Lucky = 30;  // plenty of events, items and shops
      CardManager::Instance().GenerateRandomCards();
      const std::vector<CardInfo>& row = life.P().CardData.Cards;
      ASSERT_EQ(row.size(), 3u);
      for (CardType kind : {CardType::Event, CardType::Item, CardType::Shop})
        EXPECT_LE(std::count_if(row.begin(), row.end(), [kind](const CardInfo& c) { return c.CardType == kind; }), 1)
            << "turn " << time;
      for (const CardInfo& c : row) kindsSeen.insert(c.CardType);
      for (size_t i = 0; i < row.size(); ++i)
        for (size_t j = i + 1; j < row.size(); ++j)
          if (row[i].CardType == CardType::Monster && row[i] == row[j]) ++repeatedMonsters;
    }
    EXPECT_EQ(kindsSeen.size(), 4u);
    EXPECT_GT(repeatedMonsters, 0);  // monsters may repeat
  });
}

TEST(CardBoardTest, MonsterWeightsAroundTheTargetGrade) {
  struct Case {
    const char* Name;
    int32_t MonsterQuality;
    std::vector<int32_t> Rack;
    std::vector<CardInfo> Row;
    std::vector<std::pair<int32_t, int32_t>> Weights;  // monster id, weight, in table order
  };
  const std::vector<Case> cases = {
      {"target 5", 5, {}, {}, {{602, 3}, {605, 30}, {607, 5}, {609, 1}}},
      {"target 5, grade 5 already dealt", 5, {}, {{CardType::Monster, 605, 500, 0}}, {{602, 3}, {605, 1}, {607, 5}, {609, 1}}},
      {"target 3 + 2 steps of the rack", 3, {120}, {}, {{602, 3}, {605, 30}, {607, 5}, {609, 1}}},
      {"target 1", 1, {}, {}, {{601, 30}, {602, 15}, {605, 1}, {607, 1}, {609, 1}}},
      {"target capped at the bound", 12, {}, {}, {{607, 3}, {609, 15}}},
  };
  InLife(BoardContent(), [&](Life& life) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.Name);
      int32_t total = 0;
      for (auto [id, w] : c.Weights) total += w;
      for (int32_t time = 1; time <= 100; ++time) {
        Board(life, time);
        life.P().MonsterQuality = c.MonsterQuality;
        life.Rack({});
        for (int32_t kind : c.Rack) life.P().SwordData.SwordList.push_back({1, kind, 0, 0});
        life.P().CardData.Cards = c.Row;
        int32_t r = DeterministicRandomUtil::NextInt(0, total, total * time * (static_cast<int32_t>(c.Row.size()) + 360));
        int32_t expected = 0;
        for (auto [id, w] : c.Weights) {
          r -= w;
          if (r < 0) {
            expected = id;
            break;
          }
        }
        std::optional<CardInfo> card = CardManager::Instance().GenerateRandomMonster();
        ASSERT_TRUE(card.has_value());
        EXPECT_EQ(card->ProId, expected) << "turn " << time;
        EXPECT_EQ(card->Value, Config::Table().TbMonster().Get(expected).Hp);
      }
    }
    // A tier with nothing to deal.
    Board(life, 1);
    life.P().MonsterLevel = 9;
    EXPECT_FALSE(CardManager::Instance().GenerateRandomMonster().has_value());
  });
}

TEST(CardBoardTest, EventDrawWalksWithRNotAboveTheWeight) {
  Content content = BoardContent();
  content.AddEvent(8101, 1, 10);
  content.AddEvent(-4, 1, 0);  // an id that may not be dealt: the draw falls back to the first
  content.AddEvent(8103, 1, 20);
  content.AddEvent(8104, 2, 500);  // certain: never a card
  InLife(content, [](Life& life) {
    life.Enter();
    for (int32_t time = 1; time <= 100; ++time) {
      Board(life, time);
      EventMgr::Instance().InitMgr();
      // The event pick's own id: the total weight in the proId place, Time × (row length + 360).
      int32_t r = DeterministicRandomUtil::NextInt(0, 30, 30 * time * 360);
      // Walk: 10 (r ≤ 10 picks 8101), then 0 (r − 10 ≤ 0 again only at r = 10), then 20.
      int32_t expected = r <= 10 ? 8101 : 8103;
      std::optional<CardInfo> card = CardManager::Instance().GenerateRandomEvent();
      ASSERT_TRUE(card.has_value());
      EXPECT_EQ(card->CardType, CardType::Event);
      EXPECT_EQ(card->ProId, expected) << "turn " << time << " r " << r;
    }
  });
}

TEST(CardBoardTest, EventDrawOfWeightlessEventsGoesByPosition) {
  Content content = BoardContent();
  content.AddEvent(8201, 1, 0);
  content.AddEvent(8202, 1, 0);
  content.AddEvent(8203, 1, 0);
  InLife(content, [](Life& life) {
    life.Enter();
    for (int32_t time = 1; time <= 40; ++time) {
      Board(life, time);
      // No weight: the number of candidates stands in the proId place.
      int32_t r = DeterministicRandomUtil::NextInt(0, 100, 3 * time * 360);
      EXPECT_EQ(CardManager::Instance().GenerateRandomEvent()->ProId, 8201 + r % 3);
    }
  });
}

TEST(CardBoardTest, WithoutFittingEventsTheEventPlaceBecomesAMonster) {
  InLife(BoardContent(), [](Life& life) {
    life.Enter();
    Board(life, 1);
    EXPECT_FALSE(CardManager::Instance().GenerateRandomEvent().has_value());
    // Luck so high that event cards dominate: every position is still dealt, as monsters or others.
    for (int32_t time = 1; time <= 50; ++time) {
      life.P().Time = time;
      life.P().Lucky = 200;
      CardManager::Instance().GenerateRandomCards();
      for (const CardInfo& card : life.P().CardData.Cards) EXPECT_NE(card.CardType, CardType::Event);
      EXPECT_EQ(life.P().CardData.Cards.size(), 3u);
    }
  });
}

TEST(CardBoardTest, ItemDrawWeightsAndWalk) {
  struct Case {
    int32_t Luck;
    std::array<int32_t, 7> Weights;
  };
  const Case cases[] = {{0, {80, 5, 5, 5, 5, 5, 0}}, {5, {80, 10, 10, 10, 10, 10, 0}}, {6, {80, 11, 11, 11, 11, 11, 5}}};
  const int32_t ids[] = {1, 11, 12, 13, 14, 15, 16};
  InLife(BoardContent(), [&](Life& life) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "luck " << c.Luck);
      int32_t total = 0;
      for (int32_t w : c.Weights) total += w;
      for (int32_t time = 1; time <= 150; ++time) {
        Board(life, time);
        life.P().Lucky = c.Luck;
        int32_t r = DeterministicRandomUtil::NextInt(0, total, total * time * 360);
        int32_t expected = 1;
        for (int i = 0; i < 7; ++i) {
          if (r <= c.Weights[static_cast<size_t>(i)]) {
            expected = ids[i];
            break;
          }
          r -= c.Weights[static_cast<size_t>(i)];
        }
        CardInfo card = CardManager::Instance().GenerateRandomItem();
        EXPECT_EQ(card.CardType, CardType::Item);
        EXPECT_EQ(card.ProId, expected) << "turn " << time;
        EXPECT_EQ(card.Value, expected == 1 ? 20 : 1);
      }
    }
    // Luck 0 (total 105): r 80 is jade, 81 metal rock, 104 earth rock.
    for (auto [r, id] : {std::pair{80, 1}, std::pair{81, 11}, std::pair{104, 15}}) {
      int32_t time = TurnDrawing(r, 105, 105 * 360);
      ASSERT_GT(time, 0);
      Board(life, time);
      EXPECT_EQ(CardManager::Instance().GenerateRandomItem().ProId, id) << "r " << r;
    }
  });
}

// Over many dealt rows the event and item picks are not tied to the band of the kind draw: with the
// kind draw's own id they read the same first sample, so at luck 0 an item card was never jade and
// only the later half of ten equal events was ever dealt.
TEST(CardBoardTest, OverManyRowsEveryEqualEventAndJadeItemCardsAreDealt) {
  Content content = BoardContent();
  for (int32_t i = 0; i < 10; ++i) content.AddEvent(8300 + i, 1, 10);
  InLife(content, [](Life& life) {
    life.Enter();
    std::map<int32_t, int> events, items;
    for (int32_t time = 1; time <= 6000; ++time) {
      Board(life, time);
      CardManager::Instance().GenerateRandomCards();
      for (const CardInfo& card : life.P().CardData.Cards) {
        if (card.CardType == CardType::Event) ++events[card.ProId];
        if (card.CardType == CardType::Item) ++items[card.ProId];
      }
    }
    for (int32_t i = 0; i < 10; ++i) EXPECT_GT(events[8300 + i], 0) << "event " << 8300 + i << " never dealt";
    int itemCards = 0;
    for (auto [id, n] : items) itemCards += n;
    ASSERT_GT(itemCards, 300);
    // Jade weighs 80 of 105 at luck 0: well over half the item cards.
    EXPECT_GT(items[1], itemCards / 2) << "jade item cards: " << items[1] << " of " << itemCards;
  });
}

TEST(CardBoardTest, TheTrialRowAndTheForcedFightRow) {
  InLife(BoardContent(), [](Life& life) {
    Board(life, 3);
    life.P().CardData.Cards = {{CardType::Shop, 0, 0, 0}, {CardType::Item, 1, 20, 0}};
    CardManager::Instance().ChallengeLawCard();
    EXPECT_EQ(life.P().CardData.Cards, (std::vector<CardInfo>{{CardType::Monster, Gate, 0, 0}}));
    EXPECT_TRUE(CardManager::Instance().OnChallenge);
    EXPECT_EQ(life.Seen.TrialCards, 1);
    EXPECT_EQ(DataSaveManager::Instance()->Timer, DataSaveManager::DataSaveTime - DataSaveManager::NoticeSpace);

    // No trial monster on the tier: the row stays, the event still comes.
    CardManager::Instance().OnChallenge = false;
    life.P().MonsterLevel = 4;
    life.P().CardData.Cards = {{CardType::Shop, 0, 0, 0}};
    CardManager::Instance().ChallengeLawCard();
    EXPECT_EQ(life.P().CardData.Cards.size(), 1u);
    EXPECT_EQ(life.P().CardData.Cards[0].CardType, CardType::Shop);
    EXPECT_FALSE(CardManager::Instance().OnChallenge);
    EXPECT_EQ(life.Seen.TrialCards, 2);

    CardManager::Instance().FightMonster(605);
    EXPECT_EQ(life.P().CardData.Cards, (std::vector<CardInfo>{{CardType::Monster, 605, 500, 0}}));
    EXPECT_EQ(life.Seen.Refreshes, 1);
    CardManager::Instance().FightMonster(4242);
    EXPECT_EQ(life.P().CardData.Cards.size(), 1u);
    EXPECT_EQ(life.Seen.Refreshes, 2);
  });
}

TEST(CardBoardTest, ResumingASavedRow) {
  InLife(BoardContent(), [](Life& life) {
    struct Case {
      const char* Name;
      std::vector<CardInfo> Row;
      bool Trial;
    };
    const Case cases[] = {
        {"the trial card resumes as the trial", {{CardType::Monster, Gate, 0, 0}}, true},
        {"a full row", {{CardType::Monster, 605, 500, 0}, {CardType::Shop, 0, 0, 0}, {CardType::Item, 1, 20, 0}}, false},
        {"an empty row", {}, false},
        // A forced fight resumed as a trial would be passed at once: its card starts at full health.
        {"a forced fight stays a normal fight", {{CardType::Monster, 605, 500, 0}}, false},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.Name);
      Board(life, 3);
      life.P().CardData.Cards = c.Row;
      CardManager::Instance().OnChallenge = !c.Trial;
      life.Seen.Clear();
      CardManager::Instance().InitMgr();
      EXPECT_EQ(CardManager::Instance().OnChallenge, c.Trial);
      EXPECT_EQ(life.Seen.Journal, (std::vector<std::string>{c.Trial ? "TrialCard" : "Refresh"}));
      EXPECT_EQ(life.P().CardData.Cards, c.Row);
    }
    // The resumed forced fight is fought as a fight: no trial reward.
    life.Rack({100});
    life.P().Attack = 1000;
    CardManager::Instance().SelectCard(life.P().CardData.Cards[0]);
    life.Run(10);
    EXPECT_EQ(life.P().MonsterLevel, 3);
    ASSERT_EQ(life.Seen.Ends.size(), 1u);
    EXPECT_FALSE(life.Seen.Ends[0].IsChallenge);
  });
}

TEST(CardBoardTest, TheChosenCard) {
  Content content = BoardContent();
  content.AddEvent(8301, 1, 10);
  InLife(content, [](Life& life) {
    life.Enter();
    Board(life, 3);
    life.P().CardData.Cards = {{CardType::Item, 1, 20, 0}, {CardType::Event, 8301, 0, 0}, {CardType::Shop, 0, 0, 0}};
    life.Seen.Clear();
    CardManager::Instance().SelectCard(life.P().CardData.Cards[1]);
    EXPECT_TRUE(life.P().CardData.Cards.empty());
    EXPECT_EQ(life.Seen.Journal, (std::vector<std::string>{"ShowEvent 8301", "Select 1"}));

    // A card no longer in the row: index −1, and it is still carried out.
    life.Seen.Clear();
    CardManager::Instance().SelectCard(CardInfo{CardType::Item, 1, 20, 0});
    EXPECT_EQ(life.Seen.Journal, (std::vector<std::string>{"Reward 1x20", "Select -1"}));
    EXPECT_EQ(CardManager::Instance().SelectCardIndex, -1);
    EXPECT_EQ(life.P().GetItemNum(1), 20);

    life.Seen.Clear();
    life.P().CardData.Cards = {{CardType::Shop, 0, 0, 0}};
    CardManager::Instance().SelectCard(CardInfo{CardType::Shop, 0, 0, 0});
    EXPECT_EQ(life.Seen.Journal, (std::vector<std::string>{"Shop", "Select 0"}));

    // Two equal monster cards: the one picked is the one reported.
    life.Rack({100});
    life.P().CardData.Cards = {{CardType::Monster, 602, 200, 0}, {CardType::Monster, 602, 200, 0}};
    life.Seen.Clear();
    CardManager::Instance().SelectCard(life.P().CardData.Cards[1]);
    EXPECT_EQ(life.Seen.SelectIndexes, (std::vector<int32_t>{1}));
    EXPECT_EQ(life.Seen.Journal.front(), "Begin");
    life.Run(10);
  });
}

TEST(CardBoardTest, ACultivationDealsTheNextRow) {
  InLife(BoardContent(), [](Life& life) {
    Board(life, 0);
    life.Enter();
    life.Enter();  // entering again does not listen twice
    life.Seen.Clear();
    ASSERT_TRUE(PlayerManager::Instance().Cultivate());
    EXPECT_EQ(life.P().CardData.Cards.size(), 3u);
    EXPECT_EQ(life.Seen.Refreshes, 1);
  });
}

}  // namespace
}  // namespace rulestest
