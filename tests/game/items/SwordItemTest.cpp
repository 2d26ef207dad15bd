// The rack sword widget: its picture, the strike's path and timings, the effect shake, and
// drag-to-swap decided by what lies under the pointer at release, with taps opening details.
#include "game/panels/items/SwordItem.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/IdleAnimation.h"
#include "game/items/ItemsFixture.h"

namespace {
using itemstest::Board;
using rulestest::Life;
using testing_support::Near;

constexpr engine::Vec2 ArenaPos{540, 1400};  // the point swords fly at: the items' grandparent
constexpr float RackY = 300;
constexpr float SlotX[] = {340, 540, 740};

// Three rack swords (kinds 101, 102, 103 as swords 1, 2, 3) in a rack under the arena.
struct Rack {
  explicit Rack(Life& life, Board& board) : L(life) {
    life.Rack({101, 102, 103});
    engine::GameObject* arena = life.Engine.GetScene().CreateObject("Arena", board.Root);
    arena->Transform().SetPosition(ArenaPos);
    // The rack hangs under the arena and the swords under the rack, which makes the arena each
    // sword's grandparent. Positions are set in canvas coordinates, whatever the parent.
    engine::GameObject* rack = life.Engine.GetScene().CreateObject("Rack", arena);
    rack->Transform().SetPosition({540, RackY});
    for (int i = 0; i < 3; ++i) {
      engine::GameObject* made = ResLoader::Create("UIPanel/Item/SwordItem.prefab", rack);
      made->Transform().SetPosition({SlotX[i], RackY});
      Items.push_back(made->GetComponent<SwordItem>());
      Items[i]->SetInfo(life.P().SwordData.SwordList[i]);
    }
    life.Run(1.0 / 60);
  }
  // Pointer input at a canvas point (one unit per pixel; screen y runs down).
  static engine::Vec2 Screen(engine::Vec2 world) { return {world.X, 1920 - world.Y}; }
  engine::EventSystem& Input() { return L.Engine.Service<engine::EventSystem>(); }
  // Each pointer event gets a frame of its own, so a test can check the state after every point of
  // a path.
  void Down(engine::Vec2 at) { Input().PushPointerDown(Screen(at)), L.Engine.Step(1.0 / 60); }
  void Move(engine::Vec2 at) { Input().PushPointerMove(Screen(at)), L.Engine.Step(1.0 / 60); }
  void Up(engine::Vec2 at) { Input().PushPointerUp(Screen(at)), L.Engine.Step(1.0 / 60); }
  // Presses at the first point, moves through the rest and releases at the last. The path must not
  // be empty; a single point gives a press and a release without a move, which is a tap.
  void Drag(std::vector<engine::Vec2> path) {
    Down(path.front());
    for (size_t i = 1; i < path.size(); ++i) Move(path[i]);
    Up(path.back());
  }

  Life& L;
  std::vector<SwordItem*> Items;
};

// Strike, shake and drag are read from the picture inside the item, not from the item itself, so
// local position {0, 0} means home.
engine::RectTransform& PictureRt(SwordItem* s) { return s->Picture()->GetGameObject()->Transform(); }
const engine::Color Yellow(1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f);

TEST(SwordItem, ShowsThePictureOfItsKind) {
  itemstest::OnBoard([](Life& life, Board& board) {
    Rack rack(life, board);
    for (int i = 0; i < 3; ++i) {
      auto expected = ResLoader::LoadSprite("Image/Sword/Sword" + std::to_string(101 + i) + ".png");
      ASSERT_NE(expected, nullptr);
      EXPECT_EQ(rack.Items[i]->Picture()->GetSprite(), expected);
      EXPECT_EQ(rack.Items[i]->Info.ID, i + 1);
    }
  });
}

TEST(SwordItem, StrikeFliesFromAboveTheArenaThroughItAndLandsAtHalfASecond) {
  itemstest::OnBoard([](Life& life, Board& board) {
    Rack rack(life, board);
    SwordItem* sword = rack.Items[0];
    // Relative to the sword, as the picture's local position is: {540 - 340, 1400 - 300} = {200,
    // 1100} for the first slot.
    const engine::Vec2 target{ArenaPos.X - SlotX[0], ArenaPos.Y - RackY};
    auto* idle = sword->Picture()->GetGameObject()->GetComponent<engine::IdleAnimation>();
    // One step outside the allowed offsets of -300 to 299 on each side, so the first strike
    // replaces both.
    int lowest = 300, highest = -301;
    // The sideways offset of the start point varies between strikes, so its range is sampled over
    // 40 of them. FinishAttack at the end of each pass brings the picture home for the next.
    for (int strike = 0; strike < 40; ++strike) {
      EXPECT_FLOAT_EQ(sword->DoAttack(), 0.5f);
      EXPECT_TRUE(Near(sword->AttackTargetPos(), target));
      EXPECT_TRUE(idle->IsPaused());
      life.Run(0.2);
      EXPECT_LT(sword->Picture()->GetColor().A, 0.5f);
      life.Run(0.1);  // 0.3 s: placed above the target, turned toward it, fading in
      engine::Vec2 start = PictureRt(sword).LocalPosition();
      EXPECT_NEAR(start.Y, target.Y + 500, 1e-2);
      float offset = start.X - target.X;
      EXPECT_NEAR(offset, std::round(offset), 1e-2);
      lowest = std::min(lowest, static_cast<int>(std::round(offset)));
      highest = std::max(highest, static_cast<int>(std::round(offset)));
      // Direction of flight from start to target, plus 90 because rotation 0 stands for a flight
      // straight down: offset 0 gives -90 + 90 = 0, offset 200 gives about -111.8 + 90 = -21.8.
      float angle = std::atan2(-500.0f, -offset) * 180 / std::numbers::pi_v<float> + 90;
      EXPECT_NEAR(PictureRt(sword).Rotation(), angle, 1e-2);
      EXPECT_FLOAT_EQ(PictureRt(sword).LocalScale().X, 1.5f);
      life.Run(0.2);  // 0.5 s: visible again
      EXPECT_FLOAT_EQ(sword->Picture()->GetColor().A, 1);
      life.Run(0.12);  // past 0.6 s: 2000 units along the line, through the target
      engine::Vec2 end = PictureRt(sword).LocalPosition();
      float len = std::sqrt(offset * offset + 500 * 500);
      // Start and target are at most about 583 units apart (offset -300), so 2000 units go well
      // past it. With offset 0 the height runs from 1600 to -400, through 1100 at the target.
      EXPECT_TRUE(Near(end, {start.X - 2000 * offset / len, start.Y - 2000 * 500 / len}, 0.05f));
      sword->FinishAttack();
      // Read before another frame runs, since the idle animation is running again and moves the
      // picture.
      EXPECT_TRUE(Near(PictureRt(sword).LocalPosition(), {0, 0}));
      EXPECT_FLOAT_EQ(PictureRt(sword).Rotation(), 0);
      EXPECT_FALSE(idle->IsPaused());
    }
    EXPECT_GE(lowest, -300);
    EXPECT_LE(highest, 299);
    EXPECT_LT(lowest, highest);
  });
}

TEST(SwordItem, EffectShakeTurnsThePictureAndSettles) {
  itemstest::OnBoard([](Life& life, Board& board) {
    Rack rack(life, board);
    SwordItem* sword = rack.Items[1];
    // The idle animation is paused and the rotation zeroed, so what turns the picture below is the
    // shake alone.
    sword->Picture()->GetGameObject()->GetComponent<engine::IdleAnimation>()->Pause();
    PictureRt(sword).SetRotation(0);
    sword->EffectSword(SwordEffectEvent{});
    life.Run(0.1);
    EXPECT_GT(std::fabs(PictureRt(sword).Rotation()), 1);
    life.Run(0.25);
    EXPECT_NEAR(PictureRt(sword).Rotation(), 0, 1e-3);
  });
}

TEST(SwordItem, ReleaseOverAnotherSwordSwapsTheTwo) {
  itemstest::OnBoard([](Life& life, Board& board) {
    Rack rack(life, board);
    rack.Down({SlotX[0], RackY});
    // This first move only starts the drag; a partner is picked up by the moves after it.
    rack.Move({SlotX[0] + 30, RackY});
    rack.Move({SlotX[1], RackY});
    // SwapSword is the sword now under the dragging pointer. It is marked yellow, and moving on to
    // another turns the former one white again.
    EXPECT_EQ(rack.Items[0]->SwapSword(), rack.Items[1]);
    EXPECT_EQ(rack.Items[1]->Picture()->GetColor(), Yellow);
    rack.Move({SlotX[2], RackY + 20});
    EXPECT_EQ(rack.Items[0]->SwapSword(), rack.Items[2]);
    EXPECT_EQ(rack.Items[1]->Picture()->GetColor(), engine::Color::White());
    // The dragged picture follows the pointer, in the item's own space.
    EXPECT_TRUE(Near(PictureRt(rack.Items[0]).AnchoredPosition(), {SlotX[2] - SlotX[0], 20}, 0.5f));
    rack.Up({SlotX[2], RackY + 20});
    // Only the two ends trade places; 102, passed on the way, stays in the middle.
    EXPECT_EQ(life.RackKinds(), (std::vector<int32_t>{103, 102, 101}));
    ASSERT_EQ(life.Seen.Swaps.size(), 1u);
    EXPECT_EQ(rack.Items[2]->Picture()->GetColor(), engine::Color::White());
    life.Run(0.25);  // back home; the resumed idle bob has barely started
    EXPECT_TRUE(Near(PictureRt(rack.Items[0]).AnchoredPosition(), {0, 0}, 0.5f));
    EXPECT_FALSE(rack.Items[0]->Picture()->GetGameObject()->GetComponent<engine::IdleAnimation>()->IsPaused());
  });
}

TEST(SwordItem, ReleaseOverEmptySpaceSwapsNothingEvenWithAHighlightedPartner) {
  itemstest::OnBoard([](Life& life, Board& board) {
    Rack rack(life, board);
    // The path crosses the second sword, then ends 500 above the rack. What lies under the release
    // point decides, not the sword passed before.
    rack.Drag({{SlotX[0], RackY}, {SlotX[0] + 30, RackY}, {SlotX[1], RackY}, {SlotX[1], RackY + 500}});
    EXPECT_EQ(life.RackKinds(), (std::vector<int32_t>{101, 102, 103}));
    EXPECT_TRUE(life.Seen.Swaps.empty());
    EXPECT_EQ(rack.Items[0]->SwapSword(), nullptr);
    EXPECT_EQ(rack.Items[1]->Picture()->GetColor(), engine::Color::White());
  });
}

TEST(SwordItem, TapOpensDetailsButNotAfterADrag) {
  itemstest::OnBoard([](Life& life, Board& board) {
    Rack rack(life, board);
    std::vector<std::pair<int32_t, engine::Vec2>> opened;
    SwordItem::OpenDesc = [&](int32_t id, engine::Vec2 pos) { opened.emplace_back(id, pos); };
    rack.Drag({{SlotX[1], RackY}, {SlotX[1] + 30, RackY}, {SlotX[1] + 40, RackY}});
    EXPECT_TRUE(opened.empty());
    // A drag that begins and is released in the same move of 12 pixels never gets a drag step.
    rack.Drag({{SlotX[1], RackY}, {SlotX[1] + 12, RackY}});
    EXPECT_TRUE(opened.empty());
    // Press and release with no move between, hence a tap. It reports the sword's id 2, not its
    // kind 102.
    rack.Drag({{SlotX[1], RackY}});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, 2);
    EXPECT_TRUE(Near(opened[0].second, {SlotX[1], RackY}));
    // The callback is static and refers to the local `opened`, so it is cleared before that goes
    // out of scope.
    SwordItem::OpenDesc = nullptr;
  });
}

}  // namespace
