// The balance simulator's player: plays whole lives of the real game headless — the rule managers as
// the game runs them, the screens' own draws for breakthrough rewards, shop goods and the sword
// offer — deciding through a policy where a player would tap, and tallies what a designer reads.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sim {

class Policy;

// One life as the report lists it.
struct LifeRow {
  int32_t Campaign = 0;      // which run of consecutive lives
  int32_t Life = 0;          // 1 for the first life of the campaign
  int32_t Turns = 0;         // cultivation turns taken
  int32_t Realm = 0;         // realm at the end
  int32_t Trials = 0;        // heaven trials passed (the tier reached)
  std::string End;           // "trial": last attempt lost; "event": a story event ended it;
                             // "stuck": no lifespan and no trial left to take; "cap": turn limit
  int32_t SwordsUnlocked = 0;  // sword kinds unlocked over the campaign so far
  int32_t JadeEarned = 0;
  int32_t JadeSpent = 0;
  int32_t Attack = 0;        // the player's attack at the end
  int32_t Points[3] = {};    // the attribute points the life started with (comprehension, fight, luck)
};

// What a run counts besides the rows; every field adds up across campaigns.
struct Tally {
  std::map<int32_t, int64_t> EventsDealt;      // event id -> times it was dealt as a card
  std::map<int32_t, int64_t> EventsShown;      // event id -> times it opened (card, by itself, follow-up)
  std::array<int64_t, 4> CardsDealt{};         // by card kind: monster, event, item, shop
  struct SwordUse {
    int64_t Fights = 0, Wins = 0;
  };
  std::map<int32_t, SwordUse> Swords;          // sword kind -> fights it was on the rack in, and won
  // Per monster tier: the health of the monsters fought and the damage the player's rack dealt them,
  // for normal fights and for trials.
  struct TierFights {
    std::vector<int32_t> MonsterHp, Damage, TrialHp, TrialDamage;
  };
  std::map<int32_t, TierFights> Tiers;
  // Per furnace 2–4: the campaign turn at which it opened (turns summed over the campaign's lives),
  // one entry per campaign that opened it.
  std::map<int32_t, std::vector<int32_t>> FurnaceOpenTurn;

  void Add(const Tally& other);
  nlohmann::json ToJson() const;
  static Tally FromJson(const nlohmann::json& j);
};

struct CampaignResult {
  std::vector<LifeRow> Lives;
  Tally Counts;
};

// A life written down as the taps that play it through the real screens with the script runner: the
// record as it stands once the life has begun (to continue from the menu), then one command per line,
// with checks of the record after every trial and at the end. The summary screen is not written: a
// life that ends there is marked Unsupported.
struct LifeScript {
  std::string Record;
  std::vector<std::string> Lines;
  bool Unsupported = false;
  std::string Why;
};

// Sets up the game's world in this process once (tables from `assetRoot`, the managers, a runtime on
// the virtual clock, a store file at `storePath`) and installs the screens' stand-ins. One per process:
// the game's managers are process-wide.
class Simulator {
 public:
  Simulator(const std::string& assetRoot, const std::string& storePath);
  ~Simulator();
  Simulator(const Simulator&) = delete;

  // Plays `lives` consecutive lives from a fresh player record, deterministically for `seed` and
  // `campaign`; unlocks and carried damage pass from one life to the next as in the game.
  // `onLife` (may be empty) is called after each life.
  // With `script`, the first life is also written down as a LifeScript.
  CampaignResult PlayCampaign(Policy& policy, uint32_t seed, int32_t campaign, int32_t lives,
                              const std::function<void()>& onLife = {}, LifeScript* script = nullptr);

  // The longest life played before it is cut off ("cap").
  static constexpr int32_t TurnCap = 3000;

  struct State;

 private:
  std::unique_ptr<State> _S;
};

// Reads the game's tables from `assetRoot` (its Config folder), quietly: the report needs their names.
void LoadTables(const std::string& assetRoot);

// The seed of life `life` of campaign `campaign` in a run of seed `seed`: positive, 31 bits.
int32_t LifeSeed(uint32_t seed, int32_t campaign, int32_t life);

}  // namespace sim
