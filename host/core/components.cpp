/*
 * Keeps a registry, built on first use, that maps each stored class by type and by
 * case-insensitive name to its spelled name and factory, and implements the component ownership
 * tree. A component joins its owner's list on construction. On destruction it frees what it owns,
 * last first, and then leaves its owner. Notification travels down the tree: each component first
 * drops free-notification links to a removed component, then passes the call to every component it
 * owns. Free-notification links live in both components' lists or, between siblings, in a flag
 * that routes the removal through the shared owner.
 */
#include "host/core/components.h"

#include <algorithm>
#include <map>
#include <typeindex>

#include "host/core/code_page.h"
#include "host/core/properties.h"
#include "host/core/stored_form_text.h"

namespace lx {
namespace {

struct ClassEntry {
  std::string name;
  TComponentFactory factory;
};

struct Registry {
  std::map<std::type_index, ClassEntry> by_type;
  std::map<std::string, ClassEntry> by_name;  // key in lower case

  Registry() {
    add(typeid(TObject), "TObject", nullptr);
    add(typeid(TPersistent), "TPersistent", nullptr);
    add(typeid(TComponent), "TComponent", [](TComponent* owner) { return new TComponent(owner); });
  }
  void add(const std::type_info& type, std::string name, TComponentFactory factory) {
    // The entry here copies name before the next line moves it; registering a name or type again
    // replaces its entry.
    by_name[AnsiLowerCase(name)] = ClassEntry{name, factory};
    by_type[type] = ClassEntry{std::move(name), std::move(factory)};
  }
};

Registry& registry() {
  // A function-local static is built on first use, so register_class calls made during other
  // static initialization still find the three base entries.
  static Registry r;
  return r;
}

}  // namespace

void register_class(const std::type_info& type, std::string name, TComponentFactory factory) {
  registry().add(type, std::move(name), std::move(factory));
}

std::string registered_class_name(const std::type_info& type) {
  const auto it = registry().by_type.find(type);
  return it == registry().by_type.end() ? std::string() : it->second.name;
}

TComponentFactory GetClass(std::string_view name) {
  const auto it = registry().by_name.find(AnsiLowerCase(name));
  // A class registered without a factory, such as TObject, yields an empty factory just like an
  // unknown name, so FindClass raises EClassNotFound for it too.
  return it == registry().by_name.end() ? nullptr : it->second.factory;
}

TComponentFactory FindClass(std::string_view name) {
  TComponentFactory f = GetClass(name);
  if (!f) throw EClassNotFound("Class " + std::string(name) + " not found");
  return f;
}

std::string TObject::ClassName() const {
  std::string name = registered_class_name(typeid(*this));
  // typeid(*this) gives the dynamic type; an unregistered class falls back to the implementation's
  // type name.
  return name.empty() ? typeid(*this).name() : name;
}

// Double dispatch: unless a class overrides Assign or AssignTo, this reaches the base AssignTo and
// raises EConvertError.
void TPersistent::Assign(const TPersistent& source) { source.AssignTo(*this); }

void TPersistent::AssignTo(TPersistent& dest) const {
  throw EConvertError("Cannot assign a " + ClassName() + " to a " + dest.ClassName());
}

void TPersistent::DefineProperties(TFiler&) {}

void TPersistent::declare_properties(PropertyList&) {}

TComponent::TComponent(TComponent* owner) {
  // The owner's Notification override runs, but the new component is still under construction, so
  // any pass-down that reaches it runs only TComponent's version.
  if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
  // The order matters. csDestroying is set first, and free-notified components hear before the
  // owned ones are freed. Only then does the component leave its owner, whose RemoveComponent
  // tells the owner and the remaining siblings with opRemove.
  state_.Include(csDestroying);
  tell_free_notified();
  DestroyComponents();
  if (owner_) owner_->RemoveComponent(this);
}

TComponent* TComponent::Components(int index) const { return components_[checked_index(index, ComponentCount())]; }

int TComponent::ComponentIndex() const {
  if (!owner_) return -1;
  const auto& list = owner_->components_;
  return int(std::find(list.begin(), list.end(), this) - list.begin());
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  // An empty name never matches, so any number of unnamed components can share an owner.
  if (name.empty()) return nullptr;
  for (TComponent* c : components_)
    if (AnsiSameText(c->name_, name)) return c;
  return nullptr;
}

void TComponent::validate_name(const std::string& name, const TComponent* renamed) const {
  if (name.empty()) return;
  TComponent* other = FindComponent(name);
  // Passing the renamed component lets a case-only rename through: renaming "button1" to "Button1"
  // finds the component itself and is accepted.
  if (other && other != renamed) throw EComponentError("A component named " + name + " already exists");
}

void TComponent::SetName(const std::string& name) {
  // The comparison is exact, so a change of case alone still goes through validation and is
  // stored.
  if (name == name_) return;
  if (!name.empty() && !form_text::is_identifier(name))
    throw EComponentError("\"" + name + "\" is not a valid component name");
  // Only an owned component's name is checked for uniqueness; an unowned one may take any
  // identifier.
  if (owner_) owner_->validate_name(name, this);
  name_ = name;
}

void TComponent::SetDesigning(bool value) {
  if (value)
    state_.Include(csDesigning);
  else
    state_.Exclude(csDesigning);
  for (TComponent* c : components_) c->SetDesigning(value);
}

void TComponent::InsertComponent(TComponent* component) {
  if (!component || component->owner_ == this) return;
  // The name is checked before the component leaves its old owner, so a clash leaves it where it
  // was. nullptr is passed because a component not yet in this list clashes with any component of
  // the same name.
  validate_name(component->name_, nullptr);
  if (component->owner_) component->owner_->RemoveComponent(component);
  components_.push_back(component);
  component->owner_ = this;
  if (designing()) component->SetDesigning(true);
  Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
  if (!component || component->owner_ != this) return;
  std::erase(components_, component);  // told to the others, not to itself
  Notification(component, opRemove);
  // owner_ is cleared only after the notification, so handlers still see the old Owner.
  component->owner_ = nullptr;
}

void TComponent::DestroyComponents() {
  while (!components_.empty()) {
    TComponent* c = components_.back();
    // A component with notify_siblings_ leaves through RemoveComponent, so its owner and the
    // remaining siblings hear opRemove; the others are dropped silently. Either way owner_ is null
    // before delete, so the destructor does not call RemoveComponent again.
    if (c->notify_siblings_) {
      RemoveComponent(c);
    } else {
      components_.pop_back();
      c->owner_ = nullptr;
    }
    delete c;
  }
}

void TComponent::FreeNotification(TComponent* component) {
  if (!component || component == this) return;
  if (owner_ && component->owner_ == owner_) {
    notify_siblings_ = true;  // the shared owner passes the removal on
    return;
  }
  // This check ends the mutual registration. A adding B calls B->FreeNotification(A), which adds A
  // and calls A->FreeNotification(B), which finds B and returns.
  if (std::find(free_notifies_.begin(), free_notifies_.end(), component) != free_notifies_.end()) return;
  free_notifies_.push_back(component);
  component->FreeNotification(this);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
  unlink_free_notification(component);
  if (component) component->unlink_free_notification(this);
}

void TComponent::unlink_free_notification(TComponent* component) { std::erase(free_notifies_, component); }

void TComponent::tell_free_notified() {
  // Each entry is popped and unlinked on the other side before its Notification runs, so the base
  // RemoveFreeNotification finds nothing left. The loop reads back() anew because handlers may
  // change the list.
  while (!free_notifies_.empty()) {
    TComponent* other = free_notifies_.back();
    free_notifies_.pop_back();
    other->unlink_free_notification(this);
    other->Notification(this, opRemove);
  }
}

void TComponent::NotifyGone() {
  // Clears free_notifies_ as destruction does, but the component stays in its owner's list.
  tell_free_notified();
  // Siblings that asked hear it through the shared owner, as on destruction.
  if (notify_siblings_ && owner_) owner_->Notification(this, opRemove);
}

// Only csLoading is cleared; other state flags stay as they are.
void TComponent::Loaded() { state_.Exclude(csLoading); }

void TComponent::Notification(TComponent* component, TOperation operation) {
  // Dropping both directions of the link here leaves no pointer to a component that is being
  // removed or freed.
  if (operation == opRemove && component) RemoveFreeNotification(component);
  // Passed on from the last to the first; the list may shrink meanwhile.
  for (std::size_t i = components_.size(); i > 0 && !components_.empty();) {
    // i is clamped again at each step. With three components, i starts at 2; if that call frees
    // two of them, the size drops to 1 and the next i is min(1, 0) = 0, so the survivor still
    // hears it and the loop then stops.
    i = std::min(i - 1, components_.size() - 1);
    components_[i]->Notification(component, operation);
  }
}

void TComponent::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {
  // By default only the root lists anything. The copy lets proc change the owner's list without
  // disturbing the walk, and components that report a parent component are skipped.
  if (root != this) return;
  const std::vector<TComponent*> owned = components_;
  for (TComponent* c : owned)
    if (!c->GetParentComponent()) proc(c);
}

void TComponent::declare_properties(PropertyList& props) {
  // Publishes Tag as an integer with default 0, using the field itself for both reading and
  // writing.
  props.of<TComponent>().integer("Tag", &TComponent::Tag, &TComponent::Tag).default_value(0);
}

}  // namespace lx
