// The run's report: one CSV row per life, and the summary a designer reads (quartiles of turns and
// realm, first lives, the road to realm 9, ends, furnaces, swords, events, cards, tiers) as JSON.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "balance/Sim.h"

namespace sim {

struct RunInfo {
  std::string Policy;
  uint32_t Seed = 0;
  int32_t LivesPerCampaign = 0;
};

// The CSV text of the rows (a header line first).
std::string LivesCsv(const std::vector<LifeRow>& rows);
// The summary of a run; the same rows and tally always give the same text.
nlohmann::ordered_json Summary(const RunInfo& info, const std::vector<LifeRow>& rows, const Tally& tally);
// A few lines of the summary for the terminal.
std::string ShortSummary(const nlohmann::ordered_json& summary);

}  // namespace sim
