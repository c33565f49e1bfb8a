// Decoding of node words, linking records and master records straight from a loaded
// file's bytes. Nothing here tests bounds: the load has checked every record (see
// thesaurus_load.cpp), so each index and offset read from a record stays inside its
// section.
#pragma once
#include <cstdint>

#include "host/core/binary_fields.h"
#include "lxpack/thesaurus_file/thesaurus_file.h"

namespace lx::thr {

inline std::uint32_t NodeWord(const std::uint8_t* nodes, std::uint32_t index) {
  return LoadLE32(nodes + 4 * std::size_t(index));
}
inline char LetterOf(std::uint32_t word) { return char(word >> kLetterShift); }
inline bool CarriesLinks(std::uint32_t word) { return (word & (kEndOfWord | kRaised)) != 0; }

// Where the parts of a node's linking record lie.
struct Record {
  const std::uint8_t* children;  // child_count 16-bit node indices
  unsigned child_count;
  const std::uint8_t* rest;  // the parent index (with kHasParent), then the entry links

  std::uint16_t child(unsigned k) const { return LoadLE16(children + 2 * k); }
  std::uint16_t parent() const { return LoadLE16(rest); }
  // The count byte of the entry links, for a node that carries them.
  const std::uint8_t* links(std::uint32_t word) const { return rest + ((word & kHasParent) ? 2 : 0); }
};

inline Record RecordOf(const std::uint8_t* links, std::uint32_t word) {
  const std::uint8_t* r = links + (word & kOffsetMask);
  if (word & kSingleChild) return {r, 1, r + 2};
  return {r + 1, r[0], r + 1 + 2 * std::size_t(r[0])};
}

}  // namespace lx::thr
