// The check of a sub-dictionary's child references at load: every child index below the
// node count, every child list inside the link area. Done once, so that the lookups
// never test bounds.
#pragma once
#include <cstdint>
#include <span>

#include "lxpack/dictionary/dictionary.h"

namespace lx::dct {

// Bytes after the link area that ReferencesValid may read (and ignore).
inline constexpr std::size_t kCheckSlack = 16;

// True when every reference of the node records stays inside the areas.
bool ReferencesValid(NodeRecords nodes, std::span<const std::uint8_t> links);

// Raises EReadError, naming the fault, when a reference of record leaves the areas.
void CheckRecord(std::uint32_t record, NodeRecords nodes, std::span<const std::uint8_t> links);

}  // namespace lx::dct
