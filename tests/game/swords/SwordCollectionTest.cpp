// The sword collection: opened from the menu over it, the count under each filter, unlocked rows in
// full and the others as silhouettes, recipes, the filter reset on each opening, and the recycling list
// reusing its few cells while scrolling through every sword of the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "SwordsFixture.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/ScrollRect.h"
#include "game/config/Config.h"
#include "game/panels/SwordPanel.h"

namespace swordstest {
namespace {

// Unlocked: two of grade 1, one of grade 2, two of grade 3, one of grade 4.
const std::vector<int> Unlocked = {101, 102, 201, 301, 302, 401};

// Compares the counts, rows and cell texts of the collection with the sword table, and counts the
// unlocked swords from the list above. RowsOfGrade gives the expected total for a filter, where 0
// means every grade. The panel lists pointers to the table's own rows, and the recycling list
// shows them through a few cells that change rows as it scrolls. A cell must therefore be fetched
// again by its row after each change, because the object may by then show another sword.
int RowsOfGrade(int grade) {
  int n = 0;
  for (const cfg::Sword& row : Config::Table().TbSword().DataList()) n += grade == 0 || row.Quality == grade;
  return n;
}

// The index is a row of the list under the current filter and not the id of a sword.
engine::GameObject* CellOf(SwordPanel& panel, int index) { return panel.List()->CellAt(index); }
// Needs a cell that is on show and a text element of that name. Neither is checked for null.
std::string CellText(engine::GameObject* cell, const std::string& name) {
  return cell->GetComponent<FUniversalPanel>()->GetFObject<engine::Text>(name)->GetText();
}

TEST(SwordCollection, TheMenuOpensItOverItselfAndEachFilterCountsItsOwnRows) {
  WithGame(Record({101}, Unlocked), [](Game& game) {
    game.Run({R"({"click": "MenuPanel/F_SwordBtn"})", R"({"advance": 0.2})"});
    ASSERT_NE(OpenPanel<SwordPanel>(), nullptr);
    EXPECT_NE(game.Open("MenuPanel"), nullptr) << "the menu stays open beneath";
    // The 6 is the number of entries in Unlocked. The sword in the rack, 101, is one of them and
    // adds nothing.
    EXPECT_EQ(game.TextOf("SwordPanel/F_Num"), "6/" + std::to_string(RowsOfGrade(0)));

    // Indexed by the filter: place 0 is the total, and grades 1 to 4 give 2 + 1 + 2 + 1 = 6.
    const int unlockedOfGrade[] = {6, 2, 1, 2, 1};
    // The panel opens on filter 0, so the order begins elsewhere and each click is a real change.
    // It ends at 0 to show that the full list comes back.
    for (int filter : {2, 1, 3, 4, 0}) {
      SCOPED_TRACE(filter);
      // The number is spliced into the script line, so filter 2 clicks SwordPanel/Tog2.
      game.Run({R"({"click": "SwordPanel/Tog)" + std::to_string(filter) + R"("})"});
      EXPECT_EQ(game.TextOf("SwordPanel/F_Num"),
                std::to_string(unlockedOfGrade[filter]) + "/" + std::to_string(RowsOfGrade(filter)));
      const auto& listed = OpenPanel<SwordPanel>()->Listed();
      EXPECT_TRUE(std::all_of(listed.begin(), listed.end(),
                              [&](const cfg::Sword* row) { return filter == 0 || row->Quality == filter; }));
      EXPECT_EQ(OpenPanel<SwordPanel>()->List()->ShownIndices().front(), 0) << "back at the top";
    }

    // Back closes it; opened again it lists every sword.
    game.Run({R"({"click": "SwordPanel/Tog3"})", R"({"click": "SwordPanel/F_BackBtn"})"});
    EXPECT_EQ(OpenPanel<SwordPanel>(), nullptr);
    // The panel was closed with grade 3 chosen. If the filter outlived the closing, the list below
    // would be too short.
    game.Run({R"({"advance": 0.4})", R"({"click": "MenuPanel/F_SwordBtn"})"});
    ASSERT_NE(OpenPanel<SwordPanel>(), nullptr);
    EXPECT_EQ(OpenPanel<SwordPanel>()->Listed().size(), static_cast<size_t>(RowsOfGrade(0)));
  });
}

TEST(SwordCollection, UnlockedSwordsShowInFullAndTheOthersAsSilhouettes) {
  WithGame(Record({101}, Unlocked), [](Game& game) {
    ASSERT_TRUE(SwordPanel::Open());
    game.Advance(0.1);
    SwordPanel& panel = *OpenPanel<SwordPanel>();
    const cfg::Sword& open = Config::Table().TbSword().Get(101);
    const cfg::Sword& locked = Config::Table().TbSword().Get(103);
    // Compares addresses: the list must point at the rows of the table itself, in table order, so
    // 101 is row 0 and 103 is row 2.
    ASSERT_EQ(panel.Listed()[0], &open);
    ASSERT_EQ(panel.Listed()[2], &locked);

    engine::GameObject* cell = CellOf(panel, 0);
    ASSERT_NE(cell, nullptr);
    auto* fp = cell->GetComponent<FUniversalPanel>();
    EXPECT_EQ(CellText(cell, "S_Name"), "精金剑");
    EXPECT_EQ(CellText(cell, "S_Attack"), "伤害：110%");
    EXPECT_EQ(CellText(cell, "S_Desc"), SwordManager::Instance().GetSwordDesc(open));
    EXPECT_EQ(CellText(cell, "S_Merge"), "庚金石\n+\n庚金石");
    // White leaves the colours of the picture unchanged.
    EXPECT_EQ(fp->GetFObject<engine::Image>("S_Sword")->GetColor(), engine::Color::White());
    EXPECT_FALSE(fp->GetFObject("S_Lock")->ActiveSelf());

    cell = CellOf(panel, 2);
    ASSERT_NE(cell, nullptr);
    // The panel component belongs to one cell, so it has to be fetched again for the locked one.
    fp = cell->GetComponent<FUniversalPanel>();
    EXPECT_EQ(CellText(cell, "S_Name"), locked.SwordName) << "the name shows even when locked";
    // A locked sword still shows its attack. Only the description and the recipe are held back.
    EXPECT_EQ(CellText(cell, "S_Attack"), "伤害：" + std::to_string(locked.Attack) + "%");
    EXPECT_EQ(CellText(cell, "S_Desc"), "");
    EXPECT_EQ(CellText(cell, "S_Merge"), "");
    // Opaque black as a tint blackens the picture but keeps its outline.
    EXPECT_EQ(fp->GetFObject<engine::Image>("S_Sword")->GetColor(), engine::Color(0, 0, 0, 1));
    EXPECT_NE(fp->GetFObject<engine::Image>("S_Sword")->GetSprite(), nullptr) << "a silhouette of the real sword";
    EXPECT_TRUE(fp->GetFObject("S_Lock")->ActiveSelf());
  });
}

TEST(SwordCollection, ARecipeNamesItsRocksAndSwordsOnePerLineJoinedByPlus) {
  WithGame(Record({101}), [](Game&) {
    // The row is built by hand and mixes both kinds of ingredient in one array: 11 names a rock
    // and 201 a sword.
    nlohmann::json row = {{"id", 999},   {"quality", 3}, {"special", 0},       {"swordName", "试剑"},
                          {"merge", {11, 11, 201}},      {"attack", 100},      {"desc", ""},
                          {"effect", 0}, {"effectValue", 0}, {"effectValue2", 0}, {"cost", 1}, {"img", "Sword101"}};
    // A repeated ingredient is written out each time and not turned into a count, so the two 11s
    // give two lines.
    EXPECT_EQ(SwordPanel::GetMergeDesc(cfg::Sword(row)), "庚金石\n+\n庚金石\n+\n庚金剑");
    // A sword of the table: a sword and the law rock.
    EXPECT_EQ(SwordPanel::GetMergeDesc(Config::Table().TbSword().Get(401)),
              Config::Table().TbSword().Get(307).SwordName + "\n+\n法则石");
  });
}

TEST(SwordCollection, TheListReusesItsFewCellsWhileScrollingThroughEverySword) {
  WithGame(Record({101}, Unlocked), [](Game& game) {
    ASSERT_TRUE(SwordPanel::Open());
    game.Advance(0.1);
    SwordPanel& panel = *OpenPanel<SwordPanel>();
    engine::RecyclingList& list = *panel.List();
    engine::ScrollRect& scroll = *list.GetGameObject()->GetComponent<engine::ScrollRect>();
    engine::GameObject& content = *scroll.Content->GetGameObject();
    const int rows = static_cast<int>(panel.Listed().size());
    ASSERT_EQ(rows, RowsOfGrade(0));
    // The number of rows on show at the top is the measure for the limits on cells below.
    const size_t inView = list.ShownIndices().size();
    ASSERT_GE(inView, 3u);
    // If all rows fitted into the view, nothing would ever be reused and the test would prove
    // nothing.
    ASSERT_LT(inView, static_cast<size_t>(rows));

    std::set<int> seen;
    std::set<engine::GameObject*> objects;
    // Steps of 90 units have to stay smaller than the view, or rows could pass between two samples
    // without being seen. The loop has no condition and ends only through the break or the
    // assertion below.
    for (float y = 0;; y += 90) {
      scroll.SetContentAnchoredPosition({0, y});
      // The list needs a frame after the move to give the cells their new rows.
      game.Advance(game.App.Options().FrameStep);
      for (int index : list.ShownIndices()) {
        engine::GameObject* cell = list.CellAt(index);
        seen.insert(index);
        // A set of addresses, so a cell that is used again for another row is counted once.
        objects.insert(cell);
        EXPECT_EQ(CellText(cell, "S_Name"), panel.Listed()[index]->SwordName) << "row " << index << " at " << y;
        const bool unlocked = SwordManager::Instance().IsUnlockSword(panel.Listed()[index]->Id);
        // A reused cell must not keep the recipe of the row it showed before, so it has to be
        // cleared for locked swords and filled for unlocked ones.
        EXPECT_EQ(CellText(cell, "S_Merge").empty(), !unlocked) << "row " << index;
      }
      // The last row has come into view, so every row has had its turn.
      if (list.ShownIndices().back() == rows - 1) break;
      // Stops a list that never gets there, after about 445 steps.
      ASSERT_LT(y, 40000) << "the list never reached its end";
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(rows)) << "every sword of the table came into view";
    // One more than the first view, because a row leaving at the top and one entering at the
    // bottom can both be partly visible.
    EXPECT_LE(objects.size(), inView + 1) << "cells leaving the view are reused for the rows entering it";
    EXPECT_LE(content.ChildCount(), static_cast<int>(inView) + 2);  // the hidden template and one spare line
  });
}

}  // namespace
}  // namespace swordstest
