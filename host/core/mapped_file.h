// A file's bytes for reading only: mapped into memory where the system allows it (a
// regular file on a file system that maps), else read whole into memory. Either way the
// bytes stay put until the object is destroyed or reset.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace lx {

class MappedFile {
 public:
  enum class Mode { MapOrRead, Read };

  MappedFile() = default;
  // Raises EFOpenError when the file cannot be opened and EReadError when it cannot be
  // read. readable_after: bytes of readable address space (zeros) kept after a mapping,
  // so that a reader whose offsets are bounded by fixed field widths stays inside
  // readable memory even when the file is rewritten in place after it was checked. A
  // file read whole cannot change, and keeps up to 64 such bytes.
  explicit MappedFile(const std::string& path, std::size_t readable_after = 0, Mode mode = Mode::MapOrRead);
  ~MappedFile();
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  std::span<const std::uint8_t> bytes() const { return {data_, size_}; }
  bool mapped() const { return map_size_ != 0; }
  // Unmaps or frees the bytes.
  void reset();

 private:
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t map_size_ = 0;  // length of the reserved range when mapped
  std::vector<std::uint8_t> copy_;
};

}  // namespace lx
