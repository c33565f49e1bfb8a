// Action listeners: components told of every change and undo a check makes.
#include "lxpack/spell/spell_component.h"

namespace lx {

// A component already registered is ignored, and its first method stays. A null component is
// stored but gets no free notification.
void TLorvexSpell::AddActionListener(TComponent* component, TActionListenerEvent method) {
  for (TComponent* c : listener_components_)
    if (c == component) return;
  if (component) component->FreeNotification(this);
  // listener_components_ and listener_methods_ are parallel vectors, and index i pairs a component
  // with its method.
  listener_components_.push_back(component);
  listener_methods_.push_back(std::move(method));
}

void TLorvexSpell::RemoveActionListener(TComponent* component) {
  for (std::size_t i = 0; i < listener_components_.size(); ++i)
    if (listener_components_[i] == component) {
      // Only the first match is removed, and AddActionListener never stores a second one.
      listener_components_.erase(listener_components_.begin() + std::ptrdiff_t(i));
      listener_methods_.erase(listener_methods_.begin() + std::ptrdiff_t(i));
      return;
    }
}

void TLorvexSpell::ClearActionListenerList() {
  while (!listener_components_.empty()) RemoveActionListener(listener_components_.front());
}

void TLorvexSpell::FireActionEvent(std::int32_t action, TUndo* data) {
  // Listeners added while firing are not called in this round.
  const std::vector<TActionListenerEvent> methods = listener_methods_;  // a listener may remove itself
  for (const auto& m : methods)
    if (m) m(this, action, data);
}

// Parser actions reach the listeners as action 1 and undos as action 2.
void TLorvexSpell::FireParserActionEvent(TParser*, void*, TLiveAction, TUndo* undo) { FireActionEvent(1, undo); }

void TLorvexSpell::FireParserUndoEvent(TParser*, void*, TLiveAction, TUndo* undo) { FireActionEvent(2, undo); }

}  // namespace lx
