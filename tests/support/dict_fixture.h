// Test support: compiling word lists into dictionaries in a scratch directory.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "dictcompiler/compiler_engine.h"
#include "host/core/files.h"
#include "temp_dir.h"

namespace lx::testing {

using ScratchDir = TempDir;

// Records everything a compile reports.
struct RecordingSink : CompileSink {
  // Each vector keeps the texts of one callback in the order they arrived, so a test can pass a
  // RecordingSink to compile_text and inspect the log, status and operation reports afterwards.
  std::vector<std::string> log, status, operations;
  void Log(std::string_view line) override { log.emplace_back(line); }
  void Status(std::string_view text) override { status.emplace_back(text); }
  void Operation(std::string_view label) override { operations.emplace_back(label); }
};

// Every word is followed by a newline, the last one included: {"a", "b"} gives "a\nb\n", and an
// empty list gives an empty text.
inline std::string join_lines(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& w : words) text += w + "\n";
  return text;
}

// Compiles the word list text into dir/name and returns the dictionary's path.
inline std::string compile_text(const ScratchDir& dir, const std::string& text, const std::string& name = "test.dct",
                                std::uint32_t max_nodes = 0xFFFF, RecordingSink* sink = nullptr) {
  // The word list is written beside the dictionary under the name plus ".txt", so the default name
  // gives test.dct.txt.
  const std::string list = dir.file(name + ".txt");
  WriteFileAtomically(list, text);
  // Without a caller's sink, reports go to this local recorder and are dropped when the function
  // returns.
  RecordingSink local;
  dictc::DictCompiler compiler(sink ? *sink : local);
  dictc::CompileOptions options;
  options.input_path = list;
  options.output_path = dir.file(name);
  options.name = "Test";
  options.timestamp = "2026-01-01 00:00:00";
  options.max_nodes = max_nodes;
  // Nothing here checks whether the compile succeeded; the output path is returned either way.
  compiler.Compile(options);
  return options.output_path;
}

// Same as compile_text with the words joined one per line and the reports discarded.
inline std::string compile_words(const ScratchDir& dir, const std::vector<std::string>& words,
                                 const std::string& name = "test.dct", std::uint32_t max_nodes = 0xFFFF) {
  return compile_text(dir, join_lines(words), name, max_nodes);
}

}  // namespace lx::testing
