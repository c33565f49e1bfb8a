// Case-sensitive in-memory word tries for the words collected while checking: words to
// accept, and change-all or auto-correct pairs mapping a word to its replacement.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "host/core/string_list.h"

namespace lx {

// One trie node; the children of a node are a sibling chain in ascending (unsigned)
// character order.
struct TTrieNode {
  std::uint8_t Character = 0;
  bool WordEnd = false;
  TTrieNode* FirstChild = nullptr;
  TTrieNode* NextSibling = nullptr;
  std::int32_t Data = 0;
};

class TTrie {
 public:
  TTrie();
  virtual ~TTrie();
  TTrie(const TTrie&) = delete;
  TTrie& operator=(const TTrie&) = delete;

  virtual void AddWordData(std::string_view Word, std::int32_t Data);
  virtual void Clear();
  virtual void AddWord(std::string_view Word);
  virtual void RemoveWord(std::string_view Word);
  virtual bool Lookup(std::string_view Word);

  std::int32_t CurrentData = 0;
  std::int32_t LastData = -1;
  const TTrieNode& TrieRoot() const { return *root_; }

 protected:
  // Calls f on every node below the root.
  template <typename F>
  void for_each_node(F f);

 private:
  TTrieNode* find(std::string_view word) const;  // the node every character leads to
  void free_nodes();
  TTrieNode* root_;
};

class TTrieStringList : public TTrie {
 public:
  void AddWordData(std::string_view Word, std::int32_t Data) override;
  void Clear() override;
  void AddWord(std::string_view Word) override;
  void RemoveWord(std::string_view Word) override;

  TStringList Words;  // every added word, once per addition
};

class TTrieLookupList : public TTrieStringList {
 public:
  void Clear() override;
  void RemoveWord(std::string_view Word) override;

  void AddWordPair(std::string_view Word, std::string_view Replacement);
  // The replacement of the word the last successful Lookup found, or empty.
  void DestWord(std::string& Replacement) const;

  TStringList Replacements;  // index-parallel to the pairs' words
};

}  // namespace lx
