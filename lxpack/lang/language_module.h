// Language modules: every caption and message of the spell and configuration dialogs
// by index, in English by default, replaceable per module, kept in ".lmd" files and in
// the spell component's stored form.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/components.h"
#include "host/core/string_list.h"

namespace lx {

class TReader;
class TWriter;

inline constexpr int kCaptionCount = 64;

// The caption indices. The numbers are the order of the captions in language module
// files and stored forms, so they never change.
enum TCaptionIndex : int {
  capEndMessage,             // "Spell Check Complete"
  capWordCountMessage,       // "Words Checked: "
  capCharacterSetAdditions,  // letters added to the dictionaries' character sets
  capSpellDialogTitle,
  capChangeAll,
  capChange,
  capIgnoreAll,
  capIgnore,
  capAdd,
  capAutoCorrect,
  capSuggest,
  capStart,
  capUndoLast,
  capOptions,
  capDelete,  // the Change button while a repeated word is shown
  capHelp,
  capCancel,
  capNotFoundLabel,
  capRepeatedWordLabel,
  capReplaceWithLabel,
  capSuggestionsLabel,
  capWorking,  // added to the dialog's title while suggestions are generated
  capConfigDialogTitle,
  capDictionariesTab,
  capOptionsTab,
  capConfigOk,
  capConfigCancel,
  capMainDictionariesGroup,
  capMainDictionaryAdd,
  capMainDictionaryRemove,
  capUserDictionariesGroup,
  capUserDictionaryAdd,
  capUserDictionaryRemove,
  capUserDictionaryNew,
  capAddWordsToLabel,
  capIgnoreGroup,
  capSuggestionsGroup,
  capGeneralGroup,
  capResetIgnoreAll,
  capResetChangeAll,
  capIgnoreUppercaseOption,  // the first of the options, in the order of TSpellOption
  capIgnoreNumbersOption,
  capIgnoreHtmlOption,
  capIgnoreInternetOption,
  capIgnoreQuotedOption,
  capAutoSuggestOption,
  capPrimaryOnlyOption,
  capRecheckReplacedOption,
  capRepeatedWordOption,
  capDualCapsOption,
  capUserOption1,
  capUserOption2,
  capUserOption3,
  capUserOption4,
  capMainDictionaryFilter,
  capOpenMainDictionary,
  capUserDictionaryFilter,
  capOpenUserDictionary,
  capNewUserDictionaryFilter,
  capNewUserDictionary,
  capMainDictionaryNotSetMessage,
  capCouldNotLocateMessage,
  capUnableToFindMessage,
  capExitWithoutSavingMessage,
};
static_assert(capExitWithoutSavingMessage + 1 == kCaptionCount);

// Backslashes stand for line breaks: each becomes CR LF.
std::string SplitLines(std::string_view S);

// The English text of each caption index.
extern const char* const kEnglishCaptions[kCaptionCount];
// The label under which an editor lists each caption.
extern const char* const kCaptionLabels[kCaptionCount];

class TLanguageModule {
 public:
  TLanguageModule();  // 64 empty captions, no name

  // Fills the 64 English captions; the name stays.
  void English();
  void SaveToFile(const std::string& FileName);
  // A missing file changes nothing; otherwise line 1 is the name and every further line
  // a caption, however many there are. An empty file raises the list index error.
  void LoadFromFile(const std::string& FileName);
  void WriteData(TWriter& Writer) const;
  void ReadData(TReader& Reader);

  std::string LanguageName;
  TStringList Captions;
};

class TLanguages : public TPersistent {
 public:
  TLanguages();  // one module, "English (US)"

  void DefineProperties(TFiler& Filer) override;
  void Assign(const TPersistent& Source) override;
  void WriteCount(TWriter& Writer) const;
  void ReadCount(TReader& Reader);
  void WriteData(TWriter& Writer) const;
  void ReadData(TReader& Reader);

  std::vector<std::unique_ptr<TLanguageModule>> Modules;
  int StoredCount = 0;
};

}  // namespace lx
