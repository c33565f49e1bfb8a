// Test support: thesaurus sources compiled in a scratch directory, compiled files read
// into buffers, and hand-made files for damaged and hostile cases.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "../support/temp_dir.h"
#include "host/core/files.h"
#include "host/core/streams.h"
#include "lxpack/thesaurus_file/thesaurus_file.h"
#include "thescompiler/thesaurus_compiler.h"

namespace lx::testing {

// Records everything a compile reports.
struct RecordingThesSink : CompileSink {
  std::vector<std::string> log, status;
  void Log(std::string_view line) override { log.emplace_back(line); }
  void Status(std::string_view text) override { status.emplace_back(text); }
};

// Source text: a title line, then the lines given, each ended by CR LF.
inline std::string source(std::initializer_list<std::string_view> lines) {
  std::string text = "Test thesaurus\r\n";
  for (std::string_view line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

// Compiles source text into dir/name with the fully automatic order; returns the path.
inline std::string compile_source(const TempDir& dir, const std::string& text, const std::string& name = "t.thr",
                                  RecordingThesSink* sink = nullptr) {
  const std::string in = dir.file(name + ".txt");
  WriteFileAtomically(in, text);
  RecordingThesSink local;
  thesc::ThesaurusCompiler c(sink ? *sink : local);
  c.InFileName = in;
  c.OutFileName = dir.file(name);
  c.Comment = "Test";
  c.Timestamp = "2026-01-01 00:00:00";
  c.FullyAutomatic();
  return dir.file(name);
}

inline void load_thr(const std::string& path, ThesaurusBuffers& b) { ReadThesaurusFile(path, b); }

inline void put16(std::string& s, std::uint32_t v) {
  s.push_back(char(v & 0xFF));
  s.push_back(char(v >> 8 & 0xFF));
}
inline void put32(std::string& s, std::uint32_t v) {
  put16(s, v & 0xFFFF);
  put16(s, v >> 16);
}

// A node word: letter, flags and the offset of its linking record.
inline std::uint32_t node_word(char letter, std::uint32_t flags, std::uint32_t offset) {
  return std::uint32_t(std::uint8_t(letter)) << thr::kLetterShift | flags | offset;
}

// The parts of a hand-made file; the counts are those of the parts.
struct RawThesaurus {
  std::vector<std::uint32_t> nodes;
  std::string links;   // linking records
  std::string master;  // 14 bytes per entry
  std::string indexing;

  std::string bytes() const {
    std::string s(thr::kHeaderSize, ' ');
    put32(s, std::uint32_t(nodes.size()));
    for (std::uint32_t w : nodes) put32(s, w);
    put32(s, std::uint32_t(links.size()));
    s += links;
    put16(s, std::uint32_t(master.size() / thr::kMasterRecordSize));
    s += master;
    put32(s, std::uint32_t(indexing.size()));
    s += indexing;
    return s;
  }
  void load(ThesaurusBuffers& b) const {
    TMemoryStream m;
    const std::string s = bytes();
    m.WriteBuffer(s.data(), s.size());
    m.SetPosition(0);
    ReadThesaurusSections(m, b);
  }
};

}  // namespace lx::testing
