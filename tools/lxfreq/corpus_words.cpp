#include "tools/lxfreq/corpus_words.h"

#include <zlib.h>

#include <array>
#include <stdexcept>

#include "host/core/code_page.h"
#include "host/core/files.h"
#include "host/core/text_functions.h"

namespace lx::freq {
namespace {

// Whether a Windows-1252 character has a case (a letter), from a table built once.
bool is_letter(char c) {
  static const auto table = [] {
    std::array<bool, 256> t{};
    for (int b = 0; b < 256; ++b) {
      const std::string one(1, char(b));
      t[std::size_t(b)] = AnsiLowerCase(one) != AnsiUpperCase(one);
    }
    return t;
  }();
  return table[std::uint8_t(c)];
}

// The line with troff's escapes taken out: a font or string escape (\fB, \f(CW, \*(Tm,
// \[em]) or a special character becomes a blank, so it ends a word; the zero-width
// escapes (\&, \%, \:) join. A macro line loses its name; a comment line is dropped.
std::string strip_troff(std::string_view line) {
  if (line.size() >= 3 && (line[0] == '.' || line[0] == '\'') && line[1] == '\\' && line[2] == '"') return {};
  if (line.substr(0, 2) == "\\\"") return {};
  std::size_t i = 0;
  if (!line.empty() && (line[0] == '.' || line[0] == '\'')) {
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
  }
  std::string out;
  out.reserve(line.size());
  const auto skip_name = [&](std::size_t at) {  // a name after an escape: x, (xy or [name]
    if (at >= line.size()) return at;
    if (line[at] == '(') return std::min(line.size(), at + 3);
    if (line[at] == '[') {
      const std::size_t close = line.find(']', at);
      return close == std::string_view::npos ? line.size() : close + 1;
    }
    return at + 1;
  };
  while (i < line.size()) {
    const char c = line[i];
    if (c != '\\') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 >= line.size()) break;
    const char e = line[i + 1];
    if (e == '"') break;  // a comment to the end of the line
    if (e == '&' || e == '%' || e == ':') {
      i += 2;
      continue;
    }
    if (e == 'f' || e == '*' || e == 'n' || e == 'F' || e == 'g' || e == 'k' || e == 'm' || e == 'Y')
      i = skip_name(i + 2);
    else if (e == '(' || e == '[')
      i = skip_name(i + 1);
    else if (e == 's') {
      i += 2;
      if (i < line.size() && (line[i] == '+' || line[i] == '-')) ++i;
      while (i < line.size() && line[i] >= '0' && line[i] <= '9') ++i;
    } else {
      i += 2;
    }
    out += ' ';
  }
  return out;
}

}  // namespace

TextKind KindOfFile(const std::string& path) {
  std::string name = ExtractFileName(path);
  if (std::string_view(name).ends_with(".gz")) name.resize(name.size() - 3);
  if (name.rfind("data.", 0) == 0) return TextKind::Glosses;
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot + 1 < name.size() && name[dot + 1] >= '1' && name[dot + 1] <= '9')
    return TextKind::Troff;
  return TextKind::Plain;
}

std::string ReadTextFile(const std::string& path) {
  if (!std::string_view(path).ends_with(".gz")) return ReadFileBytes(path);
  gzFile f = gzopen(path.c_str(), "rb");
  if (!f) throw std::runtime_error(path + ": cannot be opened");
  std::string out;
  char buffer[65536];
  for (;;) {
    const int n = gzread(f, buffer, sizeof buffer);
    if (n < 0) {
      gzclose(f);
      throw std::runtime_error(path + ": not a readable gzip file");
    }
    if (n == 0) break;
    out.append(buffer, std::size_t(n));
  }
  gzclose(f);
  return out;
}

void CorpusCounts::add_file(const std::string& path) { add_text(ReadTextFile(path), KindOfFile(path)); }

void CorpusCounts::add_text(std::string_view text, TextKind kind) {
  ForEachLine(text, [&](std::string_view line, std::size_t) { add_line(line, kind); });
}

void CorpusCounts::add_line(std::string_view raw, TextKind kind) {
  std::string line;
  if (kind == TextKind::Glosses) {
    if (raw.substr(0, 2) == "  ") return;  // the licence at the top of a data file
    const std::size_t bar = raw.find(" | ");
    if (bar == std::string_view::npos) return;
    raw = raw.substr(bar + 3);
  }
  if (!Utf8ToCp1252(raw, line)) line = std::string(raw);
  if (kind == TextKind::Troff) line = strip_troff(line);
  std::size_t i = 0;
  while (i < line.size()) {
    if (!is_letter(line[i])) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < line.size() && (is_letter(line[j]) || (line[j] == '\'' && j + 1 < line.size() && is_letter(line[j + 1]))))
      ++j;
    ++counts_[line.substr(i, j - i)];
    ++total_;
    i = j;
  }
}

}  // namespace lx::freq
