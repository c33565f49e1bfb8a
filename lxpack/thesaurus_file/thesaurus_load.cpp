// Loading a compiled thesaurus: the file is mapped (or read), cut into its sections and
// every record checked once, so that the readers never test bounds afterwards.
#include <algorithm>
#include <utility>

#include "host/core/errors.h"
#include "host/core/files.h"
#include "lxpack/thesaurus_file/thesaurus_file.h"
#include "lxpack/thesaurus_file/thesaurus_records.h"

namespace lx {

namespace {

using namespace thr;

// The farthest a read can reach past the start of its section, by the fields' widths
// alone: a node word (16-bit index); a linking record (20-bit offset, a count byte and
// 255 children, a parent, a count byte and 255 links); a master record (16-bit entry
// number); an entry's four word lists (16-bit counts, from an offset kept inside the
// indexing part). Every section starts inside the file, so this much readable space
// after a mapping keeps reads in readable memory even if the file is rewritten in place
// after it was checked.
constexpr std::size_t kReadableAfter =
    std::max({std::size_t(4) * kMaxNodes, std::size_t(kOffsetMask) + 1 + 2 * kMaxChildren + 2 + 1 + 2 * kMaxLinks,
              kMasterRecordSize * 0x10000, 2 * 4 * kMaxListSize});

[[noreturn]] void damaged(const char* what) { throw EReadError(std::string("Thesaurus file damaged: ") + what); }

// Takes the file's parts off its front; a part that is cut short is the read error.
class Parts {
 public:
  explicit Parts(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  const std::uint8_t* take(std::uint64_t n) {
    if (n > bytes_.size() - pos_) throw EReadError();
    const std::uint8_t* p = bytes_.data() + pos_;
    pos_ += std::size_t(n);
    return p;
  }
  std::uint16_t u16() { return LoadLE16(take(2)); }
  std::uint32_t u32() { return LoadLE32(take(4)); }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

struct Layout {
  const std::uint8_t* nodes;
  const std::uint8_t* links;
  const std::uint8_t* master;
  const std::uint8_t* indexing;
  std::uint32_t node_count, link_size, indexing_size;
  std::uint16_t entry_count;
  // Nodes an index can name: 16-bit indices reach no further.
  std::uint32_t addressable() const { return std::min(node_count, kMaxNodes); }
};

// Bytes readable after the end of the file: a mapping keeps kReadableAfter, a copy keeps
// this much. The checks below read a few bytes past a record before they know its end.
constexpr std::size_t kSlack = 64;
static_assert(kReadableAfter >= kSlack);

// What the checks of the nodes found about their chains: with every parent index below
// its node's and every single child's above it, no chain can come back on itself.
struct Chains {
  bool parents_descend = true;
  bool children_ascend = true;
};

// True when one of the count 16-bit values at p is limit or more.
inline bool any_at_least(const std::uint8_t* p, unsigned count, std::uint32_t limit) {
  bool bad = false;
  for (unsigned c = 0; c < count; ++c) bad |= LoadLE16(p + 2 * c) >= limit;
  return bad;
}

// Every linking record lies inside the link data and names only nodes of the table and
// entries of the master index. The flags and counts are taken without branching where
// they can be, and damage is gathered and told after the loop. Reads reach up to 3
// bytes past a record's end as far as it is checked, which kSlack keeps readable.
Chains check_nodes(const Layout& f) {
  const std::uint32_t n = f.addressable();
  const std::uint32_t links_limit = kLinkFactor * std::uint32_t(f.entry_count);
  Chains chains;
  bool bad_node = false, bad_link = false;
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::uint32_t w = NodeWord(f.nodes, i);
    const std::size_t off = w & kOffsetMask;
    if (off >= f.link_size) damaged("a linking record runs past the link data");
    const std::uint8_t* r = f.links + off;
    const std::uint32_t single = (w & kSingleChild) ? 1 : 0;
    const unsigned k = single ? 1u : r[0];
    const std::uint8_t* kids = r + 1 - single;
    std::size_t size = 1 - single + 2 * std::size_t(k);
    if (off + size > f.link_size) damaged("a linking record runs past the link data");
    bad_node |= any_at_least(kids, k, f.node_count);
    chains.children_ascend &= !single || LoadLE16(kids) > i;
    const bool has_parent = (w & kHasParent) != 0;
    const std::uint16_t parent = has_parent ? LoadLE16(r + size) : 0;
    bad_node |= parent >= f.node_count;
    chains.parents_descend &= parent < i || parent == 0;
    size += has_parent ? 2 : 0;
    const bool carries = CarriesLinks(w);
    const unsigned m = carries ? r[size] : 0u;
    size += carries ? 1 + 2 * std::size_t(m) : 0;
    if (off + size > f.link_size) damaged("a linking record runs past the link data");
    bad_link |= any_at_least(r + size - 2 * m, m, links_limit);
  }
  if (bad_node) damaged("a linking record names a node past the node table");
  if (bad_link) damaged("an entry link names no entry");
  return chains;
}

// Every master record's word lists lie inside the indexing information, and they and
// the topic name nodes of the table. The lists of a sound file fill the indexing
// information, so that is checked whole first, value by value from its start; a list
// is checked on its own only when that fails or the list does not start on a value.
void check_entries(const Layout& f) {
  const bool any_index = f.node_count > 0xFFFF;  // every 16-bit index names a node
  bool all_nodes = true;
  if (!any_index)
    for (std::uint32_t k = 0; k + 1 < f.indexing_size; k += 2) all_nodes &= LoadLE16(f.indexing + k) < f.node_count;
  bool bad_topic = false, bad_list = false;
  for (std::uint32_t e = 0; e < f.entry_count; ++e) {
    const std::uint8_t* r = f.master + kMasterRecordSize * e;
    const std::uint64_t words = std::uint64_t(LoadLE16(r + 2)) + LoadLE16(r + 4) + LoadLE16(r + 6) + LoadLE16(r + 8);
    const std::uint32_t offset = LoadLE32(r + 10);
    if (offset + 2 * words > f.indexing_size) damaged("an entry's word lists run past the indexing information");
    bad_topic |= !any_index && LoadLE16(r) >= f.node_count;
    if (all_nodes && offset % 2 == 0) continue;  // the whole check took its values
    for (std::uint64_t k = 0; k < words; ++k) bad_list |= LoadLE16(f.indexing + offset + 2 * k) >= f.node_count;
  }
  if (bad_topic) damaged("an entry's topic is past the node table");
  if (bad_list) damaged("an entry lists a node past the node table");
}

// Follows next from each node that starts says is a start, until next says the chain
// ends; a chain that comes back on itself is damage. A walk stops where an earlier one
// went, whose chain ended: each node is walked once.
template <typename Starts, typename Next>
void check_chains(std::uint32_t n, Starts&& starts, Next&& next, const char* what) {
  std::vector<std::uint32_t> walked_from(n, 0);  // 1 + the start of the walk that came by
  for (std::uint32_t i = 0; i < n; ++i) {
    if (!starts(i)) continue;
    for (std::uint32_t j = i, to = 0; walked_from[j] == 0; j = to) {
      walked_from[j] = i + 1;
      if (!next(j, to)) break;
      if (walked_from[to] == i + 1) damaged(what);
    }
  }
}

// The checks of every record; raises EReadError for the first damage found.
void check(const Layout& f) {
  if (f.node_count == 0) damaged("there is no root node");
  const Chains chains = check_nodes(f);
  check_entries(f);
  // Spelling a word climbs its parents until a node without one or with the root; a
  // raised word also spells its tail of single children.
  if (!chains.parents_descend)
    check_chains(
        f.addressable(), [](std::uint32_t) { return true; },
        [&](std::uint32_t j, std::uint32_t& to) {
          const std::uint32_t w = NodeWord(f.nodes, j);
          if (!(w & kHasParent)) return false;
          to = RecordOf(f.links, w).parent();
          return to != 0;
        },
        "a chain of parents runs in a circle");
  if (!chains.children_ascend)
    check_chains(
        f.addressable(), [&](std::uint32_t i) { return (NodeWord(f.nodes, i) & kRaised) != 0; },
        [&](std::uint32_t j, std::uint32_t& to) {
          const std::uint32_t w = NodeWord(f.nodes, j);
          if (!(w & kSingleChild)) return false;
          to = RecordOf(f.links, w).child(0);
          return true;
        },
        "a raised word's tail runs in a circle");
}

}  // namespace

ThesaurusBuffers::ThesaurusBuffers(ThesaurusBuffers&& other) noexcept { *this = std::move(other); }

ThesaurusBuffers& ThesaurusBuffers::operator=(ThesaurusBuffers&& other) noexcept {
  if (this == &other) return *this;
  // The bytes keep their place when their owner moves, so the sections stay valid.
  file_ = std::move(other.file_);
  copy_ = std::move(other.copy_);
  NodeTable = other.NodeTable;
  LinkData = other.LinkData;
  MasterIndex = other.MasterIndex;
  IndexingData = other.IndexingData;
  NodeCount = other.NodeCount;
  LinkDataSize = other.LinkDataSize;
  EntryCount = other.EntryCount;
  IndexingSize = other.IndexingSize;
  other.Clear();  // other is left empty
  return *this;
}

void ThesaurusBuffers::Clear() {
  NodeTable = LinkData = MasterIndex = IndexingData = {};
  NodeCount = LinkDataSize = IndexingSize = 0;
  EntryCount = 0;
  file_.reset();
  copy_ = {};
}

void ThesaurusBuffers::take(std::span<const std::uint8_t> bytes, const ThesaurusCountHeard& counted) {
  const auto heard = [&](ThesaurusSection which, std::uint32_t value) {
    if (counted) counted(which, value);
    return value;
  };
  Parts p(bytes);
  p.take(kHeaderSize);
  Layout f{};
  f.node_count = heard(ThesaurusSection::Nodes, p.u32());
  f.nodes = p.take(4 * std::uint64_t(f.node_count));
  f.link_size = heard(ThesaurusSection::LinkData, p.u32());
  f.links = p.take(f.link_size);
  f.entry_count = std::uint16_t(heard(ThesaurusSection::Entries, p.u16()));
  f.master = p.take(kMasterRecordSize * std::uint64_t(f.entry_count));
  f.indexing_size = heard(ThesaurusSection::Indexing, p.u32());
  f.indexing = p.take(f.indexing_size);
  check(f);
  NodeTable = {f.nodes, 4 * std::size_t(f.node_count)};
  LinkData = {f.links, f.link_size};
  MasterIndex = {f.master, kMasterRecordSize * f.entry_count};
  IndexingData = {f.indexing, f.indexing_size};
  NodeCount = f.node_count;
  LinkDataSize = f.link_size;
  EntryCount = f.entry_count;
  IndexingSize = f.indexing_size;
}

void ReadThesaurusFile(const std::string& path, ThesaurusBuffers& b, const ThesaurusCountHeard& counted) {
  try {
    // As a file stream would: a directory or a device is no thesaurus to read.
    if (!IsRegularFile(path)) throw EFOpenError("Cannot open file \"" + path + "\". Not a file");
    ThesaurusBuffers read;
    read.file_ = MappedFile(path, kReadableAfter);
    read.take(read.file_.bytes(), counted);
    b = std::move(read);
  } catch (...) {
    b.Clear();
    throw;
  }
}

void ReadThesaurusSections(TStream& file, ThesaurusBuffers& b, const ThesaurusCountHeard& counted) {
  try {
    ThesaurusBuffers read;
    const std::size_t size = std::size_t(std::max<std::int64_t>(file.Remaining(), 0));
    read.copy_.resize(size + kSlack);
    file.ReadBuffer(read.copy_.data(), size);
    read.take({read.copy_.data(), size}, counted);
    b = std::move(read);
  } catch (...) {
    b.Clear();
    throw;
  }
}

}  // namespace lx
