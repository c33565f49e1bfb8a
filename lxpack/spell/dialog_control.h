// The dialog control: the one component of a spell dialog form the spell engine talks
// to. The engine sends it numbered requests (enable, show, caption of control n) and
// receives numbered commands from it, so any form carrying one can serve as the dialog.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "host/core/components.h"
#include "host/ui/controls.h"

namespace lx {

class TCustomEdit;
class TCustomListBox;

using TIndexBoolEvent = std::function<void(TObject* Sender, int Index, bool Value)>;
using TIndexStringEvent = std::function<void(TObject* Sender, int Index, const std::string& Str)>;
using TIndexVarStringEvent = std::function<void(TObject* Sender, int Index, std::string& Str)>;
using TIntEvent = std::function<void(TObject* Sender, int Index)>;

// Control indices of the requests.
enum TDialogControlIndex : int {
  dcChangeAll,
  dcChange,
  dcIgnoreAll,
  dcIgnore,
  dcAdd,
  dcAutoCorrect,
  dcSuggest,
  dcStart,
  dcUndoLast,
  dcOptions,
  dcHelp,
  dcCancel,
  dcNotFound,
  dcWordEdit,
  dcSuggestBox,
  dcErrorLabel,
  dcActionLabel,
  dcSuggestLabel
};

// Command codes of OnCommand.
enum TDialogCommand : int {
  cmdSuggest,
  cmdStart,
  cmdUndoLast,
  cmdOptions,
  cmdChangeAll,
  cmdChange,
  cmdIgnoreAll,
  cmdIgnore,
  cmdAdd,
  cmdAutoCorrect,
  cmdHelp,
  cmdCancel
};

class TDialogControl : public TComponent {
 public:
  explicit TDialogControl(TComponent* owner) : TComponent(owner) {}

  // Each sends its command through OnCommand, when assigned.
  void Suggest() { command(cmdSuggest); }
  void Start() { command(cmdStart); }
  void UndoLast() { command(cmdUndoLast); }
  void Options() { command(cmdOptions); }
  void ChangeAll() { command(cmdChangeAll); }
  void Change() { command(cmdChange); }
  void IgnoreAll() { command(cmdIgnoreAll); }
  void Ignore() { command(cmdIgnore); }
  void Add() { command(cmdAdd); }
  void AutoCorrect() { command(cmdAutoCorrect); }
  void Help() { command(cmdHelp); }
  void Cancel() { command(cmdCancel); }

  // The edit holding the replacement word, and the list of suggestions.
  TCustomEdit* WordEdit = nullptr;
  TCustomListBox* Suggestions = nullptr;
  void SetWordEdit(TCustomEdit* edit);
  void SetSuggestions(TCustomListBox* list);
  TIndexBoolEvent OnChangeEnabled;
  TIndexBoolEvent OnChangeVisible;
  TIndexVarStringEvent OnGetCaption;
  TIndexStringEvent OnSetCaption;
  TNotifyEvent OnBackgroundStart;
  TNotifyEvent OnBackgroundEnd;
  TNotifyEvent OnSuggestStart;
  TNotifyEvent OnSuggestEnd;
  TNotifyEvent OnResize;
  TIntEvent OnCommand;

  void Notification(TComponent* component, TOperation operation) override;
  void declare_properties(PropertyList& props) override;

 private:
  void command(int code) {
    if (OnCommand) OnCommand(this, code);
  }
};

}  // namespace lx
