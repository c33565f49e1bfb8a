// The form designer's side of a component library: what a library registers when a
// designer loads it (components on palette pages, component editors with their verbs,
// property editors chosen by property name and type) and the notice an editor gives the
// designer after it changed a component. A designer (an IDE, a settings tool, a test)
// implements TDesigner and reads the registry; a library fills the registry from its
// registration function.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "host/core/code_page.h"
#include "host/core/components.h"
#include "host/core/enum_set.h"
#include "host/core/properties.h"

namespace lx {

// The designer that hosts the editors.
class TDesigner {
 public:
  virtual ~TDesigner() = default;
  // An editor changed the component it was opened on (stored properties, collections).
  virtual void Modified() = 0;
};

// A component's editor: its verbs (the designer shows them in the component's context
// menu) and its default action (a double-click on the component).
class TComponentEditor {
 public:
  TComponentEditor(TComponent* Component, TDesigner* Designer) : component_(Component), designer_(Designer) {}
  virtual ~TComponentEditor() = default;

  // Runs verb 0 when there is one.
  virtual void Edit();
  virtual void ExecuteVerb(int Index);
  virtual std::string GetVerb(int Index);
  virtual int GetVerbCount();

  TComponent* Component() const { return component_; }
  TDesigner* Designer() const { return designer_; }

 private:
  TComponent* component_;
  TDesigner* designer_;
};

enum TPropertyAttribute : std::uint8_t {
  paValueList,
  paSubProperties,
  paDialog,  // Edit opens a dialog
  paMultiSelect,
  paAutoUpdate,
  paSortList,
  paReadOnly,  // the value is not typed in the inspector
  paRevertable
};
using TPropertyAttributes = EnumSet<TPropertyAttribute, std::uint8_t>;

// A property's editor in the designer's property inspector, for one property of one
// component.
class TPropertyEditor {
 public:
  TPropertyEditor(TDesigner* Designer, TComponent* Component, const PropInfo& Prop)
      : designer_(Designer), component_(Component), prop_(Prop) {}
  virtual ~TPropertyEditor() = default;

  virtual TPropertyAttributes GetAttributes() { return {paRevertable}; }
  // The value as the inspector shows it; for an object property, its class in brackets.
  virtual std::string GetValue();
  virtual void Edit() {}

  TDesigner* Designer() const { return designer_; }
  TComponent* Component() const { return component_; }
  const PropInfo& Prop() const { return prop_; }
  // The value of an object property, or null.
  TPersistent* GetObject() const;
  // Tells the designer the component changed.
  void Modified() const {
    if (designer_) designer_->Modified();
  }

 private:
  TDesigner* designer_;
  TComponent* component_;
  PropInfo prop_;
};

using TComponentEditorFactory = std::function<std::unique_ptr<TComponentEditor>(TComponent*, TDesigner*)>;
using TPropertyEditorFactory =
    std::function<std::unique_ptr<TPropertyEditor>(TDesigner*, TComponent*, const PropInfo&)>;

// What the libraries a designer loaded registered, in registration order. Editors are
// found by the latest registration that matches, so a later one overrides an earlier.
class TDesignRegistry {
 public:
  struct PaletteEntry {
    std::string page;
    std::string class_name;  // the stored-class name, or the type's name when not registered
    const std::type_info* type;
  };
  struct ComponentEditorEntry {
    const std::type_info* component_type;
    std::function<bool(const TComponent&)> matches;  // the component is of that class
    TComponentEditorFactory make;
  };
  struct PropertyEditorEntry {
    const std::type_info* property_type;
    const std::type_info* component_type;  // null: on any component
    std::string property_name;             // empty: any property of the type
    std::function<bool(TComponent&, const PropInfo&)> matches;
    TPropertyEditorFactory make;
  };

  std::vector<PaletteEntry> palette;
  std::vector<ComponentEditorEntry> component_editors;
  std::vector<PropertyEditorEntry> property_editors;

  void clear();
  // The palette's page names, in the order of their first registration.
  std::vector<std::string> pages() const;
  // The components of a page, in registration order.
  std::vector<std::string> components_on(std::string_view page) const;
  // The editor the designer opens for component, or null when none is registered.
  std::unique_ptr<TComponentEditor> editor_for(TComponent& component, TDesigner* designer) const;
  // The editor of the named published property of component, or null.
  std::unique_ptr<TPropertyEditor> property_editor_for(TComponent& component, std::string_view property,
                                                       TDesigner* designer) const;
};

// The registry the designer in this process reads.
TDesignRegistry& DesignRegistry();

// Puts component classes on a palette page.
template <class... Components>
void RegisterComponents(const std::string& page) {
  auto name_of = [](const std::type_info& type) {
    std::string name = registered_class_name(type);
    return name.empty() ? std::string(type.name()) : name;
  };
  (DesignRegistry().palette.push_back({page, name_of(typeid(Components)), &typeid(Components)}), ...);
}

// Editor (constructed from the component and the designer) edits every component of
// class Component and of classes derived from it.
template <class Component, class Editor>
void RegisterComponentEditor() {
  DesignRegistry().component_editors.push_back(
      {&typeid(Component), [](const TComponent& c) { return dynamic_cast<const Component*>(&c) != nullptr; },
       [](TComponent* c, TDesigner* d) -> std::unique_ptr<TComponentEditor> {
         return std::make_unique<Editor>(c, d);
       }});
}

// Editor edits the object properties whose value is of class Property, on components of
// class Component (TComponent: any), named Name (empty: any name).
template <class Property, class Component, class Editor>
void RegisterPropertyEditor(const std::string& Name) {
  DesignRegistry().property_editors.push_back(
      {&typeid(Property), std::is_same_v<Component, TComponent> ? nullptr : &typeid(Component), Name,
       [Name](TComponent& c, const PropInfo& p) {
         if (p.kind != TPropKind::Object || !p.get_object) return false;
         if (!Name.empty() && !AnsiSameText(Name, p.name)) return false;
         return dynamic_cast<Component*>(&c) && dynamic_cast<Property*>(p.get_object(c));
       },
       [](TDesigner* d, TComponent* c, const PropInfo& p) -> std::unique_ptr<TPropertyEditor> {
         return std::make_unique<Editor>(d, c, p);
       }});
}

}  // namespace lx
