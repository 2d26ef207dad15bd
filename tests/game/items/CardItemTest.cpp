// The card widget: the face of each card kind, the dealing timings, the hit reaction, choosing
// through the board, and the consume, discard and escape animations.
#include "game/panels/items/CardItem.h"

#include <vector>

#include "engine/tween/TweenManager.h"
#include "framework/controls/XButton.h"
#include "game/data/ConstDef.h"
#include "game/items/ItemsFixture.h"
#include "support/LogLines.h"

namespace {
using itemstest::Board;
using rulestest::Life;
using testing_support::Near;

engine::Vec2 Pos(CardItem* card) { return card->GetGameObject()->Transform().Position(); }
float ScaleOf(CardItem* card) { return card->GetGameObject()->Transform().LocalScale().X; }
float GroupAlpha(CardItem* card) { return card->GetGameObject()->GetComponent<engine::CanvasGroup>()->Alpha; }
engine::Image* Picture(CardItem* card) { return Board::Element<engine::Image>(card, "S_Img"); }
engine::Image* Grey(CardItem* card) { return Board::Element<engine::Image>(card, "S_Grey"); }

// The value 30 is the current health. The 40 behind the slash in "30/40", the tier 1 and the
// picture name come from the table record of monster 501.
const CardInfo MonsterCard{CardType::Monster, 501, 30, 0};
const CardInfo EventCard{CardType::Event, 601, 0, 0};

TEST(CardItem, FaceByCardKind) {
  struct Case {
    CardInfo Card;
    std::string Desc, Hp, Level;
    engine::Vec2 Size;
    std::string Picture;
  };
  // The monster leads because it alone fills S_HP and S_Level: only after it do the empty strings
  // of the event case show that old text was cleared.
  const std::vector<Case> cases = {
      {MonsterCard, "妖501", "30/40", "境1", {150, 200}, "Image/Monster/Monster0001.png"},
      {EventCard, "事601", "", "", {160, 160}, "Image/Common/Event.png"},
      {{CardType::Item, ConstDef::JadeId, 20, 0}, "仙玉", "", "", {120, 120}, "Image/Item/Jade.png"},
      {{CardType::Shop, 0, 0, 0}, "商店", "", "", {170, 170}, "Image/Common/Shop.png"},
  };
  itemstest::OnBoard([&](Life&, Board& board) {
    auto* card = board.Make<CardItem>("CardItem");
    ASSERT_NE(card, nullptr);
    // One widget redrawn through every kind: each face empties what the previous one wrote.
    for (const Case& c : cases) {
      SCOPED_TRACE(c.Desc);
      card->SetInfo(&c.Card);
      EXPECT_EQ(Board::TextOf(card, "S_Desc"), c.Desc);
      EXPECT_EQ(Board::TextOf(card, "S_HP"), c.Hp);
      EXPECT_EQ(Board::TextOf(card, "S_Level"), c.Level);
      EXPECT_TRUE(Near(Picture(card)->GetGameObject()->Transform().Size(), c.Size));
      auto expected = ResLoader::LoadSprite(c.Picture);
      // Without this stop a missing file would make the expected sprite null, and a card without a
      // picture would then match it.
      ASSERT_NE(expected, nullptr) << c.Picture;
      EXPECT_EQ(Picture(card)->GetSprite(), expected);
    }
  });
}

TEST(CardItem, MissingCardLogsAndKeepsTheFace) {
  itemstest::OnBoard([](Life&, Board& board) {
    auto* card = board.Make<CardItem>("CardItem");
    card->SetInfo(&MonsterCard);
    std::vector<std::string> errors;
    {
      // The collector is alive for this one call and its lines are copied out before it goes, so
      // the comparison below covers the null call alone: exactly one error with this text.
      testing_support::LogLines logs;
      card->SetInfo(nullptr);
      errors = logs.ErrorLines();
    }
    EXPECT_EQ(errors, std::vector<std::string>{"卡牌空数据"});
    EXPECT_EQ(Board::TextOf(card, "S_Desc"), "妖501");
    EXPECT_EQ(card->Info()->ProId, 501);
  });
}

TEST(CardItem, DealtRowStartsTogetherAndLaterCardsLandFirst) {
  itemstest::OnBoard([](Life& life, Board& board) {
    std::vector<CardItem*> cards;
    std::vector<engine::Vec3> ends = {{240, 900}, {540, 900}, {840, 900}};
    for (int i = 0; i < 3; ++i) {
      cards.push_back(board.Make<CardItem>("CardItem"));
      cards[i]->SetInfo(&MonsterCard);
      // A card's index sets its landing time: 0.5 s for index 0, 0.4 s for 1 and 0.3 s for 2. The
      // start pose is applied inside the call, so it can be read before a frame runs: ten units
      // left of the end, scale 0.3, rotation 50.
      cards[i]->PlayOpenCard(i, ends[i]);
      EXPECT_TRUE(Near(Pos(cards[i]), {ends[i].X - 10, ends[i].Y}));
      EXPECT_FLOAT_EQ(ScaleOf(cards[i]), 0.3f);
      EXPECT_FLOAT_EQ(cards[i]->GetGameObject()->Transform().Rotation(), 50);
    }
    life.Run(1.0 / 60);
    for (CardItem* c : cards) EXPECT_GT(ScaleOf(c), 0.3f);  // all moving at once

    life.Run(0.3 - 1.0 / 60);  // 0.3 s: the third card is in place, on the frame its time falls on
    EXPECT_TRUE(Near(Pos(cards[2]), {840, 900}));
    EXPECT_FLOAT_EQ(ScaleOf(cards[2]), 1);
    EXPECT_LT(ScaleOf(cards[0]), 1);
    EXPECT_LT(ScaleOf(cards[1]), 1);

    life.Run(0.1);  // 0.4 s
    EXPECT_FLOAT_EQ(ScaleOf(cards[1]), 1);
    EXPECT_LT(ScaleOf(cards[0]), 1);

    life.Run(0.1);  // 0.5 s
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(Near(Pos(cards[i]), {ends[i].X, ends[i].Y}));
      EXPECT_FLOAT_EQ(ScaleOf(cards[i]), 1);
      // EXPECT_FLOAT_EQ allows a few units in the last place, which next to zero is almost
      // nothing, so a rotation that returns to 0 is checked with an absolute tolerance.
      EXPECT_NEAR(cards[i]->GetGameObject()->Transform().Rotation(), 0, 1e-3);
    }
  });
}

TEST(CardItem, StrikeClampsHealthAtZeroFlashesRedAndSettles) {
  itemstest::OnBoard([](Life& life, Board& board) {
    auto* card = board.Make<CardItem>("CardItem");
    card->SetInfo(&MonsterCard);
    card->SetValue(-5);
    // The blow shows at once: scale 1.8 and red are read before a frame runs. The value -5 appears
    // as 0 in the text.
    card->BeAttack();
    EXPECT_EQ(Board::TextOf(card, "S_HP"), "0/40");
    EXPECT_FLOAT_EQ(ScaleOf(card), 1.8f);
    EXPECT_EQ(Picture(card)->GetColor(), engine::Color(1, 0, 0, 1));
    life.Run(0.12);
    // The hit settles at 1.2 and not at 1, the same scale a chosen card has in the next test.
    EXPECT_FLOAT_EQ(ScaleOf(card), 1.2f);
    EXPECT_EQ(Picture(card)->GetColor(), engine::Color::White());
    EXPECT_NEAR(card->GetGameObject()->Transform().Rotation(), 0, 1e-3);
  });
}

TEST(CardItem, ChoosingAnEventCardCarriesItOutAndConsumesItAfterHalfASecond) {
  itemstest::OnBoard([](Life& life, Board& board) {
    life.P().CardData.Cards = {MonsterCard, EventCard};
    auto* card = board.Make<CardItem>("CardItem");
    // The widget gets a pointer into the player's own card vector, which the choice empties. A
    // widget that held only this pointer would have nothing valid to read when the card is
    // consumed.
    card->SetInfo(&life.P().CardData.Cards[1]);
    card->PlayOpenCard(1, {700, 900});
    life.Run(0.5);
    // The board empties its row when a card is chosen; the widget must still act on its card.
    card->GetGameObject()->GetComponent<XButton>()->ClickEvent();
    EXPECT_EQ(life.Seen.SelectIndexes, std::vector<int32_t>{1});
    EXPECT_EQ(life.Seen.ShownEvents, std::vector<int32_t>{601});
    EXPECT_TRUE(life.P().CardData.Cards.empty());

    life.Run(0.35);
    // The chosen card has moved from {700, 900} to the row's own origin, world {540, 900}.
    EXPECT_TRUE(Near(card->GetGameObject()->Transform().LocalPosition(), {0, 0}));
    EXPECT_FLOAT_EQ(ScaleOf(card), 1.2f);
    EXPECT_FLOAT_EQ(GroupAlpha(card), 1);  // consuming starts at 0.5 s

    life.Run(0.4);  // 0.75 s: the grey veil is in, the card fading
    EXPECT_FLOAT_EQ(Grey(card)->GetColor().A, 1);
    EXPECT_GT(GroupAlpha(card), 0);
    EXPECT_LT(GroupAlpha(card), 1);

    life.Run(0.6);  // past 1.3 s: hidden and reset beside its place
    // The reset works from the dealt place, not from the centre where the card was shown: 700 + 10
    // = 710. A deal starts on the other side, at 690.
    EXPECT_TRUE(Near(Pos(card), {710, 900}));
    EXPECT_FLOAT_EQ(GroupAlpha(card), 1);
    EXPECT_FLOAT_EQ(Grey(card)->GetColor().A, 0);
    EXPECT_EQ(Picture(card)->GetColor(), engine::Color::White());
  });
}

TEST(CardItem, ChoosingAMonsterCardStaysForTheFight) {
  itemstest::OnBoard([](Life& life, Board& board) {
    life.P().CardData.Cards = {MonsterCard};
    auto* card = board.Make<CardItem>("CardItem");
    card->SetInfo(&life.P().CardData.Cards[0]);
    card->PlayOpenCard(0, {540, 900});
    life.Run(0.5);
    card->OnClickCard();
    EXPECT_EQ(life.Seen.SelectIndexes, std::vector<int32_t>{0});
    EXPECT_EQ(life.Seen.Begins, 1);
    // Longer than the 1.3 s after which a chosen event card is gone, so an unfaded card here means
    // that no consuming was started.
    life.Run(1.5);
    EXPECT_FLOAT_EQ(GroupAlpha(card), 1);
    EXPECT_FLOAT_EQ(Grey(card)->GetColor().A, 0);
  });
}

TEST(CardItem, DiscardWinAndEscape) {
  itemstest::OnBoard([](Life& life, Board& board) {
    auto* discarded = board.Make<CardItem>("CardItem");
    auto* beaten = board.Make<CardItem>("CardItem");
    auto* escaped = board.Make<CardItem>("CardItem");
    // Only the first entry names std::pair, which fixes the element type of the list. All three
    // cards get index 0 and so land at 0.5 s, within the 0.55 s run below.
    for (auto [card, x] : {std::pair{discarded, 240.f}, {beaten, 540.f}, {escaped, 840.f}}) {
      card->SetInfo(&MonsterCard);
      card->PlayOpenCard(0, {x, 900});
    }
    life.Run(0.55);
    discarded->PlayBack();
    // A win consumes the card; with false it ends as PlayBack leaves it, at scale 0 and ten units
    // right of its place.
    beaten->AttackOver(true);
    escaped->AttackOver(false);
    life.Run(0.3);
    EXPECT_GT(ScaleOf(discarded), 0);
    // Unlike a chosen event card there is no half-second wait: consuming starts with the call, so
    // what ends by 1.3 s there is over by 0.85 s here.
    EXPECT_LT(GroupAlpha(beaten), 1);
    life.Run(0.25);  // 0.55 s
    EXPECT_TRUE(Near(Pos(discarded), {250, 900}));
    EXPECT_FLOAT_EQ(ScaleOf(discarded), 0);
    EXPECT_TRUE(Near(Pos(escaped), {850, 900}));
    EXPECT_FLOAT_EQ(ScaleOf(escaped), 0);
    EXPECT_GT(GroupAlpha(beaten), 0);
    life.Run(0.3);  // 0.85 s: the beaten card is consumed and reset
    EXPECT_TRUE(Near(Pos(beaten), {550, 900}));
    EXPECT_FLOAT_EQ(GroupAlpha(beaten), 1);
    // Ten units aside is still on screen: the reset card is switched off until it is dealt again.
    EXPECT_FALSE(beaten->GetGameObject()->ActiveSelf());
  });
}

}  // namespace
