#include "tools/lxspell/ispell_pipe.h"

#include <functional>
#include <istream>
#include <map>
#include <optional>
#include <ostream>
#include <set>

#include "host/core/code_page.h"
#include "host/core/text_functions.h"
#include "tools/lxspell/collector.h"
#include "tools/lxspell/session.h"
#include "tools/lxspell/tex_filter.h"

#ifndef LXSPELL_VERSION
#define LXSPELL_VERSION "0.0"
#endif

namespace lx::lxspell {

std::string IspellBanner() {
  // Editors give the treatment of a modern checker (UTF-8, the letters of every script as
  // word characters, the list mode for large regions) only to one that says it is really
  // Aspell 0.60 or later; lxspell speaks that dialect of the protocol.
  return "@(#) International Ispell Version 3.1.20 (but really Aspell 0.60.8) lxspell " LXSPELL_VERSION;
}

void CheckLine(SpellSession& session, std::string text, const std::function<void(const WordResult&)>& each) {
  // A word's verdict is known once the engine has moved on to the next word (it stops at
  // a misspelt word before reading further), so each word is given out then: nothing of
  // a long line is held but the line itself.
  std::optional<WordResult> pending;
  std::map<std::size_t, Stop> stops;
  const auto give_out = [&] {
    if (!pending) return;
    const auto it = stops.find(pending->pos);
    if (it != stops.end() && !it->second.repeated) {  // a repeated word is spelt right
      pending->kind = WordResult::Misspelt;
      pending->suggestions =
          it->second.replacement.empty() ? it->second.suggestions : std::vector<std::string>{it->second.replacement};
    }
    stops.erase(stops.begin(), stops.upper_bound(pending->pos));
    each(*pending);
    pending.reset();
  };
  CheckText(
      session, text, [&](const Stop& s) { stops[s.pos] = s; },
      [&](std::size_t pos, const std::string& word, bool is_address) {
        give_out();
        pending.emplace();
        pending->pos = pos;
        pending->word = word;
        pending->kind = is_address || TLorvexSpell::AllNumbers(word) ? WordResult::Skipped : WordResult::Correct;
      });
  give_out();
}

std::vector<WordResult> CheckLine(SpellSession& session, std::string text) {
  std::vector<WordResult> words;
  CheckLine(session, std::move(text), [&](const WordResult& r) { words.push_back(r); });
  return words;
}

namespace {

class Pipe {
 public:
  Pipe(SpellSession& session, std::ostream& out, std::ostream& err, PipeEncoding encoding, bool tex)
      : session_(session), spell_(session.spell()), out_(out), err_(err), encoding_(encoding), tex_(tex) {}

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
      case '+': tex_ = true; return;
      case '-': tex_ = false; return;
      case '~': return;  // a formatter's character names: none are known
      case '^': check(rest, 1); return;
      case '$':
        if (rest.substr(0, 1) == "$") return;  // aspell's own commands
        break;
      default: break;
    }
    check(raw, 0);
  }

  // Puts the words added since the last save into the personal dictionary and writes
  // it; a failure goes to err.
  void save() {
    TUserDictionary* user = spell_.CurrentUserDictionary();
    if (!user || user->PlainList) return;  // the words stay accepted for the session
    for (const std::string& w : pending_) spell_.AddToUserDictionary(w);
    pending_.clear();
    try {
      session_.save_user_dictionary();
    } catch (const std::exception& e) {
      err_ << "lxspell: cannot save the personal dictionary: " << e.what() << std::endl;
      failed_ = true;
    }
  }
  bool failed() const { return failed_; }

 private:
  Encoding encoding_of(std::string_view s) const {
    if (encoding_ == PipeEncoding::Windows1252) return Encoding::Windows1252;
    if (encoding_ == PipeEncoding::Utf8 || IsValidUtf8(s)) return Encoding::Utf8;
    return Encoding::Windows1252;
  }

  // The word of a command line, trimmed, in 8-bit text; words the code page cannot hold
  // are kept apart, as they stand, in accepted_ (for the session: a user dictionary holds
  // 8-bit text). Empty when the word was taken there or there is none.
  std::string word_of(std::string_view rest) {
    const std::string_view w = TrimBlanks(rest);
    std::string text = DecodeText(w, encoding_of(w));
    if (text.find(kUnmappedChar) == std::string::npos && text.find(kUnmappedLetter) == std::string::npos) return text;
    accepted_.insert(std::string(w));
    return {};
  }

  // "*word" and "&word": accepted from now on, written to the personal dictionary at the
  // next "#" as aspell does (never when the pipe ends without one).
  void add(std::string_view rest, bool lower) {
    std::string w = word_of(rest);
    if (w.empty()) return;
    if (lower) w = spell_.GetLowerCase(w);
    spell_.AddIgnoreAll(w);
    pending_.push_back(w);
  }

  // Answers one line: every word as it stands in the line, offsets in characters.
  void check(std::string_view line, std::size_t base) {
    const Encoding enc = encoding_of(line);
    FileText text(std::string(line), Detected{enc, false, 0});
    if (tex_) BlankTexCommands(text.text);
    std::string answer;  // one word's, written as soon as it is known
    CheckLine(session_, text.text, [&](const WordResult& r) {
      if (r.kind == WordResult::Skipped) return;
      const std::string word = text.source(r.pos, r.word.size());
      if (r.kind == WordResult::Correct || accepted_.count(word)) {
        if (!terse_) out_ << "*\n";
        return;
      }
      const std::string offset = std::to_string(r.pos + base);
      if (r.suggestions.empty()) {
        answer = "# " + word + " " + offset + "\n";
      } else {
        answer = "& " + word + " " + std::to_string(r.suggestions.size()) + " " + offset + ":";
        for (std::size_t i = 0; i < r.suggestions.size(); ++i)
          answer += (i ? ", " : " ") + EncodeText(r.suggestions[i], enc);
        answer += "\n";
      }
      out_ << answer;
    });
    out_ << '\n' << std::flush;
  }

  SpellSession& session_;
  TLorvexSpell& spell_;
  std::ostream& out_;
  std::ostream& err_;
  PipeEncoding encoding_;
  bool terse_ = false;
  bool tex_;
  std::set<std::string> accepted_;    // words beyond the code page, as they stand
  std::vector<std::string> pending_;  // added, for the personal dictionary at the next save
  bool failed_ = false;
};

}  // namespace

int RunPipe(SpellSession& session, std::istream& in, std::ostream& out, std::ostream& err, PipeEncoding encoding,
            bool tex) {
  out << IspellBanner() << '\n' << std::flush;
  Pipe pipe(session, out, err, encoding, tex);
  for (std::string line; std::getline(in, line);) pipe.line(line);
  return pipe.failed() ? 2 : 0;
}

}  // namespace lx::lxspell
