#include "lxpack/dictionary/dictionary.h"

#include <algorithm>

#include "host/core/binary_fields.h"
#include "host/core/errors.h"
#include "host/core/files.h"
#include "host/core/streams.h"
#include "lxpack/dictionary/graph_check.h"

namespace lx {

namespace {
// The largest reach of a child reference: a 16-bit node index into the node area, a
// 20-bit offset plus a count byte and 255 indices into the link area.
constexpr std::size_t kReadableAfter = 4 * 0x10000 + dct::kMaxLinkBytes + 1 + 2 * 255;

// Takes count bytes at pos, refusing when fewer are left.
const std::uint8_t* take(std::span<const std::uint8_t> bytes, std::size_t& pos, std::uint64_t count) {
  if (count > bytes.size() - pos) throw EReadError();
  const std::uint8_t* p = bytes.data() + pos;
  pos += std::size_t(count);
  return p;
}
}  // namespace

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
  owned_.resize(owned_.size() + dct::kCheckSlack);  // zeros the load's check may read
  std::size_t pos = 0;
  load(std::span(owned_).first(owned_.size() - dct::kCheckSlack), pos);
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
  if (!dct::ReferencesValid(nodes_, links_))
    for (std::uint32_t i = 0; i < n; ++i) dct::CheckRecord(nodes_[i], nodes_, links_);
  has_first_.reset();
  for (unsigned p = 0; p < m; ++p) {
    dct::CheckRecord(first_records_[p], nodes_, links_);
    const auto ch = static_cast<std::uint8_t>(first_letters_[p]);
    if (!has_first_[ch]) {  // the first occurrence of a letter counts
      has_first_[ch] = true;
      first_by_char_[ch] = first_records_[p];
    }
  }
  build_second_table();
}

void TSubDictionary::build_second_table() {
  second_.clear();
  stride_ = 0;
  fast_slot_.clear();  // beside second_ always, so that no lookup tests its size
  first_row_.fill(0);
  second_col_.fill(0);
  std::bitset<256> followers;
  for (unsigned ch = 0; ch < 256; ++ch)
    if (has_first_[ch]) child_chars(first_by_char_[ch], followers);
  if (followers.none() || followers.count() > 255) return;  // no use, or no room for column 0
  unsigned columns = 1, present = 0;
  for (unsigned ch = 0; ch < 256; ++ch)
    if (followers[ch]) {
      present = ch;
      second_col_[ch] = std::uint8_t(columns++);
    }
  // "None" is a record of a character that never looks the column's up: for column 0 a
  // follower (the characters of column 0 are none), for the others the next code.
  std::vector<std::uint32_t> none(columns);
  none[0] = dct::MakeRecord(std::uint8_t(present), false, 0, 0);
  for (unsigned ch = 0; ch < 256; ++ch)
    if (followers[ch]) none[second_col_[ch]] = dct::MakeRecord(std::uint8_t(ch + 1), false, 0, 0);
  second_.reserve(has_first_.count() * columns);
  unsigned row = 0;
  for (unsigned ch = 0; ch < 256; ++ch) {
    if (!has_first_[ch]) continue;
    first_row_[ch] = std::uint8_t(row++);
    const std::size_t start = second_.size();
    second_.insert(second_.end(), none.begin(), none.end());
    std::bitset<256> taken;  // the first child with a character counts, as in child()
    for_each_child(first_by_char_[ch], [&](std::uint32_t child) {
      const std::uint8_t c = dct::Char(child);
      if (taken[c]) return;
      taken[c] = true;
      second_[start + second_col_[c]] = child;
    });
  }
  // No fast nodes until build_fast_nodes finds them; it clears their tables itself.
  fast_slot_.assign(second_.size(), kNoSlot);
  stride_ = columns;
}

void TSubDictionary::child_chars(std::uint32_t record, std::bitset<256>& set) const {
  for_each_child(record, [&set](std::uint32_t child) { set[dct::Char(child)] = true; });
}

bool TSubDictionary::fast_mask(std::uint32_t record, std::uint64_t& mask, std::size_t& k7) const {
  if (dct::Kind(record) != 7) return false;
  mask = 0;
  k7 = 0;
  int last = -1;
  bool fits = true;
  for_each_child(record, [&](std::uint32_t child) {
    const int r = rank_[dct::Char(child)];
    fits = fits && r < 64 && r > last;
    last = r;
    if (fits) mask |= std::uint64_t(1) << r;
    k7 += dct::Kind(child) == 7;
  });
  return fits;
}

void TSubDictionary::build_fast_nodes(const std::array<std::uint8_t, 256>& rank) {
  rank_ = rank;
#if defined(__x86_64__)
  popcnt_ = __builtin_cpu_supports("popcnt");
#endif
  fast_slot_.assign(second_.size(), kNoSlot);
  mask3_.clear();
  fast4_.clear();
  first4_.clear();
  mask4_.clear();
  // Sizes first, so that no vector grows by doubling: load counts towards the memory.
  std::size_t threes = 0;
  for (std::uint32_t record : second_) threes += dct::Kind(record) == 7;
  mask3_.reserve(threes);
  std::size_t fours = 0;
  for (std::size_t at = 0; at < second_.size() && mask3_.size() < kNoSlot; ++at) {
    std::uint64_t mask;
    std::size_t k7;
    if (!fast_mask(second_[at], mask, k7)) continue;
    fast_slot_[at] = std::uint16_t(mask3_.size());
    mask3_.push_back(mask);
    fours += k7;
  }
  fast4_.assign(mask3_.size(), 0);
  first4_.assign(mask3_.size(), 0);
  mask4_.reserve(std::min<std::size_t>(fours, 0x10000));
  for (std::size_t at = 0; at < second_.size(); ++at) {
    const std::uint16_t slot = fast_slot_[at];
    if (slot == kNoSlot) continue;
    first4_[slot] = std::uint16_t(mask4_.size());
    std::uint64_t ranks = mask3_[slot];  // the children's ranks, lowest first
    for_each_child(second_[at], [&](std::uint32_t child) {
      const std::uint64_t bit = ranks & (0 - ranks);
      ranks &= ranks - 1;
      std::uint64_t mask;
      std::size_t k7;
      if (mask4_.size() >= 0xFFFF || !fast_mask(child, mask, k7)) return;
      fast4_[slot] |= bit;
      mask4_.push_back(mask);
    });
  }
}

bool TSubDictionary::exists(std::string_view word) const {
  // No stored word is longer than 254 characters; refusing longer ones also bounds the
  // walk on a damaged file whose graph has cycles.
  if (word.empty() || word.size() > dct::kMaxWordLength) return false;
  std::size_t n;
  std::uint32_t record;
  return enter(word, n, record) && walk(record, word.substr(n)) && dct::IsWordEnd(record);
}

std::uint16_t TSubDictionary::ExistsLength(std::string_view word, bool& IsWord) const {
  IsWord = false;
  if (word.empty()) return 0;
  std::size_t n;
  std::uint32_t record;
  if (!enter(word, n, record)) return std::uint16_t(n);
  // The walk stops at 254 characters, the longest path a valid file has.
  const std::size_t limit = word.size() < dct::kMaxWordLength ? word.size() : dct::kMaxWordLength;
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
  // The lookups' tables, before anything is taken over.
  std::array<std::uint8_t, 256> rank;
  rank.fill(0xFF);
  for (std::size_t i = character_set.size(); i-- > 0;)
    rank[static_cast<std::uint8_t>(character_set[i])] = std::uint8_t(i);
  std::array<std::uint8_t, 256> owners{};
  for (std::size_t i = 0; i < subs.size(); ++i) {
    subs[i]->build_fast_nodes(rank);
    std::bitset<256> letters;
    subs[i]->first_chars(letters);
    for (unsigned ch = 0; ch < 256; ++ch)
      if (letters[ch]) owners[ch] = owners[ch] ? kSeveral : std::uint8_t(i + 1);
  }
  first_owner_ = owners;
  character_set_ = std::move(character_set);
  in_char_set_.reset();
  for (char ch : character_set_) in_char_set_[static_cast<std::uint8_t>(ch)] = true;
  sub_dictionaries_ = std::move(subs);
  file_ = std::move(file);
  loaded_ = true;
  return true;
}

void TDictionary::unload() {
  first_owner_.fill(0);
  sub_dictionaries_.clear();
  file_.reset();
  loaded_ = false;
}

bool TDictionary::exists(std::string_view Word) const {
  if (Word.empty()) return false;
  // A first letter is mostly in one sub-dictionary only: the others answer no.
  const std::uint8_t owner = first_owner_[static_cast<std::uint8_t>(Word[0])];
  if (owner != kSeveral) return owner != 0 && sub_dictionaries_[owner - 1u]->exists(Word);
  for (const auto& sub : sub_dictionaries_)
    if (sub->exists(Word)) return true;
  return false;
}

std::uint16_t TDictionary::ExistsLength(std::string_view Word, bool& IsWord) const {
  IsWord = false;
  if (Word.empty()) return 0;
  // Sub-dictionaries without the first letter give 0.
  const std::uint8_t owner = first_owner_[static_cast<std::uint8_t>(Word[0])];
  if (owner != kSeveral) return owner == 0 ? 0 : sub_dictionaries_[owner - 1u]->ExistsLength(Word, IsWord);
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
