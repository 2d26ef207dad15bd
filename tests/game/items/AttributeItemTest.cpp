// The attribute widget: the value shown at binding, the pulse and floating difference of a change,
// and a second change restarting the float.
#include "game/panels/items/AttributeItem.h"

#include "engine/tween/TweenManager.h"
#include "game/data/ConstDef.h"
#include "game/items/ItemsFixture.h"

namespace {
using itemstest::Board;
using rulestest::Life;

// Binds the attribute widget to a life that starts at 50, changes the value, and samples the
// widget while time is moved forward by hand. SetInfo comes first in each case, as later
// differences are counted from the value it stores. RefreshValue takes the new value from the
// record and ChangeValue is handed it; both end in the same pulse on the item and the same float
// of S_Change, which ChangeState reads.
constexpr float StartY = 40;  // the change text's anchored height in the layout

struct Float {
  float Y, Alpha;
};
// Height and alpha are taken together, since a restarted float must reset both.
Float ChangeState(AttributeItem* item) {
  auto* text = Board::Element<engine::Text>(item, "S_Change");
  return {text->GetGameObject()->Transform().AnchoredPosition().Y, text->GetColor().A};
}

TEST(AttributeItem, BindsWithoutAnimationAndIgnoresAnUnchangedValue) {
  itemstest::OnBoard([](Life& life, Board& board) {
    auto* item = board.Make<AttributeItem>("AttributeItem");
    ASSERT_NE(item, nullptr);
    item->SetInfo(ConstDef::LifeId, item->GetGameObject()->GetComponent<FUniversalPanel>());
    EXPECT_EQ(item->CurValue, 50);
    EXPECT_EQ(Board::TextOf(item, "S_Value"), "50");
    // Binding shows the value at once. A running tween here would mean that the first value was
    // treated as a change.
    EXPECT_EQ(engine::Tweens().Count(), 0);

    item->RefreshValue();  // still 50
    EXPECT_EQ(engine::Tweens().Count(), 0);
    EXPECT_EQ(Board::TextOf(item, "S_Change"), "");

    // Writing to the record alone does not move the widget; the RefreshValue below picks it up,
    // and 57 - 50 gives +7.
    life.P().Life = 57;
    item->RefreshValue();
    EXPECT_EQ(item->CurValue, 57);
    EXPECT_EQ(Board::TextOf(item, "S_Value"), "57");
    EXPECT_EQ(Board::TextOf(item, "S_Change"), "+7");
    EXPECT_EQ(engine::Tweens().Count(), 2);  // the pulse and the float
  });
}

TEST(AttributeItem, DifferenceFloatsToHeight100AndFadesInOneSecond) {
  itemstest::OnBoard([](Life& life, Board& board) {
    auto* item = board.Make<AttributeItem>("AttributeItem");
    item->SetInfo(ConstDef::LifeId, item->GetGameObject()->GetComponent<FUniversalPanel>());
    item->ChangeValue(47);
    EXPECT_EQ(Board::TextOf(item, "S_Change"), "-3");
    EXPECT_FLOAT_EQ(ChangeState(item).Y, StartY);
    EXPECT_FLOAT_EQ(ChangeState(item).Alpha, 1);

    life.Run(0.1);
    EXPECT_NE(item->GetGameObject()->Transform().LocalScale().X, 1.0f);  // pulsing
    life.Run(0.4);
    // Half a second in. The bounds are strict but loose, so they hold for any steady curve between
    // the two ends.
    Float mid = ChangeState(item);
    EXPECT_GT(mid.Y, StartY);
    EXPECT_LT(mid.Y, 100);
    EXPECT_GT(mid.Alpha, 0);
    EXPECT_LT(mid.Alpha, 1);

    // Brings the total to 1.05 seconds, just past the float's end.
    life.Run(0.55);
    EXPECT_NEAR(ChangeState(item).Y, 100, 1e-3);
    EXPECT_FLOAT_EQ(ChangeState(item).Alpha, 0);
    EXPECT_FLOAT_EQ(item->GetGameObject()->Transform().LocalScale().X, 1.0f);  // the pulse fades out
  });
}

TEST(AttributeItem, SecondChangeRestartsTheFloatAndTheFirstEndDoesNotHideIt) {
  itemstest::OnBoard([](Life& life, Board& board) {
    auto* item = board.Make<AttributeItem>("AttributeItem");
    item->SetInfo(ConstDef::LifeId, item->GetGameObject()->GetComponent<FUniversalPanel>());
    item->ChangeValue(55);
    life.Run(0.6);
    // The difference is taken from the last shown value: 57 - 55 gives +2, not the +7 it would be
    // from the bound 50.
    item->ChangeValue(57);
    EXPECT_EQ(Board::TextOf(item, "S_Change"), "+2");
    EXPECT_FLOAT_EQ(ChangeState(item).Y, StartY);
    EXPECT_FLOAT_EQ(ChangeState(item).Alpha, 1);

    // 1.1 seconds after the first change but only 0.5 into the second. If the first float's end
    // still ran, the alpha would already be 0.
    life.Run(0.5);  // past the first float's end
    EXPECT_GT(ChangeState(item).Alpha, 0.2f);
    EXPECT_LT(ChangeState(item).Y, 100);

    life.Run(0.55);
    EXPECT_FLOAT_EQ(ChangeState(item).Alpha, 0);
  });
}

TEST(AttributeItem, ChangesInQuickSuccessionLeaveTheItemAtRest) {
  itemstest::OnBoard([](Life& life, Board& board) {
    auto* item = board.Make<AttributeItem>("AttributeItem");
    item->SetInfo(ConstDef::LifeId, item->GetGameObject()->GetComponent<FUniversalPanel>());
    item->ChangeValue(55);
    life.Run(0.15);  // mid-pulse
    ASSERT_NE(item->GetGameObject()->Transform().LocalScale().X, 1.0f);
    // The scale is off 1 at this moment. A second pulse that took it as its resting size would
    // leave the item the wrong size for good.
    item->ChangeValue(57);
    // Long enough for the pulse to finish, though the one-second float is still under way, so only
    // the scale is checked.
    life.Run(0.6);
    EXPECT_FLOAT_EQ(item->GetGameObject()->Transform().LocalScale().X, 1.0f);
    EXPECT_FLOAT_EQ(item->GetGameObject()->Transform().LocalScale().Y, 1.0f);
  });
}

}  // namespace
