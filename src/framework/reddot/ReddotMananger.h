// The red-dot tree: notification counters addressed by "/"-separated paths, inner nodes adding up
// their children one level per Update, with listeners per node and two tree-wide callbacks.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "framework/core/Singleton.h"
#include "framework/reddot/TreeNode.h"

class ReddotMananger : public Singleton<ReddotMananger> {
 public:
  static constexpr char SplitChar = '/';

  ReddotMananger();

  // Run whenever a child node is added or removed anywhere.
  std::function<void()> NodeNumChangeCallback;
  // Run whenever any node's value changes, with the node and its new value.
  std::function<void(TreeNode*, int)> NodeValueChangeCallback;
  // Shared builder for segment texts.
  std::string CachedSb;
  // The root node, "Root".
  std::unique_ptr<TreeNode> Root;

  // Adds `callback` to the node at `path` (created if needed) and returns the node; an empty callback
  // adds nothing and gives null. Path errors as GetTreeNode.
  TreeNode* AddListener(const std::string& path, TreeNode::Listener callback);
  void RemoveListener(const std::string& path, const TreeNode::Listener& callback);
  void RemoveAllListener(const std::string& path);
  // Sets the leaf at `path`; throws on an inner node (see TreeNode::ChangeValue).
  void ChangeValue(const std::string& path, int newValue);
  int GetValue(const std::string& path);
  // The node at `path`, creating what is missing. Throws std::runtime_error "路径不合法，不能为空" for an
  // empty path, "路径不合法，不能以路径分隔符结尾：" + path and
  // "路径不合法，不能存在连续的路径分隔符或以路径分隔符开头：" + path for the malformed ones.
  TreeNode* GetTreeNode(const std::string& path);
  // Removes the node at a path asked for before (and everything below it); false for a path never asked for.
  bool RemoveTreeNode(const std::string& path);
  // Removes every node below the root and forgets every path.
  void RemoveAllTreeNode();

  // Recomputes the nodes marked dirty since the last call from their children; their parents become
  // dirty for the next call, so a change climbs one level per call.
  void Update();
  // Marks `node` for recomputation; null and the root (by name) are ignored.
  void MarkDirtyNode(TreeNode* node);

  // Called by a node about to drop `node` and its subtree: forgets their paths and dirty marks.
  void ForgetSubtree(TreeNode* node);

 private:
  std::unordered_map<std::string, TreeNode*> m_AllNodes;
  // Insertion-ordered, so recomputation runs in the order the changes were made.
  std::vector<TreeNode*> m_DirtyNodes;
  std::unordered_set<TreeNode*> _DirtySet;
  std::vector<TreeNode*> m_TempDirtyNodes;
};
