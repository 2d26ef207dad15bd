// The record access, save request and bounded draw shared by the rule managers.
#include "game/manager/RuleSupport.h"

#include <stdexcept>

#include "framework/util/DeterministicRandomUtil.h"
#include "game/data/Data.h"
#include "game/data/DataSaveManager.h"

namespace rules {

PlayerData& Record() {
  if (!Data::PlayerData) throw std::logic_error("the rules ran without a player record");
  return *Data::PlayerData;
}

bool HasRecord() { return Data::PlayerData != nullptr; }

void NoticeSave() {
  if (!engine::Runtime::HasCurrent()) return;
  if (DataSaveManager* saver = DataSaveManager::Instance()) saver->NoticeSave();
}

int32_t DrawBelow(int32_t max, int32_t id) {
  return max > 0 ? DeterministicRandomUtil::NextInt(0, max, id) : 0;
}

}  // namespace rules
