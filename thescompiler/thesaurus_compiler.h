// The thesaurus compiler without its window: reads a thesaurus source into a letter trie
// of all words plus one record per entry, removes repeated references, raises word marks
// to the top of their unique tails, shares identical tails, numbers the nodes and writes
// the compiled thesaurus (.thr, see lxpack/thesaurus/thes_reader.h). Each step is one
// command of the compiler window; log lines, status texts and progress reach the window
// or the command line through a CompileSink.
//
// Source format: 8-bit text (a UTF-8 file is converted), one item per line. The first
// line is skipped. Then records: a topic line, then body lines up to and including a
// line beginning with "#". A body line beginning with "*" sets the part of speech by its
// 17th character ("N" noun, "V" verb) or else its 19th ("J" adjective, "V" adverb), as in
// "*Part of speech:NOUN"; any other body line is a word of the current part of speech.
// Empty lines (and lines of blanks only) are skipped.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "compilers/common/compile_sink.h"

namespace lx::thesc {

using NodeId = std::uint32_t;

struct TrieNode {
  std::vector<NodeId> Children;      // new children are appended
  std::vector<NodeId> Parents;       // one until tails are shared
  std::vector<std::uint16_t> Links;  // link values: entry * 5 + part-of-speech code
  std::uint32_t Height = 0;          // 1 for a leaf; wide enough for any word length
  std::uint32_t Number = 0;          // creation serial, after re-indexing the table position
  char Letter = 0;
  bool Seen = false;
  bool HasParent = false;
  bool EndOfWord = false;
  bool Raised = false;
  bool Alive = true;
};

struct ContextTopic {
  // Pending renames of node numbers, position k of both together.
  std::vector<std::uint32_t> OldNumbers, NewNumbers;
  std::vector<std::uint32_t> Nouns, Verbs, Adjectives, Adverbs;
  std::uint32_t TopicNumber = 0;
};

class ThesaurusCompiler {
 public:
  explicit ThesaurusCompiler(CompileSink& sink) : sink_(sink) {}

  std::string InFileName = "thes.txt";
  std::string OutFileName = "lorvex.thr";  // written with the extension ".THR" unless ".thr"
  std::string Comment;                     // header comment, 40 characters
  std::string Timestamp;                   // header date; empty: the current local time

  // Load, kill duplicates, raise, re-reference, heights, optimise, re-index,
  // re-reference, write, unload.
  void FullyAutomatic();
  // The steps between loading and writing: kill duplicates, raise, re-reference,
  // heights, optimise, re-index, re-reference.
  void PrepareForWriting();

  // The steps. LoadTrie does nothing while a trie is loaded, the others nothing while
  // none is.
  void LoadTrie();                         // reads InFileName
  void LoadSource(std::string_view text);  // the same on source text in memory
  void KillDuplicates();
  void RaiseNodes();
  void ReReference();
  void AssignHeights();
  void Optimize();
  void ReIndex();
  // Raises lx::Exception naming the limit when the trie or the topics exceed the file
  // format (nothing is written then), EFCreateError/EWriteError when the file cannot be
  // written.
  void WriteFile();
  void UnloadTrie();
  // Reads the written file back; raises the read error when it is incomplete.
  void TestLoad();

  // The file WriteFile would write, without writing it; raises as WriteFile does.
  std::string BuildFile();
  // Decides which nodes keep a parent reference, as writing does, and tells why the
  // trie cannot be written: empty when it fits the file format.
  std::string LimitExceeded();

  bool TrieLoaded() const { return loaded_; }
  std::uint32_t NodeCount() const { return node_count_; }
  const std::vector<ContextTopic>& Topics() const { return topics_; }
  static constexpr NodeId kRoot = 0;
  const TrieNode& Node(NodeId id) const { return nodes_[id]; }
  // The node that the letters of word lead to from the root (first matching child at
  // each step), or kNoNode.
  static constexpr NodeId kNoNode = 0xFFFFFFFF;
  NodeId FindNode(std::string_view word) const;
  // The word spelled by a word node, or for a raised node with its tail.
  std::string WordOf(NodeId id) const;
  const CompileProgress& Progress() const { return progress_; }

 private:
  void begin_trie();
  NodeId new_node(NodeId parent, char letter);
  std::uint32_t insert_word(std::string_view word, std::uint16_t link);
  void read_records(std::string_view text);
  void queue_rename(std::uint16_t link, std::uint32_t old_number, std::uint32_t new_number);
  void merge_nodes(NodeId keep, NodeId drop);
  void free_subtree(NodeId id);
  void mark_unseen();
  void mark_reverse_references();
  void clear_reverse_reference(NodeId id);
  std::vector<NodeId> write_order();
  std::uint32_t record_size(const TrieNode& n) const;
  std::string header() const;

  void log(std::string_view line) { sink_.Log(line); }
  void status(std::string_view text) { sink_.Status(text); }
  void start_step(std::uint64_t total);
  void end_step();
  void tick() {
    ++progress_.counter;
    sink_.ProcessMessages();
  }

  CompileSink& sink_;
  CompileProgress progress_;
  std::vector<TrieNode> nodes_;  // arena; freed nodes stay with Alive false
  std::vector<ContextTopic> topics_;
  std::uint32_t node_count_ = 0;
  bool loaded_ = false;
};

}  // namespace lx::thesc
