#include "dictcompiler/letter_tree.h"

#include <algorithm>

namespace lx::dictc {

void LetterTree::AddWord(std::string_view word) {
  // The part the word shares with the last word added follows the last word's path
  // without searching: word lists are mostly sorted, so that is most of the word.
  std::size_t shared = 0;
  const std::size_t most = std::min(word.size(), last_word_.size());
  while (shared < most && word[shared] == last_word_[shared]) ++shared;
  std::uint32_t p = shared ? last_path_[shared - 1] : 0;
  last_word_.assign(word);
  last_path_.resize(word.size());
  bool fresh = false;  // p was made for this word: it has no children yet
  for (std::size_t i = shared; i < word.size(); ++i) {
    const auto ch = static_cast<std::uint8_t>(word[i]);
    std::uint32_t c = fresh ? kNone : nodes_[p].first, last = kNone;
    while (c != kNone && nodes_[c].character != ch) {
      last = c;
      c = nodes_[c].next;
    }
    if (c == kNone) {
      c = std::uint32_t(nodes_.size());
      nodes_.push_back(Node{kNone, kNone, ch, false});
      (last == kNone ? nodes_[p].first : nodes_[last].next) = c;
      fresh = true;
    }
    p = c;
    last_path_[i] = p;
  }
  nodes_[p].word_end = true;
}

namespace {
std::uint64_t key_hash(std::uint8_t character, bool word_end, const std::uint32_t* kids, std::size_t count) {
  std::uint64_t h = character * 0x9E3779B97F4A7C15ull ^ (word_end ? 0x51ED27ull : 0);
  for (std::size_t i = 0; i < count; ++i) h = (h ^ kids[i]) * 0xBF58476D1CE4E5B9ull + 0x94D049BB133111EBull;
  return h ^ (h >> 31);
}
}  // namespace

void LetterTree::Minimal::grow() {
  table.assign(table.size() * 2, 0);
  const std::size_t mask = table.size() - 1;
  for (std::uint32_t k = 0; k < nodes.size(); ++k) {
    const Entry& e = nodes[k];
    std::size_t slot = key_hash(e.character, e.word_end, children.data() + e.first_child, e.count) & mask;
    while (table[slot] != 0) slot = (slot + 1) & mask;
    table[slot] = k + 1;
  }
}

std::uint32_t LetterTree::Minimal::find_or_add(std::uint8_t character, bool word_end, const std::uint32_t* kids,
                                               std::size_t count) {
  const std::size_t mask = table.size() - 1;
  std::size_t slot = key_hash(character, word_end, kids, count) & mask;
  for (; table[slot] != 0; slot = (slot + 1) & mask) {
    const Entry& e = nodes[table[slot] - 1];
    if (e.character == character && e.word_end == word_end && e.count == count &&
        std::equal(kids, kids + count, children.data() + e.first_child))
      return table[slot] - 1;
  }
  // A new node goes into the free slot the search stopped at, unless the table grows.
  const auto k = std::uint32_t(nodes.size());
  nodes.push_back(Entry{std::uint32_t(children.size()), std::uint8_t(count), character, word_end});
  children.insert(children.end(), kids, kids + count);
  if (2 * nodes.size() > table.size())
    grow();
  else
    table[slot] = k + 1;
  return k;
}

std::uint32_t LetterTree::minimal_node(Minimal& m, std::uint32_t id, std::vector<std::uint32_t>& kids) {
  // The children's graph nodes ordered by character (siblings' characters differ).
  kids.clear();
  for (std::uint32_t c = nodes_[id].first; c != kNone; c = nodes_[c].next) {
    const std::uint32_t k = nodes_[c].first;
    const std::uint8_t ch = m.nodes[k].character;
    std::size_t at = kids.size();
    kids.push_back(k);
    for (; at > 0 && m.nodes[kids[at - 1]].character > ch; --at) kids[at] = kids[at - 1];
    kids[at] = k;
  }
  return m.find_or_add(nodes_[id].character, nodes_[id].word_end, kids.data(), kids.size());
}

Graph LetterTree::to_graph(const Minimal& m, const std::vector<std::uint32_t>& root_children,
                           std::int64_t* live) const {
  // The node made last first: every node then comes before its children.
  const auto count = std::uint32_t(m.nodes.size());
  const auto id = [count](std::uint32_t k) { return NodeId(count - k); };
  Graph g(live);
  g.Reserve(std::size_t(count) + 1);
  for (std::uint32_t k = count; k-- > 0;) g.AddNode(m.nodes[k].character, m.nodes[k].word_end);
  for (std::uint32_t k = count; k-- > 0;) {
    const Minimal::Entry& e = m.nodes[k];
    for (std::uint32_t i = 0; i < e.count; ++i) g.Link(id(k), id(m.children[e.first_child + i]));
  }
  for (std::uint32_t k : root_children) g.Link(Graph::kRoot, id(k));
  return g;
}

}  // namespace lx::dictc
