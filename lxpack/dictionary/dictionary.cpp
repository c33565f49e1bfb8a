#include "lxpack/dictionary/dictionary.h"

#include <bit>
#include <cstring>

#include "host/core/errors.h"
#include "host/core/files.h"
#include "host/core/binary_fields.h"
#include "host/core/streams.h"

namespace lx {

namespace {
// Reads count bytes, refusing before allocating when the stream cannot hold them.
template <typename T>
void read_area(TStream& stream, std::vector<T>& area, std::uint32_t count) {
  if (std::int64_t(count) * std::int64_t(sizeof(T)) > stream.Remaining()) throw EReadError();
  area.resize(count);
  stream.ReadBuffer(area.data(), std::size_t(count) * sizeof(T));
  if constexpr (sizeof(T) == 4 && std::endian::native == std::endian::big)
    for (T& v : area) v = __builtin_bswap32(v);
}
}  // namespace

void TSubDictionary::validate_record(std::uint32_t record) const {
  const unsigned k = dct::Kind(record);
  const std::uint32_t r = dct::Ref(record);
  if (k == 0) return;
  if (k == 1) {
    if (r >= nodes_.size()) throw EReadError("Damaged dictionary: child index out of range");
    return;
  }
  std::size_t pos = r, count = k;
  if (k == 7) {
    if (pos >= links_.size()) throw EReadError("Damaged dictionary: child list out of range");
    count = links_[pos++];
  }
  if (pos + 2 * count > links_.size()) throw EReadError("Damaged dictionary: child list out of range");
  for (std::size_t i = 0; i < count; ++i)
    if (LoadLE16(&links_[pos + 2 * i]) >= nodes_.size())
      throw EReadError("Damaged dictionary: child index out of range");
}

void TSubDictionary::load(TStream& stream) {
  const std::uint32_t n = stream.ReadUInt32LE();
  const std::uint32_t l = stream.ReadUInt32LE();
  read_area(stream, nodes_, n);
  read_area(stream, links_, l);
  const std::uint8_t m = stream.ReadByte();
  first_letters_.assign(m, '\0');
  stream.ReadBuffer(first_letters_.data(), m);
  first_records_.fill(0);
  for (unsigned p = 0; p < m; ++p) first_records_[p] = stream.ReadUInt32LE();

  // Every reference is checked once here, so lookups never test bounds.
  for (std::uint32_t record : nodes_) validate_record(record);
  has_first_.reset();
  for (unsigned p = 0; p < m; ++p) {
    validate_record(first_records_[p]);
    const auto ch = static_cast<std::uint8_t>(first_letters_[p]);
    if (!has_first_[ch]) {  // the first occurrence of a letter counts
      has_first_[ch] = true;
      first_by_char_[ch] = first_records_[p];
    }
  }
}

bool TSubDictionary::child(std::uint32_t record, std::uint8_t ch, std::uint32_t& out) const {
  const unsigned k = dct::Kind(record);
  const std::uint32_t r = dct::Ref(record);
  if (k == 0) return false;
  if (k == 1) {
    out = nodes_[r];
    return dct::Char(out) == ch;
  }
  const std::uint8_t* p = links_.data() + r;
  unsigned count = k;
  if (k == 7) count = *p++;
  for (const std::uint8_t* end = p + 2 * count; p < end; p += 2) {
    const std::uint32_t rec = nodes_[LoadLE16(p)];
    if (dct::Char(rec) == ch) {
      out = rec;
      return true;
    }
  }
  return false;
}

bool TSubDictionary::walk(std::uint32_t& record, std::string_view text) const {
  for (char c : text)
    if (!child(record, static_cast<std::uint8_t>(c), record)) return false;
  return true;
}

void TSubDictionary::child_chars(std::uint32_t record, std::bitset<256>& set) const {
  const unsigned k = dct::Kind(record);
  const std::uint32_t r = dct::Ref(record);
  if (k == 0) return;
  if (k == 1) {
    set[dct::Char(nodes_[r])] = true;
    return;
  }
  const std::uint8_t* p = links_.data() + r;
  unsigned count = k;
  if (k == 7) count = *p++;
  for (const std::uint8_t* end = p + 2 * count; p < end; p += 2) set[dct::Char(nodes_[LoadLE16(p)])] = true;
}

bool TSubDictionary::exists(std::string_view word) const {
  // No stored word is longer than 254 characters; refusing longer ones also bounds the
  // walk on a damaged file whose graph has cycles.
  if (word.empty() || word.size() > dct::kMaxWordLength) return false;
  std::uint32_t record;
  if (!first(static_cast<std::uint8_t>(word[0]), record)) return false;
  return walk(record, word.substr(1)) && dct::IsWordEnd(record);
}

std::uint16_t TSubDictionary::ExistsLength(std::string_view word, bool& IsWord) const {
  IsWord = false;
  std::uint32_t record;
  if (word.empty() || !first(static_cast<std::uint8_t>(word[0]), record)) return 0;
  // The walk stops at 254 characters, the longest path a valid file has.
  const std::size_t limit = word.size() < dct::kMaxWordLength ? word.size() : dct::kMaxWordLength;
  std::size_t n = 1;
  for (; n < limit; ++n)
    if (!child(record, static_cast<std::uint8_t>(word[n]), record)) return std::uint16_t(n);
  if (n < word.size()) return std::uint16_t(n);
  IsWord = dct::IsWordEnd(record);
  return std::uint16_t(n);
}

TDictionary::TDictionary(std::string file_name) : FileName(std::move(file_name)) {}

TDictionary::~TDictionary() {
  if (loaded_) unload();
}

bool TDictionary::load() {
  if (loaded_) return true;
  if (!FileExists(FileName)) return false;
  // Read into locals and taken over only when the whole file has been read, so that
  // nothing of a damaged file stays behind: not its sub-dictionaries, not its
  // character set.
  TFileStream stream(FileName, fmOpenRead);
  stream.SetPosition(std::int64_t(dct::kHeaderSize));
  const std::uint8_t s = stream.ReadByte();
  const std::uint8_t c = stream.ReadByte();
  std::string character_set(c, '\0');
  stream.ReadBuffer(character_set.data(), c);
  std::vector<std::unique_ptr<TSubDictionary>> subs;
  for (unsigned i = 0; i < s; ++i) {
    subs.push_back(std::make_unique<TSubDictionary>());
    subs.back()->load(stream);
  }
  character_set_ = std::move(character_set);
  in_char_set_.reset();
  for (char ch : character_set_) in_char_set_[static_cast<std::uint8_t>(ch)] = true;
  sub_dictionaries_ = std::move(subs);
  loaded_ = true;
  return true;
}

void TDictionary::unload() {
  sub_dictionaries_.clear();
  loaded_ = false;
}

bool TDictionary::exists(std::string_view Word) const {
  for (const auto& sub : sub_dictionaries_)
    if (sub->exists(Word)) return true;
  return false;
}

std::uint16_t TDictionary::ExistsLength(std::string_view Word, bool& IsWord) const {
  IsWord = false;
  std::uint16_t best = 0;
  for (const auto& sub : sub_dictionaries_) {
    bool is_word;
    const std::uint16_t n = sub->ExistsLength(Word, is_word);
    if (n > best) best = n;
    IsWord = IsWord || is_word;
  }
  return best;
}

}  // namespace lx
