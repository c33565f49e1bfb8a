#include "host/core/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "host/core/errors.h"

namespace lx {

namespace {
struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// Maps size bytes of fd followed by readable_after bytes of zeros; null when the
// system refuses.
const std::uint8_t* map_file(int fd, std::size_t size, std::size_t readable_after, std::size_t& map_size) {
  const auto page = std::size_t(::sysconf(_SC_PAGESIZE));
  const std::size_t file_pages = (size + page - 1) / page * page;
  map_size = file_pages + (readable_after + page - 1) / page * page;
  // Reserve the whole range as readable zeros, then lay the file over its start: pages of
  // the file mapping past the end of the file would fault, the reserved ones never do.
  void* range = ::mmap(nullptr, map_size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (range == MAP_FAILED) return nullptr;
  void* file = ::mmap(range, file_pages, PROT_READ, MAP_PRIVATE | MAP_FIXED | MAP_POPULATE, fd, 0);
  if (file == MAP_FAILED) {
    ::munmap(range, map_size);
    return nullptr;
  }
  return static_cast<const std::uint8_t*>(file);
}
}  // namespace

MappedFile::MappedFile(const std::string& path, std::size_t readable_after, Mode mode) {
  const Fd f{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (f.fd < 0) throw EFOpenError("Cannot open file \"" + path + "\". " + std::strerror(errno));
  struct stat st {};
  if (::fstat(f.fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && mode == Mode::MapOrRead) {
    size_ = std::size_t(st.st_size);
    data_ = map_file(f.fd, size_, readable_after, map_size_);
    if (data_) return;
    size_ = map_size_ = 0;
  }
  // Read until the end: the size a pipe or a special file announces is not to be trusted.
  std::uint8_t buffer[65536];
  for (;;) {
    const ssize_t n = ::read(f.fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw EReadError("Cannot read file \"" + path + "\". " + std::strerror(errno));
    if (n == 0) break;
    copy_.insert(copy_.end(), buffer, buffer + n);
  }
  size_ = copy_.size();
  copy_.resize(size_ + std::min<std::size_t>(readable_after, 64));  // a short reach after the bytes
  data_ = copy_.data();
}

MappedFile::~MappedFile() { reset(); }

MappedFile::MappedFile(MappedFile&& other) noexcept { *this = std::move(other); }

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    reset();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    map_size_ = std::exchange(other.map_size_, 0);
    copy_ = std::move(other.copy_);  // a moved vector keeps its buffer, so data_ stays valid
    other.copy_.clear();
  }
  return *this;
}

void MappedFile::reset() {
  if (map_size_) ::munmap(const_cast<std::uint8_t*>(data_), map_size_);
  copy_ = {};
  data_ = nullptr;
  size_ = map_size_ = 0;
}

}  // namespace lx
