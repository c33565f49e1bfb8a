// The dictionary compiler without its window: reads a word list into a letter tree,
// orders the character set by frequency, minimises the tree into a letter graph, splits
// it into sub-dictionaries of at most 65,535 nodes and writes the compiled dictionary.
// Log lines, status texts, operation labels and progress reach the window or the command
// line through a CompileSink.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "compilers/common/compile_sink.h"
#include "dictcompiler/dawg.h"
#include "dictcompiler/letter_tree.h"

namespace lx::dictc {

// Counters a window shows from its timers: the running operation's, and the graph's.
struct DictCompileProgress : CompileProgress {
  std::int64_t live_nodes = 0;     // nodes of the graph being worked on
  std::uint32_t heights_done = 0;  // heights minimised so far, all passes together
  std::uint32_t compile_max = 46;  // maximum of the compile progress bar
};

struct CompileOptions {
  std::string input_path;
  std::string output_path;
  std::string name;                  // at most 25 characters, Windows-1252
  std::string comment;               // at most 128 characters, Windows-1252, may hold CR LF
  std::string timestamp;             // written as the compilation date; empty: the current local time
  std::uint32_t max_nodes = 0xFFFF;  // nodes per sub-dictionary (lower only in tests)
};

// The message shown when a compile is started without a dictionary name.
extern const char* const kNoNameMessage;

// A finished sub-dictionary graph, compacted so that each node's id is its Index.
struct TSubDict {
  Graph graph;
  std::uint32_t node_count;
};

class DictCompiler {
 public:
  explicit DictCompiler(CompileSink& sink) : sink_(sink) {}

  // Runs a whole compile. Raises EInOutError when the word list cannot be read,
  // EFCreateError/EWriteError when the output cannot be written, and lx::Exception when
  // the words cannot be fitted into the file format.
  void Compile(const CompileOptions& options);

  // The steps, public so that tests can watch them one by one.
  void ReadWordList(const std::string& path);
  void BuildCharacterSet();
  void RunPasses();
  std::string WriteDictionary(const CompileOptions& options);  // returns the file's bytes
  void Unload();

  const DictCompileProgress& Progress() const { return progress_; }
  const std::string& CharacterSet() const { return charset_; }
  const std::vector<TSubDict>& SubDicts() const { return subdicts_; }
  std::uint64_t WordsLoaded() const { return words_loaded_; }
  std::uint32_t max_nodes = 0xFFFF;

 private:
  void log(std::string_view line) { sink_.Log(line); }
  void status(std::string_view text) { sink_.Status(text); }
  void tick() {
    ++progress_.counter;
    sink_.ProcessMessages();
  }
  void start_operation(std::uint64_t max);
  void end_operation();
  void clear_marks(Graph& g);
  void add_line(std::string_view line, bool utf8);
  void assign_heights();
  void minimise(Graph& g);
  void sort_by_frequency(Graph& g);
  void reindex(Graph& g);
  Graph split(Graph& g);
  void finish(Graph& g);

  CompileSink& sink_;
  DictCompileProgress progress_;
  LetterTree tree_;         // the word list as read, until the first pass minimises it
  bool tree_read_ = false;  // tree_ holds the words read
  std::string converted_;   // the last word read that needed converting to the code page
  Graph current_{&progress_.live_nodes};
  std::vector<TSubDict> subdicts_;
  std::string charset_;
  std::array<std::uint32_t, 255> counts_{};
  std::uint64_t words_loaded_ = 0;
  std::uint64_t tree_size_ = 0;  // nodes of the letter tree after loading
};

}  // namespace lx::dictc
