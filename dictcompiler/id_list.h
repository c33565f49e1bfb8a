// A list of node ids that keeps up to two ids inside itself: letter trees have
// millions of nodes with one parent and at most one child, and giving each of those
// lists its own heap block dominated the compile time.
#pragma once
#include <algorithm>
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

  void reserve(std::size_t n) {
    if (n > cap_) grow(n);
  }
  void push_back(std::uint32_t id) {
    if (size_ == cap_) grow(cap_ * 2);
    data()[size_++] = id;
  }
  // Removes the first entry equal to id, keeping the order of the rest.
  void erase_value(std::uint32_t id) {
    std::uint32_t* p = std::find(begin(), end(), id);
    if (p == end()) return;
    std::copy(p + 1, end(), p);
    --size_;
  }
  template <typename Pred>
  void erase_if(Pred pred) {
    size_ = std::uint32_t(std::remove_if(begin(), end(), pred) - begin());
  }
  // Empties the list and gives back its memory.
  void clear() {
    release();
    size_ = 0;
    cap_ = kInline;
  }

 private:
  static constexpr std::uint32_t kInline = 2;
  bool on_heap() const { return cap_ > kInline; }
  std::uint32_t* data() { return on_heap() ? heap_ : inline_; }
  const std::uint32_t* data() const { return on_heap() ? heap_ : inline_; }
  void grow(std::size_t n) {
    auto* p = static_cast<std::uint32_t*>(std::malloc(n * sizeof(std::uint32_t)));
    if (!p) throw std::bad_alloc();
    std::memcpy(p, data(), size_ * sizeof(std::uint32_t));
    release();
    heap_ = p;
    cap_ = std::uint32_t(n);
  }
  void release() {
    if (on_heap()) std::free(heap_);
  }
  void steal(IdList& other) {
    size_ = other.size_;
    cap_ = other.cap_;
    if (on_heap())
      heap_ = other.heap_;
    else
      std::memcpy(inline_, other.inline_, sizeof inline_);
    other.size_ = 0;
    other.cap_ = kInline;
  }
  template <typename It>
  void assign(It first, It last) {
    reserve(std::size_t(last - first));
    for (; first != last; ++first) push_back(*first);
  }

  union {
    std::uint32_t inline_[kInline];
    std::uint32_t* heap_;
  };
  std::uint32_t size_ = 0;
  std::uint32_t cap_ = kInline;
};

}  // namespace lx::dictc
