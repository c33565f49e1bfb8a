// Suggestions generated in the background while the spell dialog waits: every word one
// or two small typing mistakes away, stopped as soon as the user gives a command.
#include "host/core/application.h"
#include "host/core/scoped_flag.h"
#include "host/ui/forms.h"
#include "host/ui/menus.h"
#include "lxpack/spell/dialog_control.h"
#include "lxpack/spell/spell_component.h"

namespace lx {

void TLorvexSpell::BackgroundSuggest(const std::string& word, TStringList& strings, bool full_search) {
  background_abort_ = false;
  {
    // Commands given meanwhile wait for the end; a failure must not leave them waiting for good.
    ScopedFlag busy(background_busy_);
    const std::string working = GetCaption(capWorking);
    if (!working.empty()) set_dialog_title(GetCaption(capSpellDialogTitle) + " " + working);
    if (dialog_control_ && dialog_control_->OnBackgroundStart) dialog_control_->OnBackgroundStart(this);
    Background(word, strings, full_search);
    if (dialog_control_ && dialog_control_->OnBackgroundEnd) dialog_control_->OnBackgroundEnd(this);
    if (!working.empty()) set_dialog_title(GetCaption(capSpellDialogTitle));
  }
  if (check_abandoned_) {  // its dialog or its text went away meanwhile
    check_abandoned_ = false;
    if (checking_) CompleteCheck(true);
    return;
  }
  if (background_abort_) run_deferred_command(deferred_command_);
}

namespace {

// One run of the generator: the characters to try, where the finds go, and
// whether it has stopped (list full or a command given).
class Generator {
 public:
  Generator(TLorvexSpell& spell, TStringList& out, bool& abort, std::int32_t max)
      : s_(spell), cs_(spell.GetCharSet()), out_(out), abort_(abort), max_(max) {}

  bool stopped() const { return stopped_; }
  std::size_t half() const { return cs_.size() / 2; }
  char cs(std::size_t k) const { return cs_[k]; }
  std::size_t size() const { return cs_.size(); }

  // The abort test; true when the generation must end.
  bool aborted() {
    if (abort_) stopped_ = true;
    return stopped_;
  }
  void messages() { Application().ProcessMessages(); }

  // Offers a candidate; true when the generation must end.
  bool offer(std::string t, bool match_case = true) {
    if (aborted()) return true;
    if (!s_.Exists(t) || out_.IndexOf(t) >= 0) return false;
    return append(std::move(t), match_case);
  }
  bool append(std::string t, bool match_case) {
    if (match_case) TLorvexSpell::MatchCase(t, s_.CheckWord());
    out_.Add(t);
    if (out_.Count() > max_) stopped_ = true;
    return stopped_;
  }
  bool exists(const std::string& t) { return s_.Exists(t); }
  bool listed(const std::string& t) const { return out_.IndexOf(t) >= 0; }

 private:
  TLorvexSpell& s_;
  std::string cs_;
  TStringList& out_;
  bool& abort_;
  std::int32_t max_;
  bool stopped_ = false;
};

std::string without(const std::string& w, std::size_t i) { return w.substr(0, i) + w.substr(i + 1); }
std::string inserted(const std::string& w, std::size_t at, char c) { return w.substr(0, at) + c + w.substr(at); }
std::string replaced(std::string w, std::size_t at, char c) {
  w[at] = c;
  return w;
}

// The stages that repeat the dictionaries' own methods, run only when those were not.
bool first_order(Generator& g, const std::string& w) {
  const std::size_t n = w.size();
  for (std::size_t i = 0; i < n; ++i) {  // A: one letter's case
    std::string t = w;
    if (t[i] >= 'a' && t[i] <= 'z')
      t[i] = char(t[i] - 32);
    else if (t[i] >= 'A' && t[i] <= 'Z')
      t[i] = char(t[i] + 32);
    else
      continue;
    if (g.offer(t, false)) return false;
    g.messages();
  }
  for (std::size_t i = 0; i + 1 < n; ++i) {  // B: neighbours swapped
    std::string t = w;
    std::swap(t[i], t[i + 1]);
    if (g.offer(t)) return false;
    g.messages();
  }
  for (std::size_t i = 0; i < n; ++i) {  // C: one dropped
    if (g.offer(without(w, i))) return false;
    g.messages();
  }
  for (std::size_t i = 1; i <= n; ++i) {  // D: one added, never before the first
    g.messages();
    for (std::size_t k = 0; k < g.size(); ++k)
      if (g.offer(inserted(w, i, g.cs(k)))) return false;
  }
  for (std::size_t i = 0; i < n; ++i) {  // E: one replaced
    for (std::size_t k = 0; k < g.size(); ++k)
      if (g.offer(replaced(w, i, g.cs(k)))) return false;
    g.messages();
  }
  if (n > 2)
    for (std::size_t i = 0; i + 2 < n; ++i) {  // F: swapped over one
      std::string t = w;
      std::swap(t[i], t[i + 2]);
      if (g.offer(t)) return false;
      g.messages();
    }
  if (n > 4)
    for (std::size_t i = 0; i < n; ++i) {  // G: two dropped
      const std::string t = without(w, i);
      for (std::size_t j = 0; j < t.size(); ++j)
        if (g.offer(without(t, j))) return false;
      g.messages();
    }
  if (n > 3)
    for (std::size_t i = 1; i + 2 <= n; ++i) {  // H: split in two words, "a lot" included
      if (g.aborted()) return false;
      const std::string a = w.substr(0, i), b = w.substr(i);
      if (!g.exists(a) || !g.exists(b)) continue;
      const std::string t = a + " " + b;
      if (!g.listed(t) && g.append(t, true)) return false;
    }
  return true;
}

// The deeper stages: two edits, with the more frequent half of the characters.
void second_order(Generator& g, const std::string& w) {
  const std::size_t n = w.size(), h = g.half();
  const std::size_t h1 = h > 0 ? h - 1 : 0;
  if (n > 2)  // I: one added, one dropped
    for (std::size_t i = 0; i <= n; ++i)
      for (std::size_t k = 0; k < h; ++k) {
        if (g.aborted()) return;
        g.messages();
        const std::string t = inserted(w, i, g.cs(k));
        for (std::size_t j = 0; j < t.size(); ++j)
          if (g.offer(without(t, j))) return;
      }
  if (n > 1)  // J: one added, one replaced
    for (std::size_t i = 0; i <= n; ++i)
      for (std::size_t k = 0; k < h; ++k) {
        if (g.aborted()) return;
        g.messages();
        const std::string t = inserted(w, i, g.cs(k));
        for (std::size_t j = 0; j < t.size(); ++j)
          for (std::size_t m = 0; m < h1; ++m)
            if (g.offer(replaced(t, j, g.cs(m)))) return;
      }
  if (n > 1)  // K: two added
    for (std::size_t i = 0; i <= n; ++i)
      for (std::size_t k = 0; k < h; ++k) {
        g.messages();
        const std::string t = inserted(w, i, g.cs(k));
        for (std::size_t j = 0; j <= t.size(); ++j) {
          g.messages();
          for (std::size_t m = 0; m < h1; ++m)
            if (g.offer(inserted(t, j, g.cs(m)))) return;
        }
      }
  if (n > 2)  // L: one dropped, one replaced
    for (std::size_t i = 0; i < n; ++i) {
      const std::string t = without(w, i);
      for (std::size_t j = 0; j < t.size(); ++j) {
        g.messages();
        for (std::size_t m = 0; m < h; ++m)
          if (g.offer(replaced(t, j, g.cs(m)))) return;
      }
    }
  if (n > 2)  // M: two replaced
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t k = 0; k < h1; ++k) {
        const std::string t = replaced(w, i, g.cs(k));
        for (std::size_t j = 0; j < t.size(); ++j) {
          g.messages();
          if (j == i) continue;
          for (std::size_t m = 0; m < h1; ++m)
            if (g.offer(replaced(t, j, g.cs(m)))) return;
        }
      }
}

}  // namespace

void TLorvexSpell::Background(const std::string& word, TStringList& strings, bool full_search) {
  // The two-edit stages try about (length * characters)^2 candidates: some millions for
  // a word of a hundred letters, minutes with the message processing between them. No
  // word of a dictionary or of the user's is that long; a run of letters that long is
  // no word (an encoded block, a long address), so it gets no background candidates.
  if (word.size() > kBackgroundMaxLength) return;
  Generator g(*this, strings, background_abort_, max_suggestions_);
  if (full_search && !first_order(g, word)) return;
  if (!g.stopped()) second_order(g, word);
}

}  // namespace lx
