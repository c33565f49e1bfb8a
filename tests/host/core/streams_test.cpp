/*
 * Checks TMemoryStream and TFileStream: positions, sizes, little-endian helpers and copying. A
 * plain Read returns what it got, while the exact readers raise when the bytes run out.
 */
#include "host/core/streams.h"

#include <gtest/gtest.h>

#include "host/core/errors.h"
#include "host/core/files.h"
#include "tests/support/temp_dir.h"

namespace lx {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(MemoryStream, ExactReadsRaiseTheReadErrorWhenBytesRunOut) {
  TMemoryStream s(Bytes{1, 2, 3});
  std::uint8_t buf[4] = {};
  EXPECT_EQ(s.Read(buf, 4), 3u);  // a plain read takes what there is
  s.SetPosition(1);
  EXPECT_THROW(s.ReadBuffer(buf, 3), EReadError);
  s.SetPosition(3);
  EXPECT_THROW(s.ReadByte(), EReadError);
  EXPECT_THROW(s.ReadUInt16LE(), EStreamError);
  s.ReadBuffer(buf, 0);  // nothing asked, nothing raised
}

TEST(MemoryStream, SeekWriteAndSize) {
  TMemoryStream s;
  s.WriteUInt32LE(0x04030201);
  s.WriteUInt16LE(0x0605);
  EXPECT_EQ(s.Bytes(), (Bytes{1, 2, 3, 4, 5, 6}));
  // Seek returns the new position: -2 from the end of six bytes gives 4.
  EXPECT_EQ(s.Seek(-2, TSeekOrigin::soEnd), 4);
  EXPECT_EQ(s.ReadUInt16LE(), 0x0605);
  EXPECT_EQ(s.Seek(-6, TSeekOrigin::soCurrent), 0);
  EXPECT_EQ(s.ReadUInt32LE(), 0x04030201u);
  // A position before the start raises rather than being clamped.
  EXPECT_THROW(s.Seek(-1, TSeekOrigin::soBeginning), EStreamError);

  s.Seek(8, TSeekOrigin::soBeginning);  // past the end: a write fills the gap with zeros
  s.WriteByte(9);
  EXPECT_EQ(s.Bytes(), (Bytes{1, 2, 3, 4, 5, 6, 0, 0, 9}));
  EXPECT_EQ(s.Size(), 9);
  EXPECT_EQ(s.Position(), 9);

  // Shrinking below the position moves the position to the new end, and growing again adds zeros.
  s.SetSize(2);
  EXPECT_EQ(s.Position(), 2);
  EXPECT_EQ(s.Remaining(), 0);
  s.SetSize(4);
  EXPECT_EQ(s.Bytes(), (Bytes{1, 2, 0, 0}));
}

TEST(MemoryStream, CopyFromTakesExactlyWhatItIsAsked) {
  TMemoryStream source(Bytes{1, 2, 3, 4, 5});
  TMemoryStream target;
  source.SetPosition(1);
  // CopyFrom starts at the source's position and returns the count copied.
  EXPECT_EQ(target.CopyFrom(source, 3), 3);
  EXPECT_EQ(target.Bytes(), (Bytes{2, 3, 4}));
  EXPECT_EQ(target.CopyFrom(source, 0), 5);  // 0 means all of it, from its start
  EXPECT_EQ(target.Size(), 8);
  source.SetPosition(4);
  // Only one byte is left after position 4, so asking for two raises.
  EXPECT_THROW(target.CopyFrom(source, 2), EReadError);
}

TEST(FileStream, OpenCreateReadWriteAndSeek) {
  testing::TempDir dir;
  const std::string path = dir.file("data.bin");
  // Opening for reading raises EFOpenError for a missing file or a directory, and creating under a
  // missing directory raises EFCreateError.
  EXPECT_THROW(TFileStream(path, fmOpenRead), EFOpenError);
  EXPECT_THROW(TFileStream(dir.path(), fmOpenRead), EFOpenError);  // a directory
  EXPECT_THROW(TFileStream(dir.file("no/such/file"), fmCreate), EFCreateError);
  {
    TFileStream f(path, fmCreate);
    f.WriteUInt32LE(0xAABBCCDD);
    f.WriteByte(7);
    EXPECT_EQ(f.Size(), 5);
  }
  EXPECT_EQ(ReadFileBytes(path), "\xDD\xCC\xBB\xAA\x07");
  TFileStream f(path, fmOpenRead);
  EXPECT_EQ(f.Seek(-1, TSeekOrigin::soEnd), 4);
  EXPECT_EQ(f.ReadByte(), 7);
  EXPECT_THROW(f.ReadByte(), EReadError);
  f.SetPosition(0);
  EXPECT_EQ(f.ReadUInt32LE(), 0xAABBCCDDu);
  EXPECT_EQ(f.Write("x", 1), 0u);  // opened for reading only

  TMemoryStream m;
  m.LoadFromFile(path);
  EXPECT_EQ(m.Size(), 5);
  m.SetSize(2);
  // SaveToFile truncates: the file keeps just the two bytes left after SetSize.
  m.SaveToFile(path);
  EXPECT_EQ(ReadFileBytes(path), "\xDD\xCC");
}

}  // namespace
}  // namespace lx
