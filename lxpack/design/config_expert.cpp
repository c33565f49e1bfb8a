/*
 * A design-time form that edits a TLorvexSpell's properties and its language modules. The
 * constructor builds three tab pages. LorvexEdit fills every control from the component, while
 * PropertyEdit deletes the options and general pages and leaves only the language list to edit.
 * Option boxes update the visible_ and default_ sets, and each change rebuilds a disabled
 * TSpellOptionsSheet as a preview. Caption edits stay in the grid until ReadCaptions copies them
 * into current_, which happens before switching module, previewing, saving and closing; the close
 * query then stores them and, with a component, the whole configuration.
 */
#include "lxpack/design/config_expert.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <span>
#include <system_error>
#include <utility>

#include "host/core/application.h"
#include "host/core/files.h"
#include "host/core/text_functions.h"
#include "host/ui/buttons.h"
#include "host/ui/containers.h"
#include "host/ui/dialogs.h"
#include "host/ui/displays.h"
#include "host/ui/edit_controls.h"
#include "host/ui/grids.h"
#include "host/ui/list_controls.h"
#include "lxpack/design/radio_mappings.h"
#include "lxpack/dialogs/config_dialog.h"
#include "lxpack/dialogs/config_pages.h"
#include "lxpack/dialogs/sheet_support.h"
#include "lxpack/dialogs/spell_dialog.h"
#include "lxpack/lang/language_module.h"
#include "lxpack/spell/dialog_control.h"
#include "lxpack/spell/spell_component.h"

namespace lx {

namespace {

// Indexed by option value, not by screen order: kOptionNames[soHTML] is "soHTML".
constexpr const char* kOptionNames[kSpellOptionCount] = {
    "soUpcase",  "soNumbers",  "soHTML",     "soInternet", "soQuoted", "soAutoSuggest", "soPrimaryOnly",
    "soRecheck", "soRepeated", "soDualCaps", "soUser1",    "soUser2",  "soUser3",       "soUser4"};
// The option boxes from top to bottom.
constexpr TSpellOption kScreenOrder[kSpellOptionCount] = {
    soUpcase, soNumbers,  soAutoSuggest, soPrimaryOnly, soRecheck, soRepeated, soDualCaps,
    soHTML,   soInternet, soQuoted,      soUser1,       soUser2,   soUser3,    soUser4};
// Every entry must parse as an int, because SizeComboChange converts the chosen one with StrToInt
// and doubles it for the row height.
constexpr const char* kFontSizes[] = {"8", "10", "12", "14", "16", "18", "20", "22", "24"};

// Caption index → the spell dialog's element index, for the preview.
constexpr std::pair<int, int> kSpellPreviewCaptions[] = {{capChangeAll, dcChangeAll},
                                                         {capChange, dcChange},
                                                         {capIgnoreAll, dcIgnoreAll},
                                                         {capIgnore, dcIgnore},
                                                         {capAdd, dcAdd},
                                                         {capAutoCorrect, dcAutoCorrect},
                                                         {capSuggest, dcSuggest},
                                                         {capStart, dcStart},
                                                         {capUndoLast, dcUndoLast},
                                                         {capOptions, dcOptions},
                                                         {capHelp, dcHelp},
                                                         {capCancel, dcCancel},
                                                         {capNotFoundLabel, dcErrorLabel},
                                                         {capReplaceWithLabel, dcActionLabel},
                                                         {capSuggestionsLabel, dcSuggestLabel}};

// One header row plus one row per caption; caption i is shown in row i + 1.
constexpr int kModuleRows = kCaptionCount + 1;

TLabel* make_label(TComponent* owner, TWinControl* parent, int left, int top, const std::string& caption) {
  auto* l = make_control<TLabel>(owner, parent);
  l->SetBounds(left, top, l->Width(), 13);
  l->SetCaption(caption);
  return l;
}

TCheckBox* make_check(TComponent* owner, TWinControl* parent, int left, int top, int width,
                      const std::string& caption) {
  auto* b = make_control<TCheckBox>(owner, parent, left, top, width, 17);
  b->SetCaption(caption);
  return b;
}

TEdit* make_edit(TComponent* owner, TWinControl* parent, int left, int top, int width) {
  return make_control<TEdit>(owner, parent, left, top, width, 21);
}

// r is given as edges (left, top, right, bottom) and turned into width and height, so {320, 92,
// 466, 200} gives 146 by 108.
TRadioGroup* make_radio(TComponent* owner, TWinControl* parent, TRect r, const std::string& caption,
                        std::span<const char* const> items) {
  auto* g = make_control<TRadioGroup>(owner, parent, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
  g->SetCaption(caption);
  for (const char* item : items) g->Items().Add(item);
  return g;
}

// A directory of its own for a throw-away file, removed with everything in it.
class ScratchDir {
 public:
  // mkdtemp replaces the XXXXXX in place and creates the directory; if it fails, path_ stays empty
  // and ok() reports false.
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lxexpert.XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ignored;
    // Removal errors go into the ignored code, so the destructor never throws.
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  bool ok() const { return !path_.empty(); }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace

// ---- Form creation ---------------------------------------------------------------------

TConfigExpert::TConfigExpert(TComponent* Owner) : TForm(Owner) {
  SetBorderStyle(bsDialog);
  SetBorderIcons(TBorderIcons{biSystemMenu});
  SetPosition(poScreenCenter);
  SetCaption("Lorvex Configuration");
  SetColor(clBtnFace);
  TFont font;
  font.SetName("MS Sans Serif");
  font.SetHeight(-11);
  SetFont(font);
  SetClientWidth(632);
  SetClientHeight(424);
  // Bound through a lambda so the handler can be a member function; the destructor clears it
  // before the controls it reads are freed.
  OnCloseQuery = [this](TObject* sender, bool& can_close) { FormCloseQuery(sender, can_close); };

  Notebook = make_control<TPageControl>(this, this, 0, 0, 632, 387);
  // Each sheet is owned by the form but shown inside Notebook through SetPageControl; pages appear
  // in creation order, so index 0 is the options page.
  const auto page = [this](const char* caption) {
    auto* sheet = new TTabSheet(this);
    sheet->SetPageControl(Notebook);
    sheet->SetCaption(caption);
    return sheet;
  };
  OptionsPage = page("Configuration Options");
  LanguagePage = page("Language Modules");
  GeneralPage = page("General");
  Notebook->SetActivePageIndex(0);
  // OK closes the form; the close query stores, as it does for the close box.
  OKButton = make_control<TBitBtn>(this, this, 548, 393, 75, 25);
  OKButton->SetKind(bkOK);

  build_options_page();
  build_language_page();
  build_general_page();
  // Builds a first preview before LorvexEdit or PropertyEdit has supplied options or a module;
  // LorvexEdit rebuilds it through WriteConfig.
  ResetSheet();
}

TConfigExpert::~TConfigExpert() {
  // The preview goes first; nothing reads the controls afterwards.
  OnCloseQuery = nullptr;
  DestroyComponents();
}

void TConfigExpert::build_options_page() {
  PreviewPages = make_control<TPageControl>(this, OptionsPage, 0, 0, 360, 340);
  OptionsGroup = make_control<TGroupBox>(this, OptionsPage, 368, 0, 252, 340);
  OptionsGroup->SetCaption(" Options: ");
  make_label(this, OptionsGroup, 10, 18, "Visible Options");
  make_label(this, OptionsGroup, 130, 18, "Default Options");
  for (int row = 0; row < kSpellOptionCount; ++row) {
    const TSpellOption option = kScreenOrder[row];
    // Rows start at 38 and sit 21 pixels apart, so the last row (row 13) starts at 311, inside the
    // 340-high group.
    const int top = 38 + row * 21;
    auto* vis = make_check(this, OptionsGroup, 10, top, 116, kOptionNames[option]);
    // Tag holds the option's value rather than the row, so option_click gets the option back
    // without kScreenOrder.
    vis->Tag = option;
    vis->OnClick = [this](TObject* s) { VisClick(s); };
    auto* def = make_check(this, OptionsGroup, 130, top, 116, kOptionNames[option]);
    def->Tag = option;
    def->OnClick = [this](TObject* s) { DefaultClick(s); };
    // Both arrays are indexed by option value, which WriteConfig relies on when it walks o from 0.
    VisibleBoxes[option] = vis;
    DefaultBoxes[option] = def;
  }
}

void TConfigExpert::build_language_page() {
  TWinControl* p = LanguagePage;
  // Wraps a member handler in a lambda that captures this, giving the event signature the controls
  // expect.
  const auto click = [this](void (TConfigExpert::*handler)(TObject*)) {
    return [this, handler](TObject* s) { (this->*handler)(s); };
  };
  auto* name_label = make_label(this, p, 8, 6, "&Language Module Name");
  LModEdit = make_edit(this, p, 8, 22, 200);
  LModEdit->OnChange = click(&TConfigExpert::LModEditChange);
  name_label->SetFocusControl(LModEdit);
  auto* list_label = make_label(this, p, 8, 50, "&Available Languages");
  LangLB = make_control<TListBox>(this, p, 8, 66, 172, 112);
  LangLB->OnClick = click(&TConfigExpert::LangLBClick);
  list_label->SetFocusControl(LangLB);
  register_arrow_bitmaps();
  TBitmap up, down;
  up.LoadFromResourceName("LX_UP");
  down.LoadFromResourceName("LX_DOWN");
  UpButton = make_control<TSpeedButton>(this, p, 185, 66, 23, 23);
  UpButton->SetGlyph(up);
  UpButton->OnClick = click(&TConfigExpert::UpClick);
  DownButton = make_control<TSpeedButton>(this, p, 185, 92, 23, 23);
  DownButton->SetGlyph(down);
  DownButton->OnClick = click(&TConfigExpert::DownClick);

  // Captures by reference, which holds because p and click outlive every call made while this
  // method runs.
  const auto button = [&](int left, int top, int width, const char* caption, void (TConfigExpert::*handler)(TObject*)) {
    auto* b = make_button(this, p, caption, 0, click(handler));
    b->SetBounds(left, top, width, 25);
    return b;
  };
  NewButton = button(8, 186, 98, "&New Language", &TConfigExpert::NewLangClick);
  RemoveButton = button(110, 186, 98, "&Remove Language", &TConfigExpert::RemoveLangClick);
  SaveButton = button(8, 214, 98, "&Save", &TConfigExpert::SaveLangClick);
  LoadButton = button(110, 214, 98, "&Load", &TConfigExpert::LoadLangClick);
  TemplateButton = button(8, 242, 200, "&English Template", &TConfigExpert::TemplateClick);

  make_label(this, p, 8, 274, "Viewing Font:");
  FontCombo = make_control<TComboBox>(this, p, 8, 290, 146, 21);
  FontCombo->SetStyle(csDropDownList);
  FontCombo->OnChange = click(&TConfigExpert::FontComboChange);
  SizeCombo = make_control<TComboBox>(this, p, 158, 290, 50, 21);
  SizeCombo->SetStyle(csDropDownList);
  for (const char* size : kFontSizes) SizeCombo->Items().Add(size);
  SizeCombo->OnChange = click(&TConfigExpert::SizeComboChange);

  make_label(this, p, 8, 318, "Dialog Previews:");
  ConfigPreviewButton = button(8, 334, 98, "Configuration", &TConfigExpert::ConfigPreviewClick);
  SpellPreviewButton = button(110, 334, 98, "Spell Check", &TConfigExpert::SpellPreviewClick);

  CaptionGrid = make_control<TStringGrid>(this, p, 216, 4, 404, 355);
  CaptionGrid->SetColCount(2);
  CaptionGrid->SetFixedCols(1);
  CaptionGrid->SetFixedRows(1);
  CaptionGrid->SetColWidths(0, 177);
  CaptionGrid->SetColWidths(1, 232);
  CaptionGrid->SetDefaultRowHeight(16);
  CaptionGrid->Options.Include(goEditing);
  // Column 0 holds the fixed caption labels and column 1 the editable text, with one row per
  // caption under the header.
  CaptionGrid->SetRowCount(kModuleRows);
  CaptionGrid->SetCells(0, 0, "Control");
  CaptionGrid->SetCells(1, 0, "Caption");
  for (int i = 0; i < kCaptionCount; ++i) CaptionGrid->SetCells(0, i + 1, kCaptionLabels[i]);

  for (const std::string& name : Screen().Fonts()) FontCombo->Items().Add(name);
  // If the grid's font is not among the listed fonts, IndexOf gives -1 and nothing is selected.
  FontCombo->SetItemIndex(FontCombo->Items().IndexOf(CaptionGrid->Font().Name()));
  SizeCombo->SetItemIndex(0);
}

void TConfigExpert::build_general_page() {
  TWinControl* p = GeneralPage;
  HourGlassBox = make_check(this, p, 8, 6, 300, "Hourglass Cursor when Suggestions in the Foreground");
  AutoSelectBox = make_check(this, p, 8, 24, 300, "Automatically Select First Suggestion");
  BackgroundBox = make_check(this, p, 8, 42, 300, "Enable Background Suggestions");
  ConfigAvailableBox = make_check(this, p, 8, 60, 300, "Configuration Available to User from Dialog");
  ConfigInAppDirBox = make_check(this, p, 8, 78, 300, "Configuration File in/nested in Application's Directory");
  const auto labelled_edit = [&](int top, const char* caption) {
    auto* l = make_label(this, p, 8, top + 4, caption);
    TEdit* e = make_edit(this, p, 136, top, 172);
    l->SetFocusControl(e);
    return e;
  };
  ConfigFileEdit = labelled_edit(100, "Config File Name:");
  ConfigKeyEdit = labelled_edit(124, "Configuration Key:");
  DefaultMainEdit = labelled_edit(148, "Default Main Dictionary:");
  DefaultUserEdit = labelled_edit(172, "Default User Dictionary:");
  AlwaysActiveBox = make_check(this, p, 8, 198, 300, "&Dictionary Files Always Open");

  make_label(this, p, 8, 220, "Help Contexts:");
  const auto help_edit = [&](int left, const char* caption, const char* text) {
    auto* l = make_label(this, p, left, 236, caption);
    TEdit* e = make_edit(this, p, left, 251, 60);
    e->SetText(text);
    l->SetFocusControl(e);
    return e;
  };
  HelpDialogEdit = help_edit(8, "Dialog:", "100");
  HelpConfig1Edit = help_edit(100, "Dictionaries Page:", "101");
  HelpConfig2Edit = help_edit(200, "Options Page:", "102");
  HelpEnabledBox = make_check(this, p, 8, 280, 300, "Help System Enabled");
  HelpSeparateBox = make_check(this, p, 8, 298, 300, "Use a Separate Help File for Lorvex");
  HelpFileEdit = make_edit(this, p, 24, 318, 284);

  make_label(this, p, 320, 6, "Ignore These Prefixes (semicolon delimited):");
  PrefixEdit = make_edit(this, p, 320, 22, 296);
  make_label(this, p, 320, 48, "Ignore These Suffixes (semicolon delimited):");
  SuffixEdit = make_edit(this, p, 320, 64, 296);
  // The rectangles are edges: this group is 146 wide and 108 high, and SelectionGroup starts 4
  // pixels to its right.
  PositionGroup = make_radio(this, p, {320, 92, 466, 200}, " Initial Dialog Position: ", kPositionItems);
  SelectionGroup = make_radio(this, p, {470, 92, 616, 200}, " Selection Behavior: ", kSelectionItems);
  WordCountBox = make_check(this, p, 320, 206, 296, "Word Count Reported in Ending Message");
  EndMessageGroup = make_radio(this, p, {320, 226, 616, 316}, " When to Show Ending Message: ", kEndMessageItems);
  WaitBox = make_check(this, p, 320, 322, 296, "Check Methods Wait for Completion of Method");
}

// ---- Opening -----------------------------------------------------------------------------

void TConfigExpert::LorvexEdit(TLorvexSpell* Spell) {
  // The order matters: SetLang selects the first module before WriteConfig, so the preview built
  // by ResetSheet shows that module's captions.
  spell_ = Spell;
  // languages_ points into the component, so adding, removing or moving modules changes the
  // component's list directly.
  SetLang(&Spell->Languages());
  WriteConfig();
}

void TConfigExpert::PropertyEdit(TLanguages* Languages) {
  // Freeing a page frees what it holds: the option boxes, the preview and its sheet.
  delete GeneralPage;
  GeneralPage = nullptr;
  // Every pointer to a control on the deleted pages is nulled; WriteConfig and ReadConfig also
  // return early here, because spell_ is set to null as well.
  HourGlassBox = AutoSelectBox = BackgroundBox = ConfigAvailableBox = ConfigInAppDirBox = AlwaysActiveBox = nullptr;
  HelpEnabledBox = HelpSeparateBox = WordCountBox = WaitBox = nullptr;
  ConfigFileEdit = ConfigKeyEdit = DefaultMainEdit = DefaultUserEdit = nullptr;
  HelpDialogEdit = HelpConfig1Edit = HelpConfig2Edit = HelpFileEdit = PrefixEdit = SuffixEdit = nullptr;
  PositionGroup = SelectionGroup = EndMessageGroup = nullptr;
  delete OptionsPage;
  OptionsPage = nullptr;
  // These pointed into the deleted options page; a null PreviewPages makes ResetSheet return
  // before it would touch PreviewSheet.
  PreviewSheet = nullptr;
  PreviewPages = nullptr;
  OptionsGroup = nullptr;
  VisibleBoxes.fill(nullptr);
  DefaultBoxes.fill(nullptr);
  spell_ = nullptr;
  Notebook->SetActivePage(LanguagePage);
  SetLang(Languages);
}

void TConfigExpert::SetLang(TLanguages* Languages) {
  languages_ = Languages;
  // Each list item carries its module as its object, which selected_module reads back; items are
  // appended to whatever the list already holds.
  for (const auto& module : Languages->Modules) LangLB->Items().AddObject(module->LanguageName, module.get());
  // With no modules, nothing is selected and current_ is left unchanged.
  if (LangLB->Items().Count() == 0) return;
  LangLB->SetItemIndex(0);
  SetLangModule(selected_module());
}

void TConfigExpert::SetLangModule(TLanguageModule* Module) {
  current_ = Module;
  WriteCaptions(Module);
}

void TConfigExpert::WriteCaptions(TLanguageModule* Module) {
  LModEdit->SetText(Module->LanguageName);
  // A module from a file may hold more or fewer lines than the grid's rows: the rows
  // past its captions are emptied rather than left showing the previous module's.
  for (int i = 0; i + 1 < kModuleRows; ++i)
    CaptionGrid->SetCells(1, i + 1, i < Module->Captions.Count() ? Module->Captions[i] : std::string());
}

void TConfigExpert::ReadCaptions(TLanguageModule* Module) {
  Module->LanguageName = LModEdit->Text();
  // Only as many rows as the module already has captions are copied back, so the grid never
  // lengthens a short module and rows past its end are dropped.
  for (int i = 0; i < Module->Captions.Count() && i + 1 < kModuleRows; ++i)
    Module->Captions.Put(i, CaptionGrid->Cells(1, i + 1));
}

// ---- The component's properties ---------------------------------------------------------

void TConfigExpert::WriteConfig() {
  // spell_ is null before LorvexEdit and after PropertyEdit, when many of the controls below no
  // longer exist.
  if (!spell_) return;
  TLorvexSpell& s = *spell_;
  HourGlassBox->SetChecked(s.DialogHourGlass);
  AutoSelectBox->SetChecked(s.AutoSelectFirst);
  BackgroundBox->SetChecked(s.BackgroundSuggestions);
  ConfigAvailableBox->SetChecked(s.ConfigAvailable());
  ConfigInAppDirBox->SetChecked(s.ConfigInAppDir());
  ConfigFileEdit->SetText(s.ConfigFileName());
  ConfigKeyEdit->SetText(s.ConfigKey());
  DefaultMainEdit->SetText(s.DefaultMain());
  DefaultUserEdit->SetText(s.DefaultUser());
  AlwaysActiveBox->SetChecked(s.AlwaysActive());
  HelpDialogEdit->SetText(std::to_string(s.HelpContextDialog));
  HelpConfig1Edit->SetText(std::to_string(s.HelpContextConfig1));
  HelpConfig2Edit->SetText(std::to_string(s.HelpContextConfig2));
  HelpEnabledBox->SetChecked(s.HelpEnabled);
  HelpSeparateBox->SetChecked(s.HelpSeparate);
  HelpFileEdit->SetText(s.HelpFile);
  PrefixEdit->SetText(s.IgnorePrefix);
  SuffixEdit->SetText(s.IgnoreSuffix);
  // Each group maps between its property and a button position through a value table; ReadConfig
  // passes the same table to radio_value.
  PositionGroup->SetItemIndex(radio_index(kPositionValues, s.InitialPosition));
  SelectionGroup->SetItemIndex(radio_index(kSelectionValues, s.SelectionBehavior));
  WordCountBox->SetChecked(s.WordCountVisible);
  EndMessageGroup->SetItemIndex(radio_index(kEndMessageValues, s.EndShowMessage));
  WaitBox->SetChecked(s.WaitForCompletion);

  // The sets are copied and edited on the form; ReadConfig writes them back only when the form is
  // stored.
  visible_ = s.VisibleOptions;
  default_ = s.DefaultOptions();
  {
    // Ticking a box clicks it; the sets are already right, and one rebuild follows.
    writing_options_ = true;
    for (int o = 0; o < kSpellOptionCount; ++o) {
      if (VisibleBoxes[o]) VisibleBoxes[o]->SetChecked(visible_.Contains(TSpellOption(o)));
      if (DefaultBoxes[o]) DefaultBoxes[o]->SetChecked(default_.Contains(TSpellOption(o)));
    }
    writing_options_ = false;
  }
  ResetSheet();
}

void TConfigExpert::ReadConfig() {
  if (!spell_) return;
  TLorvexSpell& s = *spell_;
  s.DialogHourGlass = HourGlassBox->Checked();
  s.AutoSelectFirst = AutoSelectBox->Checked();
  s.BackgroundSuggestions = BackgroundBox->Checked();
  s.setConfigAvailable(ConfigAvailableBox->Checked());
  s.SetAppDir(ConfigInAppDirBox->Checked());
  s.SetFileName(ConfigFileEdit->Text());
  s.setConfigKey(ConfigKeyEdit->Text());
  s.SetDefaultMain(DefaultMainEdit->Text());
  s.SetDefaultUser(DefaultUserEdit->Text());
  s.setAlwaysActive(AlwaysActiveBox->Checked());
  // A help context that is not a whole number leaves the property as it was.
  const struct {
    TEdit* edit;
    // A reference to the component's field, so assigning c.value sets the property itself.
    std::int32_t& value;
    const char* name;
  } contexts[] = {{HelpDialogEdit, s.HelpContextDialog, "Dialog"},
                  {HelpConfig1Edit, s.HelpContextConfig1, "Dictionaries Page"},
                  {HelpConfig2Edit, s.HelpContextConfig2, "Options Page"}};
  for (const auto& c : contexts) {
    std::int32_t number = 0;
    // Text such as "10a" fails the parse, which keeps the old value and warns with the name of the
    // page.
    if (TryStrToInt(c.edit->Text(), number)) {
      c.value = number;
    } else {
      MessageDlg("'" + std::string(c.edit->Text()) + "' is not a whole number: the help context of the " + c.name +
                     " stays " + std::to_string(c.value) + ".",
                 mtWarning, TMsgDlgButtons{mbOK});
    }
  }
  s.HelpEnabled = HelpEnabledBox->Checked();
  s.HelpSeparate = HelpSeparateBox->Checked();
  s.HelpFile = HelpFileEdit->Text();
  s.IgnorePrefix = PrefixEdit->Text();
  s.IgnoreSuffix = SuffixEdit->Text();
  s.InitialPosition = radio_value(kPositionValues, PositionGroup->ItemIndex(), s.InitialPosition);
  s.SelectionBehavior = radio_value(kSelectionValues, SelectionGroup->ItemIndex(), s.SelectionBehavior);
  s.WordCountVisible = WordCountBox->Checked();
  s.EndShowMessage = radio_value(kEndMessageValues, EndMessageGroup->ItemIndex(), s.EndShowMessage);
  s.WaitForCompletion = WaitBox->Checked();
  // The option sets go last; the box clicks have already folded every change into visible_ and
  // default_.
  s.VisibleOptions = visible_;
  s.SetDefaultOptions(default_);
}

// ---- Options -----------------------------------------------------------------------------

void TConfigExpert::ResetSheet() {
  if (!PreviewPages) return;  // the options page was removed
  // The old preview is deleted and a fresh one is built from the current sets, instead of updating
  // it in place.
  delete PreviewSheet;
  PreviewSheet = new TSpellOptionsSheet(this, PreviewPages);
  PreviewSheet->Setup(visible_, default_, nullptr, nullptr, nullptr);
  if (current_) {
    // Grid edits are saved into current_ first, so the preview shows the captions as they were
    // typed.
    ReadCaptions(current_);
    PreviewSheet->LanguageChange(*current_);
  }
  // Disabled, because the preview only shows the layout and is not meant to take input.
  PreviewSheet->SetEnabled(false);
  PreviewSheet->Join();
}

void TConfigExpert::option_click(TObject* Sender, TSpellOptions& set) {
  // Ignores the clicks raised by WriteConfig's SetChecked calls.
  if (writing_options_) return;
  const auto* box = dynamic_cast<TCheckBox*>(Sender);
  // A sender that is not a check box, or whose Tag is out of range, changes no set but still
  // rebuilds the preview.
  if (box && box->Tag >= 0 && box->Tag < kSpellOptionCount) {
    const auto option = TSpellOption(box->Tag);
    if (box->Checked())
      set.Include(option);
    else
      set.Exclude(option);
  }
  ResetSheet();
}

void TConfigExpert::VisClick(TObject* Sender) { option_click(Sender, visible_); }

void TConfigExpert::DefaultClick(TObject* Sender) { option_click(Sender, default_); }

// ---- Language list -----------------------------------------------------------------------

TLanguageModule* TConfigExpert::selected_module() const {
  const int i = LangLB->ItemIndex();
  // ItemIndex is -1 when nothing is selected; the bounds check turns that, or any out-of-range
  // index, into null.
  if (i < 0 || i >= LangLB->Items().Count()) return nullptr;
  return static_cast<TLanguageModule*>(LangLB->Items().Objects(i));
}

void TConfigExpert::select_item(int index) {
  LangLB->SetItemIndex(index);
  // Goes through LangLBClick, so the captions of the module being left are saved before the new
  // one is shown.
  LangLBClick(LangLB);
}

void TConfigExpert::LangLBClick(TObject*) {
  // current_ is the module shown in the grid; its edits are read back before the grid is refilled
  // for the new selection.
  if (current_) ReadCaptions(current_);
  if (TLanguageModule* m = selected_module()) SetLangModule(m);
}

void TConfigExpert::LModEditChange(TObject*) {
  const int i = LangLB->ItemIndex();
  if (i < 0) return;
  // Renames the selected item while the name is typed; the module's own LanguageName changes only
  // when ReadCaptions runs.
  LangLB->Items().Put(i, LModEdit->Text());
  LangLB->SetItemIndex(i);
}

void TConfigExpert::NewLangClick(TObject*) {
  if (!languages_) return;
  auto module = std::make_unique<TLanguageModule>();
  module->LanguageName = "(new language)";
  TLanguageModule* m = module.get();
  // Modules owns the new module; the list item keeps a raw pointer to it, which stays valid while
  // the module remains in Modules.
  languages_->Modules.push_back(std::move(module));
  // AddObject returns the new item's index, and select_item shows it after saving the grid into
  // the module shown before.
  select_item(LangLB->Items().AddObject(m->LanguageName, m));
}

void TConfigExpert::SaveLangClick(TObject*) {
  if (LangLB->ItemIndex() < 0 || !current_) return;
  // Grid edits are stored in the module first, so the file holds what is on screen.
  ReadCaptions(current_);
  TSaveDialog dialog(nullptr);
  dialog.InitialDir = ExtractFileDir(Application().ExeName());
  dialog.Title = "Save Language Module";
  dialog.DefaultExt = "lmd";
  dialog.Filter = "Language Modules|*.lmd";
  dialog.Options = TOpenOptions{ofOverwritePrompt, ofCreatePrompt, ofPathMustExist, ofHideReadOnly};
  if (dialog.Execute()) current_->SaveToFile(dialog.FileName);
}

void TConfigExpert::LoadLangClick(TObject*) {
  if (!languages_) return;
  TOpenDialog dialog(nullptr);
  dialog.InitialDir = ExtractFileDir(Application().ExeName());
  dialog.Title = "Load Language Module";
  dialog.DefaultExt = "lmd";
  dialog.Filter = "Language Modules|*.lmd";
  dialog.Options = TOpenOptions{ofPathMustExist, ofFileMustExist, ofHideReadOnly};
  if (!dialog.Execute()) return;
  auto module = std::make_unique<TLanguageModule>();
  // The module joins Modules only after LoadFromFile returns, so if the load raises, nothing is
  // added and the unique_ptr frees it.
  module->LoadFromFile(dialog.FileName);
  TLanguageModule* m = module.get();
  languages_->Modules.push_back(std::move(module));
  select_item(LangLB->Items().AddObject(m->LanguageName, m));
}

void TConfigExpert::RemoveLangClick(TObject*) {
  const int i = LangLB->ItemIndex();
  // At least one module must remain; with fewer than two, nothing is removed.
  if (!languages_ || i < 0 || languages_->Modules.size() < 2) return;
  TLanguageModule* m = selected_module();
  // OnRemoveModule sees the module while it still exists; erasing it from Modules destroys it.
  if (OnRemoveModule) OnRemoveModule(m);
  auto& modules = languages_->Modules;
  const auto it = std::find_if(modules.begin(), modules.end(), [m](const auto& p) { return p.get() == m; });
  if (it != modules.end()) modules.erase(it);
  LangLB->Items().Delete(i);
  // current_ pointed at the destroyed module; clearing it keeps LangLBClick from reading captions
  // into it.
  current_ = nullptr;
  // Selects the item that moved into the removed slot, or else the new last one: removing item 2
  // of 3 selects item 1.
  select_item(std::min(i, LangLB->Items().Count() - 1));
}

void TConfigExpert::TemplateClick(TObject*) {
  TLanguageModule* m = selected_module();
  if (!m) return;
  // Only a Yes answer goes on; closing the box without choosing does not give mrYes.
  if (MessageDlg("This will overwrite the currently selected\r\nlanguage module with the new template.\r\n\r\n"
                 "Are you sure?",
                 mtInformation, TMsgDlgButtons{mbYes, mbNo}) != mrYes)
    return;
  // The module is overwritten with the template, and WriteCaptions shows it, so unsaved grid edits
  // for this module are lost.
  m->English();
  WriteCaptions(m);
}

void TConfigExpert::move_selected(int step) {
  const int i = LangLB->ItemIndex();
  const int j = i + step;
  // The target must exist in both the list and Modules, because each swap is mirrored in both to
  // keep them in the same order; UpClick on item 0 gives j = -1 and does nothing.
  if (!languages_ || i < 0 || j < 0 || j >= LangLB->Items().Count()) return;
  auto& modules = languages_->Modules;
  if (j >= int(modules.size())) return;
  std::swap(modules[std::size_t(i)], modules[std::size_t(j)]);
  LangLB->Items().Exchange(i, j);
  LangLB->SetItemIndex(j);
}

void TConfigExpert::UpClick(TObject*) { move_selected(-1); }

void TConfigExpert::DownClick(TObject*) { move_selected(1); }

void TConfigExpert::FontComboChange(TObject*) {
  if (FontCombo->ItemIndex() < 0) return;
  // Only the grid's viewing font changes; no module stores it.
  CaptionGrid->Font().SetName(FontCombo->Items()[FontCombo->ItemIndex()]);
}

void TConfigExpert::SizeComboChange(TObject*) {
  if (SizeCombo->ItemIndex() < 0) return;
  const int size = StrToInt(SizeCombo->Items()[SizeCombo->ItemIndex()]);
  CaptionGrid->Font().SetSize(size);
  // Rows are twice the point size high, so 12 gives 24-pixel rows.
  CaptionGrid->SetDefaultRowHeight(size * 2);
}

// ---- Previews ----------------------------------------------------------------------------

void TConfigExpert::ConfigPreviewClick(TObject*) {
  if (current_) ReadCaptions(current_);
  TLanguageModule* m = selected_module();
  if (!m) return;
  // The throw-away configuration lives in a directory of its own, so that the preview
  // neither reads nor leaves a file where the designer runs.
  ScratchDir scratch;
  if (!scratch.ok()) return;
  // Built with a file name, so it loads at once from the fresh scratch directory.
  TConfiguration config(scratch.file("TMP.CFG"), "key", "", "", TSpellOptions());
  std::unique_ptr<TConfigDialog> dialog = std::make_unique<TConfigDialog>(nullptr, &config);
  TSpellOptions all;
  // Every option is included, so the preview shows every option box.
  for (int o = 0; o < kSpellOptionCount; ++o) all.Include(TSpellOption(o));
  dialog->Setup(all, nullptr, nullptr, nullptr);
  dialog->LanguageChange(*m);
  dialog->Execute();
  // The dialog was given config's address, so it is destroyed while config still lives.
  dialog.reset();
  // Cleared so that config's destructor does not save; locals are destroyed in reverse order, so
  // config goes before scratch removes its directory.
  config.Modified = false;
}

void TConfigExpert::SpellPreviewClick(TObject*) {
  if (current_) ReadCaptions(current_);
  TLanguageModule* m = selected_module();
  if (!m) return;
  auto dialog = std::make_unique<TLorvexSpellDialog>(nullptr);
  // Captions are indexed by the cap constants, and kSpellPreviewCaptions maps each one to the
  // dialog element it labels.
  dialog->SetCaption(m->Captions[capSpellDialogTitle]);
  for (auto [caption, element] : kSpellPreviewCaptions)
    if (dialog->DC->OnSetCaption) dialog->DC->OnSetCaption(dialog->DC, element, m->Captions[caption]);
  if (dialog->DC->OnResize) dialog->DC->OnResize(dialog->DC);
  // No engine answers the dialog's commands: its Cancel closes the preview.
  TLorvexSpellDialog* d = dialog.get();
  // d stays valid as long as dialog owns the form, which lasts until this method returns.
  dialog->DC->OnCommand = [d](TObject*, int command) {
    if (command == cmdCancel) d->SetModalResult(mrCancel);
  };
  // The unique_ptr frees the dialog when the method returns.
  dialog->ShowModal();
}

// ---- Closing -----------------------------------------------------------------------------

void TConfigExpert::store() {
  // Captions are stored first, then the component's properties; with neither a module nor a
  // component, nothing is stored.
  if (current_) ReadCaptions(current_);
  if (spell_) ReadConfig();
}

// can_close is never cleared, so storing never stops the form from closing.
void TConfigExpert::FormCloseQuery(TObject*, bool&) { store(); }

}  // namespace lx
