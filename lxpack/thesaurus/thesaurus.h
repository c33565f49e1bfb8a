// TThesaurus, the thesaurus component: maps a compiled thesaurus (.thr) into memory and
// answers which node spells a word (PLookup) and which word a node spells (GetWord); on
// top of that it looks the word at the caret of a text control (or any word) up in the
// lookup dialog TThesaurusDialog (thesaurus_dialog.h) and puts the synonym chosen in its
// place. The file format and the node and entry readers are in thesaurus_file.h.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/components.h"
#include "host/core/string_list.h"
#include "host/ui/forms.h"
#include "lxpack/parse/parsers.h"
#include "lxpack/thesaurus_file/thesaurus_file.h"

namespace lx {

// Texts of locating the file by hand (Load) and of a failed load.
inline constexpr const char* kThesaurusNotLocated =
    "The thesaurus file could not be located.\r\nWould you like to try locating the file yourself?";
inline constexpr const char* kLocateThesaurusTitle = "Locate Thesaurus File";
inline constexpr const char* kLocateThesaurusFilter = "Thesaurus Files|*.thr";
inline constexpr const char* kLocateThesaurusExt = "thr";
inline constexpr const char* kUnableToLoadThesaurus = "Unable to load thesaurus file.";
// Entry-list texts: what follows an entry's topic, by the part of speech that led to it,
// and the one item shown for a word the thesaurus does not hold.
inline constexpr const char* kPartOfSpeechSuffix[5] = {"  (Context)", "  (Noun)", "  (Verb)", "  (Adj.)", "  (Adv.)"};
inline constexpr const char* kWordNotFound = "Not Found.";
inline constexpr const char* kDefaultDialogCaption = "Thesaurus Lookup:";

class TThesaurusDialog;

// Where a dialog was when it closed.
struct DialogBounds {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  bool operator==(const DialogBounds&) const = default;
};

class TThesaurus : public TComponent {
 public:
  explicit TThesaurus(TComponent* owner);
  ~TThesaurus() override;

  // ---- Settings, stored with the component in this order
  // Unload the thesaurus whenever the dialog closes.
  bool DemandLoad = true;
  // Where Load looks first: FileName, in the program's directory when UseAppDir.
  std::string FileName = "LORVEX.THR";
  bool UseAppDir = true;
  // The dialog's lists react to double clicks instead of single clicks.
  bool DoubleClicks = false;
  std::string DialogCaption = kDefaultDialogCaption;
  TFormStyle DialogStyle = fsStayOnTop;
  void declare_properties(PropertyList& props) override;

  bool ThesaurusLoaded() const { return loaded_; }
  // The file's four sections and counts while loaded; empty otherwise.
  ThesaurusBuffers& Buffers() { return buffers_; }

  // Maps the file (its extension made ".THR") into memory and checks it whole. Raises
  // EFOpenError or EReadError (a file cut short or damaged); the thesaurus then stays as
  // it was.
  void LoadFile(const std::string& file_name);
  // Finds the file and loads it: FileName; else the file named by key "File" of section
  // "Thesaurus" in "lorvex.cfg" (or "thesaur.cfg") of the program's directory; else the
  // file the user locates (AskForFile), which is then written to that key.
  void Load();
  void Unload();
  void SetLoaded(bool Value);

  // Word receives the word spelled by node Index. Raises EReadError on a damaged file.
  virtual void GetWord(std::string& Word, std::uint16_t Index);
  // True when Word (compared byte for byte) is a word of the thesaurus; Index then
  // receives its node, else it is left alone.
  virtual bool PLookup(std::string_view Word, std::uint16_t& Index);

  // ---- Lookup
  // Looks up the word at the caret of an edit, memo or rich edit (any other component
  // is not looked up) in a modal dialog and replaces it with the word the user picks,
  // its first letter a capital when the word's was.
  void Lookup(TComponent* Control);
  // The same on a parser the caller made; the parser is freed in every case.
  void ParserLookup(std::unique_ptr<TParser> Parser);
  // Opens the dialog (not modally) for Word and returns, once it closes, the word the
  // user picked, its first letter a capital when Word's was; empty after a cancel.
  std::string LookupWord(const std::string& Word);

  // Creates and places the dialog and connects its handlers; false, and the open dialog
  // brought forward, when a dialog is open already.
  bool InitDialog();
  // Empties the entry list and frees its entries.
  void ClearLookup();
  // Shows the topic and the four word lists of an entry.
  void ShowContext(TEntry* Entry);
  // Lists the entries Word (taken as it is) belongs to, or "Not Found.".
  void WordLookup(const std::string& Word);
  // Moves the dialog to R's left and top, pulled back so that a form as wide as R.Right
  // and as high as R.Bottom lies wholly on the screen.
  void SetBoundsInScreen(const TRect& R);

  // Handlers of the dialog's buttons, lists and topic box.
  void LookupButtonClick(TObject* Sender);
  void ReplaceButtonClick(TObject* Sender);
  void CancelButtonClick(TObject* Sender);
  void LookupClick(TObject* Sender);
  void ReverseClick(TObject* Sender);
  void ContextEditChange(TObject* Sender);

  // ---- State of the lookup
  TThesaurusDialog* Dialog() const { return dialog_; }
  bool DialogOpen() const { return dialog_open_; }
  // The topics of the last dialog, offered again by the next one.
  const TStringList& TopicHistory() const { return topic_history_; }
  bool PositionKnown() const { return position_known_; }
  const DialogBounds& SavedBounds() const { return saved_bounds_; }
  bool Busy() const { return busy_; }
  const std::string& Replacement() const { return replacement_; }
  TParser* CurrentParser() const { return current_parser_.get(); }

  void Notification(TComponent* component, TOperation operation) override;

 protected:
  // Asks the user to locate the file (kThesaurusNotLocated with Yes and No, then an
  // open-file dialog for an existing file); returns the file chosen, or an empty string
  // on No or cancel.
  virtual std::string AskForFile();

 private:
  static std::string application_dir();
  static std::string config_file();
  // The entry attached to item index of the entry list, if it is one of ours.
  TEntry* entry_of_item(int index) const;
  // Looks the word at the parser's caret up in the dialog InitDialog has just opened.
  void lookup_at_caret();
  // Loads the thesaurus for the dialog just opened; false (the user told, the dialog
  // closed) when it cannot be loaded.
  bool load_for_dialog();

  ThesaurusBuffers buffers_;
  bool loaded_ = false;

  TThesaurusDialog* dialog_ = nullptr;
  bool dialog_open_ = false;
  TStringList topic_history_;
  bool position_known_ = false;
  DialogBounds saved_bounds_;
  bool busy_ = false;
  std::string replacement_;
  std::unique_ptr<TParser> current_parser_;
  // The entries attached to the entry list's items.
  std::vector<std::unique_ptr<TEntry>> lookup_entries_;
};

// Registers TThesaurus and TThesaurusDialog as stored classes (done once on start-up;
// calling it again does no harm).
void register_thesaurus_classes();

}  // namespace lx
