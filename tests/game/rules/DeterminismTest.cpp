// A saved life replays the same: a life of a few dozen turns is played from a saved record by a
// fixed policy (cultivate, pick a card, answer events, fight trials, break through, forge, sell);
// the record saved at one turn is then loaded in a new process and the rest replayed, and both give
// the same rows, strikes, drops, events and records turn by turn.
#include <deque>
#include <fstream>
#include <sstream>

#include "framework/save/SaveHelper.h"
#include "support/game/RulesFixture.h"

namespace rulestest {
namespace {

constexpr int32_t Turns = 48;
constexpr int32_t SaveAfterTurn = 20;

Content WorldContent() {
  Content c;
  using C = Content;
  c.AddSword(101, 1, 110, E::ProbalityCrit, 15, 0, {11, 11}, 8);
  c.AddSword(102, 1, 90, E::Cultivate_AddAttribyte, 9, 1, {12, 12}, 8);
  c.AddSword(103, 1, 90, E::AddAttribute, 3, 1, {13, 13}, 8);
  c.AddSword(104, 1, 100, E::AddAttribute, 4, 1, {14, 14}, 8);
  c.AddSword(105, 1, 100, E::AddAttribute, 5, 1, {15, 15}, 8);
  c.AddSword(106, 1, 95, E::AddDropRock, 15, 0, {11, 12}, 10);
  c.AddSword(107, 1, 95, E::Attack_AddDamage, 20, 0, {11, 13}, 10);
  c.AddSword(108, 1, 100, E::EasyHurt, 0, 0, {11, 14}, 10);
  c.AddSword(110, 1, 90, E::Cultivate_AddDamage, 1, 0, {12, 13}, 10);
  c.AddSword(111, 1, 105, E::NoAttack_AddDamage, 30, 0, {12, 14}, 10);
  c.AddSword(112, 1, 100, E::Sell_AddPrice, 5, 0, {12, 15}, 12);
  c.AddSword(114, 1, 90, E::RockToDamage, 15, 20, {13, 15}, 10);
  c.AddSword(115, 1, 115, E::MoreChange, 1, 0, {14, 15}, 10);
  c.AddSword(201, 2, 150, E::Beheaded, 25, 0, {101, 108}, 30);
  c.AddSword(206, 2, 220, E::Limit_AttackCount, 3, 0, {101, 104}, 25);
  c.AddSword(211, 2, 145, E::TotalSwordDamage, 60, 0, {107, 108}, 35);
  c.AddSword(212, 2, 160, E::LifeToCrit, 30, 0, {111, 114}, 35);
  c.AddSword(301, 3, 250, E::PercentageAttack, 10, 0, {201, 206}, 80);
  c.AddSword(307, 3, 240, E::LowLevelAttack, 100, 0, {201, 212}, 85);
  c.AddSword(401, 4, 400, E::LevelKill, 1, 0, {307, 16}, 200);
  c.AddSword(402, 4, 380, E::KillAddLife, 1, 0, {301, 16}, 220);
  int32_t id = 1000;
  for (int32_t tier = 0; tier <= 3; ++tier) {
    for (int32_t grade = 1; grade <= 5; ++grade)
      c.AddMonster(++id, tier, grade, (tier * 3 + grade) * (tier * 3 + grade) * 6,
                   Json::array({C::Drop(1, 4 + grade, 55), C::Drop(999, 1, 40), C::Drop(16, 1, 5)}), 30 + 5 * grade,
                   grade == 3 ? 5002 : 0, grade == 5 ? 5003 : 0);
    c.AddMonster(++id, tier, 99, 250 * (tier + 1), Json::array({C::Drop(1, 30, 100)}), 100);
  }
  // Events: a start event, a weighted certain one, card events with every kind of option.
  c.AddEvent(5000, 2, 200, Json::array({C::Option(O::Item, 2, 10, "寿元+10"), C::Option(O::Item, 1, 40)}), 0, 0, 0,
             Json::array({C::Condition(8, 1, 1), C::Condition(7, 0, 0)}));
  c.AddEvent(5001, 2, 25, Json::array({C::Option(O::Item, 3, 1, "悟性+1")}), -1, 1, 0, Json::array({C::Condition(7, 5, 0)}));
  c.AddEvent(5002, 1, 10, Json::array({C::Option(O::SwordHome), C::Option(O::Flag, 1, 1)}));
  c.AddEvent(5003, 1, 10, Json::array({C::Option(O::GambleStone, 10), C::Option(O::None)}));
  c.AddEvent(5004, 1, 15, Json::array({C::Option(O::Travel), C::Option(O::Item, 11, 2)}));
  c.AddEvent(5005, 1, 10, Json::array({C::Option(O::Fight, 1003), C::Option(O::Event, 5006, 0, "继续")}));
  c.AddEvent(5006, 1, 0, Json::array({C::Option(O::Sword, 106), C::Option(O::Item, 13, 1)}), -1, 0, 5005);
  c.AddEvent(5007, 1, 12, Json::array({C::Option(O::GambleStone, 15), C::Option(O::Item, 1, 15, "仙玉")}), -1, 1, 0,
             Json::array({C::Condition(25, 1, 1)}));
  c.AddEvent(900021, 1, 0, Json::array({C::Option(O::Item, 14, 1)}), -1, 1, 0, Json::array({C::Condition(7, 999, 0)}));
  c.AddEvent(900022, 1, 0, Json::array({C::Option(O::Item, 1, 25)}), -1, 1, 0, Json::array({C::Condition(7, 999, 0)}));
  return c;
}

// One turn of the fixed policy; returns what was seen during it.
std::vector<std::string> PlayTurn(Life& life) {
  PlayerData& p = life.P();
  CardManager& cards = CardManager::Instance();
  PlayerManager& player = PlayerManager::Instance();
  std::deque<int32_t> pendingEvents;
  size_t shown = life.Seen.ShownEvents.size();
  auto takeShown = [&] {
    for (; shown < life.Seen.ShownEvents.size(); ++shown) pendingEvents.push_back(life.Seen.ShownEvents[shown]);
  };
  std::vector<std::string> lines;

  // A breakthrough as soon as the experience allows, at the lowest grade offered.
  int32_t need = Config::Table().TbLevel().GetNextBreakNeed(p.Level, p.LevelQulity);
  int32_t grade = std::max(p.LevelQulity - 1, 1);
  if (p.Level < Config::MaxLevel() && need > 0 && p.Exp >= need &&
      Config::Table().TbLevel().GetLevelCfg(p.Level + 1, grade))
    player.LevelUp(grade);

  if (!p.CardData.Cards.empty()) {
    // A single card left up (a forced fight) is fought before anything else.
    cards.SelectCard(p.CardData.Cards[0]);
    life.Run(12);
  }
  if (p.Time % 9 == 8 && p.Level >= 1) {
    cards.ChallengeLawCard();
    if (!p.CardData.Cards.empty()) cards.SelectCard(p.CardData.Cards[0]);
    life.Run(12);
  }
  if (p.Life <= 0) player.AddItem(ConstDef::LifeId, 10);
  player.Cultivate();
  std::ostringstream row;
  row << "Row";
  for (const CardInfo& c : p.CardData.Cards) row << " " << static_cast<int>(c.CardType) << ":" << c.ProId << ":" << c.Value;
  lines.push_back(row.str());
  if (!p.CardData.Cards.empty()) cards.SelectCard(p.CardData.Cards[static_cast<size_t>(p.Time) % p.CardData.Cards.size()]);
  life.Run(12);  // the fight's playback, if any

  // The event screen: pick an option by the turn and the event, as a player might.
  takeShown();
  for (int guard = 0; !pendingEvents.empty() && guard < 10; ++guard) {
    const cfg::Event& evt = Config::Table().TbEvent().Get(pendingEvents.front());
    pendingEvents.pop_front();
    if (!evt.Options.empty()) {
      const cfg::EventOption& option = evt.Options[static_cast<size_t>(p.Time + evt.Id) % evt.Options.size()];
      EventMgr::Instance().DealEventOption(option);
    }
    takeShown();
  }

  // Forge two equal element rocks in the first furnace when affordable.
  for (int32_t rock = 11; rock <= 15; ++rock) {
    if (p.GetItemNum(rock) >= 2 && p.GetItemNum(ConstDef::JadeId) >= 10) {
      std::vector<int32_t> materials = {rock, rock};
      const std::vector<int32_t> slots = {0, 0};
      ForgeResult made = SwordManager::Instance().ForgeSword(1, slots, &materials, 10);
      lines.push_back("Forged " + std::to_string(made.swordInfo ? made.swordInfo->ProID : 0));
      break;
    }
  }
  // Too many swords: sell the last one.
  int overSlots = life.Seen.OverSlots;
  player.CheckOverSlot();
  if (life.Seen.OverSlots > overSlots) SwordManager::Instance().SellSword(static_cast<int32_t>(p.SwordData.SwordList.size()));
  life.Run(1);  // the saver's notice lands

  for (std::string& line : life.Seen.Journal) lines.push_back(std::move(line));
  life.Seen.Journal.clear();
  PlayerData snapshot = p;
  snapshot.LastSaveTime = 0;
  lines.push_back("Record " + snapshot.ToJsonText());
  return lines;
}

std::filesystem::path Folder() {
  return std::filesystem::temp_directory_path() / ("jx-replay-" + std::to_string(getpid()));
}

void WriteLines(const std::filesystem::path& file, const std::vector<std::string>& lines) {
  std::ofstream out(file);
  for (const std::string& line : lines) out << line << "\n";
}

std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(DeterminismTest, AReloadedLifeReplaysTheSame) {
  const std::filesystem::path folder = Folder();
  std::filesystem::create_directories(folder);

  // First run: a new life saved and loaded, then played; the record is kept after turn 20.
  InLife(WorldContent(), [&](Life& life) {
    PlayerData& p = life.P();
    p.Talent = 6;
    p.Fight = 2;
    p.Lucky = 3;
    p.Life = 70;
    p.Attack = 60;
    p.RandomSeed = 77123;
    p.ItemData.ItemList = {{ConstDef::SoltId, 3}, {ConstDef::JadeId, 40}, {11, 1}, {12, 1}};
    for (int32_t kind : {101, 108, 107, 111}) SwordManager::Instance().AddSword(kind);
    Data::SaveData();
    Data::InitPlayerData("");
    life.Enter();
    PlayerManager::Instance().CheckStartEvent();
    life.Seen.Clear();
    std::vector<std::string> after;
    int fights = 0, events = 0, drops = 0;
    for (int32_t turn = 1; turn <= Turns; ++turn) {
      std::vector<std::string> lines = PlayTurn(life);
      for (const std::string& line : lines) {
        fights += line.rfind("Begin", 0) == 0;
        events += line.rfind("ShowEvent", 0) == 0;
      }
      if (turn == SaveAfterTurn) {
        Data::SaveData();
        std::ofstream(folder / "record.json") << SaveHelper::GetString("PlayerDataSaveKey", "");
      }
      if (turn > SaveAfterTurn) {
        after.insert(after.end(), lines.begin(), lines.end());
        after.push_back("--");
      }
    }
    for (const EndAttackEvent& end : life.Seen.Ends) drops += end.DropItems.has_value();
    WriteLines(folder / "played.txt", after);
    // The policy must actually have exercised the rules.
    EXPECT_GE(fights, 10);
    EXPECT_GE(events, 3);
    EXPECT_GE(drops, 1);
    EXPECT_EQ(life.P().Time, Turns);
  });

  // Second run, in a new process: load the turn-20 record and play the rest.
  InLife(WorldContent(), [&](Life& life) {
    std::ifstream in(folder / "record.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(text.empty());
    SaveHelper::SetString("PlayerDataSaveKey", text);
    Data::InitPlayerData("");
    life.Enter();
    life.Seen.Clear();
    std::vector<std::string> after;
    for (int32_t turn = SaveAfterTurn + 1; turn <= Turns; ++turn) {
      std::vector<std::string> lines = PlayTurn(life);
      after.insert(after.end(), lines.begin(), lines.end());
      after.push_back("--");
    }
    std::vector<std::string> played = ReadLines(folder / "played.txt");
    ASSERT_EQ(after.size(), played.size());
    for (size_t i = 0; i < after.size(); ++i) ASSERT_EQ(after[i], played[i]) << "line " << i;
  });
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace rulestest
