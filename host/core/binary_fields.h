// Fields of binary file formats: integers in little-endian byte order (the order of the
// compiled dictionary and thesaurus files and of the streams' integer reads and writes) and
// text in fields of fixed width.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace lx {

inline std::uint16_t LoadLE16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }
inline std::uint32_t LoadLE32(const std::uint8_t* p) { return LoadLE16(p) | std::uint32_t(LoadLE16(p + 2)) << 16; }

inline void StoreLE16(std::uint8_t* p, std::uint16_t v) {
  p[0] = std::uint8_t(v);
  p[1] = std::uint8_t(v >> 8);
}
inline void StoreLE32(std::uint8_t* p, std::uint32_t v) {
  StoreLE16(p, std::uint16_t(v));
  StoreLE16(p + 2, std::uint16_t(v >> 16));
}

// Appends v to out.
inline void AppendLE16(std::string& out, std::uint16_t v) {
  out.push_back(char(v & 0xFF));
  out.push_back(char(v >> 8));
}
inline void AppendLE32(std::string& out, std::uint32_t v) {
  AppendLE16(out, std::uint16_t(v));
  AppendLE16(out, std::uint16_t(v >> 16));
}

// The first width characters of text, filled up with blanks to width.
inline std::string FixedField(std::string_view text, std::size_t width) {
  std::string field(text.substr(0, width));
  field.resize(width, ' ');
  return field;
}

}  // namespace lx
