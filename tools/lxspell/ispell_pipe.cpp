#include "tools/lxspell/ispell_pipe.h"

#include <istream>
#include <map>
#include <ostream>

#include "host/core/code_page.h"
#include "host/core/text_functions.h"
#include "tools/lxspell/collector.h"
#include "tools/lxspell/session.h"

#ifndef LXSPELL_VERSION
#define LXSPELL_VERSION "0.0"
#endif

namespace lx::lxspell {

std::string IspellBanner() {
  return "@(#) International Ispell Version 3.1.20 (but really lxspell " LXSPELL_VERSION ")";
}

std::vector<WordResult> CheckLine(SpellSession& session, std::string text) {
  std::vector<WordResult> words;
  std::map<std::size_t, Stop> stops;
  CheckText(
      session, text, [&](const Stop& s) { stops[s.pos] = s; },
      [&](std::size_t pos, const std::string& word, bool is_address) {
        WordResult r;
        r.pos = pos;
        r.word = word;
        r.kind = is_address || TLorvexSpell::AllNumbers(word) ? WordResult::Skipped : WordResult::Correct;
        words.push_back(std::move(r));
      });
  for (WordResult& r : words) {
    const auto it = stops.find(r.pos);
    if (it == stops.end() || it->second.repeated) continue;  // a repeated word is spelt right
    r.kind = WordResult::Misspelt;
    r.suggestions =
        it->second.replacement.empty() ? it->second.suggestions : std::vector<std::string>{it->second.replacement};
  }
  return words;
}

namespace {

class Pipe {
 public:
  Pipe(SpellSession& session, std::ostream& out, std::ostream& err, PipeEncoding encoding)
      : session_(session), spell_(session.spell()), out_(out), err_(err), encoding_(encoding) {}

  void line(std::string_view raw) {
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    const char command = raw.empty() ? '\0' : raw[0];
    const std::string_view rest = raw.empty() ? raw : raw.substr(1);
    switch (command) {
      case '*': add(rest, false); return;
      case '&': add(rest, true); return;
      case '@':
        if (const std::string w = word_of(rest); !w.empty()) spell_.AddIgnoreAll(w);
        return;
      case '#': save(); return;
      case '!': terse_ = true; return;
      case '%': terse_ = false; return;
      case '+':
      case '-':
      case '~': return;  // formatter modes: the text is checked alike
      case '^': check(rest, 1); return;
      case '$':
        if (rest.substr(0, 1) == "$") return;  // aspell's own commands
        break;
      default: break;
    }
    check(raw, 0);
  }

  // False, with the error on err, when the personal dictionary cannot be saved.
  bool save() {
    try {
      session_.save_user_dictionary();
      return true;
    } catch (const std::exception& e) {
      err_ << "lxspell: cannot save the personal dictionary: " << e.what() << std::endl;
      return false;
    }
  }

 private:
  Encoding encoding_of(std::string_view s) const {
    if (encoding_ == PipeEncoding::Windows1252) return Encoding::Windows1252;
    if (encoding_ == PipeEncoding::Utf8 || IsValidUtf8(s)) return Encoding::Utf8;
    return Encoding::Windows1252;
  }

  // The word of a command line in 8-bit text; empty when it holds characters the code
  // page lacks.
  std::string word_of(std::string_view rest) const {
    const std::string_view w = TrimBlanks(rest);
    std::string text = DecodeText(w, encoding_of(w));
    return text.find(kUnmappedChar) == std::string::npos ? text : std::string();
  }

  void add(std::string_view rest, bool lower) {
    std::string w = word_of(rest);
    if (w.empty()) return;
    if (lower) w = spell_.GetLowerCase(w);
    // Without a personal dictionary the word is still accepted for the session.
    if (spell_.CurrentUserDictionary())
      spell_.AddToUserDictionary(w);
    else
      spell_.AddIgnoreAll(w);
  }

  void check(std::string_view line, std::size_t base) {
    const Encoding enc = encoding_of(line);
    std::string answer;
    for (const WordResult& r : CheckLine(session_, DecodeText(line, enc))) {
      if (r.kind == WordResult::Skipped) continue;
      if (r.kind == WordResult::Correct) {
        if (!terse_) answer += "*\n";
        continue;
      }
      const std::string word = EncodeText(r.word, enc), offset = std::to_string(r.pos + base);
      if (r.suggestions.empty()) {
        answer += "# " + word + " " + offset + "\n";
        continue;
      }
      answer += "& " + word + " " + std::to_string(r.suggestions.size()) + " " + offset + ":";
      for (std::size_t i = 0; i < r.suggestions.size(); ++i)
        answer += (i ? ", " : " ") + EncodeText(r.suggestions[i], enc);
      answer += "\n";
    }
    out_ << answer << '\n' << std::flush;
  }

  SpellSession& session_;
  TLorvexSpell& spell_;
  std::ostream& out_;
  std::ostream& err_;
  PipeEncoding encoding_;
  bool terse_ = false;
};

}  // namespace

int RunPipe(SpellSession& session, std::istream& in, std::ostream& out, std::ostream& err, PipeEncoding encoding) {
  out << IspellBanner() << '\n' << std::flush;
  Pipe pipe(session, out, err, encoding);
  for (std::string line; std::getline(in, line);) pipe.line(line);
  return pipe.save() ? 0 : 2;
}

}  // namespace lx::lxspell
