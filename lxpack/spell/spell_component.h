// The spell-checking component: its configuration and dictionary set, word acceptance,
// the check loop over any parser, the protocol with its modeless dialog, background
// suggestions, the spelling pop-up menu, action listeners and the placement of the
// dialog.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/components.h"
#include "host/core/string_list.h"
#include "host/ui/controls.h"
#include "lxpack/config/configuration.h"
#include "lxpack/dictionary/dictionary.h"
#include "lxpack/lang/language_module.h"
#include "lxpack/parse/parsers.h"
#include "lxpack/user_words/user_dictionary.h"
#include "lxpack/user_words/word_trie.h"

namespace lx {

class TCustomForm;
class ITextControl;
class TPopupMenu;
class TMenuItem;
class TDialogControl;
class TConfigDialogBase;
namespace ranked {
class RankedSuggester;
}

enum TInitialPos : std::uint8_t { ipScreenCenter, ipUnderSelection, ipAvoidControl, ipUserDefined, ipIgnore };
enum TSelBehavior : std::uint8_t { sbNone, sbAvoid, sbAvoidUpDown, sbMove, sbMoveUpDown };
enum TEndMessage : std::uint8_t { emNever, emAlways, emExceptCancel, emNoDialog };
enum TSpellPopupResult : std::uint8_t {
  spmCancel,
  spmDialog,
  spmAutoCorrect,
  spmChangeAll,
  spmAdd,
  spmIgnoreAll,
  spmIgnore,
  spmReplace
};
using TSpellPopupActions = EnumSet<TSpellPopupResult, std::uint8_t>;

using TCaseEvent = std::function<void(TObject* Sender, std::string& Match, const std::string& Original)>;
// The handler may replace the form.
using TDialogEvent = std::function<void(TObject* Sender, TCustomForm*& F)>;
// LorvexAction 0: the configuration changed; 1: an action was registered on the text;
// 2: an action was undone. Data is the undo record for 1 and 2.
using TActionListenerEvent = std::function<void(TObject* Sender, std::int32_t LorvexAction, TUndo* Data)>;

inline constexpr TSpellOptions kDefaultSpellOptions{soInternet, soAutoSuggest, soPrimaryOnly, soRecheck, soRepeated};
inline constexpr TSpellOptions kDefaultVisibleOptions{soUpcase, soNumbers, soHTML, soInternet, soRecheck};
// Background suggestions are made for words of at most this many characters.
inline constexpr std::size_t kBackgroundMaxLength = 64;

class TLorvexSpell : public TComponent, public IParserOptions {
 public:
  explicit TLorvexSpell(TComponent* owner);
  ~TLorvexSpell() override;

  // ---- Published properties (setters have effects only at run time)
  bool ImmediateChangeAll = false;
  bool ConfigInAppDir() const { return config_in_app_dir_; }
  void SetAppDir(bool value);
  const std::string& ConfigFileName() const { return config_file_name_; }
  void SetFileName(const std::string& value);
  const std::string& ConfigKey() const { return config_key_; }
  void setConfigKey(const std::string& value);
  bool ConfigAvailable() const { return config_available_; }
  void setConfigAvailable(bool value);
  bool AlwaysActive() const { return always_active_; }
  void setAlwaysActive(bool value);
  std::int32_t MaxSuggestions() const { return max_suggestions_; }
  void SetMaxSuggestions(std::int32_t value);
  std::int32_t MaxUndo() const { return max_undo_; }
  void SetMaxUndo(std::int32_t value);
  bool AutoSelectFirst = false;
  TSelBehavior SelectionBehavior = sbAvoid;
  TInitialPos InitialPosition = ipAvoidControl;
  bool WaitForCompletion = true;
  std::string IgnorePrefix = "'";
  std::string IgnoreSuffix = "';'s";
  bool HelpEnabled = true;
  bool HelpSeparate = true;
  std::string HelpFile = "lxspell.hlp";
  std::int32_t HelpContextDialog = 100;
  std::int32_t HelpContextConfig1 = 101;
  std::int32_t HelpContextConfig2 = 102;
  bool BackgroundSuggestions = true;
  // The dialog's list comes from the ranked suggestion engine (best first, case kept,
  // no background stages) instead of the dictionaries' Suggest. The configuration's
  // "RankedSuggestions" key turns it on too.
  bool RankedSuggestions = false;
  // A word written together from dictionary words passes ("Paketverwaltung" from "Paket"
  // and "Verwaltung"), for languages that form compounds freely, which no word list holds
  // in full: German, Dutch, the Scandinavian languages. Off, only the lists' words pass.
  bool CompoundWords = false;
  // A word in capitals passes when the dictionary lists it capitalised ("PARIS" from
  // "Paris", German "ÜBERSICHT" from "Übersicht"). Off, capitals pass only as listed or
  // when listed in lower case.
  bool CapitalsAsListed = false;
  bool DialogHourGlass = false;
  const std::string& DefaultMain() const { return default_main_; }
  void SetDefaultMain(const std::string& value);
  const std::string& DefaultUser() const { return default_user_; }
  void SetDefaultUser(const std::string& value);
  TSpellOptions DefaultOptions() const { return default_options_; }
  void SetDefaultOptions(TSpellOptions value);
  TSpellOptions VisibleOptions = kDefaultVisibleOptions;
  bool WordCountVisible = true;
  std::string QuoteCharacters;
  // Handed to every parser the component takes into use (TParser::ModernAddresses):
  // false keeps the classic address rule alone.
  bool ModernAddresses = true;
  TLanguages& Languages() { return *languages_; }
  std::int32_t LanguageIndex() const { return language_index_; }
  void SetFLangIndex(std::int32_t value);
  TEndMessage EndShowMessage = emExceptCancel;
  TDialogEvent OnCreateDialog;
  TDialogEvent OnFreeDialog;
  TDialogEvent OnAfterCreate;
  TCaseEvent OnMatchCase;
  TCaseEvent OnGetLowerCase;
  TCaseEvent OnGetUpperCase;
  TNotifyEvent OnCheckComplete;
  TNotifyEvent OnCheckCanceled;
  TNotifyEvent OnMisspelledWord;
  TNotifyEvent OnDeactivate;
  TDialogEvent OnSetupCreate;
  TDialogEvent OnPositionDialog;

  // ---- Core: configuration and dictionary set
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;
  void declare_properties(PropertyList& props) override;
  virtual void Load();
  virtual void Unload();
  virtual void Initialize();
  void setLoaded(bool value) { value ? Load() : Unload(); }
  TSpellOptions GetCurrentOptions() const;
  void SetCurrentOptions(TSpellOptions value);
  void SetCoverages(TCoverageMethods value);
  std::string GetCaption(int index) const;
  void Setup();
  void Reset();
  void SynchLists();
  void SynchTrie();
  void SynchPS();
  void SetCaption(int index, const std::string& text);

  // ---- Word acceptance and case
  bool Exists(std::string_view word) const;
  std::uint16_t ExistsLength(std::string_view word, bool& is_word) const;
  void WordAcceptable(const std::string& word, bool& acceptable);
  // Whether word splits into dictionary words of at least four letters each (with
  // CompoundWords; see compound_words.cpp).
  bool IsCompound(const std::string& word);
  // Whether word is a dictionary word written in capitals, or capitalised at a sentence's
  // start (with CapitalsAsListed; see word_forms.cpp).
  bool IsCapitalizedWord(const std::string& word);
  std::string RemovePS(const std::string& word) const;
  static bool AllNumbers(std::string_view word);
  static bool ContainsNumbers(std::string_view word);
  std::string GetLowerCase(const std::string& word);
  std::string GetUpperCase(const std::string& word);
  static void MatchCase(std::string& match, const std::string& original);
  void MatchCaseList(TStringList& list, const std::string& original);
  void GetSuggestions(const std::string& word, TStringList& list);
  // The ranked engine's suggestions for word from the main dictionaries in use (the
  // first alone with soPrimaryOnly), best first, appended to list up to max entries in
  // all; entries the list already holds are skipped.
  void GetRankedSuggestions(const std::string& word, TStringList& list, std::int32_t max);
  bool UsesRankedSuggestions() const;
  bool AutoCorrectExistsForWord(const std::string& word, std::string& replacement);
  std::string ReplaceWith(const std::string& word);
  std::string GetCharSet() const;
  void AddIgnoreAll(const std::string& word);
  void AddToUserDictionary(const std::string& word);
  void AddAutoCorrectToUserDictionary(const std::string& word, const std::string& replacement);
  void AddChangeAll(const std::string& word, const std::string& replacement);

  // ---- The check loop. Control entry points take the text control the parser needs.
  virtual void Check(TComponent* component);
  virtual void CheckFromCursor(TComponent* component);
  virtual void CheckSelected(TComponent* component);
  virtual void ParserCheck(std::unique_ptr<TParser> parser, TComponent* component);
  virtual void ParserCheckFromCursor(std::unique_ptr<TParser> parser, TComponent* component);
  virtual void ParserCheckSelected(std::unique_ptr<TParser> parser, TComponent* component);
  virtual void CheckComponents(TComponent* component);
  virtual void SequenceAdd(TComponent* component);
  virtual void SequenceParserAdd(std::unique_ptr<TParser> parser, TComponent* component);
  virtual void CheckSequence();
  // A buffer changes in place; capacity is its size in bytes (terminator included), so
  // that a longer replacement never writes past it (0: it may not grow).
  virtual void CheckBuffer(char* buffer, std::size_t capacity = 0);
  virtual void CheckBufferPos(char* buffer, std::int32_t start, std::int32_t end, std::size_t capacity = 0);
  virtual void CheckString(std::string& s);
  virtual void CheckStringPos(std::string& s, std::int32_t start, std::int32_t end);
  // Any text control: the host's edits, memos and rich edits, or an adapter over another
  // toolkit's widget. The entry point, not the control, chooses the parser.
  virtual void CheckCustomEdit(ITextControl* edit);
  virtual void CheckCustomEditPos(ITextControl* edit, std::int32_t start, std::int32_t end);
  virtual void CheckCustomMemo(ITextControl* memo);
  virtual void CheckCustomMemoPos(ITextControl* memo, std::int32_t start, std::int32_t end);
  virtual void CheckCustomRichEdit(ITextControl* rich);
  virtual void CheckCustomRichEditPos(ITextControl* rich, std::int32_t start, std::int32_t end);
  // target: a TWinControl that answers the edit-control messages (an editor of another
  // program reached through a stand-in control); checked through the editor parser.
  virtual void CheckAPIEditor(void* target);
  void CheckBase(TParseType kind, void* source);
  void CheckPos(TParseType kind, void* source, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d);
  void GenericCheckBase(std::unique_ptr<TParser> parser, TComponent* component, int mode);
  void InitializeParser(TParser& parser);
  void Parse();
  void CompleteCheck(bool canceled);
  void CloseDialog();
  void CheckRecursiveDecent(TComponent* component);

  // ---- The dialog protocol
  void InitDialog();
  void KillDialog();
  void DisableDialog();
  void DialogCommand(TObject* sender, int command);
  void SuggestBoxClick(TObject* sender);
  void SuggestBoxDblClick(TObject* sender);
  void WordEditChange(TObject* sender);
  void FormCloseQuery(TObject* sender, bool& can_close);
  void FormDeactivate(TObject* sender);
  void FormActivate(TObject* sender);

  // ---- Placement
  void PositionDialog();
  void MoveDialog();
  bool BlockingSel();
  void SetBoundsInScreen(const TRect& r);

  // ---- Background suggestions, pop-up menu, listeners
  void BackgroundSuggest(const std::string& word, TStringList& strings, bool full_search);
  void Background(const std::string& word, TStringList& strings, bool full_search);
  // Word is the word under the mouse and receives the replacement, cut to capacity.
  // With ranked, the menu lists the ranked engine's five best in their order instead.
  TSpellPopupResult SpellPopup(TComponent* owner, TSpellPopupActions actions, int x, int y, std::string& word,
                               std::size_t capacity = 255, bool ranked = false);
  void LXMenuHook(TObject* sender);
  void AddActionListener(TComponent* component, TActionListenerEvent method);
  void RemoveActionListener(TComponent* component);
  void ClearActionListenerList();
  virtual void FireActionEvent(std::int32_t action, TUndo* data);
  virtual void FireParserActionEvent(TParser* sender, void* edit_control, TLiveAction action, TUndo* undo);
  virtual void FireParserUndoEvent(TParser* sender, void* edit_control, TLiveAction action, TUndo* undo);

  // ---- State, readable by applications and tests
  TConfiguration* Configuration() const { return configuration_.get(); }
  const std::vector<std::unique_ptr<TDictionary>>& MainDictionaries() const { return main_dictionaries_; }
  const std::vector<std::unique_ptr<TUserDictionary>>& UserDictionaries() const { return user_dictionaries_; }
  TUserDictionary* CurrentUserDictionary() const { return current_user_dictionary_; }
  TStringList& IgnoreAllWords() { return ignore_all_words_; }
  TStringList& ChangeAllFrom() { return change_all_from_; }
  TStringList& ChangeAllTo() { return change_all_to_; }
  TTrieStringList& AcceptedWords() { return accepted_words_; }
  TTrieLookupList& ChangeAllPairs() { return change_all_pairs_; }
  TTrieLookupList& AutoCorrectPairs() { return auto_correct_pairs_; }
  const TStringList& Prefixes() const { return prefixes_; }
  const TStringList& Suffixes() const { return suffixes_; }
  bool DictionariesLoaded() const { return dictionaries_loaded_; }
  bool Checking() const { return checking_; }
  bool CheckCanceled() const { return check_canceled_; }
  bool RepeatedWord() const { return repeated_word_; }
  std::int32_t WordCount() const { return word_count_; }
  const std::string& CheckWord() const { return check_word_; }
  TParser* Parser() const { return parser_.get(); }
  bool DialogActive() const { return dialog_active_; }
  TCustomForm* Dialog() const { return dialog_; }
  TDialogControl* DialogControl() const { return dialog_control_; }
  TConfigDialogBase* ConfigDialog() const { return config_dialog_; }
  bool BackgroundBusy() const { return background_busy_; }
  std::string ExtraCharacters;

  // The parser follows the current options: HTML tags, addresses, quoted lines.
  void apply_options(TParser& parser) const override;

 private:
  std::string config_path() const;
  void show_missing_dictionary(const TDictionary& dict);
  bool start_check();
  // holder: the component whose text the parser walks, when the parser does not tell.
  void run_check(std::unique_ptr<TParser> parser, bool synch_ps, const std::function<void(TParser&)>& position,
                 TComponent* holder = nullptr);
  void wait_for_completion();
  void end_failed_check();
  // What the running check works on went away under it: the check ends as cancelled,
  // once no background generation runs under us.
  void abandon_check();
  // The dialog's state forgotten and the application's help file back.
  void forget_dialog();
  void present_word();
  void undo_last();
  void run_command(TObject* sender, int command);
  // The command given during background suggestions, run now or, when a command is
  // running further down, by that command once the generation has unwound.
  void run_deferred_command(int command);
  void recheck();
  TLanguageModule* current_module() const;
  void request_enabled(int index, bool value);
  void request_caption(int index, const std::string& text);
  void set_dialog_title(const std::string& title);
  bool offer_background(std::string candidate, TStringList& strings, bool match_case);

  bool config_in_app_dir_ = true;
  std::string config_file_name_ = "LORVEX.CFG";
  std::string config_key_ = "lorvex";
  bool config_available_ = true;
  bool always_active_ = false;
  std::int32_t max_suggestions_ = 50;
  std::int32_t max_undo_ = 20;
  std::string default_main_ = "english.dct";
  std::string default_user_ = "default.udt";
  TSpellOptions default_options_ = kDefaultSpellOptions;
  std::unique_ptr<TLanguages> languages_;
  std::int32_t language_index_ = 0;

  std::unique_ptr<TConfiguration> configuration_;
  std::vector<std::unique_ptr<TDictionary>> main_dictionaries_;
  std::vector<std::unique_ptr<TUserDictionary>> user_dictionaries_;
  TUserDictionary* current_user_dictionary_ = nullptr;
  TStringList ignore_all_words_, change_all_from_, change_all_to_;
  mutable TTrieStringList accepted_words_;  // a lookup records its last data
  TTrieLookupList change_all_pairs_, auto_correct_pairs_;
  TStringList prefixes_, suffixes_;
  bool initialized_ = false;  // the lists exist (Initialize has run)
  bool dictionaries_loaded_ = false;

  bool checking_ = false, in_sequence_ = false, check_canceled_ = false, reset_word_count_ = true;
  std::int32_t word_count_ = 0;
  bool repeated_word_ = false;
  std::string check_word_;
  std::unique_ptr<TParser> parser_;
  TComponent* checked_component_ = nullptr;  // the control whose text is checked; watched
  std::uint32_t scan_tick_ = 0;
  std::vector<std::unique_ptr<TParser>> sequence_parsers_;
  std::vector<TComponent*> sequence_components_;

  bool dialog_active_ = false;
  TCustomForm* dialog_ = nullptr;
  TCustomForm* own_dialog_ = nullptr;
  TDialogControl* dialog_control_ = nullptr;
  bool dialog_placed_ = false;
  bool suggestion_picked_ = false;
  std::string saved_help_file_;
  bool help_switched_ = false;  // the dialog's help file is in force
  TConfigDialogBase* config_dialog_ = nullptr;

  bool background_busy_ = false, background_abort_ = false;
  bool check_abandoned_ = false;  // ends the check once the background generation stops
  int deferred_command_ = 0;
  bool running_command_ = false;
  std::optional<int> pending_command_;
  TPopupMenu* popup_menu_ = nullptr;
  std::int32_t popup_tag_ = 0;
  std::string popup_choice_;
  std::vector<TComponent*> listener_components_;
  std::vector<TActionListenerEvent> listener_methods_;
  std::unique_ptr<ranked::RankedSuggester> ranked_;  // made at first use
};

}  // namespace lx
