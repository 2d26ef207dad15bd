// Red-dot nodes: children, values, listeners, paths.
#include "framework/reddot/TreeNode.h"

#include <algorithm>
#include <stdexcept>

#include "framework/reddot/ReddotMananger.h"

// Keeps each node's value, children and listeners, and reports changes to the manager. Every new
// value, whether set on a leaf or summed from children, passes through ApplyValue, which runs the
// node's listeners, then the tree-wide callback, then marks the parent dirty. The parent is not
// summed here: that waits for the manager's update. Removing children first makes the manager
// forget them, because it holds plain pointers to nodes owned by their parents.
TreeNode::TreeNode(std::string name, TreeNode* parent) : Name(std::move(name)), Parent(parent) {}

int TreeNode::ChildrenCount() const {
  if (!m_Children) return 0;
  int count = 0;
  // A child counts as one plus everything below it: a child with two leaves adds 3.
  for (const auto& [key, child] : *m_Children) count += 1 + child->ChildrenCount();
  return count;
}

void TreeNode::AddListener(Listener callBack) {
  if (callBack) m_ChangeCallback.push_back(std::move(callBack));
}

void TreeNode::RemoveListener(const Listener& callBack) { std::erase(m_ChangeCallback, callBack); }

void TreeNode::RemoveAllListener() { m_ChangeCallback.clear(); }

void TreeNode::ChangeValue(std::int32_t newValue) {
  // A node whose children were all removed keeps an empty map, so emptiness is tested too; such a
  // node takes values as a leaf again.
  if (m_Children && !m_Children->empty()) throw std::runtime_error("不允许直接改变非叶子节点的值：" + FullPath());
  ApplyValue(newValue);
}

void TreeNode::ChangeValue() {
  std::int32_t sum = 0;
  if (m_Children)
    for (const auto& [key, child] : *m_Children) sum += child->Value;
  // Only direct children are added, since each child's value already includes what lies below it.
  ApplyValue(sum);
}

void TreeNode::ApplyValue(std::int32_t value) {
  // An equal value stops the climb: if children 2 and 3 become 4 and 1 before the update, the sum
  // stays 5 and neither listeners nor the parent hear of it.
  if (value == Value) return;
  Value = value;
  // A copy: a listener may add or remove listeners of this node.
  std::vector<Listener> listeners = m_ChangeCallback;
  for (const auto& listener : listeners) listener(value);
  ReddotMananger& manager = ReddotMananger::Instance();
  if (manager.NodeValueChangeCallback) manager.NodeValueChangeCallback(this, value);
  // For the root this passes null, which the manager ignores.
  manager.MarkDirtyNode(Parent);
}

TreeNode* TreeNode::GetOrAddChild(const RangeString& key) {
  if (TreeNode* child = GetChild(key)) return child;
  return AddChild(key);
}

TreeNode* TreeNode::GetChild(const RangeString& key) const {
  if (!m_Children) return nullptr;
  auto it = m_Children->find(key);
  return it == m_Children->end() ? nullptr : it->second.get();
}

TreeNode* TreeNode::AddChild(const RangeString& key) {
  if (!m_Children) m_Children = std::make_unique<Children>();
  if (m_Children->count(key)) throw std::runtime_error("子节点添加失败，不允许重复添加：" + FullPath());
  auto child = std::make_unique<TreeNode>(key.ToString(), this);
  // Taken before the move empties `child`. The node itself stays put when the map grows, so the
  // pointer holds until the child is removed.
  TreeNode* raw = child.get();
  m_Children->emplace(key, std::move(child));
  ReddotMananger& manager = ReddotMananger::Instance();
  if (manager.NodeNumChangeCallback) manager.NodeNumChangeCallback();
  return raw;
}

bool TreeNode::RemoveChild(const RangeString& key) {
  if (!m_Children || m_Children->empty()) return false;
  auto it = m_Children->find(key);
  if (it == m_Children->end()) return false;
  ReddotMananger& manager = ReddotMananger::Instance();
  manager.MarkDirtyNode(this);
  // Must come before the erase, which destroys the subtree that the manager's paths and dirty
  // marks still point into.
  manager.ForgetSubtree(it->second.get());
  m_Children->erase(it);
  if (manager.NodeNumChangeCallback) manager.NodeNumChangeCallback();
  return true;
}

void TreeNode::RemoveAllChild() {
  if (!m_Children || m_Children->empty()) return;
  ReddotMananger& manager = ReddotMananger::Instance();
  for (auto& [key, child] : *m_Children) manager.ForgetSubtree(child.get());
  m_Children->clear();
  manager.MarkDirtyNode(this);
  if (manager.NodeNumChangeCallback) manager.NodeNumChangeCallback();
}

const std::string& TreeNode::FullPath() {
  if (!m_HasFullPath) {
    // Only the root has no parent, so a parent without one is the root.
    bool underRoot = !Parent || !Parent->Parent;
    // Under the root, "Bag" gives "Bag" and its child "Item" gives "Bag/Item"; the root's name
    // never appears. The result is kept, so a later change of Name or Parent would not show in it.
    m_FullPath = underRoot ? Name : Parent->FullPath() + ReddotMananger::SplitChar + Name;
    m_HasFullPath = true;
  }
  return m_FullPath;
}
