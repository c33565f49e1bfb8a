#include "lxpack/ranked/word_frequencies.h"

#include <algorithm>
#include <cstring>

#include "host/core/binary_fields.h"
#include "host/core/errors.h"
#include "host/core/files.h"

namespace lx::ranked {
namespace {
constexpr char kMagic[8] = {'L', 'X', 'F', 'R', 'Q', '0', '1', '\n'};
}

std::uint32_t WordFrequencies::hash(std::string_view word) {
  std::uint32_t h = 2166136261u;
  for (char c : word) {
    h ^= std::uint8_t(c);
    h *= 16777619u;
  }
  return h;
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
  std::string bytes;
  try {
    if (!FileExists(path)) return false;
    bytes = ReadFileBytes(path);
  } catch (const std::exception&) {
    return false;
  }
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  if (bytes.size() < 12 || std::memcmp(p, kMagic, 8) != 0) return false;
  const std::uint64_t n = LoadLE32(p + 8);
  if (bytes.size() != 12 + 5 * n) return false;
  hashes_.resize(n);
  classes_.resize(n);
  for (std::uint64_t i = 0; i < n; ++i) hashes_[i] = LoadLE32(p + 12 + 4 * i);
  std::memcpy(classes_.data(), p + 12 + 4 * n, n);
  if (!std::is_sorted(hashes_.begin(), hashes_.end())) {
    hashes_.clear();
    classes_.clear();
    return false;
  }
  return true;
}

std::uint8_t WordFrequencies::size_class(std::string_view word) const {
  const std::uint32_t h = hash(word);
  const auto it = std::lower_bound(hashes_.begin(), hashes_.end(), h);
  if (it == hashes_.end() || *it != h) return kUnknownClass;
  return classes_[std::size_t(it - hashes_.begin())];
}

void WordFrequencies::write(const std::string& path, std::vector<std::pair<std::string, std::uint8_t>> words) {
  std::vector<std::pair<std::uint32_t, std::uint8_t>> entries;
  entries.reserve(words.size());
  for (const auto& [word, size] : words) entries.emplace_back(hash(word), size);
  std::sort(entries.begin(), entries.end());  // equal hashes: the smallest class first
  entries.erase(
      std::unique(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
      entries.end());
  std::string out(12 + 5 * entries.size(), '\0');
  auto* p = reinterpret_cast<std::uint8_t*>(out.data());
  std::memcpy(p, kMagic, 8);
  StoreLE32(p + 8, std::uint32_t(entries.size()));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    StoreLE32(p + 12 + 4 * i, entries[i].first);
    p[12 + 4 * entries.size() + i] = entries[i].second;
  }
  WriteFileAtomically(path, out);
}

}  // namespace lx::ranked
