/*
 * Keeps a parsed copy of one INI file (lines before the first section, then sections of entries
 * that each hold the raw line and, for key lines, the decoded key and value) and checks it against
 * the file's stat signature before every read or write. A write takes the save lock first and then
 * re-reads, so it edits the file as it stands now; it then serializes the whole copy through
 * WriteFileAtomically. Batch raises batch_depth_ so that writes only mark the copy dirty, and the
 * outermost batch writes once and then releases the lock it took.
 */
#include "host/core/ini_file.h"

#include <sys/stat.h>

#include <exception>
#include <utility>

#include "host/core/application.h"
#include "host/core/code_page.h"
#include "host/core/errors.h"
#include "host/core/files.h"
#include "host/core/string_list.h"
#include "host/core/text_functions.h"

namespace lx {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// A name as it is stored: no surrounding blanks, no line break.
std::string clean_name(std::string_view name) {
  // Line breaks become blanks before trimming, so "Key\r\n" is stored as "Key".
  std::string s(name);
  for (char& c : s)
    if (c == '\r' || c == '\n') c = ' ';
  return std::string(TrimBlanks(s));
}

bool quoted(std::string_view v) { return v.size() >= 2 && v.front() == '"' && v.back() == '"'; }

std::string encode_value(std::string_view value) {
  std::string v(value);
  for (char& c : v)
    if (c == '\r' || c == '\n') c = ' ';
  // Quotes protect what decode_value would strip: " x" becomes "\" x\"", and "\"a\"" becomes
  // "\"\"a\"\"", which reads back as "\"a\"".
  if ((!v.empty() && (is_blank(v.front()) || is_blank(v.back()))) || quoted(v)) return '"' + v + '"';
  return v;
}

std::string decode_value(std::string_view raw) {
  const std::string_view v = TrimBlanks(raw);
  // Blanks are trimmed before one pair of quotes is removed, so blanks inside the quotes survive;
  // a lone '"' is shorter than two characters and stays as it is.
  return std::string(quoted(v) ? v.substr(1, v.size() - 2) : v);
}

}  // namespace

TIniFile::TIniFile(std::string file_name) : file_name_(std::move(file_name)) {}

TIniFile::~TIniFile() = default;

TIniFile::Signature TIniFile::current_signature() const {
  struct stat st {};
  Signature sig;
  // A missing file gives the default signature with exists false, so it compares equal to the
  // loaded_ that a parse of the missing file records.
  if (::stat(file_name_.c_str(), &st) != 0) return sig;
  sig.exists = true;
  sig.dev = st.st_dev;
  sig.ino = st.st_ino;
  sig.size = st.st_size;
  // Seconds and nanoseconds go into one count; a rename over the file also changes ino, so a
  // replacement is seen even when size and time match.
  sig.mtime_ns = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return sig;
}

std::unique_ptr<FileSaveLock> TIniFile::lock_for_write() const {
  // A batch already holds the lock from its constructor, so writes inside it take none.
  return batch_depth_ > 0 ? nullptr : std::make_unique<FileSaveLock>(file_name_);
}

// Brings the parsed copy in line with the file. Inside a batch the copy holds changes
// not yet written, so it is kept.
void TIniFile::refresh(bool for_write) const {
  if (valid_ && batch_depth_ > 0) return;
  const Signature sig = current_signature();
  // The file is unchanged since it was parsed or written, so the copy stands.
  if (valid_ && sig == loaded_) return;
  // Marked stale first, so that if the read below throws the next call tries the file again.
  valid_ = false;
  std::string text;
  if (sig.exists) {
    try {
      text = ReadFileBytes(file_name_);
    } catch (const Exception&) {
      // An unreadable file reads as empty, but is never replaced by a write.
      if (for_write) throw;
      // The copy is emptied but valid_ stays false, so the next read retries the file.
      parse("");
      return;
    }
  }
  parse(text);
  loaded_ = sig;
  valid_ = true;
}

void TIniFile::parse(std::string_view file_text) const {
  preamble_.clear();
  sections_.clear();
  unmapped_values_.clear();
  TStringList lines;
  // The mark is stripped before splitting, but the encoding is detected on the whole text, mark
  // included, so serialize can put the mark back.
  lines.SetText(WithoutUtf8Mark(file_text));
  // A file holding UTF-8 is read line by line: a line that is not UTF-8 (a stray byte)
  // is 8-bit text, and the other lines stay UTF-8.
  encoding_ = DetectTextEncoding(file_text);
  // The file is upgraded from the code page to UTF-8 only; a UTF-8 result from detection is kept.
  for (int i = 0; i < lines.Count() && encoding_ == TextEncoding::Cp1252; ++i)
    if (HoldsUtf8(lines[i])) encoding_ = TextEncoding::Utf8;
  for (int i = 0; i < lines.Count(); ++i) {
    const std::string& raw = lines[i];  // kept as it stands in the file
    const bool utf8 = encoding_ != TextEncoding::Cp1252 && IsValidUtf8(raw);
    const std::string line = utf8 ? Utf8ToCp1252OrUnmapped(raw) : raw;
    const std::string_view t = TrimBlanks(line);
    // The name runs to the last ']', or to the end when there is none: "[Main] ;x" gives "Main".
    if (!t.empty() && t.front() == '[') {
      const std::size_t close = t.find_last_of(']');
      const std::string_view name = t.substr(1, close == std::string_view::npos ? t.npos : close - 1);
      sections_.push_back(Section{raw, std::string(TrimBlanks(name)), {}, {}, false});
      continue;
    }
    // Lines before the first header are kept as they are and never read as keys.
    if (sections_.empty()) {
      preamble_.push_back(raw);
      continue;
    }
    Entry e;
    e.line = raw;
    const std::size_t eq = line.find('=');
    // Blank lines, ';' comments and lines without '=' become entries that are not keys, so
    // serialize writes them back in place.
    if (!t.empty() && t.front() != ';' && eq != std::string::npos) {
      e.is_key = true;
      e.key = std::string(TrimBlanks(std::string_view(line).substr(0, eq)));
      e.value = decode_value(std::string_view(line).substr(eq + 1));
      // '=' is never part of a multi-byte sequence: the raw value follows the raw line's first '='.
      if (utf8 && e.value.find(kUnmappedChar) != std::string::npos)
        unmapped_values_.try_emplace(e.value, decode_value(std::string_view(raw).substr(raw.find('=') + 1)));
    }
    sections_.back().entries.push_back(std::move(e));
  }
}

std::string TIniFile::serialize() const {
  // Every line, the last one included, is written with "\r\n".
  std::string out = encoding_ == TextEncoding::Utf8WithMark ? "\xEF\xBB\xBF" : "";
  for (const std::string& line : preamble_) out += line + "\r\n";
  for (const Section& s : sections_) {
    out += s.header + "\r\n";
    for (const Entry& e : s.entries) out += e.line + "\r\n";
  }
  return out;
}

std::string TIniFile::to_file(std::string_view line) const {
  return encoding_ == TextEncoding::Cp1252 ? std::string(line) : Cp1252ToUtf8(line);
}

std::string TIniFile::value_to_file(std::string_view value) const {
  if (encoding_ != TextEncoding::Cp1252)
    if (const auto it = unmapped_values_.find(std::string(value)); it != unmapped_values_.end())
      return encode_value(it->second);
  return to_file(encode_value(value));
}

void TIniFile::commit() {
  // Set before the batch check, so the outermost batch's UpdateFile still writes.
  dirty_ = true;
  if (batch_depth_ > 0) return;
  UpdateFile();
}

void TIniFile::UpdateFile() {
  if (!dirty_) return;
  try {
    WriteFileAtomically(file_name_, serialize());
  } catch (...) {
    valid_ = false;  // the file keeps its old content; so must the next read
    // The failed changes are discarded along with the copy, and a later UpdateFile does not retry
    // them.
    dirty_ = false;
    throw;
  }
  dirty_ = false;
  // The new signature is recorded so that the next refresh does not parse what was just written.
  loaded_ = current_signature();
  valid_ = true;
}

const TIniFile::Section* TIniFile::find_section(std::string_view name) const {
  const std::string n = clean_name(name);
  // When several sections share a name, the first one is used.
  for (const Section& s : sections_)
    if (AnsiSameText(s.name, n)) return &s;
  return nullptr;
}

TIniFile::Section* TIniFile::find_section(std::string_view name) {
  return const_cast<Section*>(std::as_const(*this).find_section(name));
}

const TIniFile::Entry* TIniFile::find_key(const Section& s, std::string_view key) {
  const std::string k = clean_name(key);
  constexpr std::size_t kIndexFrom = 32;
  // Short sections are scanned in order; at 32 entries or more a lower-cased index is built once
  // and kept until DeleteKey or a re-parse clears it.
  if (s.entries.size() < kIndexFrom) {
    for (const Entry& e : s.entries)
      if (e.is_key && AnsiSameText(e.key, k)) return &e;
    return nullptr;
  }
  if (!s.indexed) {
    s.index.clear();
    for (std::size_t i = 0; i < s.entries.size(); ++i)
      if (s.entries[i].is_key) s.index.try_emplace(AnsiLowerCase(s.entries[i].key), i);
    s.indexed = true;
  }
  const auto it = s.index.find(AnsiLowerCase(k));
  return it == s.index.end() ? nullptr : &s.entries[it->second];
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
  refresh(false);
  const Section* s = find_section(section);
  const Entry* e = s ? find_key(*s, key) : nullptr;
  return e ? e->value : std::string(def);
}

std::int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key, std::int32_t def) const {
  refresh(false);
  const Section* s = find_section(section);
  const Entry* e = s ? find_key(*s, key) : nullptr;
  // The value is trimmed, and a non-integer such as "abc" yields def.
  return e ? StrToIntDef(TrimBlanks(e->value), def) : def;
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
  // The default passes through as 1 or 0; "5" reads true, while "yes" is not an integer and yields
  // def.
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  // The lock is taken before refresh, so no other saver can replace the file between this re-read
  // and the write.
  const auto lock = lock_for_write();
  refresh(true);
  Section* s = find_section(section);
  if (!s) {
    // Sections are set apart by an empty line.
    if (!sections_.empty())
      sections_.back().entries.push_back(Entry{});
    else if (!preamble_.empty())
      preamble_.emplace_back();
    const std::string name = clean_name(section);
    sections_.push_back(Section{to_file("[" + name + "]"), name, {}, {}, false});
    s = &sections_.back();
  }
  const std::string k = clean_name(key);
  Entry* e = const_cast<Entry*>(find_key(*s, k));
  if (e) {
    // The line is rebuilt from the stored key, so "Width = 10" written with "10" becomes
    // "Width=10" and is rewritten.
    const std::string line = to_file(e->key) + "=" + value_to_file(value);
    if (line == e->line) return;  // the file holds it already
    e->value = std::string(value);
    e->line = line;
  } else {
    // After the last line of the section that is not empty.
    auto at = s->entries.end();
    while (at != s->entries.begin() && TrimBlanks((at - 1)->line).empty()) --at;
    const auto pos = std::size_t(at - s->entries.begin());
    s->entries.insert(at, Entry{to_file(k) + "=" + value_to_file(value), true, k, std::string(value)});
    // Only blank lines follow the new key, so the positions already indexed stay right.
    if (s->indexed) s->index.try_emplace(AnsiLowerCase(k), pos);
  }
  commit();
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
  WriteString(section, key, IntToStr(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

bool TIniFile::SectionExists(std::string_view section) const {
  refresh(false);
  return find_section(section) != nullptr;
}

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const {
  refresh(false);
  const Section* s = find_section(section);
  return s && find_key(*s, key);
}

void TIniFile::ReadSections(TStringList& sections) const {
  refresh(false);
  sections.Clear();
  for (const Section& s : sections_) sections.Add(s.name);
}

void TIniFile::ReadSection(std::string_view section, TStringList& keys) const {
  refresh(false);
  keys.Clear();
  if (const Section* s = find_section(section))
    for (const Entry& e : s->entries)
      if (e.is_key) keys.Add(e.key);
}

void TIniFile::ReadSectionValues(std::string_view section, TStringList& lines) const {
  refresh(false);
  lines.Clear();
  if (const Section* s = find_section(section))
    for (const Entry& e : s->entries)
      if (e.is_key) lines.Add(e.key + "=" + e.value);
}

void TIniFile::EraseSection(std::string_view section) {
  const auto lock = lock_for_write();
  refresh(true);
  const std::string n = clean_name(section);
  const auto old_size = sections_.size();
  // This removes every section with the name, duplicates included, and writes only when something
  // was removed.
  std::erase_if(sections_, [&](const Section& s) { return AnsiSameText(s.name, n); });
  if (sections_.size() != old_size) commit();
}

void TIniFile::DeleteKey(std::string_view section, std::string_view key) {
  const auto lock = lock_for_write();
  refresh(true);
  Section* s = find_section(section);
  const Entry* e = s ? find_key(*s, key) : nullptr;
  if (!e) return;
  // Only the first matching key goes; the positions after it shift, so the index is dropped.
  s->entries.erase(s->entries.begin() + (e - s->entries.data()));
  s->indexed = false;
  commit();
}

TIniFile::Batch::Batch(TIniFile& ini)
    : ini_(ini), lock_(ini.lock_for_write()), exceptions_(std::uncaught_exceptions()) {
  ini_.refresh(true);
  ++ini_.batch_depth_;
}

void TIniFile::Batch::commit() {
  if (!open_) return;
  open_ = false;
  if (--ini_.batch_depth_ == 0) {
    // The lock is moved to a local so that it is released after the write whether the write
    // succeeds or throws.
    const std::unique_ptr<FileSaveLock> held = std::move(lock_);  // released once written, or failed
    ini_.UpdateFile();
  }
}

TIniFile::Batch::~Batch() {
  if (!open_) return;
  // The batch is ending during unwinding. An inner batch only lowers the depth and leaves its
  // changes in the copy, while the outermost one discards the copy, so the next access reads the
  // file again.
  if (std::uncaught_exceptions() > exceptions_) {
    open_ = false;
    if (--ini_.batch_depth_ > 0) return;
    ini_.dirty_ = false;
    ini_.valid_ = false;  // drop the held-back changes
    return;
  }
  Application().report_failure([this] { commit(); });
}

}  // namespace lx
