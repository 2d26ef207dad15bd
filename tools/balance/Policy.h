// How a simulated player decides: the talent points, the starting sword, the card of each row, the
// option of each event, breakthroughs and their reward, forging, the shop, the trial, and which
// sword goes when the rack is over full. A policy reads the game's state through the rule managers
// but never changes it: the simulator carries its choices out.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "framework/events/ItemInfo.h"
#include "game/config/Records.h"
#include "game/data/PlayerData.h"

namespace sim {

// A forge the materials at hand allow: the furnace, the kind it makes, what goes into the slots (an
// item id, or a rack number for a sword slot) and the jade it costs.
struct ForgeChoice {
  int32_t Quality = 0;
  int32_t Kind = 0;
  std::vector<int32_t> Materials;
  int32_t Cost = 0;
  bool NewKind = false;  // not unlocked yet
  int64_t Gain = 0;      // estimated change of the rack's damage per fight
};

// One goods of a shop set with what it costs.
struct ShopChoice {
  const cfg::Goods* Goods = nullptr;
  int32_t Price = 0;
};

class Policy {
 public:
  virtual ~Policy() = default;
  virtual std::string Name() const = 0;
  // The policy's own random source, seeded afresh for each life so a life is repeatable alone.
  void Seed(int32_t seed) { Rng.seed(static_cast<uint32_t>(seed)); }

  // Points on comprehension, fighting power and luck; `points` to spend (comprehension has 1 free).
  virtual std::array<int32_t, 3> Attributes(int32_t points) = 0;
  // Index into the three offered grade-1 kinds.
  virtual int StartSword(const std::vector<int32_t>& offer) = 0;
  // Index of the card to take from the row, or −1 to leave it.
  virtual int PickCard(const std::vector<CardInfo>& row) = 0;
  // Index of the option to take.
  virtual int PickOption(const cfg::Event& evt) = 0;
  // The grade to break through to among those offered with enough experience (`affordable`, ascending;
  // `offered` is every grade shown), or −1 to wait.
  virtual int32_t PickGrade(const std::vector<int32_t>& offered, const std::vector<int32_t>& affordable) = 0;
  // Index of the breakthrough reward to take.
  virtual int PickReward(const std::vector<ItemInfo>& offers) = 0;
  // Index of the forge to do now, or −1 for none.
  virtual int PickForge(const std::vector<ForgeChoice>& choices) = 0;
  // Index of the goods to buy now (one not bought yet and affordable), or −1 to stop buying.
  virtual int PickGoods(const std::vector<ShopChoice>& set, const std::vector<bool>& bought) = 0;
  // Whether to pay `price` for a new set.
  virtual bool Refresh(int32_t price) = 0;
  // Whether to take the heaven trial now; `estimate` is the rack's expected damage in it.
  virtual bool TakeTrial(int64_t estimate, int32_t trialHp) = 0;
  // Rack number of the sword to sell when the rack is over full.
  virtual int32_t SellOnOverflow() = 0;

  std::mt19937 Rng;
};

// "greedy", "cautious" or "random"; null for any other name.
std::unique_ptr<Policy> MakePolicy(const std::string& name);
// The names MakePolicy knows.
std::vector<std::string> PolicyNames();

// ---- What the policies judge by (the player's state through the rule managers).
// The expected damage of one fight of the rack against `monster` (its whole health in a trial),
// following the strike rule's effects with crits at their expected rate (in a trial, only sure crits).
int64_t EstimateDamage(const cfg::Monster& monster, bool trial);
// What one sword kind adds to a fight on its own, in per cent of the attack.
int64_t SwordPower(int32_t kind);
// The trial monster of the player's tier, or null.
const cfg::Monster* TrialMonster();

}  // namespace sim
