/*
 * Keeps the dialog control's links to its replacement-word edit and suggestion list valid. Each
 * setter asks the linked control for a free notification, and Notification clears the matching
 * pointer once that control is removed. Both links are also published as component properties.
 */
#include "lxpack/spell/dialog_control.h"

#include "host/core/properties.h"
#include "host/ui/edit_controls.h"
#include "host/ui/list_controls.h"

namespace lx {

void TDialogControl::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // Only removals matter here; other operations leave both links untouched.
  if (operation != opRemove) return;
  if (component == WordEdit) WordEdit = nullptr;
  if (component == Suggestions) Suggestions = nullptr;
}

void TDialogControl::SetWordEdit(TCustomEdit* edit) {
  WordEdit = edit;
  if (edit) edit->FreeNotification(this);
}

void TDialogControl::SetSuggestions(TCustomListBox* list) {
  Suggestions = list;
  if (list) list->FreeNotification(this);
}

void TDialogControl::declare_properties(PropertyList& props) {
  TComponent::declare_properties(props);
  auto p = props.of<TDialogControl>();
  p.component<TCustomEdit>("WordEdit", &TDialogControl::WordEdit, &TDialogControl::SetWordEdit);
  p.component<TCustomListBox>("Suggestions", &TDialogControl::Suggestions, &TDialogControl::SetSuggestions);
}

}  // namespace lx
