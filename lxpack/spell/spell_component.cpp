// The spell component's core: properties, initialisation from the configuration file,
// the dictionary set, and the tries kept in step with the word lists.
#include "lxpack/spell/spell_component.h"

#include <algorithm>
#include <exception>

#include "host/core/application.h"
#include "host/core/files.h"
#include "host/core/properties.h"
#include "host/ui/dialogs.h"
#include "host/ui/forms.h"
#include "host/ui/menus.h"
#include "lxpack/ranked/ranked_suggest.h"
#include "lxpack/spell/dialog_control.h"
#include "lxpack/spell/dialog_factories.h"

namespace lx {

// A function-local static built on first call and shared by every component; Load and Setup treat
// an empty factory as having no configuration dialog.
TSpellDialogFactory& SpellDialogFactory() {
  static TSpellDialogFactory factory;
  return factory;
}

TConfigDialogFactory& ConfigDialogFactory() {
  static TConfigDialogFactory factory;
  return factory;
}

namespace {
// A program that keeps a spell component in a stored form finds its classes registered.
bool register_spell_classes() {
  // Runs once during static initialisation, through the registered constant below.
  RegisterClass<TLorvexSpell>("TLorvexSpell");
  RegisterClass<TDialogControl>("TDialogControl");
  RegisterClassName<TLanguages>("TLanguages");
  return true;
}
[[maybe_unused]] const bool registered = register_spell_classes();
}  // namespace

// Only the language list is created here; configuration and dictionaries stay empty until
// Initialize.
TLorvexSpell::TLorvexSpell(TComponent* owner) : TComponent(owner), languages_(std::make_unique<TLanguages>()) {}

TLorvexSpell::~TLorvexSpell() {
  ClearActionListenerList();
  // The configuration may save itself; the dictionaries write back what changed. With
  // no caller left to tell, a failed save goes to the application's error display.
  configuration_.reset();
  user_dictionaries_.clear();
  main_dictionaries_.clear();
  parser_.reset();
}

// Each entry names a stored property and pairs its getter with the setter used on reading; several
// setters reinitialise the component outside design and reading.
void TLorvexSpell::declare_properties(PropertyList& props) {
  TComponent::declare_properties(props);
  auto p = props.of<TLorvexSpell>();
  p.boolean("ImmediateChangeAll", &TLorvexSpell::ImmediateChangeAll, &TLorvexSpell::ImmediateChangeAll);
  p.boolean("ConfigInAppDir", &TLorvexSpell::ConfigInAppDir, &TLorvexSpell::SetAppDir);
  p.string("ConfigFileName", &TLorvexSpell::ConfigFileName, &TLorvexSpell::SetFileName);
  p.string("ConfigKey", &TLorvexSpell::ConfigKey, &TLorvexSpell::setConfigKey);
  p.boolean("ConfigAvailable", &TLorvexSpell::ConfigAvailable, &TLorvexSpell::setConfigAvailable);
  p.boolean("AlwaysActive", &TLorvexSpell::AlwaysActive, &TLorvexSpell::setAlwaysActive);
  p.integer("MaxSuggestions", &TLorvexSpell::MaxSuggestions, &TLorvexSpell::SetMaxSuggestions);
  p.integer("MaxUndo", &TLorvexSpell::MaxUndo, &TLorvexSpell::SetMaxUndo);
  p.boolean("AutoSelectFirst", &TLorvexSpell::AutoSelectFirst, &TLorvexSpell::AutoSelectFirst);
  p.enumeration("SelectionBehavior", &TLorvexSpell::SelectionBehavior, &TLorvexSpell::SelectionBehavior,
                {"sbNone", "sbAvoid", "sbAvoidUpDown", "sbMove", "sbMoveUpDown"});
  p.enumeration("InitialPosition", &TLorvexSpell::InitialPosition, &TLorvexSpell::InitialPosition,
                {"ipScreenCenter", "ipUnderSelection", "ipAvoidControl", "ipUserDefined", "ipIgnore"});
  p.boolean("WaitForCompletion", &TLorvexSpell::WaitForCompletion, &TLorvexSpell::WaitForCompletion);
  p.string("IgnorePrefix", &TLorvexSpell::IgnorePrefix, &TLorvexSpell::IgnorePrefix);
  p.string("IgnoreSuffix", &TLorvexSpell::IgnoreSuffix, &TLorvexSpell::IgnoreSuffix);
  p.boolean("HelpEnabled", &TLorvexSpell::HelpEnabled, &TLorvexSpell::HelpEnabled);
  p.boolean("HelpSeparate", &TLorvexSpell::HelpSeparate, &TLorvexSpell::HelpSeparate);
  p.string("HelpFile", &TLorvexSpell::HelpFile, &TLorvexSpell::HelpFile);
  p.integer("HelpContextDialog", &TLorvexSpell::HelpContextDialog, &TLorvexSpell::HelpContextDialog).default_value(100);
  p.integer("HelpContextConfig1", &TLorvexSpell::HelpContextConfig1, &TLorvexSpell::HelpContextConfig1)
      .default_value(101);
  p.integer("HelpContextConfig2", &TLorvexSpell::HelpContextConfig2, &TLorvexSpell::HelpContextConfig2)
      .default_value(102);
  p.boolean("BackgroundSuggestions", &TLorvexSpell::BackgroundSuggestions, &TLorvexSpell::BackgroundSuggestions);
  p.boolean("DialogHourGlass", &TLorvexSpell::DialogHourGlass, &TLorvexSpell::DialogHourGlass);
  p.string("DefaultMain", &TLorvexSpell::DefaultMain, &TLorvexSpell::SetDefaultMain);
  p.string("DefaultUser", &TLorvexSpell::DefaultUser, &TLorvexSpell::SetDefaultUser);
  // One list of names serves both DefaultOptions and VisibleOptions.
  const std::vector<std::string> option_names = {
      "soUpcase",  "soNumbers",  "soHTML",     "soInternet", "soQuoted", "soAutoSuggest", "soPrimaryOnly",
      "soRecheck", "soRepeated", "soDualCaps", "soUser1",    "soUser2",  "soUser3",       "soUser4"};
  p.set("DefaultOptions", &TLorvexSpell::DefaultOptions, &TLorvexSpell::SetDefaultOptions, option_names);
  p.set("VisibleOptions", &TLorvexSpell::VisibleOptions, &TLorvexSpell::VisibleOptions, option_names);
  p.boolean("WordCountVisible", &TLorvexSpell::WordCountVisible, &TLorvexSpell::WordCountVisible);
  p.string("QuoteCharacters", &TLorvexSpell::QuoteCharacters, &TLorvexSpell::QuoteCharacters);
  // Languages is given only as an object to stream into, the component's own list, with no setter.
  p.object("Languages", [](TLorvexSpell& s) -> TPersistent* { return &s.Languages(); });
  p.integer("LanguageIndex", &TLorvexSpell::LanguageIndex, &TLorvexSpell::SetFLangIndex);
  p.enumeration("EndShowMessage", &TLorvexSpell::EndShowMessage, &TLorvexSpell::EndShowMessage,
                {"emNever", "emAlways", "emExceptCancel", "emNoDialog"});
}

// ---- Property setters -----------------------------------------------------------------

void TLorvexSpell::SetAppDir(bool value) {
  // An unchanged value returns early, as reinitialising saves and rebuilds the configuration and
  // dictionary lists.
  if (value == config_in_app_dir_) return;
  config_in_app_dir_ = value;
  if (!designing_or_reading()) Initialize();
}

void TLorvexSpell::SetFileName(const std::string& value) {
  if (value == config_file_name_) return;
  config_file_name_ = value;
  if (!designing_or_reading()) Initialize();
}

void TLorvexSpell::setConfigKey(const std::string& value) {
  // Unlike the two setters above, this reinitialises even when the key is unchanged.
  config_key_ = value;
  if (!designing_or_reading()) Initialize();
}

void TLorvexSpell::setConfigAvailable(bool value) {
  config_available_ = value;
  // Only while the dialog is open is its options control enabled or disabled to match.
  if (dialog_active_) request_enabled(dcOptions, value);
}

void TLorvexSpell::setAlwaysActive(bool value) {
  always_active_ = value;
  if (designing_or_reading()) return;
  // always_active_ is stored first because Unload returns at once while it is true; turning it off
  // unloads, turning it on loads.
  if (dictionaries_loaded_ && !value) Unload();
  if (!dictionaries_loaded_ && value) Load();
}

void TLorvexSpell::SetMaxSuggestions(std::int32_t value) {
  max_suggestions_ = value;
  if (designing_or_reading()) return;
  // Each main dictionary present now gets the new limit; SynchLists applies max_suggestions_ to
  // ones added later.
  for (auto& d : main_dictionaries_) d->MaxSuggestions = value;
}

void TLorvexSpell::SetMaxUndo(std::int32_t value) {
  max_undo_ = value;
  if (parser_) parser_->UndoLimit = value;
}

void TLorvexSpell::SetDefaultMain(const std::string& value) {
  default_main_ = value;
  // Before Initialize there is no configuration; the value is kept in default_main_ and handed to
  // each new configuration.
  if (!designing_or_reading() && configuration_) configuration_->DefaultMain = value;
}

void TLorvexSpell::SetDefaultUser(const std::string& value) {
  default_user_ = value;
  if (!designing_or_reading() && configuration_) configuration_->DefaultUser = value;
}

void TLorvexSpell::SetDefaultOptions(TSpellOptions value) {
  default_options_ = value;
  if (!designing_or_reading() && configuration_) configuration_->DefaultOptions = value;
}

void TLorvexSpell::SetFLangIndex(std::int32_t value) {
  // Out-of-range values are ignored: with three modules, 3 or -1 leaves the index unchanged.
  if (value >= 0 && value < std::int32_t(languages_->Modules.size())) language_index_ = value;
}

TSpellOptions TLorvexSpell::GetCurrentOptions() const {
  // With no configuration the current options are the empty set.
  return configuration_ ? configuration_->Options : TSpellOptions();
}

void TLorvexSpell::SetCurrentOptions(TSpellOptions value) {
  if (!configuration_) return;
  configuration_->Options = value;
  // Marking it modified makes the next Initialize save it.
  configuration_->Modified = true;
}

void TLorvexSpell::SetCoverages(TCoverageMethods value) {
  for (auto& d : main_dictionaries_) d->Coverages = value;
}

TLanguageModule* TLorvexSpell::current_module() const {
  if (language_index_ < 0 || language_index_ >= std::int32_t(languages_->Modules.size())) return nullptr;
  return languages_->Modules[std::size_t(language_index_)].get();
}

std::string TLorvexSpell::GetCaption(int index) const {
  TLanguageModule* m = current_module();
  // Only the language index is checked here; index goes straight to the module's captions.
  if (!m) throw EStringListError("List index out of bounds (" + std::to_string(language_index_) + ")");
  return m->Captions[index];
}

// ---- Initialisation -------------------------------------------------------------------

void TLorvexSpell::Loaded() {
  TComponent::Loaded();
  Initialize();
}

// On removal, every reference the component keeps to the freed component is cleared, listeners
// included.
void TLorvexSpell::Notification(TComponent* component, TOperation operation) {
  if (operation == opRemove) {
    RemoveActionListener(component);
    if (component == dialog_) {  // a form of the application's, freed under us
      const bool in_use = dialog_active_;
      forget_dialog();
      if (in_use) abandon_check();  // no dialog, no way on: the check ends
    }
    if (component == checked_component_ && component) {  // the text went with its control
      checked_component_ = nullptr;
      parser_.reset();
      abandon_check();
    }
    if (component == popup_menu_) popup_menu_ = nullptr;
    // Entries are nulled rather than erased, so the sequence keeps its positions.
    for (TComponent*& c : sequence_components_)
      if (c == component) c = nullptr;
  }
  TComponent::Notification(component, operation);
}

// With the app-dir option off, the name is used as given, empty included; otherwise a relative
// name is joined to the directory of the running program.
std::string TLorvexSpell::config_path() const {
  // An absolute name is that file wherever the program is.
  if (!config_in_app_dir_ || (!config_file_name_.empty() && config_file_name_[0] == '/')) return config_file_name_;
  return ExtractFilePath(Application().ExeName()) + config_file_name_;
}

// Order matters: the old configuration is saved, a new one is read, the dictionary lists are
// rebuilt from it, dictionaries load if AlwaysActive, and Reset clears the session word lists and
// rebuilds the tries.
void TLorvexSpell::Initialize() {
  if (designing()) return;
  // Saved here rather than when freed, so that a failure reaches the caller.
  if (configuration_ && configuration_->Modified && configuration_->Loaded) configuration_->Save();
  configuration_.reset();
  // Built from the current file path, key and the three defaults, so property values set earlier
  // reach the new configuration.
  configuration_ =
      std::make_unique<TConfiguration>(config_path(), config_key_, default_main_, default_user_, default_options_);
  initialized_ = true;
  SynchPS();
  SynchLists();
  if (always_active_) Load();
  Reset();
}

// The message is followed by the missing file's name, with Abort as its only button.
void TLorvexSpell::show_missing_dictionary(const TDictionary& dict) {
  MessageDlg(SplitLines(GetCaption(capUnableToFindMessage)) + "\r\n" + dict.FileName, mtInformation,
             TMsgDlgButtons{mbAbort});
}

// Rebuilds both dictionary lists in configuration order, reusing an existing object whose file
// name matches an active entry, creating the rest, and dropping objects no entry names.
void TLorvexSpell::SynchLists() {
  if (!configuration_) return;
  current_user_dictionary_ = nullptr;
  TUserDictionary* last = nullptr;
  std::vector<std::unique_ptr<TUserDictionary>> users;
  for (std::size_t i = 0; i < configuration_->Users.size(); ++i) {
    const TUser& entry = *configuration_->Users[i];
    if (entry.Active) {
      auto it = std::find_if(user_dictionaries_.begin(), user_dictionaries_.end(),
                             [&](const auto& u) { return u && u->FileName == entry.FileName; });
      if (it != user_dictionaries_.end()) {
        users.push_back(std::move(*it));
        user_dictionaries_.erase(it);
      } else {
        users.push_back(std::make_unique<TUserDictionary>(entry.FileName));
        // A new user dictionary loads only when the component's dictionaries are loaded.
        if (dictionaries_loaded_) users.back()->Load();
      }
      last = users.back().get();
    }
    // UserIndex counts all entries, active or not; the current dictionary is the last active one
    // at or before it, e.g. Users A active, B inactive, C active with UserIndex 1 selects A, and
    // nullptr if none precedes.
    if (std::int32_t(i) == configuration_->UserIndex) current_user_dictionary_ = last;
  }
  // Dropped dictionaries stay alive until the new lists are in place.
  std::vector<std::unique_ptr<TUserDictionary>> dropped = std::move(user_dictionaries_);
  user_dictionaries_ = std::move(users);

  std::vector<std::unique_ptr<TDictionary>> mains;
  for (const auto& entry : configuration_->Mains) {
    if (!entry->Active) continue;
    auto it = std::find_if(main_dictionaries_.begin(), main_dictionaries_.end(),
                           [&](const auto& d) { return d && d->FileName == entry->FileName; });
    if (it != main_dictionaries_.end()) {
      mains.push_back(std::move(*it));
      main_dictionaries_.erase(it);
    } else {
      mains.push_back(std::make_unique<TDictionary>(entry->FileName));
      // A main file that fails to load is reported but stays in the list.
      if (dictionaries_loaded_ && !mains.back()->load()) show_missing_dictionary(*mains.back());
    }
  }
  main_dictionaries_ = std::move(mains);
  for (auto& d : main_dictionaries_) d->MaxSuggestions = max_suggestions_;
  SynchTrie();
  // Dictionaries no longer in use write back what they hold, so that a failure reaches
  // the caller; any after a failed one report from their destructors.
  for (auto& u : dropped)
    if (u) u->Unload();
}

// Rebuilds the three tries from scratch: user auto-correct pairs go into both the change-all and
// auto-correct tries, session change-all pairs into change-all only, and added and ignore-all
// words into the accepted words.
void TLorvexSpell::SynchTrie() {
  auto_correct_pairs_.Clear();
  change_all_pairs_.Clear();
  accepted_words_.Clear();
  for (const auto& u : user_dictionaries_) {
    for (int j = 0; j < u->AutoCorrectWords.Count(); ++j) {
      change_all_pairs_.AddWordPair(u->AutoCorrectWords[j], u->AutoCorrectReplacements[j]);
      auto_correct_pairs_.AddWordPair(u->AutoCorrectWords[j], u->AutoCorrectReplacements[j]);
    }
    for (int j = 0; j < u->AddedWords.Count(); ++j) accepted_words_.AddWord(u->AddedWords[j]);
  }
  // change_all_from_ and change_all_to_ are parallel lists matched by index.
  for (int j = 0; j < change_all_from_.Count(); ++j)
    change_all_pairs_.AddWordPair(change_all_from_[j], change_all_to_[j]);
  for (int j = 0; j < ignore_all_words_.Count(); ++j) accepted_words_.AddWord(ignore_all_words_[j]);
}

void TLorvexSpell::Reset() {
  // Forgets this session's ignore-all and change-all words; user dictionary entries survive
  // because SynchTrie rebuilds from them.
  ignore_all_words_.Clear();
  change_all_from_.Clear();
  change_all_to_.Clear();
  SynchTrie();
}

// ---- Loading --------------------------------------------------------------------------

void TLorvexSpell::Load() {
  if (dictionaries_loaded_ || designing()) return;
  // With no main dictionary the user is asked; on yes the configuration dialog runs and Load
  // starts over, asking again if the lists are still without a main dictionary.
  if (main_dictionaries_.empty()) {
    if (MessageDlg(SplitLines(GetCaption(capMainDictionaryNotSetMessage)), mtInformation,
                   TMsgDlgButtons{mbYes, mbNo}) != mrYes)
      return;
    // Without a configuration dialog to show, asking again would never end.
    if (!ConfigDialogFactory()) return;
    Setup();
    Load();
    return;
  }
  // Set before loading, so a missing main file is reported without stopping the rest, and
  // SynchLists loads dictionaries it adds later.
  dictionaries_loaded_ = true;
  for (auto& d : main_dictionaries_)
    if (!d->load()) show_missing_dictionary(*d);
  // Loading a loaded dictionary clears its Modified flag; one whose save failed keeps
  // its words to be written at the next Unload instead.
  for (auto& u : user_dictionaries_)
    if (!(u->Loaded && u->Modified)) u->Load();
  SynchTrie();
}

void TLorvexSpell::Unload() {
  // A component kept always active never unloads here.
  if (!dictionaries_loaded_ || designing() || always_active_) return;
  // Cleared before saving, so the component counts as unloaded even when a save throws.
  dictionaries_loaded_ = false;
  for (auto& d : main_dictionaries_) d->unload();
  // Every user dictionary gets its chance to save; the first failure reaches the caller.
  std::exception_ptr failure;
  for (auto& u : user_dictionaries_) {
    try {
      u->Unload();
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  if (failure) std::rethrow_exception(failure);
}

// ---- Help on the component's forms ----------------------------------------------------

void clear_help_contexts(TCustomForm& form) {
  // Only direct components of the form that are windowed controls lose their help context.
  for (int i = 0; i < form.ComponentCount(); ++i)
    if (auto* c = dynamic_cast<TWinControl*>(form.Components(i))) c->HelpContext = 0;
}

// Reads the border icons, adds or removes the help icon, and writes the set back.
void set_help_icon(TCustomForm& form, bool on) {
  TBorderIcons icons = form.BorderIcons();
  if (on)
    icons.Include(biHelp);
  else
    icons.Exclude(biHelp);
  form.SetBorderIcons(icons);
}

// ---- Configuration dialog -------------------------------------------------------------

void TLorvexSpell::Setup() {
  // Nothing happens without both a factory and a configuration, or when the factory returns no
  // dialog.
  if (!ConfigDialogFactory() || !configuration_) return;
  config_dialog_ = ConfigDialogFactory()(this, configuration_.get());
  if (!config_dialog_) return;
  // Its own copy of the application's help file: the spell dialog, when open, keeps one
  // too, and sharing it would lose the application's file for good.
  struct Done {  // however the dialog ends, it is freed and the help file is back
    // Its destructor runs however the block is left, exceptions included, restoring the help file
    // only if it was switched and freeing the dialog.
    TLorvexSpell& s;
    // Captured when Done is built, before the help file may be switched.
    const std::string app_help_file = Application().HelpFile;
    bool help_switched = false;
    ~Done() {
      if (help_switched) Application().HelpFile = app_help_file;
      delete s.config_dialog_;
      s.config_dialog_ = nullptr;
    }
  };
  {
    Done done{*this};
    config_dialog_->SetCaption(GetCaption(capConfigDialogTitle));
    // The dialog gets pointers to the session ignore-all and change-all lists, so changes made
    // there are the component's own.
    config_dialog_->Setup(VisibleOptions, &ignore_all_words_, &change_all_from_, &change_all_to_);
    if (TLanguageModule* m = current_module()) config_dialog_->LanguageChange(*m);
    config_dialog_->SetHelpContexts(HelpContextConfig1, HelpContextConfig2);
    set_help_icon(*config_dialog_, HelpEnabled);
    if (HelpEnabled) {
      if (HelpSeparate) {
        Application().HelpFile = HelpFile;
        done.help_switched = true;
      }
    } else {
      config_dialog_->HideHelpButton();
      clear_help_contexts(*config_dialog_);
    }
    if (OnSetupCreate) {
      TCustomForm* f = config_dialog_;
      OnSetupCreate(this, f);
    }
    config_dialog_->Execute();
  }
  // After the dialog, the dictionary lists follow the edited configuration, the parser gets the
  // options, and listeners are told through FireActionEvent.
  SynchLists();
  if (parser_) apply_options(*parser_);
  FireActionEvent(0, nullptr);
}

}  // namespace lx
