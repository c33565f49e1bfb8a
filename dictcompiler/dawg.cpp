#include "dictcompiler/dawg.h"

#include <algorithm>
#include <array>

namespace lx::dictc {

Graph::Graph(std::int64_t* live) : live_(live) {
  nodes_.emplace_back();
  ++*live_;
}

NodeId Graph::AddChild(NodeId parent, std::uint8_t ch) {
  const NodeId id = AddNode(ch, false);
  Link(parent, id);
  return id;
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
  for (const TNode& n : nodes_)
    if (n.Alive) ++start[n.Height + 1u];
  for (std::size_t h = 1; h < start.size(); ++h) start[h] += start[h - 1];
  std::vector<NodeId> order(start.back());
  for (std::size_t id = 0; id < nodes_.size(); ++id)
    if (nodes_[id].Alive) order[start[nodes_[id].Height]++] = NodeId(id);
  std::vector<std::uint64_t> sizes(nodes_.size(), 0);
  for (NodeId id : order) {
    std::uint64_t n = 1;
    for (NodeId c : nodes_[id].Children) n += sizes[c];
    sizes[id] = n;
  }
  return sizes;
}

void Graph::Destroy(NodeId id) {
  TNode& n = nodes_[id];
  n.Alive = false;
  n.Children.clear();
  n.Parents.clear();
  --*live_;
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
    for (auto it = n.Children.rbegin(); it != n.Children.rend(); ++it)
      if (!nodes_[*it].Seen) stack.push_back(*it);
  }
  return order;
}

void Graph::Compact() {
  const std::vector<NodeId> order = PreOrder();
  std::vector<TNode> compact(order.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    TNode& from = nodes_[order[i]];
    TNode& to = compact[i];
    to.Character = from.Character;
    to.Height = from.Height;
    to.WordEnd = from.WordEnd;
    to.Index = std::uint32_t(i);
    for (NodeId c : from.Children) to.Children.push_back(nodes_[c].Index);
  }
  const auto alive = std::count_if(nodes_.begin(), nodes_.end(), [](const TNode& n) { return n.Alive; });
  *live_ -= std::int64_t(alive) - std::int64_t(order.size());  // living but unreachable nodes go
  nodes_ = std::move(compact);
}

}  // namespace lx::dictc
