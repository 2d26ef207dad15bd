// Writing the report: rows as CSV, the tallies folded into quartiles and rates.
#include "balance/Report.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>

#include "game/config/Config.h"

namespace sim {
namespace {

// Quartiles by linear interpolation between the sorted values; zeros for no values.
template <class T>
nlohmann::ordered_json Quartiles(std::vector<T> v) {
  nlohmann::ordered_json q;
  // With no values the object holds n alone and no median; ShortSummary tests for that missing key
  // and prints a dash.
  if (v.empty()) return {{"n", 0}};
  std::sort(v.begin(), v.end());
  // A quartile falls at f times the last index. For 10, 20, 30, 40 and f = 0.25, pos is 0.75, so
  // lo is 0, hi is 1 and the result is 10 + 0.75 * 10 = 17.5.
  auto at = [&](double f) {
    const double pos = f * static_cast<double>(v.size() - 1);
    const size_t lo = static_cast<size_t>(pos);
    // The clamp keeps hi inside the list when lo is already the last index, as with a single
    // value, where both are 0.
    const size_t hi = std::min(lo + 1, v.size() - 1);
    const double x = static_cast<double>(v[lo]) + (pos - static_cast<double>(lo)) * static_cast<double>(v[hi] - v[lo]);
    return std::round(x * 100) / 100;
  };
  // ordered_json keeps the order of insertion, so these assignments also fix the order of the keys
  // in the written text. The two ends keep the type of the values, while the three inner points
  // are doubles.
  q["n"] = v.size();
  q["min"] = v.front();
  q["q1"] = at(0.25);
  q["median"] = at(0.5);
  q["q3"] = at(0.75);
  q["max"] = v.back();
  return q;
}

// A share between counts, rounded to four decimals: 1 of 3 gives 3333.33, rounded to 3333, then
// 0.3333. The 10000.0 makes the division a floating one, and a whole of zero yields 0 instead of
// dividing.
double Rate(int64_t part, int64_t whole) { return whole > 0 ? std::round(10000.0 * part / whole) / 10000 : 0; }

}  // namespace

std::string LivesCsv(const std::vector<LifeRow>& rows) {
  std::ostringstream out;
  // These names and the fields streamed below must stay in the same order. Values are written
  // without quoting, which suits the plain words the simulator puts in End, such as trial or cap.
  out << "campaign,life,turns,realm,trials,end,swords_unlocked,jade_earned,jade_spent,attack,talent,fight,luck\n";
  for (const LifeRow& r : rows)
    out << r.Campaign << ',' << r.Life << ',' << r.Turns << ',' << r.Realm << ',' << r.Trials << ',' << r.End << ','
        << r.SwordsUnlocked << ',' << r.JadeEarned << ',' << r.JadeSpent << ',' << r.Attack << ',' << r.Points[0] << ','
        << r.Points[1] << ',' << r.Points[2] << '\n';
  return out.str();
}

nlohmann::ordered_json Summary(const RunInfo& info, const std::vector<LifeRow>& rows, const Tally& tally) {
  nlohmann::ordered_json s;
  // Holds pointers into rows, grouped by campaign in row order. The realm 9 search below takes the
  // first match in a group, so it needs the lives of a campaign in ascending order.
  std::map<int32_t, std::vector<const LifeRow*>> campaigns;
  for (const LifeRow& r : rows) campaigns[r.Campaign].push_back(&r);
  s["policy"] = info.Policy;
  s["seed"] = info.Seed;
  s["lives"] = rows.size();
  s["campaigns"] = campaigns.size();
  s["livesPerCampaign"] = info.LivesPerCampaign;

  // Collects one number from the rows that pass a filter: keep decides on the row, pick reads the
  // value. A filter that nothing passes gives an empty list, which Quartiles accepts.
  auto field = [&](auto pick, auto keep) {
    std::vector<int32_t> v;
    for (const LifeRow& r : rows)
      if (keep(r)) v.push_back(pick(r));
    return v;
  };
  auto all = [](const LifeRow&) { return true; };
  auto first = [](const LifeRow& r) { return r.Life == 1; };
  auto turns = [](const LifeRow& r) { return r.Turns; };
  auto realm = [](const LifeRow& r) { return r.Realm; };
  s["turns"] = Quartiles(field(turns, all));
  s["realm"] = Quartiles(field(realm, all));

  nlohmann::ordered_json f;
  f["turns"] = Quartiles(field(turns, first));
  f["realm"] = Quartiles(field(realm, first));
  // Both ranges include their ends, so a life of 150 turns counts and one of 151 does not. The
  // comparisons add 1 or 0.
  int64_t firsts = 0, inTurns = 0, inRealm = 0;
  for (const LifeRow& r : rows) {
    if (r.Life != 1) continue;
    ++firsts;
    inTurns += r.Turns >= 60 && r.Turns <= 150;
    inRealm += r.Realm >= 2 && r.Realm <= 4;
  }
  f["shareTurns60to150"] = Rate(inTurns, firsts);
  f["shareRealm2to4"] = Rate(inRealm, firsts);
  s["firstLife"] = f;

  // The road to realm 9: the first life of each campaign that reached it.
  std::vector<int32_t> reach;
  // Campaigns that do not get there add nothing to reach, so its quartiles describe the successful
  // ones, while both shares divide by the full number of campaigns. With 4 campaigns, two of them
  // arriving in lives 6 and 14, the shares are 0.5 overall and 0.25 by life 10.
  int64_t byTen = 0;
  for (const auto& [c, lives] : campaigns) {
    for (const LifeRow* r : lives)
      if (r->Realm >= Config::MaxLevel()) {
        reach.push_back(r->Life);
        byTen += r->Life <= 10;
        break;
      }
  }
  nlohmann::ordered_json r9;
  r9["firstLifeReaching"] = Quartiles(reach);
  r9["shareOfCampaignsReaching"] = Rate(static_cast<int64_t>(reach.size()), static_cast<int64_t>(campaigns.size()));
  r9["shareReachingByLife10"] = Rate(byTen, static_cast<int64_t>(campaigns.size()));
  s["realm9"] = r9;

  nlohmann::ordered_json byLife = nlohmann::ordered_json::array();
  for (int32_t life = 1; life <= info.LivesPerCampaign; ++life) {
    auto at = [life](const LifeRow& r) { return r.Life == life; };
    std::vector<int32_t> t = field(turns, at);
    // A life number without rows ends the list, so a run cut short gives fewer entries than
    // LivesPerCampaign.
    if (t.empty()) break;
    byLife.push_back({{"life", life},
                      {"turns", Quartiles(t)},
                      {"realm", Quartiles(field(realm, at))},
                      {"trials", Quartiles(field([](const LifeRow& r) { return r.Trials; }, at))},
                      {"swordsUnlocked", Quartiles(field([](const LifeRow& r) { return r.SwordsUnlocked; }, at))}});
  }
  s["byLife"] = byLife;

  // The sorted map makes the order of the reasons independent of the order of the rows.
  std::map<std::string, int64_t> ends;
  for (const LifeRow& r : rows) ++ends[r.End];
  nlohmann::ordered_json e = nlohmann::ordered_json::object();
  for (const auto& [why, n] : ends) e[why] = {{"lives", n}, {"share", Rate(n, static_cast<int64_t>(rows.size()))}};
  s["ends"] = e;

  nlohmann::ordered_json furnaces = nlohmann::ordered_json::object();
  // Furnaces 2 to 4 are listed even if they stayed shut, then with n = 0 and a share of 0. The
  // simulator notes an opening once per campaign, so the number of turns in the list is the number
  // of campaigns that opened the furnace.
  for (int32_t furnace = 2; furnace <= 4; ++furnace) {
    auto found = tally.FurnaceOpenTurn.find(furnace);
    std::vector<int32_t> turnsOpen = found == tally.FurnaceOpenTurn.end() ? std::vector<int32_t>{} : found->second;
    furnaces[std::to_string(furnace)] = {
        {"campaignTurn", Quartiles(turnsOpen)},
        {"shareOfCampaigns", Rate(static_cast<int64_t>(turnsOpen.size()), static_cast<int64_t>(campaigns.size()))}};
  }
  s["furnaceFirstOpen"] = furnaces;

  // Trials count as fights here too. This total is the base of usage, whereas winRate divides by
  // the fights in which the sword kind itself was on the rack.
  int64_t fights = 0;
  for (const auto& [tier, t] : tally.Tiers) fights += static_cast<int64_t>(t.Damage.size() + t.TrialDamage.size());
  nlohmann::ordered_json swords = nlohmann::ordered_json::object();
  for (const auto& [kind, use] : tally.Swords) {
    const cfg::Sword* sword = Config::Table().TbSword().GetOrDefault(kind);
    swords[std::to_string(kind)] = {{"name", sword ? sword->SwordName : ""},
                                    {"grade", sword ? sword->Quality : 0},
                                    {"fights", use.Fights},
                                    {"usage", Rate(use.Fights, fights)},
                                    {"winRate", Rate(use.Wins, use.Fights)}};
  }
  s["swords"] = swords;

  nlohmann::ordered_json events = nlohmann::ordered_json::object();
  // Joins the two tallies by id, so an event found in just one of them still gets an entry, with 0
  // for the other count.
  std::map<int32_t, std::pair<int64_t, int64_t>> seen;
  for (const auto& [id, n] : tally.EventsDealt) seen[id].first = n;
  for (const auto& [id, n] : tally.EventsShown) seen[id].second = n;
  for (const auto& [id, n] : seen) {
    const cfg::Event* evt = Config::Table().TbEvent().GetOrDefault(id);
    events[std::to_string(id)] = {{"title", evt ? evt->EventTitle : ""}, {"dealtAsCard", n.first}, {"shown", n.second}};
  }
  s["events"] = events;

  const int64_t cards = tally.CardsDealt[0] + tally.CardsDealt[1] + tally.CardsDealt[2] + tally.CardsDealt[3];
  nlohmann::ordered_json kinds;
  // The simulator indexes CardsDealt by the numeric card type, so these names must follow the
  // order of that enum.
  const char* names[4] = {"monster", "event", "item", "shop"};
  for (size_t i = 0; i < 4; ++i)
    kinds[names[i]] = {{"dealt", tally.CardsDealt[i]}, {"share", Rate(tally.CardsDealt[i], cards)}};
  s["cardsDealt"] = kinds;

  nlohmann::ordered_json tiers = nlohmann::ordered_json::object();
  for (const auto& [tier, t] : tally.Tiers) {
    // Damage and health lie in parallel lists, where index i is the same fight in both. Damage
    // equal to the health is a win: 500 against 500 counts.
    int64_t wins = 0;
    for (size_t i = 0; i < t.TrialDamage.size(); ++i) wins += t.TrialDamage[i] >= t.TrialHp[i];
    int64_t beaten = 0;
    for (size_t i = 0; i < t.Damage.size(); ++i) beaten += t.Damage[i] >= t.MonsterHp[i];
    tiers[std::to_string(tier)] = {{"fights", t.Damage.size()},
                                   {"monsterHp", Quartiles(t.MonsterHp)},
                                   {"damage", Quartiles(t.Damage)},
                                   {"winRate", Rate(beaten, static_cast<int64_t>(t.Damage.size()))},
                                   {"trialAttempts", t.TrialDamage.size()},
                                   {"trialHp", t.TrialHp.empty() ? 0 : t.TrialHp.front()},
                                   {"trialDamage", Quartiles(t.TrialDamage)},
                                   {"trialPassRate", Rate(wins, static_cast<int64_t>(t.TrialDamage.size()))}};
  }
  s["tiers"] = tiers;
  return s;
}

std::string ShortSummary(const nlohmann::ordered_json& s) {
  std::ostringstream out;
  auto q = [](const nlohmann::ordered_json& j) {
    // An empty set of quartiles has no median key, and reading it with get would throw.
    if (!j.contains("median")) return std::string("-");
    char buf[96];
    // The %g format drops trailing zeros, so 90.0 prints as 90 and 82.5 stays 82.5.
    std::snprintf(buf, sizeof buf, "%g [%g–%g]", j["median"].get<double>(), j["q1"].get<double>(), j["q3"].get<double>());
    return std::string(buf);
  };
  // The policy is fetched as a string because streaming the JSON value would print its quotation
  // marks. The numbers are streamed as JSON directly.
  out << "policy " << s["policy"].get<std::string>() << ", " << s["lives"] << " lives in " << s["campaigns"]
      << " campaigns of " << s["livesPerCampaign"] << "\n";
  out << "  all lives:  turns " << q(s["turns"]) << ", realm " << q(s["realm"]) << "\n";
  out << "  first life: turns " << q(s["firstLife"]["turns"]) << ", realm " << q(s["firstLife"]["realm"])
      << "; in 60–150 turns " << s["firstLife"]["shareTurns60to150"] << ", in realm 2–4 "
      << s["firstLife"]["shareRealm2to4"] << "\n";
  out << "  realm 9:    first life reaching " << q(s["realm9"]["firstLifeReaching"]) << "; campaigns reaching "
      << s["realm9"]["shareOfCampaignsReaching"] << ", by life 10 " << s["realm9"]["shareReachingByLife10"] << "\n";
  out << "  ends:";
  for (const auto& [why, e] : s["ends"].items()) out << " " << why << " " << e["lives"];
  out << "\n  trial pass rate by tier:";
  // Tiers without a trial attempt are left out, since their rate of 0 would read as trials that
  // were lost.
  for (const auto& [tier, t] : s["tiers"].items())
    if (t["trialAttempts"].get<int64_t>() > 0) out << " " << tier << ":" << t["trialPassRate"];
  out << "\n";
  return out.str();
}

}  // namespace sim
