// Byte streams over files and memory. Read/Write move as many bytes as they can;
// ReadBuffer/WriteBuffer move exactly the size asked for or raise the stream error.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lx {

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream {
 public:
  virtual ~TStream() = default;
  virtual std::size_t Read(void* buffer, std::size_t count) = 0;
  virtual std::size_t Write(const void* buffer, std::size_t count) = 0;
  virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) = 0;

  void ReadBuffer(void* buffer, std::size_t count);         // EReadError on a short read
  void WriteBuffer(const void* buffer, std::size_t count);  // EWriteError on a short write
  std::uint8_t ReadByte();
  std::uint16_t ReadUInt16LE();
  std::uint32_t ReadUInt32LE();
  void WriteByte(std::uint8_t b) { WriteBuffer(&b, 1); }
  void WriteUInt16LE(std::uint16_t v);
  void WriteUInt32LE(std::uint32_t v);
  // Copies count bytes from source (all of it from its start when count is 0).
  std::int64_t CopyFrom(TStream& source, std::int64_t count);

  std::int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
  void SetPosition(std::int64_t pos) { Seek(pos, TSeekOrigin::soBeginning); }
  std::int64_t Size();
  std::int64_t Remaining() { return Size() - Position(); }
};

// File open modes.
enum TFileMode : unsigned {
  fmOpenRead = 0,
  fmOpenWrite = 1,
  fmOpenReadWrite = 2,
  fmCreate = 0xFF00,  // create or truncate, read and write
};

class TFileStream : public TStream {
 public:
  // Raises EFOpenError (or EFCreateError with fmCreate) when the file cannot be opened.
  TFileStream(const std::string& file_name, unsigned mode);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  std::size_t Read(void* buffer, std::size_t count) override;
  std::size_t Write(const void* buffer, std::size_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  const std::string& FileName() const { return file_name_; }

 private:
  std::string file_name_;
  int fd_ = -1;
};

class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::vector<std::uint8_t> bytes) : data_(std::move(bytes)) {}

  std::size_t Read(void* buffer, std::size_t count) override;
  std::size_t Write(const void* buffer, std::size_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;

  const std::vector<std::uint8_t>& Bytes() const { return data_; }
  std::vector<std::uint8_t>& Bytes() { return data_; }
  void Clear() {
    data_.clear();
    pos_ = 0;
  }
  // Grows with zero bytes or cuts; a position past the new end moves to the end.
  void SetSize(std::size_t size);
  std::uint8_t* Memory() { return data_.data(); }
  void LoadFromFile(const std::string& file_name);
  void SaveToFile(const std::string& file_name) const;

 private:
  std::vector<std::uint8_t> data_;
  std::size_t pos_ = 0;
};

}  // namespace lx
