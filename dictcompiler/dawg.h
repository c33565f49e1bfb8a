// The letter graph the dictionary compiler orders, indexes and splits (the tree of the
// words read is letter_tree.h). Nodes live in one arena per graph and refer to each other
// by position.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dictcompiler/id_list.h"

namespace lx::dictc {

using NodeId = std::uint32_t;

struct TNode {
  IdList Children;
  IdList Parents;                // one entry per parent
  std::uint32_t Index = 0;       // position in pre-order, root 0
  std::uint32_t LinkOffset = 0;  // offset of the child list in the link area
  std::uint8_t Character = 0;
  std::uint8_t Height = 0;
  bool WordEnd = false;
  bool Seen = false;
};
static_assert(sizeof(TNode) <= 36, "a graph has hundreds of thousands of nodes");

class Graph {
 public:
  // A graph holding only its root (character 0); live counts every node created
  // (+1) and dropped (-1) by this graph.
  explicit Graph(std::int64_t* live);
  Graph(Graph&&) = default;
  Graph& operator=(Graph&&) = default;

  static constexpr NodeId kRoot = 0;
  TNode& operator[](NodeId id) { return nodes_[id]; }
  const TNode& operator[](NodeId id) const { return nodes_[id]; }
  std::size_t ArenaSize() const { return nodes_.size(); }
  void Reserve(std::size_t n) { nodes_.reserve(n); }

  // A node without parent or children; Link makes it a child (appended to the list).
  NodeId AddNode(std::uint8_t ch, bool word_end);
  void Link(NodeId parent, NodeId child);

  // Node ids reachable from the root in pre-order (children in list order, each node at
  // its first visit). Sets Index of every reached node.
  std::vector<NodeId> PreOrder();
  // A graph of the nodes reachable from the root, in pre-order, so that a node's id is its
  // Index. Parents lists are left out: finished graphs are only written. The live counter
  // counts the copy's nodes beside this graph's.
  Graph ReachableCopy() { return ReachableCopy(PreOrder()); }
  // The same from the order PreOrder has just given (and the Index values it set).
  Graph ReachableCopy(const std::vector<NodeId>& order) const;
  // Rebuilds the arena holding only the reachable nodes, as ReachableCopy gives them.
  void Compact();
  // Drops the nodes the root no longer reaches; the others keep their order in the arena
  // and forget the parents that went.
  void KeepReachable();

  std::uint32_t Height() const { return nodes_[kRoot].Height; }
  // For each node, the number of nodes of the letter tree its sub-graph stands for (a
  // node below two parents counts twice). Needs the heights assigned.
  std::vector<std::uint64_t> TreeSizes() const;

 private:
  std::vector<TNode> nodes_;
  std::int64_t* live_;
};

}  // namespace lx::dictc
