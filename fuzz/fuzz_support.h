// Shared pieces of the fuzz targets: a scratch directory of this process for readers
// that take file names, and a cursor that takes option bits and words from the input.
#pragma once
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace lx::fuzz {

// lxfuzz.<pid>/ in /dev/shm (memory: the readers' own atomic writes sync the file, which
// on a disk costs more than the rest of a run) or else the temporary directory; made on
// first use and removed when the process ends.
inline const std::string& ScratchDir() {
  struct Dir {
    std::string path = ((std::filesystem::is_directory("/dev/shm") && ::access("/dev/shm", W_OK) == 0
                             ? std::filesystem::path("/dev/shm")
                             : std::filesystem::temp_directory_path()) /
                        ("lxfuzz." + std::to_string(::getpid())))
                           .string();
    Dir() { std::filesystem::create_directories(path); }
    ~Dir() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static const Dir dir;
  return dir.path;
}

// Writes bytes to name in the scratch directory (a plain write: the readers only need
// the content, and a synced atomic write per input would slow the run) and returns the path.
inline std::string WriteScratch(const std::string& name, std::string_view bytes) {
  const std::string path = ScratchDir() + "/" + name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  return path;
}

inline void RemoveScratch(const std::string& name) {
  std::error_code ec;
  std::filesystem::remove(ScratchDir() + "/" + name, ec);
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Takes leading option bytes off the input; what is left is the data for the reader.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : rest_(AsText(data, size)) {}

  // The next byte, or 0 when the input is used up.
  std::uint8_t byte() {
    if (rest_.empty()) return 0;
    const auto b = std::uint8_t(rest_.front());
    rest_.remove_prefix(1);
    return b;
  }
  std::string_view rest() const { return rest_; }

 private:
  std::string_view rest_;
};

}  // namespace lx::fuzz
