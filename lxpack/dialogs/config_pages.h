// The pages of the configuration dialog, built in code: the dictionaries page (main and
// user dictionaries, their order and state, the user dictionary that receives added
// words) and the options page (a check box per option the application lets the user
// see, and the two reset buttons). Both edit the configuration they are given and mark
// it modified.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/ui/buttons.h"
#include "host/ui/containers.h"
#include "host/ui/list_controls.h"
#include "lxpack/config/configuration.h"
#include "lxpack/lang/language_module.h"

namespace lx {

class TBitmap;
class TCustomForm;
class TLabel;
class TStringList;

// A page of the configuration dialog: a panel filling the sheet holds its controls, and
// the panel's resizing lays them out.
class TConfigSheet : public TTabSheet {
 public:
  TConfigSheet(TComponent* Owner, TPageControl* PageControl);
  ~TConfigSheet() override;

  // Lays out the controls for the panel's size; empty here.
  virtual void OnResize(TObject* Sender);
  // Shows the sheet as a page of its page control.
  virtual void Join();
  // Width := the larger of Width and S measured with the owner form's canvas; the
  // control's caption := S.
  virtual void TextWidth(const std::string& S, int& Width, TControl& Text);
  void SetTabName(const std::string& Name) { SetCaption(Name); }
  // Lays the sheet out again (and calls OnResize).
  void Resize() override;

  TPanel* panel() const { return panel_; }
  void Notification(TComponent* component, TOperation operation) override;

 protected:
  TPageControl* page_control_;
  bool resizing_ = false;
  TCustomForm* form_;
  TPanel* panel_;
};

class TDictSheet : public TConfigSheet {
 public:
  TDictSheet(TComponent* Owner, TPageControl* PageControl);
  ~TDictSheet() override;

  void LanguageChange(const TLanguageModule& Module);
  void SetConfig(TConfiguration* Configuration);
  void OnResize(TObject* Sender) override;

  void DrawItem(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State);
  // A left click on the indicator column switches the selected dictionary on or off.
  void MMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  // The keyboard's way to the same: Space switches the selected dictionary on or off,
  // Ctrl+Up and Ctrl+Down move it as the arrow buttons do.
  void ListKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void MoveDict(TObject* Sender);
  void AddClick(TObject* Sender);
  void RemoveClick(TObject* Sender);
  void NewUserClick(TObject* Sender);
  void AddToChange(TObject* Sender);
  void AddToClick(TObject* Sender);

  TGroupBox* MainGroup;
  TListBox* MainList;
  TButton* MainAdd;
  TButton* MainRemove;
  TSpeedButton* MainUp;
  TSpeedButton* MainDown;
  TGroupBox* UserGroup;
  TListBox* UserList;
  TButton* UserAdd;
  TButton* UserRemove;
  TButton* UserNew;
  TSpeedButton* UserUp;
  TSpeedButton* UserDown;
  TLabel* AddToLabel;
  TComboBox* AddToCombo;

 private:
  // Rebuilds the add-words-to choice from the active ".udt" user dictionaries and sets
  // the configuration's UserIndex from it.
  void AddToFill();
  // Switches the list's selected dictionary on or off (a main dictionary whose file is
  // gone stays off, with a message).
  void toggle_selected(TListBox& list);
  int user_position(const TUser* entry) const;
  std::string caption(TCaptionIndex index) const;

  TConfiguration* config_ = nullptr;
  int L = 96;  // the combo's left, right of its label
  int B = 65;  // the button width
  const TLanguageModule* module_ = nullptr;
};

class TSpellOptionsSheet : public TConfigSheet {
 public:
  TSpellOptionsSheet(TComponent* Owner, TPageControl* PageControl);
  ~TSpellOptionsSheet() override;

  // Builds a check box for each visible option; IgnoreAll, ChangeFrom and ChangeTo are
  // the spell component's lists (any may be null).
  void Setup(TSpellOptions Visible, TSpellOptions Options, TStringList* IgnoreAll, TStringList* ChangeFrom,
             TStringList* ChangeTo);
  void SetConfig(TConfiguration* Configuration) { config_ = Configuration; }
  void LanguageChange(const TLanguageModule& Module);
  void OnResize(TObject* Sender) override;
  // Every option box: its option follows its state.
  void OnClick(TObject* Sender);
  int SuggestedHeight() const;
  int SuggestedWidth() const;

  TGroupBox* IgnoreGroup = nullptr;
  std::vector<TCheckBox*> IgnoreBoxes;
  TGroupBox* SuggestGroup = nullptr;  // null when none of its options is visible
  std::vector<TCheckBox*> SuggestBoxes;
  TGroupBox* GeneralGroup = nullptr;  // likewise
  std::vector<TCheckBox*> GeneralBoxes;
  TButton* ResetIgnoreAll = nullptr;
  TButton* ResetChangeAll = nullptr;

  // The reset buttons ask for the lists to be emptied; the dialog does it on OK.
  bool reset_ignore_all_pending() const { return reset_ignore_all_; }
  bool reset_change_all_pending() const { return reset_change_all_; }
  void apply_resets();

 private:
  TStringList* ignore_all_ = nullptr;
  TStringList* change_from_ = nullptr;
  TStringList* change_to_ = nullptr;
  int B = 113;   // the reset buttons' width
  int W2 = 300;  // the widest caption of the suggestion and general boxes
  int W1 = 162;  // the widest caption of the ignore boxes
  TConfiguration* config_ = nullptr;
  bool reset_ignore_all_ = false;
  bool reset_change_all_ = false;
};

// The library's arrow pictures "LX_UP" and "LX_DOWN" (enabled and greyed side by side),
// registered as bitmap resources on first use.
void register_arrow_bitmaps();

}  // namespace lx
