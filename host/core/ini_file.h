// INI files: "[Section]" lines, each followed by "Key=Value" lines. Section and key
// names compare without regard to letter case. Every write reaches the file at once:
// the whole file is written to a sibling file and renamed over the old one, so the file
// is always either the old or the new version, never a half-written one. A write of an
// existing key replaces its value where it stands, a new key goes at the end of its
// section, a new section at the end of the file. Comments and unknown lines are kept.
//
// A file in UTF-8 (one with a byte-order mark, or a line of valid UTF-8 holding
// characters beyond ASCII; a line that is not valid UTF-8 is then 8-bit text) is read
// as UTF-8, its names and values converted to the code page, and written back in UTF-8,
// with its mark if it had one; lines that no write changes stay byte for byte, and a value read from the file is
// written back in its own bytes even where the code page lacks some of its characters. Other files are 8-bit code-page
// text.
//
// Values read back exactly as written: a value with leading or trailing blanks, or one
// that begins and ends with a double quote, is stored between double quotes, which a
// read removes again. A line break inside a value is stored as a blank, so a value never
// spans lines. Reads follow changes that other writers make to the file, and a write
// changes only its own keys of the file as it stands (see lock_for_write).
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/core/code_page.h"

namespace lx {

class FileSaveLock;
class TStringList;

class TIniFile {
 public:
  // A file that does not exist reads as empty and is created by the first write.
  explicit TIniFile(std::string file_name);
  virtual ~TIniFile();
  TIniFile(const TIniFile&) = delete;
  TIniFile& operator=(const TIniFile&) = delete;

  const std::string& FileName() const { return file_name_; }

  // Each read returns def when the key is missing; ReadInteger and ReadBool also when the
  // value is not an integer. A Boolean is true when its value is a nonzero integer.
  std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
  std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t def) const;
  bool ReadBool(std::string_view section, std::string_view key, bool def) const;

  // Writes raise EFCreateError or EWriteError when the file cannot be replaced, and
  // EFOpenError when an existing file cannot be read (it is then left alone).
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
  void WriteBool(std::string_view section, std::string_view key, bool value);  // "1" or "0"

  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;
  void ReadSections(TStringList& sections) const;                              // names, in file order
  void ReadSection(std::string_view section, TStringList& keys) const;         // keys, in file order
  void ReadSectionValues(std::string_view section, TStringList& lines) const;  // "key=value"
  void EraseSection(std::string_view section);
  void DeleteKey(std::string_view section, std::string_view key);
  // Writes changes held back by a batch at once.
  void UpdateFile();

  // Holds writes back while it lives, then writes the file once, so that a series of
  // writes (a whole list) costs one file replacement and lands all together. commit
  // ends the batch and writes (the outermost batch only), raising the write errors that
  // the writes would have. When the batch ends by an exception, its changes are dropped
  // and the file stays as it was; a batch left without commit writes what it holds and
  // reports a failure through the application object, since a destructor cannot raise.
  class Batch {
   public:
    explicit Batch(TIniFile& ini);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    void commit();

   private:
    TIniFile& ini_;
    std::unique_ptr<FileSaveLock> lock_;  // the outermost batch's, until it ends
    int exceptions_;
    bool open_ = true;
  };

 private:
  struct Entry {
    std::string line;  // the line as it stands in the file
    bool is_key = false;
    std::string key, value;
  };
  struct Section {
    std::string header;  // "[name]" line as it stands in the file
    std::string name;
    std::vector<Entry> entries;
    // Lower-cased key -> position of its first entry, built when a section grows long,
    // so that reading or writing a long list is not quadratic.
    mutable std::unordered_map<std::string, std::size_t> index;
    mutable bool indexed = false;
  };
  struct Signature {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    std::int64_t mtime_ns = 0;
    bool operator==(const Signature&) const = default;
  };

  // Other processes' saves wait while a write re-reads, changes and replaces the file, so
  // none of their changes is overwritten; inside a batch the batch holds the lock.
  std::unique_ptr<FileSaveLock> lock_for_write() const;
  void refresh(bool for_write) const;
  void parse(std::string_view text) const;
  std::string serialize() const;
  // A line of code-page text in the file's encoding.
  std::string to_file(std::string_view line) const;
  std::string value_to_file(std::string_view value) const;
  void commit();
  const Section* find_section(std::string_view name) const;
  Section* find_section(std::string_view name);
  static const Entry* find_key(const Section& s, std::string_view key);
  Signature current_signature() const;

  std::string file_name_;
  mutable std::vector<std::string> preamble_;  // lines before the first section
  mutable std::vector<Section> sections_;
  mutable Signature loaded_;
  mutable TextEncoding encoding_ = TextEncoding::Cp1252;
  // Values of a UTF-8 file that hold characters the code page lacks, by their code-page
  // form: their own bytes, so writing such a value again loses nothing.
  mutable std::unordered_map<std::string, std::string> unmapped_values_;
  mutable bool valid_ = false;
  int batch_depth_ = 0;
  bool dirty_ = false;
};

}  // namespace lx
