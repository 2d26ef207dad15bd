// Board widgets copied from a bound one (a list group's template that was drawn, a copied row): the
// copy binds its own elements and never draws into the original.
#include <string>

#include "engine/core/Scene.h"
#include "game/data/ConstDef.h"
#include "game/items/ItemsFixture.h"
#include "game/panels/items/AttributeItem.h"
#include "game/panels/items/CardItem.h"
#include "game/panels/items/SwordItem.h"

namespace {
using itemstest::Board;
using rulestest::Life;

// Copies a widget's whole game object under the same parent and returns the copy's component of
// the same type. Draw the original first, or the copy has no bound state to inherit.
template <class T>
T* CloneOf(Life& life, T* original) {
  engine::GameObject* copy = life.Engine.GetScene().Instantiate(*original->GetGameObject(),
                                                                original->GetGameObject()->Parent());
  return copy->GetComponent<T>();
}

TEST(WidgetClone, ACopyOfABoundWidgetDrawsIntoItselfOnly) {
  itemstest::OnBoard([](Life& life, Board& board) {
    auto* card = board.Make<CardItem>("CardItem");
    const CardInfo monster{CardType::Monster, 501, 30, 0};
    card->SetInfo(&monster);
    CardItem* cardCopy = CloneOf(life, card);
    const CardInfo event{CardType::Event, 601, 0, 0};
    cardCopy->SetInfo(&event);
    EXPECT_EQ(Board::TextOf(card, "S_Desc"), "妖501");
    EXPECT_EQ(Board::TextOf(cardCopy, "S_Desc"), "事601");
    // Changes the copy's card only; the original must keep its 30, which shows that the two hold
    // separate card data.
    cardCopy->SetValue(-3);
    EXPECT_EQ(card->Info()->Value, 30);

    life.Rack({101, 102});
    auto* sword = board.Make<SwordItem>("SwordItem");
    sword->SetInfo(life.P().SwordData.SwordList[0]);
    SwordItem* swordCopy = CloneOf(life, sword);
    // The two swords have different pictures, so a copy drawing through the original's image would
    // turn that one into Sword102.
    swordCopy->SetInfo(life.P().SwordData.SwordList[1]);
    EXPECT_EQ(sword->Picture()->GetSprite(), ResLoader::LoadSprite("Image/Sword/Sword101.png"));
    EXPECT_EQ(swordCopy->Picture()->GetSprite(), ResLoader::LoadSprite("Image/Sword/Sword102.png"));
    EXPECT_NE(sword->Picture(), swordCopy->Picture());

    auto* value = board.Make<AttributeItem>("AttributeItem");
    value->SetInfo(ConstDef::LifeId, value->GetGameObject()->GetComponent<FUniversalPanel>());
    AttributeItem* valueCopy = CloneOf(life, value);
    // The life changes between the two draws, so the numbers tell the widgets apart: the original
    // drew 50 and is not drawn again, the copy draws 77 once bound. A 77 in the original would
    // mean the copy wrote into its elements.
    life.P().Life = 77;
    valueCopy->ChangeValue(5);  // unbound: a value without elements to show it in
    EXPECT_EQ(Board::TextOf(value, "S_Value"), "50");
    EXPECT_EQ(Board::TextOf(value, "S_Change"), "");
    valueCopy->SetInfo(ConstDef::LifeId, valueCopy->GetGameObject()->GetComponent<FUniversalPanel>());
    EXPECT_EQ(Board::TextOf(valueCopy, "S_Value"), "77");
    EXPECT_EQ(Board::TextOf(value, "S_Value"), "50");
  });
}

}  // namespace
