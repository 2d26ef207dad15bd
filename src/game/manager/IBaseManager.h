// What every rule manager does at the two ends of a life.
#pragma once

class IBaseManager {
 public:
  virtual ~IBaseManager() = default;
  // Builds the manager's run state for the life now entered.
  virtual void InitMgr() = 0;
  // Drops the manager's run state at the end of a life.
  virtual void ClearMgr() = 0;
};
