// The rule manager of achievement progress. The achievement table is loaded, but no rule fills or
// reads the record's achievement list yet, so this manager holds nothing and checks nothing.
#pragma once
#include "game/manager/BaseManager.h"

class AchievementManager : public BaseManager<AchievementManager> {
 public:
  // Checks the achievements; there are no achievement rules, so nothing changes.
  void CheckAchievement() {}
};
