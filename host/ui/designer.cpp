/*
 * Implements the default component and property editors and the registry's lookups. A property
 * editor reads its value through the PropInfo accessor that matches the property's kind and
 * formats it as inspector text. The registry lookups scan the registrations from last to first, so
 * the newest match wins. DesignRegistry hands out one process-wide instance.
 */
#include "host/ui/designer.h"

#include <algorithm>
#include <ranges>

namespace lx {

void TComponentEditor::Edit() {
  // The base GetVerbCount answers 0, so the base Edit does nothing; an editor that supplies verbs
  // gets verb 0 run on a double-click.
  if (GetVerbCount() > 0) ExecuteVerb(0);
}

void TComponentEditor::ExecuteVerb(int) {}

std::string TComponentEditor::GetVerb(int) { return {}; }

int TComponentEditor::GetVerbCount() { return 0; }

TPersistent* TPropertyEditor::GetObject() const {
  if (!component_ || prop_.kind != TPropKind::Object || !prop_.get_object) return nullptr;
  return prop_.get_object(*component_);
}

std::string TPropertyEditor::GetValue() {
  if (!component_) return {};
  switch (prop_.kind) {
    case TPropKind::String: return prop_.get_string(*component_);
    case TPropKind::Boolean: return prop_.get_ordinal(*component_) ? "True" : "False";
    case TPropKind::Enumeration: {
      // An ordinal with no name shows as its number: ordinal 7 with three names gives "7".
      const auto ordinal = std::size_t(prop_.get_ordinal(*component_));
      return ordinal < prop_.names.size() ? prop_.names[ordinal] : std::to_string(ordinal);
    }
    case TPropKind::Integer: return std::to_string(prop_.get_ordinal(*component_));
    case TPropKind::Set: {
      // Bit i selects names[i], and bits past the last name are ignored: bits 0b101 with names A,
      // B, C give "[A,C]", and no bits give "[]".
      const auto bits = std::uint64_t(prop_.get_ordinal(*component_));
      std::string text;
      for (std::size_t i = 0; i < prop_.names.size(); ++i) {
        if (!((bits >> i) & 1u)) continue;
        if (!text.empty()) text += ',';
        text += prop_.names[i];
      }
      return '[' + text + ']';
    }
    case TPropKind::Object: {
      const TPersistent* object = GetObject();
      // A null object, or a property without a getter, shows as empty text.
      if (!object) return {};
      std::string text = "(";
      text += object->ClassName();
      text += ')';
      return text;
    }
    case TPropKind::Component: {
      const TComponent* c = prop_.get_component(*component_);
      return c ? c->Name() : "";
    }
  }
  return {};
}

void TDesignRegistry::clear() {
  palette.clear();
  component_editors.clear();
  property_editors.clear();
}

std::vector<std::string> TDesignRegistry::pages() const {
  std::vector<std::string> names;
  for (const PaletteEntry& e : palette)
    if (std::ranges::find(names, e.page) == names.end()) names.push_back(e.page);
  return names;
}

std::vector<std::string> TDesignRegistry::components_on(std::string_view page) const {
  std::vector<std::string> names;
  for (const PaletteEntry& e : palette)
    if (e.page == page) names.push_back(e.class_name);
  return names;
}

std::unique_ptr<TComponentEditor> TDesignRegistry::editor_for(TComponent& component, TDesigner* designer) const {
  // The last registered editor wins (reverse iterators: clang 14 cannot use the standard
  // library's reverse view).
  for (auto e = component_editors.rbegin(); e != component_editors.rend(); ++e)
    if (e->matches(component)) return e->make(&component, designer);
  return nullptr;
}

std::unique_ptr<TPropertyEditor> TDesignRegistry::property_editor_for(TComponent& component, std::string_view property,
                                                                      TDesigner* designer) const {
  // A name that is not published yields null before any editor is tried.
  const PropertyList props = PublishedProperties(component);
  const PropInfo* prop = props.find(property);
  if (!prop) return nullptr;
  for (auto e = property_editors.rbegin(); e != property_editors.rend(); ++e)
    if (e->matches(component, *prop)) return e->make(designer, &component, *prop);
  return nullptr;
}

TDesignRegistry& DesignRegistry() {
  // A function-local static, built on the first call; C++11 makes that initialization thread-safe.
  static TDesignRegistry registry;
  return registry;
}

}  // namespace lx
