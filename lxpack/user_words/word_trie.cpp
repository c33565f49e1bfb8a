/*
 * Implements a byte-wise trie whose children form first-child/next-sibling chains, plus a subclass
 * that also records each added word in a string list and another that maps words to replacements
 * by index. AddWordData sets CurrentData before AddWord so the word's last node stores it. Lookup
 * leaves that node's Data in LastData, which DestWord reads. Removal only clears a node's word-end
 * mark; nodes stay until Clear or destruction.
 */
#include "lxpack/user_words/word_trie.h"

#include <vector>

namespace lx {

TTrie::TTrie() : root_(new TTrieNode) {}

TTrie::~TTrie() { free_nodes(); }

template <typename F>
void TTrie::for_each_node(F f) {
  // Iterative, so deep tries never exhaust the call stack.
  std::vector<TTrieNode*> stack;
  if (root_->FirstChild) stack.push_back(root_->FirstChild);
  while (!stack.empty()) {
    TTrieNode* n = stack.back();
    stack.pop_back();
    if (n->NextSibling) stack.push_back(n->NextSibling);
    if (n->FirstChild) stack.push_back(n->FirstChild);
    f(*n);
  }
}

void TTrie::free_nodes() {
  std::vector<TTrieNode*> all;
  // Every node is collected before any is deleted, then the root goes; root_ is left null, so
  // Clear must make a new root.
  for_each_node([&all](TTrieNode& n) { all.push_back(&n); });
  for (TTrieNode* n : all) delete n;
  delete root_;
  root_ = nullptr;
}

void TTrie::Clear() {
  free_nodes();
  root_ = new TTrieNode;
  // Reset so that DestWord yields empty until the next successful Lookup.
  LastData = -1;
}

void TTrie::AddWordData(std::string_view Word, std::int32_t Data) {
  CurrentData = Data;
  AddWord(Word);
}

// An empty word adds nothing. Adding "ab" and then "a" marks the existing 'a' node as a word end.
void TTrie::AddWord(std::string_view Word) {
  TTrieNode* p = root_;
  for (std::size_t i = 0; i < Word.size(); ++i) {
    const auto c = static_cast<std::uint8_t>(Word[i]);
    TTrieNode* n = nullptr;
    TTrieNode** link = &p->FirstChild;  // where a new node goes
    while (*link && (*link)->Character < c) link = &(*link)->NextSibling;
    if (*link && (*link)->Character == c) {
      n = *link;
    } else {
      n = new TTrieNode;
      n->Character = c;
      n->NextSibling = *link;
      *link = n;
    }
    // Adding a word again overwrites its Data with the current CurrentData.
    if (i + 1 == Word.size()) {
      n->WordEnd = true;
      n->Data = CurrentData;
    }
    p = n;
  }
}

TTrieNode* TTrie::find(std::string_view word) const {
  if (word.empty()) return nullptr;
  TTrieNode* n = root_->FirstChild;
  std::size_t i = 0;
  while (n) {
    const auto c = static_cast<std::uint8_t>(word[i]);
    if (n->Character == c) {
      // Returns the node even if it ends only a prefix; Lookup checks WordEnd.
      if (++i == word.size()) return n;
      n = n->FirstChild;
    } else {
      n = n->NextSibling;
      if (n && n->Character > c) return nullptr;  // siblings are ordered: no match further on
    }
  }
  return nullptr;
}

bool TTrie::Lookup(std::string_view Word) {
  TTrieNode* n = find(Word);
  if (!n) return false;
  // LastData changes even when the node is only a prefix and false is returned.
  LastData = n->Data;
  return n->WordEnd;
}

void TTrie::RemoveWord(std::string_view Word) {
  if (TTrieNode* n = find(Word)) n->WordEnd = false;
}

void TTrieStringList::AddWordData(std::string_view Word, std::int32_t Data) {
  CurrentData = Data;
  Words.Add(std::string(Word));
  TTrie::AddWord(Word);
}

void TTrieStringList::AddWord(std::string_view Word) {
  Words.Add(std::string(Word));
  TTrie::AddWord(Word);
}

void TTrieStringList::RemoveWord(std::string_view Word) {
  // IndexOf finds one entry, so a word added twice keeps its other entry.
  const int i = Words.IndexOf(Word);
  if (i >= 0) Words.Delete(i);
  TTrie::RemoveWord(Word);
}

void TTrieStringList::Clear() {
  Words.Clear();
  TTrie::Clear();
}

void TTrieLookupList::AddWordPair(std::string_view Word, std::string_view Replacement) {
  // The replacement's index becomes the word's Data, which DestWord later uses.
  const int i = Replacements.Add(std::string(Replacement));
  AddWordData(Word, i);
}

void TTrieLookupList::DestWord(std::string& Replacement) const {
  if (LastData >= 0 && LastData < Replacements.Count())
    Replacement = Replacements[LastData];
  else
    Replacement.clear();
}

void TTrieLookupList::RemoveWord(std::string_view Word) {
  const int i = Words.IndexOf(Word);
  if (i >= 0 && i < Replacements.Count()) {
    Replacements.Delete(i);
    // The replacements after i moved down by one: so do the indices that name them.
    for_each_node([i](TTrieNode& n) {
      if (n.Data > i) --n.Data;
    });
    // Removing index 1 of three replacements turns a Data or LastData of 2 into 1.
    if (LastData > i) --LastData;
  }
  TTrieStringList::RemoveWord(Word);
}

void TTrieLookupList::Clear() {
  TTrieStringList::Clear();
  Replacements.Clear();
}

}  // namespace lx
