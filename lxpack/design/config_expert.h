// The designer's settings form for a spell component: which options the end user sees
// and which are on by default (with a live picture of the options page), the language
// modules with their 64 captions (new, load, save, remove, reorder, English template,
// previews of both dialogs), and the component's other properties. It edits the
// component and its language collection in place and stores the controls back when it
// closes, by OK or by its close box alike; there is no cancel.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "host/ui/forms.h"
#include "lxpack/config/configuration.h"

namespace lx {

class TBitBtn;
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
class TLanguageModule;
class TLanguages;
class TListBox;
class TLorvexSpell;
class TPageControl;
class TRadioGroup;
class TSpeedButton;
class TSpellOptionsSheet;
class TStringGrid;
class TTabSheet;

inline constexpr int kSpellOptionCount = 14;

class TConfigExpert : public TForm {
 public:
  explicit TConfigExpert(TComponent* Owner);
  ~TConfigExpert() override;

  // Edits the whole component: its languages and its properties.
  void LorvexEdit(TLorvexSpell* Spell);
  // Edits a language collection alone: only the language page remains.
  void PropertyEdit(TLanguages* Languages);
  void SetLang(TLanguages* Languages);
  void SetLangModule(TLanguageModule* Module);
  // The module's name and captions into the name edit and the grid, and back.
  void WriteCaptions(TLanguageModule* Module);
  void ReadCaptions(TLanguageModule* Module);
  // The component's properties into the "General" controls and the option boxes, and
  // back.
  void WriteConfig();
  void ReadConfig();
  // Rebuilds the options preview for the two option sets and the current captions.
  void ResetSheet();

  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void VisClick(TObject* Sender);
  void DefaultClick(TObject* Sender);
  void LangLBClick(TObject* Sender);
  void LModEditChange(TObject* Sender);
  void NewLangClick(TObject* Sender);
  void SaveLangClick(TObject* Sender);
  void LoadLangClick(TObject* Sender);
  void RemoveLangClick(TObject* Sender);
  void TemplateClick(TObject* Sender);
  void UpClick(TObject* Sender);
  void DownClick(TObject* Sender);
  void FontComboChange(TObject* Sender);
  void SizeComboChange(TObject* Sender);
  void ConfigPreviewClick(TObject* Sender);
  void SpellPreviewClick(TObject* Sender);

  // Told of a module just before "Remove Language" frees it.
  std::function<void(TLanguageModule*)> OnRemoveModule;

  // ---- State
  TLorvexSpell* Spell() const { return spell_; }
  TLanguages* Languages() const { return languages_; }
  TLanguageModule* CurrentModule() const { return current_; }
  TSpellOptions VisibleSet() const { return visible_; }
  TSpellOptions DefaultSet() const { return default_; }

  // ---- Controls
  TPageControl* Notebook;
  TTabSheet* OptionsPage;  // null once PropertyEdit removed it
  TTabSheet* LanguagePage;
  TTabSheet* GeneralPage;  // likewise
  TBitBtn* OKButton;

  // "Configuration Options": the preview, and the option boxes by option ordinal.
  TPageControl* PreviewPages = nullptr;
  TSpellOptionsSheet* PreviewSheet = nullptr;
  TGroupBox* OptionsGroup = nullptr;
  std::array<TCheckBox*, kSpellOptionCount> VisibleBoxes{};
  std::array<TCheckBox*, kSpellOptionCount> DefaultBoxes{};

  // "Language Modules"
  TEdit* LModEdit;
  TListBox* LangLB;
  TSpeedButton* UpButton;
  TSpeedButton* DownButton;
  TStringGrid* CaptionGrid;
  TButton* NewButton;
  TButton* SaveButton;
  TButton* LoadButton;
  TButton* RemoveButton;
  TButton* TemplateButton;
  TComboBox* FontCombo;
  TComboBox* SizeCombo;
  TButton* ConfigPreviewButton;
  TButton* SpellPreviewButton;

  // "General"
  TCheckBox* HourGlassBox = nullptr;
  TCheckBox* AutoSelectBox = nullptr;
  TCheckBox* BackgroundBox = nullptr;
  TCheckBox* ConfigAvailableBox = nullptr;
  TCheckBox* ConfigInAppDirBox = nullptr;
  TEdit* ConfigFileEdit = nullptr;
  TEdit* ConfigKeyEdit = nullptr;
  TEdit* DefaultMainEdit = nullptr;
  TEdit* DefaultUserEdit = nullptr;
  TCheckBox* AlwaysActiveBox = nullptr;
  TEdit* HelpDialogEdit = nullptr;
  TEdit* HelpConfig1Edit = nullptr;
  TEdit* HelpConfig2Edit = nullptr;
  TCheckBox* HelpEnabledBox = nullptr;
  TCheckBox* HelpSeparateBox = nullptr;
  TEdit* HelpFileEdit = nullptr;
  TEdit* PrefixEdit = nullptr;
  TEdit* SuffixEdit = nullptr;
  TRadioGroup* PositionGroup = nullptr;
  TRadioGroup* SelectionGroup = nullptr;
  TCheckBox* WordCountBox = nullptr;
  TRadioGroup* EndMessageGroup = nullptr;
  TCheckBox* WaitBox = nullptr;

 private:
  void build_options_page();
  void build_language_page();
  void build_general_page();
  // The option box's tag names its option; checked sets the option's bit in set.
  void option_click(TObject* Sender, TSpellOptions& set);
  // The module of the list's selected item, or null.
  TLanguageModule* selected_module() const;
  void select_item(int index);
  // Moves the selected module by step places in the collection and the list.
  void move_selected(int step);
  void store();

  TLorvexSpell* spell_ = nullptr;
  TLanguages* languages_ = nullptr;
  TLanguageModule* current_ = nullptr;
  TSpellOptions visible_;
  TSpellOptions default_;
  bool writing_options_ = false;  // ticking the boxes from the sets
};

}  // namespace lx
