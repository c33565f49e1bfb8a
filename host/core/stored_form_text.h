// The text of stored forms, a UTF-8 file:
//
//   object Form1: TMainForm
//     Caption = 'Caf' + 'é'#13#10'next'
//     Count = -3
//     Visible = True
//     Mode = mdFast
//     Options = [opA, opB]
//     Items.Count = 2
//     Items.Data = (
//       'one'
//       ('nested' 1))
//     Edit = Edit1
//     object Edit1: TEdit
//     end
//   end
//
// Strings are code-page text: printable characters stand between single quotes (a quote
// doubled), control and undefined bytes as #n. Parts of one string may be joined by "+".
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace lx::form_text {

enum class Tok { End, Ident, Integer, String, Symbol };

struct Token {
  Tok kind = Tok::End;
  std::string text;  // identifier, string value (code page), or the symbol
  std::int64_t integer = 0;
  int line = 1;
  bool is(char symbol) const { return kind == Tok::Symbol && text[0] == symbol; }
  bool is_word(std::string_view word) const;  // an identifier equal to word without regard to case
};

// Splits form text into tokens; raises EReadError ("Line n: ...") on malformed text.
class Lexer {
 public:
  explicit Lexer(std::string_view text);
  const Token& peek() const { return current_; }
  Token next();

 private:
  Token scan();
  void skip_blanks();
  void read_string(Token& t);
  [[noreturn]] void fail(const std::string& message) const;

  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
  Token current_;
};

// The written form of a code-page string.
std::string quote(std::string_view s);
bool is_identifier(std::string_view s);

}  // namespace lx::form_text
