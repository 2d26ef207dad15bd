// The red-dot tree's paths and its one-level-per-call recomputation.
#include "framework/reddot/ReddotMananger.h"

#include <algorithm>
#include <stdexcept>

// Resolves paths to nodes of the tree under Root and recomputes changed nodes in batches.
// Listening, reading and writing all go through GetTreeNode, which creates missing nodes, so even
// a read can grow the tree. MarkDirtyNode queues a node and Update later calls its ChangeValue.
// The path map and queues hold plain pointers, so ForgetSubtree has to run while the removed nodes
// still exist.
ReddotMananger::ReddotMananger() : Root(std::make_unique<TreeNode>("Root", nullptr)) {}

TreeNode* ReddotMananger::AddListener(const std::string& path, TreeNode::Listener callback) {
  if (!callback) return nullptr;
  TreeNode* node = GetTreeNode(path);
  node->AddListener(std::move(callback));
  return node;
}

void ReddotMananger::RemoveListener(const std::string& path, const TreeNode::Listener& callback) {
  if (!callback) return;
  GetTreeNode(path)->RemoveListener(callback);
}

void ReddotMananger::RemoveAllListener(const std::string& path) { GetTreeNode(path)->RemoveAllListener(); }

void ReddotMananger::ChangeValue(const std::string& path, int newValue) { GetTreeNode(path)->ChangeValue(newValue); }

int ReddotMananger::GetValue(const std::string& path) { return GetTreeNode(path)->Value; }

TreeNode* ReddotMananger::GetTreeNode(const std::string& path) {
  if (path.empty()) throw std::runtime_error("路径不合法，不能为空");
  if (auto it = m_AllNodes.find(path); it != m_AllNodes.end()) return it->second;

  // The segments share this copy, so they do not depend on the caller's string.
  auto source = std::make_shared<const std::string>(path);
  const int length = static_cast<int>(path.size());
  TreeNode* cur = Root.get();
  int start = 0;
  for (int i = 0; i < length; ++i) {
    if (path[static_cast<size_t>(i)] != SplitChar) continue;
    if (i == length - 1) throw std::runtime_error("路径不合法，不能以路径分隔符结尾：" + path);
    if (i <= start) throw std::runtime_error("路径不合法，不能存在连续的路径分隔符或以路径分隔符开头：" + path);
    cur = cur->GetOrAddChild(RangeString(source, start, i - 1));
    start = i + 1;
  }
  // The last segment has no separator after it. With five characters and the separator at index 2,
  // the loop takes 0 to 1 and this line takes 3 to 4.
  cur = cur->GetOrAddChild(RangeString(source, start, length - 1));
  m_AllNodes[path] = cur;
  return cur;
}

bool ReddotMananger::RemoveTreeNode(const std::string& path) {
  // Only paths requested in full are in the map; a node made merely as a step of a longer path
  // gives false.
  auto it = m_AllNodes.find(path);
  if (it == m_AllNodes.end()) return false;
  TreeNode* node = it->second;
  m_AllNodes.erase(it);
  if (node->Parent) node->Parent->RemoveChild(RangeString(node->Name));
  return true;
}

void ReddotMananger::RemoveAllTreeNode() {
  Root->RemoveAllChild();
  m_AllNodes.clear();
}

void ReddotMananger::MarkDirtyNode(TreeNode* node) {
  if (!node || node->Name == Root->Name) return;
  // The set keeps a node from being queued twice, while the vector keeps the marking order.
  if (_DirtySet.insert(node).second) m_DirtyNodes.push_back(node);
}

void ReddotMananger::Update() {
  if (m_DirtyNodes.empty()) return;
  // The queue is moved aside first, so nodes marked during the walk land in a fresh queue and wait
  // for the next Update.
  m_TempDirtyNodes = std::move(m_DirtyNodes);
  m_DirtyNodes.clear();
  _DirtySet.clear();
  // By index, with removed nodes nulled out by ForgetSubtree while the walk runs.
  for (size_t i = 0; i < m_TempDirtyNodes.size(); ++i)
    if (TreeNode* node = m_TempDirtyNodes[i]) node->ChangeValue();
  m_TempDirtyNodes.clear();
}

void ReddotMananger::ForgetSubtree(TreeNode* node) {
  // Paths and dirty marks of removed nodes would otherwise point at freed nodes.
  std::unordered_set<TreeNode*> gone;
  node->ForEachInSubtree([&gone](TreeNode* n) { gone.insert(n); });
  std::erase_if(m_AllNodes, [&gone](const auto& entry) { return gone.count(entry.second) != 0; });
  std::erase_if(m_DirtyNodes, [&gone](TreeNode* n) { return gone.count(n) != 0; });
  for (TreeNode* n : gone) _DirtySet.erase(n);
  // Entries are nulled, not erased, so the index of a running walk stays correct.
  for (TreeNode*& n : m_TempDirtyNodes)
    if (gone.count(n)) n = nullptr;
}
