// A set of enumeration values stored in an unsigned integer, bit n for the value with
// ordinal n, as the platform's set types are.
#pragma once
#include <initializer_list>

namespace lx {

template <typename E, typename Bits>
class EnumSet {
 public:
  constexpr EnumSet() = default;
  constexpr EnumSet(std::initializer_list<E> values) {
    for (E v : values) Include(v);
  }
  static constexpr EnumSet FromBits(Bits bits) {
    EnumSet s;
    s.bits_ = bits;
    return s;
  }
  constexpr bool Contains(E v) const { return (bits_ >> unsigned(v)) & 1u; }
  constexpr void Include(E v) { bits_ = Bits(bits_ | (Bits(1) << unsigned(v))); }
  constexpr void Exclude(E v) { bits_ = Bits(bits_ & ~(Bits(1) << unsigned(v))); }
  constexpr Bits ToBits() const { return bits_; }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr bool operator==(const EnumSet&) const = default;

 private:
  Bits bits_ = 0;
};

}  // namespace lx
