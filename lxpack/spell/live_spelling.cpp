// Spelling outside the plain check loop: suggestions generated in the background while
// the dialog waits, the spelling pop-up menu, and the action listeners.
#include "host/application.h"
#include "host/forms.h"
#include "host/menus.h"
#include "lxpack/spell/lxctrl.h"
#include "lxpack/spell/lxspell.h"

namespace lx {

// ---- Background suggestions -------------------------------------------------------------

void TLorvexSpell::BackgroundSuggest(const std::string& word, TStringList& strings, bool full_search) {
  // Runs the generator synchronously, with the title showing the working caption when one exists
  // and the background events around it; a command given meanwhile has set background_abort_ and
  // runs here once the generator has returned.
  background_abort_ = false;
  background_busy_ = true;
  const std::string working = GetCaption(21);
  if (!working.empty()) set_dialog_title(GetCaption(3) + " " + working);
  if (dialog_control_ && dialog_control_->OnBackgroundStart) dialog_control_->OnBackgroundStart(this);
  Background(word, strings, full_search);
  if (dialog_control_ && dialog_control_->OnBackgroundEnd) dialog_control_->OnBackgroundEnd(this);
  if (!working.empty()) set_dialog_title(GetCaption(3));
  background_busy_ = false;
  if (background_abort_) DialogCommand(this, deferred_command_);
}

namespace {

// One run of the generator: the characters to try, where the finds go, and
// whether it has stopped (list full or a command given).
class Generator {
 public:
  // The character set is copied once per run; half() covers its first half, which second_order
  // uses.
  Generator(TLorvexSpell& spell, TStringList& out, bool& abort, std::int32_t max)
      : s_(spell), cs_(spell.GetCharSet()), out_(out), abort_(abort), max_(max) {}

  bool stopped() const { return stopped_; }
  std::size_t half() const { return cs_.size() / 2; }
  char cs(std::size_t k) const { return cs_[k]; }
  std::size_t size() const { return cs_.size(); }

  // The abort test; true when the generation must end.
  bool aborted() {
    // Once the shared abort flag is seen, stopped_ latches, so stopped() stays true for the rest
    // of the run.
    if (abort_) stopped_ = true;
    return stopped_;
  }
  void messages() { Application().ProcessMessages(); }

  // Offers a candidate; true when the generation must end.
  bool offer(std::string t, bool match_case = true) {
    // Only words the dictionaries accept and not already listed are added; a rejected or duplicate
    // candidate returns false so generation continues.
    if (aborted()) return true;
    if (!s_.Exists(t) || out_.IndexOf(t) >= 0) return false;
    return append(std::move(t), match_case);
  }
  bool append(std::string t, bool match_case) {
    if (match_case) TLorvexSpell::MatchCase(t, s_.CheckWord());
    out_.Add(t);
    // The stop comes once the count exceeds max_, so the list can end with max_ + 1 items: with
    // max_ 8 the ninth find stops the run.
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

// without and inserted rebuild the word around position i; inserting at w.size() appends, as stage
// D's last step does.
std::string without(const std::string& w, std::size_t i) { return w.substr(0, i) + w.substr(i + 1); }
std::string inserted(const std::string& w, std::size_t at, char c) { return w.substr(0, at) + c + w.substr(at); }
std::string replaced(std::string w, std::size_t at, char c) {
  w[at] = c;
  return w;
}

// The stages that repeat the dictionaries' own methods, run only when those were not.
bool first_order(Generator& g, const std::string& w) {
  // Returns false as soon as the run stops, true when every stage ran through.
  const std::size_t n = w.size();
  for (std::size_t i = 0; i < n; ++i) {  // A: one letter's case
    std::string t = w;
    if (t[i] >= 'a' && t[i] <= 'z') t[i] = char(t[i] - 32);
    else if (t[i] >= 'A' && t[i] <= 'Z') t[i] = char(t[i] + 32);
    else continue;
    // Case variants are offered with match_case false, so the toggled letter is added as
    // generated.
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
  // Later stages need longer words: F more than two letters, G more than four, H more than three.
  if (n > 2)
    for (std::size_t i = 0; i + 2 < n; ++i) {  // F: swapped over one
      std::string t = w;
      std::swap(t[i], t[i + 2]);
      if (g.offer(t)) return false;
      g.messages();
    }
  // Stage G drops two letters: each letter of every one-letter-shorter form is dropped in turn.
  if (n > 4)
    for (std::size_t i = 0; i < n; ++i) {  // G: two dropped
      const std::string t = without(w, i);
      for (std::size_t j = 0; j < t.size(); ++j)
        if (g.offer(without(t, j))) return false;
      g.messages();
    }
  // Split points run from 2 to n - 2, so both parts have at least two letters: "abcdef" gives "ab
  // cdef", "abc def" and "abcd ef", each kept only if both parts exist.
  if (n > 3)
    for (std::size_t i = 2; i + 2 <= n; ++i) {  // H: split in two words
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
  // h is half the character set and h1 one less, e.g. 13 and 12 for a 26-character set; the
  // two-edit stages try only those leading characters, which keeps their count down.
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

// full_search runs the first-order stages first; a run they stopped ends there, otherwise the
// two-edit stages follow.
void TLorvexSpell::Background(const std::string& word, TStringList& strings, bool full_search) {
  Generator g(*this, strings, background_abort_, max_suggestions_);
  if (full_search && !first_order(g, word)) return;
  if (!g.stopped()) second_order(g, word);
}

// ---- The spelling pop-up menu -------------------------------------------------------------

namespace {
// Items with tag 0, the separators, headings and the no-suggestions line, get no click handler;
// each item is owned by the menu.
TMenuItem* add_item(TPopupMenu& menu, TMenuItem& parent, const std::string& caption, std::int32_t tag,
                    const TNotifyEvent& click) {
  auto* item = new TMenuItem(&menu);
  item->Caption = caption;
  item->Tag = tag;
  if (tag != 0) item->OnClick = click;
  parent.Add(item);
  return item;
}
}  // namespace

// Records the clicked item's tag and caption, which SpellPopup reads once the menu returns.
void TLorvexSpell::LXMenuHook(TObject* sender) {
  if (auto* item = dynamic_cast<TMenuItem*>(sender)) {
    popup_tag_ = item->Tag;
    popup_choice_ = item->Caption;
  }
}

// Builds a pop-up of up to five suggestions and the permitted actions, shows it, and maps the
// clicked tag to a result: 1 replace, 2 ignore, 3 ignore all, 4 add, 5 change all, 6 auto correct,
// 7 dialog; anything else is spmCancel.
TSpellPopupResult TLorvexSpell::SpellPopup(TComponent* owner, TSpellPopupActions actions, int x, int y,
                                            std::string& word, std::size_t capacity) {
  if (!owner) throw EInvalidCast("Invalid class typecast");
  // The menu of a previous call is deleted first.
  delete popup_menu_;
  popup_menu_ = new TPopupMenu(owner);
  popup_menu_->FreeNotification(this);
  popup_menu_->AutoHotkeys = maManual;
  TStringList found;
  found.SetSorted(true);
  // The suggestion limit is lowered to 5 for this menu and restored right after.
  const std::int32_t remembered = max_suggestions_;
  SetMaxSuggestions(5);
  const std::string lower = GetLowerCase(word);
  if (lower != word) {
    GetSuggestions(lower, found);
    MatchCaseList(found, word);
  }
  GetSuggestions(word, found);
  SetMaxSuggestions(remembered);

  TPopupMenu& menu = *popup_menu_;
  TMenuItem& root = menu.Items();
  const TNotifyEvent hook = [this](TObject* sender) { LXMenuHook(sender); };
  if (found.Count() == 0) add_item(menu, root, "(no suggestions)", 0, hook)->Enabled = false;
  for (int i = 0; i < found.Count(); ++i) add_item(menu, root, found[i], 1, hook);
  add_item(menu, root, "-", 0, hook);
  if (actions.Contains(spmIgnore)) add_item(menu, root, "Ignore", 2, hook);
  if (actions.Contains(spmIgnoreAll)) add_item(menu, root, "Ignore All", 3, hook);
  if (actions.Contains(spmAdd)) add_item(menu, root, "Add", 4, hook);
  add_item(menu, root, "-", 0, hook);
  // Change All and Auto Correct submenus appear only when there are suggestions, each repeating
  // them.
  if (found.Count() > 0) {
    if (actions.Contains(spmChangeAll)) {
      TMenuItem* sub = add_item(menu, root, "Change All", 0, hook);
      for (int i = 0; i < found.Count(); ++i) add_item(menu, *sub, found[i], 5, hook);
    }
    if (actions.Contains(spmAutoCorrect)) {
      TMenuItem* sub = add_item(menu, root, "Auto Correct", 0, hook);
      for (int i = 0; i < found.Count(); ++i) add_item(menu, *sub, found[i], 6, hook);
    }
  }
  if (actions.Contains(spmDialog)) {
    if (found.Count() > 0) add_item(menu, root, "-", 0, hook);
    add_item(menu, root, "Spelling...", 7, hook);
  }

  // Cleared before showing, so a menu dismissed without a click leaves tag 0 and the result
  // spmCancel.
  popup_tag_ = 0;
  popup_choice_.clear();
  menu.Popup(x, y);
  Application().ProcessMessages();  // the chosen item's click arrives

  // The returned word is cut to capacity characters, e.g. capacity 4 turns "their" into "thei";
  // the change-all and auto-correct entries get the full caption.
  const std::string choice = popup_choice_.substr(0, capacity);
  TSpellPopupResult result = spmCancel;
  switch (popup_tag_) {
    case 1: word = choice; result = spmReplace; break;
    // Ignore records nothing here; the caller acts on spmIgnore.
    case 2: result = spmIgnore; break;
    case 3: AddIgnoreAll(word); result = spmIgnoreAll; break;
    case 4: AddToUserDictionary(word); result = spmAdd; break;
    case 5: AddChangeAll(word, popup_choice_); word = choice; result = spmChangeAll; break;
    case 6: AddAutoCorrectToUserDictionary(word, popup_choice_); word = choice; result = spmAutoCorrect; break;
    case 7: result = spmDialog; break;
    default: break;
  }
  delete popup_menu_;
  popup_menu_ = nullptr;
  return result;
}

// ---- Action listeners ----------------------------------------------------------------------

void TLorvexSpell::AddActionListener(TComponent* component, TActionListenerEvent method) {
  // A component already listed is not added again; the two vectors stay parallel, index for index.
  for (TComponent* c : listener_components_)
    if (c == component) return;
  // A null component is still listed, without a free notification.
  if (component) component->FreeNotification(this);
  listener_components_.push_back(component);
  listener_methods_.push_back(std::move(method));
}

void TLorvexSpell::RemoveActionListener(TComponent* component) {
  // Removes the first match from both vectors; an unlisted component is ignored.
  for (std::size_t i = 0; i < listener_components_.size(); ++i)
    if (listener_components_[i] == component) {
      listener_components_.erase(listener_components_.begin() + std::ptrdiff_t(i));
      listener_methods_.erase(listener_methods_.begin() + std::ptrdiff_t(i));
      return;
    }
}

// Takes the front entry each time until both vectors are empty.
void TLorvexSpell::ClearActionListenerList() {
  while (!listener_components_.empty()) RemoveActionListener(listener_components_.front());
}

void TLorvexSpell::FireActionEvent(std::int32_t action, TUndo* data) {
  // Listeners added during the dispatch wait for the next event; removed ones are still called
  // this time.
  const std::vector<TActionListenerEvent> methods = listener_methods_;  // a listener may remove itself
  for (const auto& m : methods)
    if (m) m(this, action, data);
}

// Parser actions reach listeners as action 1, parser undos as action 2, with the undo record
// passed through.
void TLorvexSpell::FireParserActionEvent(TParser*, void*, TLiveAction, TUndo* undo) { FireActionEvent(1, undo); }

void TLorvexSpell::FireParserUndoEvent(TParser*, void*, TLiveAction, TUndo* undo) { FireActionEvent(2, undo); }

}  // namespace lx
