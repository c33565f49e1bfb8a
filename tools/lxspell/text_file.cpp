/*
 * Turns a file's bytes into the one-byte-per-character text the checker works on, and back again.
 * DetectEncoding rejects any file holding a NUL byte and chooses between UTF-8 and Windows-1252.
 * FileText keeps that text beside the source bytes, held either as a UTF-8 mapping or as plain
 * bytes, and mirror carries each edit of the text over to the source. bytes() therefore returns
 * the file with only the edited spans changed. SaveAside writes the text elsewhere when the file
 * itself cannot take it.
 */
#include "tools/lxspell/text_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/core/code_page.h"
#include "host/core/files.h"

namespace lx::lxspell {

namespace {
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Typographic single quotes stand for the apostrophe, so "don’t" is one word; a byte of
// 8-bit text that stands for no character is never taken for a letter the code page lacks.
char normalized(char c) {
  if (c == kUnmappedLetter) return kUnmappedChar;
  return c == '\x91' || c == '\x92' ? '\'' : c;
}

char letter_normalized(char c) { return c == kUnmappedLetter ? c : normalized(c); }

std::string_view body_of(std::string_view bytes, const Detected& d) {
  return d.bom ? bytes.substr(kBom.size()) : bytes;
}
}  // namespace

Detected DetectEncoding(std::string_view bytes, const std::string& name) {
  if (bytes.find('\0') != std::string_view::npos) throw FileError(name + ": binary file, not checked");
  Detected d;
  d.bom = bytes.substr(0, kBom.size()) == kBom;
  std::size_t multibyte = 0;
  // ASCII bytes need no decoding; DecodeUtf8 returning 0 marks a byte that begins no well-formed
  // sequence.
  for (std::size_t i = d.bom ? kBom.size() : 0; i < bytes.size();) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t cp;
    const std::size_t n = DecodeUtf8(bytes, i, cp);
    if (n == 0) {
      ++d.malformed;
      ++i;
    } else {
      ++multibyte;
      i += n;
    }
  }
  // Text without a single UTF-8 sequence but with high bytes is 8-bit text.
  if (d.malformed > 0 && multibyte == 0 && !d.bom) {
    // For example, "caf" followed by a lone byte 0xE9 counts one malformed byte and no sequence,
    // so it is read as Windows-1252; a BOM or a single well-formed sequence keeps the file out of
    // this branch, with its malformed bytes still counted.
    d.encoding = Encoding::Windows1252;
    d.malformed = 0;
  }
  return d;
}

std::string DecodeText(std::string_view bytes, Encoding encoding) {
  std::string out;
  out.reserve(bytes.size());
  if (encoding == Encoding::Windows1252) {
    for (char c : bytes) out.push_back(normalized(c));
    return out;
  }
  for (std::size_t i = 0; i < bytes.size();) {
    const char c = bytes[i];
    if (static_cast<unsigned char>(c) < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    }
    char32_t cp;
    const std::size_t n = DecodeUtf8(bytes, i, cp);
    // Each character becomes one byte, and a byte that decodes to nothing becomes kUnmappedChar,
    // so text positions count characters.
    out.push_back(n ? letter_normalized(Cp1252CharOrLetter(cp)) : kUnmappedChar);
    i += n ? n : 1;
  }
  return out;
}

std::string EncodeText(std::string_view text, Encoding encoding) {
  return encoding == Encoding::Utf8 ? Cp1252ToUtf8(text) : std::string(text);
}

void OpenFileOrThrow(const std::string& path, std::ifstream& file) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) throw FileError(path + ": is a directory");
  // errno is cleared so that a stale value is not reported; EIO is used when the open set none.
  errno = 0;
  file.open(path, std::ios::binary);
  if (!file) throw FileError(path + ": " + std::strerror(errno ? errno : EIO));
}

std::string ReadFileOrThrow(const std::string& path) {
  std::ifstream file;
  OpenFileOrThrow(path, file);
  std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (file.bad()) throw FileError(path + ": read error");
  return bytes;
}

FileText::FileText(std::string bytes, const Detected& detected) : detected_(detected) {
  const std::string_view body = body_of(bytes, detected);
  if (detected.encoding == Encoding::Utf8) {
    utf8_.emplace(body);
    text = utf8_->text();
    // Only text is normalized; the source keeps its original bytes, so typographic quotes that no
    // edit touches are written back as they were.
    for (char& c : text) c = letter_normalized(c);
  } else {
    plain_ = std::string(body);
    text = DecodeText(plain_, Encoding::Windows1252);
  }
}

void FileText::mirror(std::size_t pos, std::string_view old_text, std::string_view new_text) {
  // The common prefix and suffix are skipped so that the source changes only where the texts
  // differ: old "colour" and new "color" give prefix 4, suffix 1, count 1 and nothing inserted,
  // deleting the u. The suffix bounds keep it from overlapping the prefix.
  std::size_t prefix = 0;
  while (prefix < old_text.size() && prefix < new_text.size() && old_text[prefix] == new_text[prefix]) ++prefix;
  std::size_t suffix = 0;
  while (suffix < old_text.size() - prefix && suffix < new_text.size() - prefix &&
         old_text[old_text.size() - 1 - suffix] == new_text[new_text.size() - 1 - suffix])
    ++suffix;
  const std::size_t count = old_text.size() - prefix - suffix;
  const std::string_view inserted = new_text.substr(prefix, new_text.size() - prefix - suffix);
  if (utf8_)
    utf8_->replace(pos + prefix, count, inserted);
  else
    plain_.replace(pos + prefix, count, inserted);
}

std::string FileText::bytes() const {
  std::string out = detected_.bom ? std::string(kBom) : std::string();
  out += utf8_ ? utf8_->source() : plain_;
  return out;
}

std::string FileText::source(std::size_t pos, std::size_t count) const {
  if (!utf8_) return plain_.substr(pos, count);
  // For UTF-8 the character positions are mapped to byte offsets in the source.
  const std::size_t from = utf8_->source_offset(pos), to = utf8_->source_offset(pos + count);
  return utf8_->source().substr(from, to - from);
}

std::string FileText::display(std::size_t pos, std::size_t count) const {
  return utf8_ ? source(pos, count) : Cp1252ToUtf8(source(pos, count));
}

std::string SaveAside(const std::string& path, std::string_view bytes) {
  const std::filesystem::path name = std::filesystem::path(path).filename();
  for (const std::filesystem::path& dir :
       {std::filesystem::path(path).parent_path(), std::filesystem::temp_directory_path()}) {
    // notes.txt becomes notes.txt.lxspell, then notes.txt.lxspell.1, .2 and so on; symlink_status
    // counts a dangling link as taken. The file's own directory is tried first, then the temporary
    // one, and an empty result means both failed.
    const std::string base = (dir / name).string() + ".lxspell";
    std::string candidate = base;
    std::error_code ec;
    for (int i = 1; std::filesystem::exists(std::filesystem::symlink_status(candidate, ec)); ++i)
      candidate = base + "." + std::to_string(i);
    try {
      WriteFileAtomically(candidate, bytes);
      return candidate;
    } catch (const std::exception&) {
      // the next place
    }
  }
  return {};
}

}  // namespace lx::lxspell
