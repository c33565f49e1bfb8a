#include "lxpack/dictionary/dictionary.h"

#include <algorithm>

#include "host/core/binary_fields.h"
#include "host/core/errors.h"
#include "host/core/files.h"
#include "host/core/streams.h"

namespace lx {

namespace {
// The largest reach of a child reference: a 16-bit node index into the node area, a
// 20-bit offset plus a count byte and 255 indices into the link area.
constexpr std::size_t kReadableAfter = 4 * 0x10000 + dct::kMaxLinkBytes + 1 + 2 * 255;
// Bytes after a link area that the load's check may read (and ignore).
constexpr std::size_t kListSlack = 12;

// Takes count bytes at pos, refusing when fewer are left.
const std::uint8_t* take(std::span<const std::uint8_t> bytes, std::size_t& pos, std::uint64_t count) {
  if (count > bytes.size() - pos) throw EReadError();
  const std::uint8_t* p = bytes.data() + pos;
  pos += std::size_t(count);
  return p;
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

bool TSubDictionary::references_valid() const {
  // Branch-light: up to six indices of a short list are read at once and the ones past
  // its count masked off, which needs kListSlack readable bytes after the link area.
  const std::size_t n = nodes_.size(), l = links_.size();
  const std::uint8_t* links = links_.data();
  unsigned bad = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t record = nodes_[i];
    const unsigned k = dct::Kind(record);
    const std::size_t r = dct::Ref(record);
    if (k == 7) {
      if (r >= l || r + 1 + 2 * std::size_t(links[r]) > l) return false;
      unsigned highest = 0;
      for (const std::uint8_t *p = links + r + 1, *end = p + 2 * links[r]; p < end; p += 2)
        highest = std::max<unsigned>(highest, LoadLE16(p));
      bad |= unsigned(highest >= n);
      continue;
    }
    // Arithmetic instead of branches: kinds 0 to 6 come in no predictable order.
    const std::size_t count = k & (0u - ((k + 6) >> 3));  // k for 2 to 6, else 0
    bad |= unsigned(k == 1) & unsigned(r >= n);
    bad |= r + 2 * count > l;
    const std::uint8_t* p = links + std::min(r, l);
    unsigned highest = 0;
    for (unsigned j = 0; j < 6; ++j) highest |= unsigned(LoadLE16(p + 2 * j) >= n) & unsigned(j < count);
    bad |= highest;
  }
  return !bad;
}

void TSubDictionary::load(TStream& stream) {
  // The block's size follows from its counts: read it whole, then take it in place.
  std::vector<std::uint8_t> block(8);
  stream.ReadBuffer(block.data(), 8);
  const std::uint64_t areas = 4 * std::uint64_t(LoadLE32(block.data())) + LoadLE32(block.data() + 4);
  if (std::int64_t(areas) > stream.Remaining()) throw EReadError();  // refused before allocating
  block.resize(std::size_t(8 + areas + 1));
  stream.ReadBuffer(block.data() + 8, std::size_t(areas + 1));
  const std::uint8_t m = block.back();
  block.resize(block.size() + 5 * std::size_t(m));
  stream.ReadBuffer(block.data() + 8 + areas + 1, 5 * std::size_t(m));
  owned_ = std::move(block);
  owned_.resize(owned_.size() + kListSlack);  // zeros the load's check may read
  std::size_t pos = 0;
  load(std::span(owned_).first(owned_.size() - kListSlack), pos);
}

void TSubDictionary::load(std::span<const std::uint8_t> bytes, std::size_t& pos) {
  const std::uint8_t* counts = take(bytes, pos, 8);
  const std::uint32_t n = LoadLE32(counts), l = LoadLE32(counts + 4);
  nodes_ = NodeRecords(take(bytes, pos, 4 * std::uint64_t(n)), n);
  links_ = {take(bytes, pos, l), l};
  const std::uint8_t m = *take(bytes, pos, 1);
  first_letters_.assign(reinterpret_cast<const char*>(take(bytes, pos, m)), m);
  const std::uint8_t* records = take(bytes, pos, 4 * std::uint64_t(m));
  first_records_.fill(0);
  for (unsigned p = 0; p < m; ++p) first_records_[p] = LoadLE32(records + 4 * p);

  // Every reference is checked once here, so lookups never test bounds. The quick check
  // runs at every load; the one that names the fault only for a damaged block.
  if (!references_valid())
    for (std::uint32_t i = 0; i < n; ++i) validate_record(nodes_[i]);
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
  // Everything is checked before it is taken over, so that nothing of a damaged file
  // stays behind: not its mapping, not its sub-dictionaries, not its character set. The
  // lookups read the mapped bytes; the compiler replaces dictionaries by renaming, never
  // in place, and the readable space after the mapping keeps even a file rewritten in
  // place from sending a lookup outside readable memory.
  MappedFile file(FileName, kReadableAfter);
  const std::span<const std::uint8_t> bytes = file.bytes();
  std::size_t pos = dct::kHeaderSize;
  if (bytes.size() < pos) throw EReadError();
  const std::uint8_t s = *take(bytes, pos, 1);
  const std::uint8_t c = *take(bytes, pos, 1);
  std::string character_set(reinterpret_cast<const char*>(take(bytes, pos, c)), c);
  std::vector<std::unique_ptr<TSubDictionary>> subs;
  for (unsigned i = 0; i < s; ++i) {
    subs.push_back(std::make_unique<TSubDictionary>());
    subs.back()->load(bytes, pos);
  }
  character_set_ = std::move(character_set);
  in_char_set_.reset();
  for (char ch : character_set_) in_char_set_[static_cast<std::uint8_t>(ch)] = true;
  sub_dictionaries_ = std::move(subs);
  file_ = std::move(file);
  loaded_ = true;
  return true;
}

void TDictionary::unload() {
  sub_dictionaries_.clear();
  file_.reset();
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
