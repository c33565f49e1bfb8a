// The letter tree of a word list as it is read: twelve bytes a node (first child, next
// sibling, character, end mark), children in order of creation. It is only read and
// walked, then turned into its minimal letter graph at once, so the millions of nodes of a
// large list never carry parent or child lists of their own.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dictcompiler/dawg.h"

namespace lx::dictc {

class LetterTree {
 public:
  LetterTree() { nodes_.push_back(Node{}); }

  void Reserve(std::size_t n) { nodes_.reserve(n); }
  // Adds a word below the root; a new child goes to the end of its parent's children.
  void AddWord(std::string_view word);
  // Nodes, the root included.
  std::size_t Size() const { return nodes_.size(); }

  // Calls visit(character) for every node but the root in pre-order, children in order of
  // creation, and tick() once per node, the root included.
  template <typename Visit, typename Tick>
  void PreOrder(Visit visit, Tick tick) const;

  // The minimal letter graph of the words: equal sub-trees (same character, end mark and
  // children pairwise equal, children taken by character) become one node. Its nodes come
  // parents first in the arena; the root is node 0. The tree is used up. tick() runs once per node of the tree.
  template <typename Tick>
  Graph Minimise(std::int64_t* live, Tick tick);

 private:
  static constexpr std::uint32_t kNone = 0;  // the root is nobody's child or sibling
  struct Node {
    std::uint32_t first = kNone;  // first child; while minimising, the node of the graph
    std::uint32_t next = kNone;   // next sibling
    std::uint8_t character = 0;
    bool word_end = false;
  };
  static_assert(sizeof(Node) == 12);

  // The graph built while minimising, before it becomes a Graph: its nodes in order of
  // making (children before parents), their children by character in one array.
  struct Minimal {
    struct Entry {
      std::uint32_t first_child;  // position in children
      std::uint8_t count;
      std::uint8_t character;
      bool word_end;
    };
    std::vector<Entry> nodes;
    std::vector<std::uint32_t> children;
    std::vector<std::uint32_t> table;  // open addressing: node + 1, or 0 for a free slot
    std::uint32_t find_or_add(std::uint8_t character, bool word_end, const std::uint32_t* kids, std::size_t count);
    void grow();
  };
  Graph to_graph(const Minimal& m, const std::vector<std::uint32_t>& root_children, std::int64_t* live) const;
  // The node for tree node id, whose children have their graph nodes already.
  std::uint32_t minimal_node(Minimal& m, std::uint32_t id, std::vector<std::uint32_t>& kids);

  std::vector<Node> nodes_;
  std::string last_word_;               // the word AddWord added last
  std::vector<std::uint32_t> last_path_;  // its nodes, one per character
};

template <typename Visit, typename Tick>
void LetterTree::PreOrder(Visit visit, Tick tick) const {
  tick();
  std::vector<std::uint32_t> stack;
  if (nodes_[0].first != kNone) stack.push_back(nodes_[0].first);
  while (!stack.empty()) {
    const std::uint32_t id = stack.back();
    stack.pop_back();
    const Node& n = nodes_[id];
    visit(n.character);
    tick();
    if (n.next != kNone) stack.push_back(n.next);
    if (n.first != kNone) stack.push_back(n.first);
  }
}

template <typename Tick>
Graph LetterTree::Minimise(std::int64_t* live, Tick tick) {
  Minimal m;
  m.table.assign(1024, 0);
  m.nodes.reserve(nodes_.size() / 4 + 16);
  std::vector<std::uint32_t> kids;
  // A child is always made after its parent, so from the last node back every node comes
  // after its children; its graph node then takes the place of its first child, which
  // only its own minimisation needed.
  for (std::size_t id = nodes_.size(); id-- > 1;) {
    nodes_[id].first = minimal_node(m, std::uint32_t(id), kids);
    tick();
  }
  std::vector<std::uint32_t> root_children;
  for (std::uint32_t c = nodes_[0].first; c != kNone; c = nodes_[c].next) root_children.push_back(nodes_[c].first);
  tick();
  nodes_ = std::vector<Node>();
  m.table = std::vector<std::uint32_t>();
  return to_graph(m, root_children, live);
}

}  // namespace lx::dictc
