// The spelling pop-up menu: suggestions and the spelling commands for one word, shown at
// a point of the screen, with the user's choice as the result.
#include "host/core/application.h"
#include "host/ui/forms.h"
#include "host/ui/menus.h"
#include "lxpack/spell/spell_component.h"

namespace lx {

namespace {
// Items are created with the menu as owner; a tag of 0 gets no click handler, so separators,
// submenu headers and the placeholder can never set a result.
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

// Records the clicked item's tag and caption for SpellPopup to read once the menu has closed.
void TLorvexSpell::LXMenuHook(TObject* sender) {
  if (auto* item = dynamic_cast<TMenuItem*>(sender)) {
    popup_tag_ = item->Tag;
    popup_choice_ = item->Caption;
  }
}

TSpellPopupResult TLorvexSpell::SpellPopup(TComponent* owner, TSpellPopupActions actions, int x, int y,
                                           std::string& word, std::size_t capacity, bool ranked) {
  if (!owner) throw EInvalidCast("Invalid class typecast");
  // FreeNotification lets Notification clear popup_menu_ if the menu is freed elsewhere.
  delete popup_menu_;
  popup_menu_ = new TPopupMenu(owner);
  popup_menu_->FreeNotification(this);
  popup_menu_->AutoHotkeys = maManual;
  TStringList found;
  if (ranked) {
    GetRankedSuggestions(word, found, 5);
  } else {
    // When the word is not all lower case, suggestions for its lower-cased form are gathered and
    // matched to its case, then those for the word as typed join the same sorted list; the limit
    // of 5 holds only for these calls.
    found.SetSorted(true);
    const std::int32_t remembered = max_suggestions_;
    SetMaxSuggestions(5);
    const std::string lower = GetLowerCase(word);
    if (lower != word) {
      GetSuggestions(lower, found);
      MatchCaseList(found, word);
    }
    GetSuggestions(word, found);
    SetMaxSuggestions(remembered);
  }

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
  if (found.Count() > 0) {
    if (actions.Contains(spmChangeAll)) {
      // The header carries tag 0; each suggestion under it gets 5 here and 6 under Auto Correct,
      // which the switch below tells apart.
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

  // Cleared before showing, so a menu dismissed without a click keeps tag 0 and yields spmCancel.
  popup_tag_ = 0;
  popup_choice_.clear();
  menu.Popup(x, y);
  Application().ProcessMessages();  // the chosen item's click arrives

  // Only the word handed back is cut to capacity characters, e.g. capacity 4 turns "receive" into
  // "rece"; AddChangeAll and AddAutoCorrectToUserDictionary get the full caption.
  const std::string choice = popup_choice_.substr(0, capacity);
  TSpellPopupResult result = spmCancel;
  switch (popup_tag_) {
    case 1:
      word = choice;
      result = spmReplace;
      break;
    case 2: result = spmIgnore; break;
    case 3:
      AddIgnoreAll(word);
      result = spmIgnoreAll;
      break;
    case 4:
      AddToUserDictionary(word);
      result = spmAdd;
      break;
    case 5:
      AddChangeAll(word, popup_choice_);
      word = choice;
      result = spmChangeAll;
      break;
    case 6:
      AddAutoCorrectToUserDictionary(word, popup_choice_);
      word = choice;
      result = spmAutoCorrect;
      break;
    case 7: result = spmDialog; break;
    default: break;
  }
  // The menu lives only for this call.
  delete popup_menu_;
  popup_menu_ = nullptr;
  return result;
}

}  // namespace lx
