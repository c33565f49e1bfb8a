/*
 * Keeps a letter graph as a vector of nodes addressed by NodeId, with node 0 the root. Link keeps
 * each child's parent list in step with its parent's child list. Every node added or dropped
 * adjusts the counter the graph was given, so a window can show the node count while work runs.
 * PreOrder writes each reachable node's visiting position into Index, and ReachableCopy relies on
 * those values to renumber children. KeepReachable instead drops unreached nodes in place and
 * keeps the surviving ids in order.
 */
#include "dictcompiler/dawg.h"

#include <algorithm>
#include <array>

namespace lx::dictc {

Graph::Graph(std::int64_t* live) : live_(live) {
  nodes_.emplace_back();
  ++*live_;
}

NodeId Graph::AddNode(std::uint8_t ch, bool word_end) {
  const auto id = NodeId(nodes_.size());
  nodes_.emplace_back();
  nodes_.back().Character = ch;
  nodes_.back().WordEnd = word_end;
  ++*live_;
  return id;
}

void Graph::Link(NodeId parent, NodeId child) {
  nodes_[child].Parents.push_back(parent);
  nodes_[parent].Children.push_back(child);
}

std::vector<std::uint64_t> Graph::TreeSizes() const {
  // Lowest nodes first: a child is always lower than its parent.
  std::array<std::uint32_t, 257> start{};
  // Counts each height one slot up; the prefix sums then make start[h] the first slot for height
  // h, with 257 slots so Height + 1 fits.
  for (const TNode& n : nodes_) ++start[n.Height + 1u];
  for (std::size_t h = 1; h < start.size(); ++h) start[h] += start[h - 1];
  std::vector<NodeId> order(start.back());
  for (std::size_t id = 0; id < nodes_.size(); ++id) order[start[nodes_[id].Height]++] = NodeId(id);
  std::vector<std::uint64_t> sizes(nodes_.size(), 0);
  // Each child is handled before its parent, so a node's size is 1 plus its children's sizes: two
  // children of sizes 1 and 3 give 5. A shared child is counted once for each path into it.
  for (NodeId id : order) {
    std::uint64_t n = 1;
    for (NodeId c : nodes_[id].Children) n += sizes[c];
    sizes[id] = n;
  }
  return sizes;
}

std::vector<NodeId> Graph::PreOrder() {
  for (TNode& n : nodes_) n.Seen = false;
  std::vector<NodeId> order, stack{kRoot};
  while (!stack.empty()) {
    const NodeId id = stack.back();
    stack.pop_back();
    TNode& n = nodes_[id];
    if (n.Seen) continue;
    n.Seen = true;
    n.Index = std::uint32_t(order.size());
    order.push_back(id);
    // Children are pushed in reverse, so they are visited in list order; a node pushed twice is
    // skipped by the Seen check.
    for (auto it = n.Children.rbegin(); it != n.Children.rend(); ++it)
      if (!nodes_[*it].Seen) stack.push_back(*it);
  }
  return order;
}

Graph Graph::ReachableCopy(const std::vector<NodeId>& order) const {
  Graph copy(live_);
  copy.nodes_.resize(order.size());
  *live_ += std::int64_t(order.size()) - 1;
  for (std::size_t i = 0; i < order.size(); ++i) {
    const TNode& from = nodes_[order[i]];
    TNode& to = copy.nodes_[i];
    to.Character = from.Character;
    to.Height = from.Height;
    to.WordEnd = from.WordEnd;
    to.Index = std::uint32_t(i);
    // Child ids are translated through Index as PreOrder set it; parent lists are not copied.
    for (NodeId c : from.Children) to.Children.push_back(nodes_[c].Index);
  }
  return copy;
}

void Graph::Compact() {
  Graph copy = ReachableCopy();
  *live_ -= std::int64_t(nodes_.size());
  nodes_ = std::move(copy.nodes_);
}

void Graph::KeepReachable() {
  const std::vector<NodeId> order = PreOrder();
  std::vector<std::uint8_t> reached(nodes_.size(), 0);
  for (NodeId id : order) reached[id] = 1;
  std::vector<std::uint8_t> first(nodes_.size(), 0);
  for (NodeId c : nodes_[kRoot].Children) first[c] = 1;
  std::vector<NodeId> to(nodes_.size(), 0);
  NodeId next = 0;
  for (std::size_t id = 0; id < nodes_.size(); ++id)
    if (reached[id]) to[id] = next++;
  std::vector<TNode> kept;
  kept.reserve(next);
  for (std::size_t id = 0; id < nodes_.size(); ++id) {
    TNode& n = nodes_[id];
    if (!reached[id]) {
      --*live_;
      continue;
    }
    for (NodeId& c : n.Children) c = to[c];
    // A parent still there has the node among its children, unless it is the root, whose
    // children may have changed.
    n.Parents.erase_if([&](NodeId p) { return !reached[p] || (p == kRoot && !first[id]); });
    for (NodeId& p : n.Parents) p = to[p];
    kept.push_back(std::move(n));
  }
  nodes_ = std::move(kept);
}

}  // namespace lx::dictc
