// The component model: persistent objects with published properties, and components
// that own other components. An owner frees what it owns (last created first); a freed
// component leaves its owner's list, and its owner tells the components it owns. A
// component can ask to hear when another one is freed (FreeNotification). The state
// flags say whether a component is being designed, read from a stored form, loaded,
// written or destroyed. Stored forms are read and written by TReader and TWriter
// (filer.h); a class that is stored registers its name with RegisterClass.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "host/core/enum_set.h"
#include "host/core/errors.h"

namespace lx {

class TFiler;
class TReader;
class TWriter;
class PropertyList;
class TComponent;

class TObject {
 public:
  virtual ~TObject() = default;
  // The name the class was registered under.
  std::string ClassName() const;
};

// dynamic_cast that raises the platform's invalid-cast error where it would give null.
// A null object casts to null.
template <class T, class U>
T* checked_cast(U* object) {
  if (!object) return nullptr;
  if (T* t = dynamic_cast<T*>(object)) return t;
  throw EInvalidCast("Invalid class typecast");
}

class TPersistent : public TObject {
 public:
  // Copies source into this object; by default source.AssignTo(*this), which raises
  // EConvertError ("Cannot assign a X to a Y").
  virtual void Assign(const TPersistent& source);
  // Custom stored properties, beyond the published ones (filer.h).
  virtual void DefineProperties(TFiler& filer);
  // Adds the class's published properties to props, after those of its base class, in
  // the order they are stored (properties.h).
  virtual void declare_properties(PropertyList& props);

 protected:
  virtual void AssignTo(TPersistent& dest) const;
};

enum TOperation { opInsert, opRemove };

enum TComponentStateItem : std::uint8_t { csLoading, csReading, csWriting, csDestroying, csDesigning };
using TComponentState = EnumSet<TComponentStateItem, std::uint8_t>;

class TComponent : public TPersistent {
 public:
  // Inserts the new component into owner's list (when owner is given).
  explicit TComponent(TComponent* owner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return owner_; }
  int ComponentCount() const { return int(components_.size()); }
  TComponent* Components(int index) const;  // EListError outside 0 … count − 1
  int ComponentIndex() const;               // position in the owner's list, or −1
  // Owned component of that name (without regard to case), or null.
  TComponent* FindComponent(std::string_view name) const;

  const std::string& Name() const { return name_; }
  // Raises EComponentError for a name that is not an identifier or that another
  // component of the same owner carries already. The empty name is always allowed.
  void SetName(const std::string& name);
  std::int32_t Tag = 0;

  TComponentState ComponentState() const { return state_; }
  bool designing() const { return state_.Contains(csDesigning); }
  // True while the component is designed or read: property setters then only store.
  bool designing_or_reading() const { return state_.Contains(csDesigning) || state_.Contains(csReading); }
  // Sets or clears the designing state here and in every owned component.
  void SetDesigning(bool value);

  // Takes component into this component's list (out of its old owner's), and tells
  // this component and those it owns with opInsert.
  void InsertComponent(TComponent* component);
  // Lets the component go without freeing it, and tells this component and those it
  // still owns with opRemove.
  void RemoveComponent(TComponent* component);
  // Frees every owned component, the last created first.
  void DestroyComponents();

  // After this call, component hears (Notification with opRemove) when this component
  // is freed, and this component hears when component is freed.
  void FreeNotification(TComponent* component);
  void RemoveFreeNotification(TComponent* component);
  // Tells the components that asked for free-notification that this one is gone, as its
  // destruction would, and forgets them: for a component that stands for something
  // destroyed before it (an adapter whose widget went away).
  void NotifyGone();

  // Called once the stored form this component was read from has been read whole.
  virtual void Loaded();
  // Told of components inserted into or removed from this component, of components
  // freed that asked for free-notification, and of everything its owner is told. The
  // base passes it on to every owned component, so an override calls it.
  virtual void Notification(TComponent* component, TOperation operation);

  // Stored-form structure: the component this one is nested in when stored (a control's
  // parent); the components stored nested in this one. By default a root stores every
  // owned component that has no parent component, and others store none.
  virtual TComponent* GetParentComponent() const { return nullptr; }
  virtual void SetParentComponent(TComponent*) {}
  virtual void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root);

  void declare_properties(PropertyList& props) override;

 private:
  friend class TReader;
  friend class TWriter;

  void unlink_free_notification(TComponent* component);
  void tell_free_notified();
  void validate_name(const std::string& name, const TComponent* renamed) const;

  TComponent* owner_ = nullptr;
  std::string name_;
  std::vector<TComponent*> components_;
  std::vector<TComponent*> free_notifies_;
  TComponentState state_;
  // Asked for free-notification from a component of the same owner; such a component
  // tells its siblings through its owner, also while the owner is being destroyed.
  bool notify_siblings_ = false;
};

// Registry of stored classes: the name a class is stored under, and how the reader of a
// stored form creates a component of that class.
using TComponentFactory = std::function<TComponent*(TComponent* owner)>;
void register_class(const std::type_info& type, std::string name, TComponentFactory factory);
std::string registered_class_name(const std::type_info& type);  // empty when unknown
TComponentFactory GetClass(std::string_view name);              // empty when unknown
TComponentFactory FindClass(std::string_view name);             // EClassNotFound when unknown

// Registers a component class (constructed from its owner) under name.
template <class T>
void RegisterClass(std::string name) {
  register_class(typeid(T), std::move(name), [](TComponent* owner) -> TComponent* { return new T(owner); });
}
// Registers a class that is stored but never created by the reader (a persistent
// property object, or a component without the owner constructor).
template <class T>
void RegisterClassName(std::string name) {
  register_class(typeid(T), std::move(name), nullptr);
}

}  // namespace lx
