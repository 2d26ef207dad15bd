// One counter of the red-dot tree: a leaf holds its own value, an inner node the sum of its children,
// recomputed when the manager updates. Listeners hear every change of the value.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/events/Delegate.h"
#include "framework/reddot/RangeString.h"

class TreeNode {
 public:
  using Listener = Delegate<void(int)>;

  TreeNode(std::string name, TreeNode* parent);
  TreeNode(const TreeNode&) = delete;
  TreeNode& operator=(const TreeNode&) = delete;

  std::string Name;
  std::int32_t Value = 0;
  TreeNode* Parent = nullptr;  // none for the root

  // Nodes below this one, counted recursively.
  int ChildrenCount() const;

  // Adds a listener; an empty one is ignored.
  void AddListener(Listener callBack);
  // Removes every listener equal to `callBack`.
  void RemoveListener(const Listener& callBack);
  void RemoveAllListener();

  // Sets a leaf's value; throws std::runtime_error "不允许直接改变非叶子节点的值：" + path on an inner node.
  void ChangeValue(std::int32_t newValue);
  // Takes the sum of the direct children's values (0 without children).
  void ChangeValue();

  // The child named by `key`, created when missing.
  TreeNode* GetOrAddChild(const RangeString& key);
  // The child named by `key`, or null.
  TreeNode* GetChild(const RangeString& key) const;
  // Creates the child; throws std::runtime_error "子节点添加失败，不允许重复添加：" + path when present.
  TreeNode* AddChild(const RangeString& key);
  // Removes the child (marking this node dirty); false when there is no such child.
  bool RemoveChild(const RangeString& key);
  // Removes every child and marks this node dirty.
  void RemoveAllChild();

  // The full path: the name for a child of the root, else the parent's path + "/" + the name. Cached.
  const std::string& FullPath();
  std::string ToString() { return FullPath(); }

  // Calls `fn` with this node and every node below it.
  template <class F>
  void ForEachInSubtree(F&& fn) {
    fn(this);
    if (m_Children)
      for (auto& [key, child] : *m_Children) child->ForEachInSubtree(fn);
  }

 private:
  void ApplyValue(std::int32_t value);

  using Children = std::unordered_map<RangeString, std::unique_ptr<TreeNode>, RangeStringHash>;
  std::unique_ptr<Children> m_Children;
  std::vector<Listener> m_ChangeCallback;
  std::string m_FullPath;
  bool m_HasFullPath = false;
};
