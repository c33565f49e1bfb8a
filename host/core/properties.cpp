/*
 * Decides whether the writer stores a property, and keeps a list keyed by name where a later
 * declaration of a name replaces the earlier one in its position.
 */
#include "host/core/properties.h"

#include "host/core/code_page.h"

namespace lx {

bool PropInfo::is_stored(TPersistent& obj) const {
  // A false stored_if wins over every default.
  if (stored_if && !stored_if(obj)) return false;
  switch (kind) {
    case TPropKind::Object: return get_object(obj) != nullptr;
    case TPropKind::Component: return get_component(obj) != nullptr;
    // A string without a default is always stored; all other kinds compare their ordinal with the
    // default.
    case TPropKind::String: return !default_string || get_string(obj) != *default_string;
    default: return !default_ordinal || get_ordinal(obj) != *default_ordinal;
  }
}

PropInfo& PropertyList::add(PropInfo info) {
  // Replacing in place keeps the base class's storing order.
  for (PropInfo& p : items_)
    if (AnsiSameText(p.name, info.name)) return p = std::move(info);
  items_.push_back(std::move(info));
  return items_.back();
}

const PropInfo* PropertyList::find(std::string_view name) const {
  for (const PropInfo& p : items_)
    if (AnsiSameText(p.name, name)) return &p;
  return nullptr;
}

PropertyList PublishedProperties(TPersistent& obj) {
  PropertyList list;
  obj.declare_properties(list);
  return list;
}

}  // namespace lx
