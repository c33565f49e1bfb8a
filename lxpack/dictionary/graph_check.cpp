#include "lxpack/dictionary/graph_check.h"

#include <algorithm>
#include <optional>

#include "host/core/binary_fields.h"
#include "host/core/errors.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lx::dct {

namespace {

// True when each of the count 16-bit indices at p is below n.
bool IndicesBelow(const std::uint8_t* p, std::size_t count, std::size_t n) {
  if (n == 0) return count == 0;
  if (n > 0xFFFF) return true;
  std::size_t i = 0;
  unsigned high = 0;
#if defined(__SSE2__)
  // Eight at a time: an index minus (n - 1), saturated at zero, is zero unless it is n
  // or more (x86 is little-endian, as the file). The last eight or fewer are read as
  // eight with the lanes past the end masked off, so up to 16 bytes from their start.
  const __m128i limit = _mm_set1_epi16(static_cast<short>(n - 1));
  __m128i over = _mm_setzero_si128();
  for (; i + 8 < count; i += 8)
    over = _mm_or_si128(over, _mm_subs_epu16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2 * i)), limit));
  const __m128i lanes = _mm_set_epi16(7, 6, 5, 4, 3, 2, 1, 0);
  const __m128i inside = _mm_cmplt_epi16(lanes, _mm_set1_epi16(static_cast<short>(count - i)));
  const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2 * i));
  over = _mm_or_si128(over, _mm_and_si128(inside, _mm_subs_epu16(last, limit)));
  high = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(over, _mm_setzero_si128())) != 0xFFFF);
#else
  for (; i < count; ++i) high |= unsigned(LoadLE16(p + 2 * i) >= n);
#endif
  return !high;
}

enum class Layout { valid, damaged, other };

// The check for the layout the compiler writes: the child lists lie one after another in
// the order of their nodes, each starting where the one before ended. Then the lists are
// checked by following the node records alone, and the indices in runs between the count
// bytes, without a visit to each list. Any other layout gives Layout::other.
class LaidOutCheck {
 public:
  LaidOutCheck(NodeRecords nodes, std::span<const std::uint8_t> links) : nodes_(nodes), links_(links) {}

  Layout run() {
    const std::size_t n = nodes_.size();
    std::size_t i = 0;
#if defined(__SSE2__)
    i = vector_part();
    if (stop_) return *stop_;
#endif
    for (; i < n; ++i)
      if (!step(nodes_[i])) return *stop_;
    if (elsewhere_) return Layout::other;
    if (bad_ || expect_ > links_.size() || !IndicesBelow(links_.data() + run_, (expect_ - run_) / 2, n))
      return Layout::damaged;
    return Layout::valid;
  }

 private:
  // One record; false (with stop_ set) when the outcome is known.
  bool step(std::uint32_t record) {
    const unsigned k = Kind(record);
    const std::size_t r = Ref(record);
    if (k == 7) {
      if (elsewhere_ || r != expect_) return finish(Layout::other);
      if (r >= links_.size() || !IndicesBelow(links_.data() + run_, (r - run_) / 2, nodes_.size()))
        return finish(Layout::damaged);
      run_ = r + 1;
      expect_ = run_ + 2 * std::size_t(links_[r]);
      return true;
    }
    // Without branches: kinds 0 to 6 come in no predictable order.
    const unsigned list = unsigned(k >= 2);
    bad_ |= unsigned(k == 1) & unsigned(r >= nodes_.size());
    elsewhere_ |= list & unsigned(r != expect_);
    expect_ += 2 * k & (0u - list);
    return true;
  }
  bool finish(Layout outcome) {
    stop_ = outcome;
    return false;
  }

#if defined(__SSE2__)
  // Four records at a time while no list has a count byte (and the offsets fit 31 bits);
  // a group with one goes through step(). Returns the index of the first record left.
  std::size_t vector_part() {
    const std::size_t n = nodes_.size();
    if (n > 0x10000 || 12 * n + links_.size() + 512 > 0x7FFFFFFF) return 0;
    const std::uint8_t* bytes = nodes_.data();
    const __m128i seven = _mm_set1_epi32(7), one = _mm_set1_epi32(1), ref_mask = _mm_set1_epi32(0xFFFFF);
    const __m128i last_index = _mm_set1_epi32(int(n) - 1);
    __m128i expect = _mm_set1_epi32(int(expect_)), bad = _mm_setzero_si128(), elsewhere = bad;
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 4 * i));
      const __m128i k = _mm_and_si128(_mm_srli_epi32(v, 20), seven);
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(k, seven))) {
        expect_ = std::size_t(_mm_cvtsi128_si32(expect));
        elsewhere_ |= unsigned(_mm_movemask_epi8(elsewhere) != 0);
        for (std::size_t j = i; j < i + 4; ++j)
          if (!step(nodes_[j])) return j;
        expect = _mm_set1_epi32(int(expect_));
        elsewhere = _mm_setzero_si128();
        continue;
      }
      const __m128i r = _mm_and_si128(v, ref_mask);
      const __m128i list = _mm_cmpgt_epi32(k, one);
      bad = _mm_or_si128(bad, _mm_and_si128(_mm_cmpeq_epi32(k, one), _mm_cmpgt_epi32(r, last_index)));
      // Where each list must start: the offset reached plus the sizes of the lists before it.
      const __m128i size = _mm_and_si128(_mm_add_epi32(k, k), list);
      __m128i sum = _mm_add_epi32(size, _mm_slli_si128(size, 4));
      sum = _mm_add_epi32(sum, _mm_slli_si128(sum, 8));
      const __m128i start = _mm_add_epi32(expect, _mm_sub_epi32(sum, size));
      elsewhere = _mm_or_si128(elsewhere, _mm_andnot_si128(_mm_cmpeq_epi32(r, start), list));
      expect = _mm_add_epi32(expect, _mm_shuffle_epi32(sum, 0xFF));
    }
    expect_ = std::size_t(_mm_cvtsi128_si32(expect));
    elsewhere_ |= unsigned(_mm_movemask_epi8(elsewhere) != 0);
    bad_ |= unsigned(_mm_movemask_epi8(bad) != 0);
    return i;
  }
#endif

  NodeRecords nodes_;
  std::span<const std::uint8_t> links_;
  std::size_t expect_ = 0;  // where the next list must start
  std::size_t run_ = 0;     // start of the indices since the last count byte
  unsigned bad_ = 0, elsewhere_ = 0;
  std::optional<Layout> stop_;
};

// The check for any layout: each record's list on its own. Branch-light, up to six
// indices of a short list are read at once and the ones past its count masked off,
// which reads up to kCheckSlack bytes after the link area.
bool CheckEachList(NodeRecords nodes, std::span<const std::uint8_t> links_area) {
  const std::size_t n = nodes.size(), l = links_area.size();
  const std::uint8_t* links = links_area.data();
  unsigned bad = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t record = nodes[i];
    const unsigned k = Kind(record);
    const std::size_t r = Ref(record);
    if (k == 7) {
      if (r >= l || r + 1 + 2 * std::size_t(links[r]) > l) return false;
      bad |= unsigned(!IndicesBelow(links + r + 1, links[r], n));
      continue;
    }
    const std::size_t count = k & (0u - ((k + 6) >> 3));  // k for 2 to 6, else 0
    bad |= unsigned(k == 1) & unsigned(r >= n);
    bad |= r + 2 * count > l;
    const std::uint8_t* p = links + std::min(r, l);
    unsigned high = 0;
    for (unsigned j = 0; j < 6; ++j) high |= unsigned(LoadLE16(p + 2 * j) >= n) & unsigned(j < count);
    bad |= high;
  }
  return !bad;
}

}  // namespace

bool ReferencesValid(NodeRecords nodes, std::span<const std::uint8_t> links) {
  switch (LaidOutCheck(nodes, links).run()) {
    case Layout::valid: return true;
    case Layout::damaged: return false;
    case Layout::other: break;
  }
  return CheckEachList(nodes, links);
}

void CheckRecord(std::uint32_t record, NodeRecords nodes, std::span<const std::uint8_t> links) {
  const unsigned k = Kind(record);
  const std::uint32_t r = Ref(record);
  if (k == 0) return;
  if (k == 1) {
    if (r >= nodes.size()) throw EReadError("Damaged dictionary: child index out of range");
    return;
  }
  std::size_t pos = r, count = k;
  if (k == 7) {
    if (pos >= links.size()) throw EReadError("Damaged dictionary: child list out of range");
    count = links[pos++];
  }
  if (pos + 2 * count > links.size()) throw EReadError("Damaged dictionary: child list out of range");
  for (std::size_t i = 0; i < count; ++i)
    if (LoadLE16(&links[pos + 2 * i]) >= nodes.size()) throw EReadError("Damaged dictionary: child index out of range");
}

}  // namespace lx::dct
