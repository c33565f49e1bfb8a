/*
 * Reads and writes the frequency side file laid out in the header. load checks the magic, then
 * requires the file size to equal exactly what the entry count and version imply, and keeps
 * hashes, classes, levels and parsed forms in parallel member vectors. Every query hashes the word
 * and binary-searches hashes_, so hashes_ must be ascending: load rejects files where it is not,
 * and write sorts before writing. write merges rows that share a hash and picks the shortest
 * layout that can hold its input.
 */
#include "lxpack/ranked/word_frequencies.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

#include "host/core/binary_fields.h"
#include "host/core/errors.h"
#include "host/core/files.h"

namespace lx::ranked {
namespace {
// The seventh byte selects the layout: 01 has hashes and classes, 02 adds levels, 03 adds the
// forms section.
constexpr char kMagic1[8] = {'L', 'X', 'F', 'R', 'Q', '0', '1', '\n'};
constexpr char kMagic2[8] = {'L', 'X', 'F', 'R', 'Q', '0', '2', '\n'};
constexpr char kMagic3[8] = {'L', 'X', 'F', 'R', 'Q', '0', '3', '\n'};

// Orders forms_ by base, then kind, ignoring form, so lower_bound with a probe lands on the first
// form of one base and kind.
bool by_base(const WordFrequencies::Form& a, const WordFrequencies::Form& b) {
  return a.base != b.base ? a.base < b.base : a.kind < b.kind;
}

// The forms section's lines; false when one is not KIND BASE FORM.
bool parse_forms(std::string_view text, std::vector<WordFrequencies::Form>& out) {
  // Every line must end in '\n', so a last line without one fails the whole section. "v run ran\n"
  // passes (a = 1, b = 5); "v run\n" has no second blank and "v run ran x\n" has a third, so both
  // fail.
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) return false;
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    const std::size_t a = line.find(' '), b = a == std::string_view::npos ? a : line.find(' ', a + 1);
    if (a != 1 || b == std::string_view::npos || b == a + 1 || b + 1 >= line.size() ||
        line.find(' ', b + 1) != std::string_view::npos)
      return false;
    // Only the three kinds write lets through are accepted.
    if (line[0] != 'v' && line[0] != 'n' && line[0] != 'a') return false;
    out.push_back({line[0], std::string(line.substr(a + 1, b - a - 1)), std::string(line.substr(b + 1))});
  }
  return true;
}
}  // namespace

// Hashes the raw bytes in exact case, so "The" and "the" are separate entries.
std::uint32_t WordFrequencies::hash(std::string_view word) {
  std::uint32_t h = 2166136261u;
  for (char c : word) {
    h ^= std::uint8_t(c);
    h *= 16777619u;
  }
  return h;
}

std::uint8_t WordFrequencies::level_of(std::uint64_t count, std::uint64_t total) {
  // Zero stays reserved for a word the corpus lacks, and also covers an empty corpus.
  if (count == 0 || total == 0) return 0;
  const double per_billion = double(count) * 1e9 / double(total);
  // Example: 1000 occurrences in 1e9 words give 1000 per billion, log10 = 3, level 60. One in 1e10
  // gives 0.1, log10 = -1, -20, clamped to 1, so any counted word stays above 0.
  return std::uint8_t(std::clamp(std::lround(20 * std::log10(per_billion)), 1l, 255l));
}

std::string WordFrequencies::side_file(const std::string& dictionary_path) {
  const std::size_t slash = dictionary_path.find_last_of('/');
  const std::size_t dot = dictionary_path.find_last_of('.');
  // A dot counts as an extension only after the last slash and not as the name's first character:
  // "dir.d/words" gives "dir.d/words.frq", "de_DE.dct" gives "de_DE.frq".
  const bool has_extension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  return (has_extension ? dictionary_path.substr(0, dot) : dictionary_path) + ".frq";
}

bool WordFrequencies::load(const std::string& path) {
  // Everything is cleared first, so every false return leaves an empty object.
  hashes_.clear();
  classes_.clear();
  levels_.clear();
  forms_.clear();
  has_classes_ = false;
  std::string bytes;
  try {
    if (!FileExists(path)) return false;
    bytes = ReadFileBytes(path);
  } catch (const std::exception&) {
    return false;
  }
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  // Twelve bytes hold the magic and the entry count.
  if (bytes.size() < 12) return false;
  const int version = std::memcmp(p, kMagic1, 8) == 0   ? 1
                      : std::memcmp(p, kMagic2, 8) == 0 ? 2
                      : std::memcmp(p, kMagic3, 8) == 0 ? 3
                                                        : 0;
  if (version == 0) return false;
  const std::uint64_t n = LoadLE32(p + 8);
  // Five bytes per entry (hash, class) in 01, six (plus level) in 02 and 03; for n = 3 in 02 that
  // is 30 bytes. The sum is 64-bit, so a huge n fails the size check below before anything is
  // resized.
  const std::uint64_t tables = 12 + (version >= 2 ? 6 : 5) * n;
  std::uint64_t forms_size = 0;
  if (version == 3) {
    if (bytes.size() < tables + 4) return false;
    forms_size = LoadLE32(p + tables);
  }
  // The size must match exactly; a short or trailing byte rejects the file.
  if (bytes.size() != tables + (version == 3 ? 4 + forms_size : 0)) return false;
  hashes_.resize(n);
  classes_.resize(n);
  for (std::uint64_t i = 0; i < n; ++i) hashes_[i] = LoadLE32(p + 12 + 4 * i);
  std::memcpy(classes_.data(), p + 12 + 4 * n, n);
  if (version >= 2) levels_.assign(p + 12 + 5 * n, p + 12 + 6 * n);
  // Files before 03 have no forms and count as read.
  const bool forms_read =
      version < 3 || parse_forms(std::string_view(bytes).substr(tables + 4, forms_size), forms_);
  // An unsorted hash table would break the binary search in find, so it is refused.
  if (!forms_read || !std::is_sorted(hashes_.begin(), hashes_.end())) {
    hashes_.clear();
    classes_.clear();
    levels_.clear();
    forms_.clear();
    return false;
  }
  std::sort(forms_.begin(), forms_.end(), by_base);
  // A file of corpus levels alone holds kUnknownClass everywhere and so reports no classes.
  has_classes_ = std::any_of(classes_.begin(), classes_.end(), [](std::uint8_t c) { return c != kUnknownClass; });
  return true;
}

std::vector<std::string> WordFrequencies::irregular_forms(std::string_view base, char kind) const {
  std::vector<std::string> out;
  // The probe's form is left empty because by_base ignores it.
  Form probe{kind, std::string(base), {}};
  for (auto it = std::lower_bound(forms_.begin(), forms_.end(), probe, by_base);
       it != forms_.end() && it->base == base && it->kind == kind; ++it)
    out.push_back(it->form);
  return out;
}

std::size_t WordFrequencies::find(std::string_view word) const {
  const std::uint32_t h = hash(word);
  const auto it = std::lower_bound(hashes_.begin(), hashes_.end(), h);
  // A miss returns size(); the accessors compare the index with their own vector's size, so an 01
  // file, whose levels_ is empty, answers level 0.
  return it == hashes_.end() || *it != h ? hashes_.size() : std::size_t(it - hashes_.begin());
}

std::uint8_t WordFrequencies::size_class(std::string_view word) const {
  const std::size_t i = find(word);
  return i < classes_.size() ? classes_[i] : kUnknownClass;
}

std::uint8_t WordFrequencies::level(std::string_view word) const {
  const std::size_t i = find(word);
  return i < levels_.size() ? levels_[i] : 0;
}

WordFrequencies::Standing WordFrequencies::standing(std::string_view word) const {
  const std::size_t i = find(word);
  return {i < classes_.size() ? classes_[i] : kUnknownClass, i < levels_.size() ? levels_[i] : std::uint8_t(0)};
}

void WordFrequencies::write(const std::string& path, std::vector<Entry> words, std::vector<Form> forms) {
  struct Row {
    std::uint32_t hash;
    std::uint8_t size_class, level;
  };
  std::vector<Row> rows;
  rows.reserve(words.size());
  // Any nonzero level makes the file at least 02.
  bool levels = false;
  for (const Entry& e : words) {
    rows.push_back({hash(e.word), e.size_class, e.level});
    levels = levels || e.level != 0;
  }
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.hash < b.hash; });
  std::vector<Row> merged;
  for (const Row& r : rows) {
    // After sorting, equal hashes are adjacent. "the" (class 35, level 120) and "the" (class 10,
    // level 0) become one row with class 10 and level 120.
    if (!merged.empty() && merged.back().hash == r.hash) {
      merged.back().size_class = std::min(merged.back().size_class, r.size_class);
      merged.back().level = std::max(merged.back().level, r.level);
    } else {
      merged.push_back(r);
    }
  }
  std::string form_lines;
  std::sort(forms.begin(), forms.end(), [](const Form& a, const Form& b) {
    return std::tie(a.base, a.kind, a.form) < std::tie(b.base, b.kind, b.form);
  });
  for (std::size_t i = 0; i < forms.size(); ++i) {
    const Form& f = forms[i];
    // Fields with blanks or newlines, empty fields or unknown kinds are dropped, so every written
    // line passes parse_forms on load.
    const bool usable = f.base.find_first_of(" \n") == std::string::npos && f.form.find_first_of(" \n") == std::string::npos &&
                        !f.base.empty() && !f.form.empty() && (f.kind == 'v' || f.kind == 'n' || f.kind == 'a');
    // The full sort puts duplicate lines next to each other, so only the previous line needs
    // comparing.
    if (!usable || (i > 0 && f.base == forms[i - 1].base && f.kind == forms[i - 1].kind && f.form == forms[i - 1].form))
      continue;
    form_lines += std::string(1, f.kind) + ' ' + f.base + ' ' + f.form + '\n';
  }
  // The 03 layout always carries the level column, since load reads six bytes per entry for it, so
  // having forms forces levels on.
  levels = levels || !form_lines.empty();
  const std::size_t n = merged.size();
  // The forms section is appended after this fixed-size table.
  std::string out(12 + (levels ? 6 : 5) * n, '\0');
  auto* p = reinterpret_cast<std::uint8_t*>(out.data());
  std::memcpy(p, !form_lines.empty() ? kMagic3 : levels ? kMagic2 : kMagic1, 8);
  StoreLE32(p + 8, std::uint32_t(n));
  for (std::size_t i = 0; i < n; ++i) {
    StoreLE32(p + 12 + 4 * i, merged[i].hash);
    p[12 + 4 * n + i] = merged[i].size_class;
    if (levels) p[12 + 5 * n + i] = merged[i].level;
  }
  if (!form_lines.empty()) {
    std::uint8_t size[4];
    StoreLE32(size, std::uint32_t(form_lines.size()));
    out.append(reinterpret_cast<const char*>(size), 4);
    out += form_lines;
  }
  WriteFileAtomically(path, out);
}

}  // namespace lx::ranked
