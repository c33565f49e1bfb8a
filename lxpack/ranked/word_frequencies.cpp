#include "lxpack/ranked/word_frequencies.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/core/binary_fields.h"
#include "host/core/errors.h"
#include "host/core/files.h"

namespace lx::ranked {
namespace {
constexpr char kMagic1[8] = {'L', 'X', 'F', 'R', 'Q', '0', '1', '\n'};
constexpr char kMagic2[8] = {'L', 'X', 'F', 'R', 'Q', '0', '2', '\n'};
}  // namespace

std::uint32_t WordFrequencies::hash(std::string_view word) {
  std::uint32_t h = 2166136261u;
  for (char c : word) {
    h ^= std::uint8_t(c);
    h *= 16777619u;
  }
  return h;
}

std::uint8_t WordFrequencies::level_of(std::uint64_t count, std::uint64_t total) {
  if (count == 0 || total == 0) return 0;
  const double per_billion = double(count) * 1e9 / double(total);
  return std::uint8_t(std::clamp(std::lround(20 * std::log10(per_billion)), 1l, 255l));
}

std::string WordFrequencies::side_file(const std::string& dictionary_path) {
  const std::size_t slash = dictionary_path.find_last_of('/');
  const std::size_t dot = dictionary_path.find_last_of('.');
  const bool has_extension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  return (has_extension ? dictionary_path.substr(0, dot) : dictionary_path) + ".frq";
}

bool WordFrequencies::load(const std::string& path) {
  hashes_.clear();
  classes_.clear();
  levels_.clear();
  std::string bytes;
  try {
    if (!FileExists(path)) return false;
    bytes = ReadFileBytes(path);
  } catch (const std::exception&) {
    return false;
  }
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  if (bytes.size() < 12) return false;
  const bool levels = std::memcmp(p, kMagic2, 8) == 0;
  if (!levels && std::memcmp(p, kMagic1, 8) != 0) return false;
  const std::uint64_t n = LoadLE32(p + 8);
  if (bytes.size() != 12 + (levels ? 6 : 5) * n) return false;
  hashes_.resize(n);
  classes_.resize(n);
  for (std::uint64_t i = 0; i < n; ++i) hashes_[i] = LoadLE32(p + 12 + 4 * i);
  std::memcpy(classes_.data(), p + 12 + 4 * n, n);
  if (levels) levels_.assign(p + 12 + 5 * n, p + 12 + 6 * n);
  if (!std::is_sorted(hashes_.begin(), hashes_.end())) {
    hashes_.clear();
    classes_.clear();
    levels_.clear();
    return false;
  }
  return true;
}

std::size_t WordFrequencies::find(std::string_view word) const {
  const std::uint32_t h = hash(word);
  const auto it = std::lower_bound(hashes_.begin(), hashes_.end(), h);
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

void WordFrequencies::write(const std::string& path, std::vector<Entry> words) {
  struct Row {
    std::uint32_t hash;
    std::uint8_t size_class, level;
  };
  std::vector<Row> rows;
  rows.reserve(words.size());
  bool levels = false;
  for (const Entry& e : words) {
    rows.push_back({hash(e.word), e.size_class, e.level});
    levels = levels || e.level != 0;
  }
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.hash < b.hash; });
  std::vector<Row> merged;
  for (const Row& r : rows) {
    if (!merged.empty() && merged.back().hash == r.hash) {
      merged.back().size_class = std::min(merged.back().size_class, r.size_class);
      merged.back().level = std::max(merged.back().level, r.level);
    } else {
      merged.push_back(r);
    }
  }
  const std::size_t n = merged.size();
  std::string out(12 + (levels ? 6 : 5) * n, '\0');
  auto* p = reinterpret_cast<std::uint8_t*>(out.data());
  std::memcpy(p, levels ? kMagic2 : kMagic1, 8);
  StoreLE32(p + 8, std::uint32_t(n));
  for (std::size_t i = 0; i < n; ++i) {
    StoreLE32(p + 12 + 4 * i, merged[i].hash);
    p[12 + 4 * n + i] = merged[i].size_class;
    if (levels) p[12 + 5 * n + i] = merged[i].level;
  }
  WriteFileAtomically(path, out);
}

}  // namespace lx::ranked
