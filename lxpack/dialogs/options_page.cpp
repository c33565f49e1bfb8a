// The options page of the configuration dialog.
#include <algorithm>
#include <initializer_list>
#include <span>
#include <utility>

#include "host/core/string_list.h"
#include "lxpack/dialogs/config_pages.h"
#include "lxpack/dialogs/sheet_support.h"

namespace lx {

namespace {

// One check box's entry: the option it toggles, the help context it shows, and the caption used
// until LanguageChange sets the module's.
struct OptionBox {
  TSpellOption option;
  const char* caption;  // until a language module gives its own (caption 40 + ordinal)
  std::int32_t help;
};

// Entries appear in this order as rows top to bottom. Hidden options leave no gap, because rows
// are counted over the boxes made.
constexpr OptionBox kIgnoreOptions[] = {{soUpcase, "Words in &UPPERCASE", 808},
                                        {soNumbers, "Words Containing &Numbers", 809},
                                        {soHTML, "&HTML Tags", 821},
                                        {soInternet, "UR&Ls and E-mail Addresses", 822},
                                        {soQuoted, "&Quoted Lines", 823}};
constexpr OptionBox kSuggestOptions[] = {{soAutoSuggest, "&Generate Automatically", 810},
                                         {soPrimaryOnly, "From &Primary Dictionary Only", 811}};
// The four user options have no English caption; they show text only once LanguageChange gives
// them the module's captions.
constexpr OptionBox kGeneralOptions[] = {{soRecheck, "&Re-check Replaced Words", 812},
                                         {soRepeated, "Pr&ompt on Repeated Word", 812},
                                         {soDualCaps, "Prompt on &DUal CAps", 813},
                                         {soUser1, "", 831},
                                         {soUser2, "", 832},
                                         {soUser3, "", 833},
                                         {soUser4, "", 834}};

// Both the row height and the step between rows. The first box sits at 16 so the group's caption
// stays clear.
constexpr int kBoxRow = 16;

// The boxes' tags are their options plus one; the options' captions follow each other in the same order.
int option_caption(const TCheckBox& box) { return capIgnoreUppercaseOption + box.Tag - 1; }

// Example: 3 boxes give 16 × 3 + 24 = 72. The last box spans 48 to 64, leaving 8 below.
int group_height(std::size_t boxes) { return kBoxRow * int(boxes) + 24; }

}  // namespace

// Only names the tab; the controls are made in Setup.
TSpellOptionsSheet::TSpellOptionsSheet(TComponent* Owner, TPageControl* PageControl)
    : TConfigSheet(Owner, PageControl) {
  SetTabName("Options");
}

TSpellOptionsSheet::~TSpellOptionsSheet() = default;

void TSpellOptionsSheet::Setup(TSpellOptions Visible, TSpellOptions Options, TStringList* IgnoreAll,
                               TStringList* ChangeFrom, TStringList* ChangeTo) {
  // Default column widths for SuggestedWidth until LanguageChange measures real captions.
  B = 113;
  W1 = 162;
  W2 = 300;
  ignore_all_ = IgnoreAll;
  change_from_ = ChangeFrom;
  change_to_ = ChangeTo;
  // Without an owner the sheet itself owns the controls it makes.
  TComponent* owner = Owner() ? Owner() : this;

  const auto group = [&](const char* caption) {
    auto* g = make_control<TGroupBox>(owner, panel_);
    g->SetCaption(caption);
    return g;
  };
  const auto boxes = [&](TGroupBox* g, std::span<const OptionBox> table, std::vector<TCheckBox*>& out) {
    for (const OptionBox& o : table) {
      if (!Visible.Contains(o.option)) continue;
      auto* box = make_control<TCheckBox>(owner, g);
      // One row each, no higher, or a box would reach into the next.
      box->SetBounds(8, kBoxRow * (int(out.size()) + 1), box->Width(), kBoxRow);
      box->SetCaption(o.caption);
      box->SetChecked(Options.Contains(o.option));  // before OnClick: setting it clicks
      // Offset by one so that a tag of 0 never passes as an option; OnClick subtracts it again.
      box->Tag = o.option + 1;
      box->HelpContext = o.help;
      box->OnClick = [this](TObject* sender) { OnClick(sender); };
      out.push_back(box);
    }
  };
  const auto visible_any = [&](std::span<const OptionBox> table) {
    return std::any_of(table.begin(), table.end(), [&](const OptionBox& o) { return Visible.Contains(o.option); });
  };

  // Built even with no visible ignore box, because it holds both reset buttons.
  IgnoreGroup = group(" Ignore: ");
  // A click only records the request and disables the button; the lists stay untouched until
  // apply_resets.
  ResetIgnoreAll = make_button(owner, IgnoreGroup, "Reset Ignore &All", 0, [this](TObject*) {
    reset_ignore_all_ = true;
    ResetIgnoreAll->SetEnabled(false);
  });
  // A null or empty list leaves nothing to reset, so the button starts disabled.
  ResetIgnoreAll->SetEnabled(IgnoreAll && IgnoreAll->Count() > 0);
  ResetChangeAll = make_button(owner, IgnoreGroup, "R&eset Change All", 0, [this](TObject*) {
    reset_change_all_ = true;
    ResetChangeAll->SetEnabled(false);
  });
  ResetChangeAll->SetEnabled(ChangeFrom && ChangeFrom->Count() > 0);
  boxes(IgnoreGroup, kIgnoreOptions, IgnoreBoxes);
  if (visible_any(kSuggestOptions)) {
    SuggestGroup = group(" Suggestions: ");
    boxes(SuggestGroup, kSuggestOptions, SuggestBoxes);
  }
  if (visible_any(kGeneralOptions)) {
    GeneralGroup = group(" General: ");
    boxes(GeneralGroup, kGeneralOptions, GeneralBoxes);
  }

  const int width = std::max(0, panel_->Width() - 16);
  // At least 80 so the reset buttons fit: the second spans 44 to 69. For example, 2 boxes give 56,
  // which is raised to 80.
  IgnoreGroup->SetBounds(8, 8, width, std::max(group_height(IgnoreBoxes.size()), 80));
  const TGroupBox* above = IgnoreGroup;
  // Each present group goes 8 pixels below the last placed one; absent groups are skipped, so
  // General moves up when Suggestions is hidden.
  for (auto [g, count] : {std::pair{SuggestGroup, SuggestBoxes.size()}, std::pair{GeneralGroup, GeneralBoxes.size()}}) {
    if (!g) continue;
    g->SetBounds(8, above->Top() + above->Height() + 8, width, group_height(count));
    above = g;
  }
  Resize();
}

void TSpellOptionsSheet::LanguageChange(const TLanguageModule& Module) {
  SetTabName(Module.Captions[capOptionsTab]);
  if (!IgnoreGroup) return;  // no page built yet
  IgnoreGroup->SetCaption(Module.Captions[capIgnoreGroup]);
  if (SuggestGroup) SuggestGroup->SetCaption(Module.Captions[capSuggestionsGroup]);
  if (GeneralGroup) GeneralGroup->SetCaption(Module.Captions[capGeneralGroup]);
  // B is measured from 109 over both reset captions, then gets 4 more; W1 covers the ignore
  // captions, and W2 the other groups'.
  B = 109;
  TextWidth(Module.Captions[capResetIgnoreAll], B, *ResetIgnoreAll);
  TextWidth(Module.Captions[capResetChangeAll], B, *ResetChangeAll);
  B += 4;
  W1 = 0;
  // option_caption relies on the tag being option + 1 and on the captions following in option
  // order.
  for (TCheckBox* box : IgnoreBoxes) TextWidth(Module.Captions[option_caption(*box)], W1, *box);
  W2 = 0;
  for (const auto* list : {&SuggestBoxes, &GeneralBoxes})
    for (TCheckBox* box : *list) TextWidth(Module.Captions[option_caption(*box)], W2, *box);
  Resize();
}

void TSpellOptionsSheet::OnResize(TObject*) {
  if (!IgnoreGroup) return;  // not built yet
  const int width = panel_->Width() - 16;
  for (TGroupBox* g : {IgnoreGroup, SuggestGroup, GeneralGroup})
    if (g) g->SetWidth(width);
  // The reset buttons keep an 11-pixel right margin, and the ignore boxes stop short of that
  // button column.
  const int left = IgnoreGroup->Width() - B - 11;
  ResetIgnoreAll->SetBounds(left, 16, B, 25);
  ResetChangeAll->SetBounds(left, 44, B, 25);
  for (TCheckBox* box : IgnoreBoxes) box->SetWidth(IgnoreGroup->Width() - B - 22);
  // These lists fill only when their group was built, so a non-empty list never meets a null
  // group.
  for (TCheckBox* box : SuggestBoxes) box->SetWidth(SuggestGroup->Width() - 10);
  for (TCheckBox* box : GeneralBoxes) box->SetWidth(GeneralGroup->Width() - 10);
}

void TSpellOptionsSheet::OnClick(TObject* Sender) {
  auto* box = dynamic_cast<TCheckBox*>(Sender);
  // Senders without an option tag, and clicks before a configuration is attached, change nothing.
  if (!box || !config_ || box->Tag < 1) return;
  config_->Modified = true;
  const auto option = TSpellOption(box->Tag - 1);
  if (box->Checked())
    config_->Options.Include(option);
  else
    config_->Options.Exclude(option);
}

int TSpellOptionsSheet::SuggestedHeight() const {
  int bottom = 0;
  for (const TGroupBox* g : {IgnoreGroup, SuggestGroup, GeneralGroup})
    if (g) bottom = std::max(bottom, g->Top() + g->Height());
  // The lowest group's bottom plus an 8-pixel margin.
  return bottom + 8;
}

// With Setup's defaults: 113 + 162 + 64 = 339 against 300 + 56 = 356, giving 356.
int TSpellOptionsSheet::SuggestedWidth() const { return std::max(B + W1 + 64, W2 + 56); }

void TSpellOptionsSheet::apply_resets() {
  if (reset_ignore_all_ && ignore_all_) ignore_all_->Clear();
  // Change All clears both paired lists together, so their entries stay matched.
  if (reset_change_all_) {
    if (change_from_) change_from_->Clear();
    if (change_to_) change_to_->Clear();
  }
  // Cleared so a second apply doesn't clear the lists again.
  reset_ignore_all_ = reset_change_all_ = false;
}

}  // namespace lx
