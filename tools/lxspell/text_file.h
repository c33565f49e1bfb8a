// Text files as lxspell reads and writes them: the encoding told from the bytes, the
// 8-bit text the spell engine walks (one byte per character of the file), and edits of
// that text carried back into the file's own bytes.
#pragma once
#include <cstddef>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "host/core/encoded_text.h"

namespace lx::lxspell {

// A file lxspell cannot or will not check; the message names the file and the reason.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class Encoding { Utf8, Windows1252 };

struct Detected {
  Encoding encoding = Encoding::Utf8;
  bool bom = false;           // a UTF-8 byte-order mark leads the bytes
  std::size_t malformed = 0;  // bytes of a UTF-8 file that are no UTF-8, left as they are
};

// Tells the encoding: valid UTF-8 (or UTF-8 with a few malformed bytes) is UTF-8, other
// 8-bit text is Windows-1252. Raises FileError (naming `name`) for binary data.
Detected DetectEncoding(std::string_view bytes, const std::string& name);

// The 8-bit text of the bytes: one byte per character; letters the code page lacks
// become kUnmappedLetter, other characters it lacks and malformed bytes kUnmappedChar,
// typographic single quotes "'".
std::string DecodeText(std::string_view bytes, Encoding encoding);
// The 8-bit text back in the encoding (for words and lines shown or reported).
std::string EncodeText(std::string_view text, Encoding encoding);

// Reads a whole file; FileError for a missing, unreadable or non-regular file.
std::string ReadFileOrThrow(const std::string& path);
// Opens a file to be read piece by piece; FileError as ReadFileOrThrow gives it.
void OpenFileOrThrow(const std::string& path, std::ifstream& file);

// A file being corrected: the 8-bit text the parser edits, and the file's bytes, which
// take over every edit of the text and nothing else.
class FileText {
 public:
  FileText(std::string bytes, const Detected& detected);

  std::string text;  // what the parser walks and edits
  const Detected& detected() const { return detected_; }

  // Carries an edit already made in `text` (at pos, old replaced by new) into the bytes;
  // only the characters that differ are rewritten.
  void mirror(std::size_t pos, std::string_view old_text, std::string_view new_text);
  // The file's bytes now.
  std::string bytes() const;
  // Characters [pos, pos + count) of the text in the file's own bytes, as they are.
  std::string source(std::size_t pos, std::size_t count) const;
  // The same characters as UTF-8.
  std::string display(std::size_t pos, std::size_t count) const;

 private:
  Detected detected_;
  std::optional<Utf8Text> utf8_;  // a UTF-8 file
  std::string plain_;             // a Windows-1252 file
};

// Writes the bytes to a new file beside path (path.lxspell, path.lxspell.1, ...), or in
// the temporary directory when that cannot be written; its name, or empty on failure.
std::string SaveAside(const std::string& path, std::string_view bytes);

}  // namespace lx::lxspell
