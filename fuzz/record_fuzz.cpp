// Fuzzes the player record reader: any stored text either reads or throws PlayerDataFormatError, and a
// record that reads writes back to text that reads as the same record.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/data/PlayerData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  PlayerData record;
  try {
    record = PlayerData::FromJsonText(text);
  } catch (const PlayerDataFormatError&) {
    return 0;
  }
  std::string once = record.ToJsonText();
  if (PlayerData::FromJsonText(once).ToJsonText() != once) std::abort();
  return 0;
}
