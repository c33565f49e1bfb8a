// Builds the benchmark corpus: English text files (UTF-8 or 8-bit) converted to
// Windows-1252 and cut into words of letters and apostrophes.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <unordered_set>

#include "commands.h"
#include "host/core/code_page.h"
#include "host/core/files.h"

namespace lxbench {
namespace {

bool is_letter(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  if (c >= 0xC0) return c != 0xD7 && c != 0xF7;
  return c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9A || c == 0x9C || c == 0x9E || c == 0x9F;
}
bool is_apostrophe(unsigned char c) { return c == '\'' || c == 0x92; }  // ' and the right quote

// A file's text in Windows-1252: UTF-8 is converted (a character the code page lacks
// becomes '?', which is no letter); other bytes are taken as they are.
std::string to_cp1252(const std::string& bytes) {
  return lx::IsValidUtf8(bytes) ? lx::Utf8ToCp1252Lossy(bytes) : bytes;
}

// Appends the words of text to tokens: runs of letters, with apostrophes kept only
// between two letters (so quotes are not part of words) and written as '.
void tokenise(const std::string& text, std::vector<std::string>& tokens) {
  std::string word;
  auto flush = [&] {
    if (!word.empty()) tokens.push_back(word);
    word.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (is_letter(c)) {
      word.push_back(char(c));
    } else if (is_apostrophe(c) && !word.empty() && i + 1 < text.size() &&
               is_letter(static_cast<unsigned char>(text[i + 1]))) {
      word.push_back('\'');
    } else {
      flush();
    }
  }
  flush();
}

}  // namespace

int corpus_command(const Args& args) {
  const std::vector<std::string> pos = positional(args);
  if (pos.size() < 2) {
    std::cerr << "usage: lxbench corpus OUTDIR FILE...\n";
    return 2;
  }
  const std::string dir = pos[0];
  std::ofstream text_out(dir + "/corpus.txt", std::ios::binary);
  std::vector<std::string> tokens;
  std::uint64_t bytes = 0;
  for (std::size_t i = 1; i < pos.size(); ++i) {
    const std::string text = to_cp1252(lx::ReadFileBytes(pos[i]));
    text_out << text << '\n';
    bytes += text.size() + 1;
    tokenise(text, tokens);
  }
  std::ofstream tokens_out(dir + "/tokens.txt", std::ios::binary);
  std::unordered_set<std::string> distinct;
  for (const std::string& t : tokens) {
    tokens_out << t << '\n';
    distinct.insert(t);
  }
  if (!text_out || !tokens_out) {
    std::cerr << "lxbench: cannot write the corpus in " << dir << '\n';
    return 1;
  }
  std::printf("Corpus: %zu files, %.2f MB of text, %zu words (%zu distinct)\n", pos.size() - 1, double(bytes) / 1e6,
              tokens.size(), distinct.size());
  return 0;
}

}  // namespace lxbench
