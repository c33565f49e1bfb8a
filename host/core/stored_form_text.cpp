/*
 * Splits stored-form text into tokens and writes code-page strings back in the quoted form that
 * the lexer reads. The lexer keeps one token scanned ahead in current_, so peek is always valid
 * and next returns that token while scanning the one after it. Strings travel as code-page bytes:
 * a quoted part is decoded from UTF-8 and mapped into the code page, a #n part is a raw byte, and
 * quote does the reverse. Every lexing error throws EReadError carrying the line counted so far.
 */
#include "host/core/stored_form_text.h"

#include "host/core/code_page.h"
#include "host/core/errors.h"

namespace lx::form_text {
namespace {

bool ident_start(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool digit(char c) { return c >= '0' && c <= '9'; }

// Bytes written as #n: controls, the bytes the code page leaves undefined, and the
// no-break space, which would not show.
bool coded(unsigned char b) {
  // Bytes from 0x80 to 0x9F that Cp1252ToUnicode maps to themselves have no character in the code
  // page, so they are written as numbers.
  return b < 0x20 || b == 0x7F || b == 0xA0 || (b >= 0x80 && b < 0xA0 && Cp1252ToUnicode(b) == b);
}

}  // namespace

bool Token::is_word(std::string_view word) const { return kind == Tok::Ident && AnsiSameText(text, word); }

// Accepts ASCII only: a letter or underscore first, then letters, digits or underscores.
bool is_identifier(std::string_view s) {
  if (s.empty() || !ident_start(s[0])) return false;
  for (char c : s)
    if (!ident_start(c) && !digit(c)) return false;
  return true;
}

// Runs of printable bytes are quoted and other bytes become #n. For example, "It's" becomes
// 'It''s', and "a" CR LF "b" becomes 'a'#13#10'b'. An empty string is written as '' so that a
// value always appears.
std::string quote(std::string_view s) {
  std::string out;
  bool open = false;
  for (char ch : s) {
    const auto b = static_cast<unsigned char>(ch);
    if (coded(b)) {
      if (open) out += '\'';
      open = false;
      out += '#' + std::to_string(b);
      continue;
    }
    if (!open) out += '\'';
    open = true;
    if (ch == '\'')
      out += "''";
    else
      AppendUtf8(out, Cp1252ToUnicode(b));
  }
  if (open) out += '\'';
  if (out.empty()) out = "''";
  return out;
}

Lexer::Lexer(std::string_view text) : text_(text) {
  // The mark is skipped before the first token is scanned, so it is never seen as an unexpected
  // character.
  if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;  // a byte-order mark
  current_ = scan();
}

// Scanning the following token happens here, so a malformed token raises its error on the call
// that consumes the token before it.
Token Lexer::next() {
  Token t = std::move(current_);
  current_ = scan();
  return t;
}

void Lexer::fail(const std::string& message) const {
  throw EReadError("Line " + std::to_string(line_) + ": " + message);
}

void Lexer::skip_blanks() {
  while (pos_ < text_.size()) {
    const char c = text_[pos_];
    // A CR LF pair is counted once, at the LF, while a lone CR also counts as a line break.
    if (c == '\n' || (c == '\r' && (pos_ + 1 == text_.size() || text_[pos_ + 1] != '\n')))
      ++line_;
    else if (c != ' ' && c != '\t' && c != '\r')
      return;
    ++pos_;
  }
}

Token Lexer::scan() {
  skip_blanks();
  Token t;
  t.line = line_;
  if (pos_ >= text_.size()) return t;
  const char c = text_[pos_];
  if (ident_start(c)) {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && (ident_start(text_[pos_]) || digit(text_[pos_]))) ++pos_;
    t.kind = Tok::Ident;
    t.text = text_.substr(start, pos_ - start);
  } else if (digit(c) || (c == '-' && pos_ + 1 < text_.size() && digit(text_[pos_ + 1]))) {
    const bool negative = c == '-';
    if (negative) ++pos_;
    std::uint64_t magnitude = 0;
    // A negative number may reach one past INT64_MAX, so -9223372036854775808 fits. The check
    // below keeps magnitude*10+d within the limit: from 922337203685477580, the digit 7 gives
    // INT64_MAX and the digit 8 fails.
    const std::uint64_t limit = std::uint64_t(INT64_MAX) + (negative ? 1 : 0);
    while (pos_ < text_.size() && digit(text_[pos_])) {
      const unsigned d = unsigned(text_[pos_++] - '0');
      if (magnitude > (limit - d) / 10) fail("integer out of range");
      magnitude = magnitude * 10 + d;
    }
    // A number run straight into letters, as in "12ab", is rejected rather than split into two
    // tokens.
    if (pos_ < text_.size() && ident_start(text_[pos_])) fail("invalid number");
    t.kind = Tok::Integer;
    // Negating in unsigned arithmetic before the cast keeps the minimum value from overflowing.
    t.integer = negative ? std::int64_t(0 - magnitude) : std::int64_t(magnitude);
  } else if (c == '\'' || c == '#') {
    t.kind = Tok::String;
    read_string(t);
  } else if (std::string_view("=:.,[]()").find(c) != std::string_view::npos) {
    t.kind = Tok::Symbol;
    t.text = std::string(1, c);
    ++pos_;
  } else {
    fail("unexpected character in stored form");
  }
  return t;
}

// Gathers quoted parts and #n parts that directly follow one another, as in 'a'#13'b', into one
// token. A line break inside quotes is an error.
void Lexer::read_string(Token& t) {
  for (;;) {
    if (pos_ < text_.size() && text_[pos_] == '\'') {
      ++pos_;
      for (;;) {
        if (pos_ >= text_.size() || text_[pos_] == '\r' || text_[pos_] == '\n') fail("unterminated string");
        if (text_[pos_] == '\'') {
          if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
            t.text += '\'';
            pos_ += 2;
            continue;
          }
          ++pos_;
          break;
        }
        char32_t cp;
        const std::size_t n = DecodeUtf8(text_, pos_, cp);
        const int b = n ? UnicodeToCp1252(cp) : -1;
        if (b < 0) fail("character outside the code page in a string");
        t.text += char(b);
        pos_ += n;
      }
    } else if (pos_ < text_.size() && text_[pos_] == '#') {
      ++pos_;
      unsigned value = 0;
      const std::size_t start = pos_;
      // The loop stops as soon as the value passes 255, so a long digit run such as #1000 fails
      // instead of overflowing.
      while (pos_ < text_.size() && digit(text_[pos_]) && value <= 255)
        value = value * 10 + unsigned(text_[pos_++] - '0');
      if (pos_ == start || value > 255) fail("invalid character code in a string");
      t.text += char(value);
    } else {
      // A "+" joins the next part, which may stand on the next line.
      const std::size_t save_pos = pos_;
      const int save_line = line_;
      skip_blanks();
      if (pos_ < text_.size() && text_[pos_] == '+') {
        ++pos_;
        skip_blanks();
        if (pos_ < text_.size() && (text_[pos_] == '\'' || text_[pos_] == '#')) continue;
        fail("string expected after '+'");
      }
      // Without a "+", the position and the line are restored so that the blanks are scanned again
      // for the next token. Keeping line_ as it was prevents those line breaks from being counted
      // twice.
      pos_ = save_pos;
      line_ = save_line;
      return;
    }
  }
}

}  // namespace lx::form_text
