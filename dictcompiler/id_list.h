// A list of node ids that keeps up to two ids inside itself: letter trees have
// millions of nodes with one parent and at most one child, and giving each of those
// lists its own heap block dominated the compile time. Twelve bytes: the capacity of a
// longer list follows from its size (the next power of two), and the pointer to its
// block is kept in two 32-bit halves, so a node of the tree packs without padding.
#pragma once
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>

namespace lx::dictc {

class IdList {
 public:
  using value_type = std::uint32_t;
  IdList() = default;
  IdList(const IdList& other) { assign(other.begin(), other.end()); }
  IdList(IdList&& other) noexcept { steal(other); }
  IdList& operator=(const IdList& other) {
    if (this != &other) {
      clear();
      assign(other.begin(), other.end());
    }
    return *this;
  }
  IdList& operator=(IdList&& other) noexcept {
    if (this != &other) {
      release();
      steal(other);
    }
    return *this;
  }
  ~IdList() { release(); }

  std::uint32_t* begin() { return data(); }
  std::uint32_t* end() { return data() + size_; }
  const std::uint32_t* begin() const { return data(); }
  const std::uint32_t* end() const { return data() + size_; }
  std::reverse_iterator<const std::uint32_t*> rbegin() const { return std::reverse_iterator(end()); }
  std::reverse_iterator<const std::uint32_t*> rend() const { return std::reverse_iterator(begin()); }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::uint32_t operator[](std::size_t i) const { return data()[i]; }
  std::uint32_t& operator[](std::size_t i) { return data()[i]; }

  void push_back(std::uint32_t id) {
    if (size_ == capacity(size_)) grow(2 * std::size_t(size_));
    const std::uint32_t n = size_ + 1;  // where the ids are follows from the new size
    (n > kInline ? heap() : words_)[size_] = id;
    size_ = n;
  }
  // Removes the first entry equal to id, keeping the order of the rest.
  void erase_value(std::uint32_t id) {
    std::uint32_t* p = std::find(begin(), end(), id);
    if (p == end()) return;
    std::copy(p + 1, end(), p);
    shrink_to(size_ - 1);
  }
  template <typename Pred>
  void erase_if(Pred pred) {
    shrink_to(std::uint32_t(std::remove_if(begin(), end(), pred) - begin()));
  }
  // Empties the list and gives back its memory.
  void clear() {
    release();
    size_ = 0;
  }

 private:
  static constexpr std::uint32_t kInline = 2;
  // The room a list of n ids has: inside up to kInline, else the block grown for it.
  static std::size_t capacity(std::uint32_t n) { return n <= kInline ? kInline : std::bit_ceil(n); }
  bool on_heap() const { return size_ > kInline; }
  std::uint32_t* heap() const {
    std::uint32_t* p;
    std::memcpy(&p, words_, sizeof p);
    return p;
  }
  void set_heap(std::uint32_t* p) { std::memcpy(words_, &p, sizeof p); }
  std::uint32_t* data() { return on_heap() ? heap() : words_; }
  const std::uint32_t* data() const { return on_heap() ? heap() : words_; }
  void grow(std::size_t n) {
    if (n <= kInline) return;
    auto* p = static_cast<std::uint32_t*>(std::malloc(n * sizeof(std::uint32_t)));
    if (!p) throw std::bad_alloc();
    std::memcpy(p, data(), size_ * sizeof(std::uint32_t));
    release();
    set_heap(p);
  }
  // A list that shrinks back to kInline ids moves inside again; a longer one keeps its
  // block, which is at least as large as its size asks.
  void shrink_to(std::uint32_t n) {
    if (on_heap() && n <= kInline) {
      std::uint32_t* p = heap();
      std::memcpy(words_, p, n * sizeof(std::uint32_t));
      std::free(p);
    } else if (on_heap() && capacity(n) < capacity(size_)) {
      auto* p = static_cast<std::uint32_t*>(std::malloc(capacity(n) * sizeof(std::uint32_t)));
      if (!p) throw std::bad_alloc();
      std::memcpy(p, heap(), n * sizeof(std::uint32_t));
      std::free(heap());
      set_heap(p);
    }
    size_ = n;
  }
  void release() {
    if (on_heap()) std::free(heap());
  }
  void steal(IdList& other) {
    size_ = other.size_;
    std::memcpy(words_, other.words_, sizeof words_);
    other.size_ = 0;
  }
  template <typename It>
  void assign(It first, It last) {
    for (; first != last; ++first) push_back(*first);
  }

  std::uint32_t words_[2] = {0, 0};  // the ids, or the address of their block
  std::uint32_t size_ = 0;
};

}  // namespace lx::dictc
