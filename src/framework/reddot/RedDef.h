// Paths of the red-dot counters the framework knows by name.
#pragma once

struct RedDef {
  static constexpr const char* SouvenirRed = "SouvenirRed";
  static constexpr const char* TaskRed = "TaskRed";
};
