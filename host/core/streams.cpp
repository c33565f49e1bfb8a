/*
 * Implements byte streams. TStream builds exact-size transfers, little-endian integers, copying
 * and size on top of three virtual calls, Read, Write and Seek. TFileStream serves those calls
 * from a POSIX file descriptor, and TMemoryStream serves them from a byte vector with its own
 * position. ReadBuffer and WriteBuffer turn a short count into EReadError or EWriteError, and
 * every typed reader and writer goes through them. Position and Size are both derived from Seek.
 */
#include "host/core/streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "host/core/binary_fields.h"
#include "host/core/errors.h"
#include "host/core/files.h"

namespace lx {

void TStream::ReadBuffer(void* buffer, std::size_t count) {
  // A zero count never calls Read, so an empty read succeeds even at the end of the stream.
  if (count != 0 && Read(buffer, count) != count) throw EReadError();
}

void TStream::WriteBuffer(const void* buffer, std::size_t count) {
  if (count != 0 && Write(buffer, count) != count) throw EWriteError();
}

std::uint8_t TStream::ReadByte() {
  std::uint8_t b;
  ReadBuffer(&b, 1);
  return b;
}

std::uint16_t TStream::ReadUInt16LE() {
  std::uint8_t b[2];
  ReadBuffer(b, 2);
  return LoadLE16(b);
}

void TStream::WriteUInt16LE(std::uint16_t v) {
  std::uint8_t b[2];
  StoreLE16(b, v);
  WriteBuffer(b, 2);
}

std::uint32_t TStream::ReadUInt32LE() {
  std::uint8_t b[4];
  ReadBuffer(b, 4);
  return LoadLE32(b);
}

void TStream::WriteUInt32LE(std::uint32_t v) {
  std::uint8_t b[4];
  StoreLE32(b, v);
  WriteBuffer(b, 4);
}

std::int64_t TStream::CopyFrom(TStream& source, std::int64_t count) {
  // A count of 0 means the whole source: it is rewound first, so bytes before its current position
  // are copied too, and the source size is returned.
  if (count == 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  // The buffer holds at most 64 KiB, and less when count is smaller; for count 100000 it holds
  // 65536 bytes, and the loop copies 65536 then 34464.
  std::vector<std::uint8_t> chunk(std::size_t(std::min<std::int64_t>(count, 1 << 16)));
  for (std::int64_t left = count; left > 0;) {
    const auto n = std::size_t(std::min<std::int64_t>(left, std::int64_t(chunk.size())));
    source.ReadBuffer(chunk.data(), n);
    WriteBuffer(chunk.data(), n);
    left -= std::int64_t(n);
  }
  return count;
}

std::int64_t TStream::Size() {
  const std::int64_t pos = Position();
  const std::int64_t size = Seek(0, TSeekOrigin::soEnd);
  Seek(pos, TSeekOrigin::soBeginning);
  return size;
}

TFileStream::TFileStream(const std::string& file_name, unsigned mode) : file_name_(file_name) {
  // fmCreate is tested before the access bits because 0xFF00 & 3 is 0 and would otherwise open
  // read-only.
  if (mode == fmCreate) {
    fd_ = ::open(file_name.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) throw EFCreateError("Cannot create file \"" + file_name + "\". " + std::strerror(errno));
    return;
  }
  const int flags = (mode & 3) == fmOpenWrite ? O_WRONLY : (mode & 3) == fmOpenReadWrite ? O_RDWR : O_RDONLY;
  // Directories and other non-regular paths are refused here, since open would accept a directory
  // for reading.
  if (!IsRegularFile(file_name)) throw EFOpenError("Cannot open file \"" + file_name + "\". Not a file");
  fd_ = ::open(file_name.c_str(), flags | O_CLOEXEC);
  if (fd_ < 0) throw EFOpenError("Cannot open file \"" + file_name + "\". " + std::strerror(errno));
}

TFileStream::~TFileStream() {
  if (fd_ >= 0) ::close(fd_);
}

std::size_t TFileStream::Read(void* buffer, std::size_t count) {
  std::size_t done = 0;
  auto* p = static_cast<char*>(buffer);
  while (done < count) {
    const ssize_t n = ::read(fd_, p + done, count - done);
    // A signal interruption is retried; end of file or any other error ends the loop, and the
    // caller sees a short count instead of an error.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += std::size_t(n);
  }
  return done;
}

std::size_t TFileStream::Write(const void* buffer, std::size_t count) {
  std::size_t done = 0;
  const auto* p = static_cast<const char*>(buffer);
  while (done < count) {
    const ssize_t n = ::write(fd_, p + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += std::size_t(n);
  }
  return done;
}

std::int64_t TFileStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  const int whence = origin == TSeekOrigin::soBeginning ? SEEK_SET
                     : origin == TSeekOrigin::soCurrent ? SEEK_CUR
                                                        : SEEK_END;
  const off_t r = ::lseek(fd_, off_t(offset), whence);
  if (r < 0) throw EStreamError("Seek error on \"" + file_name_ + "\"");
  return std::int64_t(r);
}

std::size_t TMemoryStream::Read(void* buffer, std::size_t count) {
  // The position may lie past the end after Seek, so it is tested before the subtraction, which
  // would otherwise wrap.
  if (pos_ >= data_.size()) return 0;
  const std::size_t n = std::min(count, data_.size() - pos_);
  std::memcpy(buffer, data_.data() + pos_, n);
  pos_ += n;
  return n;
}

std::size_t TMemoryStream::Write(const void* buffer, std::size_t count) {
  // Writing past the end grows the vector with zero bytes: at position 10 in a 4-byte stream,
  // writing 2 bytes leaves 12 bytes, with bytes 4 to 9 zero.
  if (pos_ + count > data_.size()) data_.resize(pos_ + count);
  if (count) std::memcpy(data_.data() + pos_, buffer, count);
  pos_ += count;
  return count;
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  const std::int64_t base = origin == TSeekOrigin::soBeginning ? 0
                            : origin == TSeekOrigin::soCurrent ? std::int64_t(pos_)
                                                               : std::int64_t(data_.size());
  const std::int64_t target = base + offset;
  // Only a negative target is refused; one past the end is kept and takes effect on the next
  // Write.
  if (target < 0) throw EStreamError("Seek before the start of a memory stream");
  pos_ = std::size_t(target);
  return target;
}

void TMemoryStream::SetSize(std::size_t size) {
  data_.resize(size);
  pos_ = std::min(pos_, size);
}

void TMemoryStream::LoadFromFile(const std::string& file_name) {
  TFileStream f(file_name, fmOpenRead);
  data_.resize(std::size_t(f.Size()));
  f.ReadBuffer(data_.data(), data_.size());
  pos_ = 0;
}

void TMemoryStream::SaveToFile(const std::string& file_name) const {
  WriteFileAtomically(file_name, std::string_view(reinterpret_cast<const char*>(data_.data()), data_.size()));
}

}  // namespace lx
