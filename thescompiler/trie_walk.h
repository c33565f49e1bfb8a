// Depth-first walk over the compiler's trie without recursion, so that no word is too
// long for the stack.
#pragma once
#include <utility>
#include <vector>

#include "thescompiler/thesaurus_compiler.h"

namespace lx::thesc {

// Walks from `from`, children in order. enter(id) is called when a node is reached and
// tells whether to go below it; leave(id) is called once its children are done. A node
// shared by several parents is reached once per path unless enter refuses it.
template <class Enter, class Leave>
void walk(std::vector<TrieNode>& nodes, NodeId from, Enter&& enter, Leave&& leave) {
  if (!enter(from)) return;
  std::vector<std::pair<NodeId, std::size_t>> stack{{from, 0}};
  while (!stack.empty()) {
    const NodeId id = stack.back().first;
    const std::size_t next = stack.back().second;
    if (next < nodes[id].Children.size()) {
      ++stack.back().second;
      const NodeId child = nodes[id].Children[next];
      if (enter(child)) stack.emplace_back(child, 0);
    } else {
      stack.pop_back();
      leave(id);
    }
  }
}

}  // namespace lx::thesc
