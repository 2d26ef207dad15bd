// A red dot on a picture: listens to one counter of the red-dot tree and shows its object exactly
// while the counter is positive (or runs a listener of its own).
#pragma once
#include <string>

#include "engine/core/Object.h"
#include "framework/reddot/TreeNode.h"

class XRed : public engine::ComponentOf<XRed> {
 public:
  // Path of the counter this dot follows; empty until SetRed.
  std::string RedKey;

  XRed() = default;
  // A copy follows nothing until its own SetRed.
  XRed(const XRed& other) : ComponentOf(other) {}

  // Follows the counter at `key` with `callBack` (OnRedChange when empty) and calls it once with the
  // counter's value. An empty key stores the listener and follows nothing. Path errors as
  // ReddotMananger::GetTreeNode.
  void SetRed(const std::string& key, TreeNode::Listener callBack = {});
  // The default listener: the dot's object is shown exactly when `num` > 0.
  void OnRedChange(int num);

 protected:
  // Stops following the counter.
  void OnDestroy() override;

 private:
  TreeNode::Listener _RedChangCallBack;
};
