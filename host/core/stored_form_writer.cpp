/*
 * Serialises a component tree into the stored-form text. write_component writes each object block
 * and raises csWriting on the component while its block is written. write_properties emits the
 * published properties, recursing into Object properties with a dotted prefix, then the custom
 * ones through DefineProperties. Each property runs begin_property, then the value calls, then
 * end_property. in_property_, wrote_value_ and list_depth_ reject values written outside a
 * property, empty properties and unbalanced lists. The text builds up in out_, and the stream and
 * file helpers only pass it on.
 */
#include <string>

#include "host/core/errors.h"
#include "host/core/files.h"
#include "host/core/stored_forms.h"
#include "host/core/streams.h"

namespace lx {
namespace {

// Sets a state flag for as long as it lives.
class StateScope {
 public:
  // had_ records whether the flag was already set, so the destructor clears only a flag that this
  // scope itself set.
  StateScope(TComponentState& state, TComponentStateItem item)
      : state_(state), item_(item), had_(state.Contains(item)) {
    state_.Include(item_);
  }
  ~StateScope() {
    if (!had_) state_.Exclude(item_);
  }

 private:
  TComponentState& state_;
  TComponentStateItem item_;
  bool had_;
};

}  // namespace

void TWriter::begin_value() {
  if (!in_property_) throw EWriteError("A value was written outside a property");
  // Inside a list each value goes on its own line, indented two spaces per level beyond the
  // property. At the top level, further values follow on the same line after a space.
  if (list_depth_ > 0)
    out_ += "\r\n" + std::string(std::size_t(indent_ + 2 * list_depth_), ' ');
  else if (wrote_value_)
    out_ += ' ';
  wrote_value_ = true;
}

void TWriter::WriteInteger(std::int64_t value) {
  begin_value();
  out_ += std::to_string(value);
}

void TWriter::WriteBoolean(bool value) {
  begin_value();
  out_ += value ? "True" : "False";
}

void TWriter::WriteString(std::string_view value) {
  begin_value();
  out_ += form_text::quote(value);
}

void TWriter::WriteIdent(std::string_view ident) {
  if (!form_text::is_identifier(ident))
    throw EWriteError("\"" + std::string(ident) + "\" of property " + property_ + " is not an identifier");
  begin_value();
  out_ += ident;
}

void TWriter::WriteListBegin() {
  begin_value();
  out_ += '(';
  ++list_depth_;
  // Reset so that the list's first item is not counted as a value before it.
  wrote_value_ = false;
}

void TWriter::WriteListEnd() {
  if (list_depth_ == 0) throw EWriteError("List end without a list in property " + property_);
  --list_depth_;
  out_ += ')';
  // A closed list counts as a written value, so "X = ()" passes end_property.
  wrote_value_ = true;
}

void TWriter::begin_property(const std::string& path) {
  property_ = path;
  out_ += std::string(std::size_t(indent_), ' ') + path + " = ";
  in_property_ = true;
  wrote_value_ = false;
  // Resetting here keeps the state of one property from reaching the next.
  list_depth_ = 0;
}

void TWriter::end_property() {
  if (list_depth_ != 0) throw EWriteError("Unclosed list in property " + property_);
  if (!wrote_value_) throw EWriteError("No value was written for property " + property_);
  out_ += "\r\n";
  in_property_ = false;
}

void TWriter::DefineProperty(std::string_view name, const std::function<void(TReader&)>&,
                             const std::function<void(TWriter&)>& write_data, bool has_data) {
  if (!has_data || !write_data) return;
  // prefix_ makes a custom property of a nested object come out with its path, for example
  // "Items.Data".
  begin_property(prefix_ + std::string(name));
  write_data(*this);
  end_property();
}

void TWriter::write_value(TPersistent& object, const PropInfo& prop) {
  switch (prop.kind) {
    case TPropKind::Integer: WriteInteger(prop.get_ordinal(object)); break;
    case TPropKind::Boolean: WriteBoolean(prop.get_ordinal(object) != 0); break;
    case TPropKind::String: WriteString(prop.get_string(object)); break;
    case TPropKind::Enumeration: {
      const std::int64_t v = prop.get_ordinal(object);
      if (v < 0 || v >= std::int64_t(prop.names.size()))
        throw EWriteError("Value " + std::to_string(v) + " of property " + property_ + " has no name");
      WriteIdent(prop.names[std::size_t(v)]);
      break;
    }
    case TPropKind::Set: {
      const auto bits = std::uint64_t(prop.get_ordinal(object));
      // With fewer than 64 names, any bit at or above the name count has no name. With names {opA,
      // opB, opC}, 5 writes "[opA, opC]" and 8 is rejected.
      if (prop.names.size() < 64 && (bits >> prop.names.size()) != 0)
        throw EWriteError("Property " + property_ + " holds elements that have no name");
      begin_value();
      std::string items;
      for (std::size_t i = 0; i < prop.names.size() && i < 64; ++i)
        if ((bits >> i) & 1u) items += (items.empty() ? "" : ", ") + prop.names[i];
      out_ += "[" + items + "]";
      break;
    }
    case TPropKind::Component: {
      const TComponent* c = prop.get_component(object);
      // Only the root or a component it owns can be named, which matches what the reader's fixups
      // can find again.
      if (c != root_ && c->Owner() != root_)
        throw EWriteError("Property " + property_ + " refers to a component outside the stored form");
      if (c->Name().empty()) throw EWriteError("Property " + property_ + " refers to a component without a name");
      WriteIdent(c->Name());
      break;
    }
    case TPropKind::Object: break;
  }
}

void TWriter::write_properties(TPersistent& object, const std::string& prefix) {
  const PropertyList props = PublishedProperties(object);
  for (const PropInfo& prop : props.items()) {
    if (!prop.is_stored(object)) continue;
    if (prop.kind == TPropKind::Object) {
      // Object properties write no line of their own. Their properties follow with the dotted
      // prefix, so Items.Count is read back along the same path.
      write_properties(*prop.get_object(object), prefix + prop.name + ".");
      continue;
    }
    begin_property(prefix + prop.name);
    write_value(object, prop);
    end_property();
  }
  // prefix_ is saved and restored because DefineProperties runs for nested objects as well and
  // must not leave their prefix behind.
  const std::string saved = prefix_;
  prefix_ = prefix;
  object.DefineProperties(*this);
  prefix_ = saved;
}

void TWriter::write_component(TComponent& component) {
  const std::string cls = registered_class_name(typeid(component));
  // A class with no registered name could not be created again by the reader, so it is refused
  // here.
  if (cls.empty()) throw EWriteError("The class of component \"" + component.Name() + "\" is not registered");
  StateScope writing(component.state_, csWriting);
  const std::string indent(std::size_t(indent_), ' ');
  out_ += indent + "object " + (component.Name().empty() ? cls : component.Name() + ": " + cls) + "\r\n";
  indent_ += 2;
  write_properties(component, "");
  // Children come after all properties, in the order GetChildren yields them, and each gets its
  // own nested block.
  component.GetChildren([this](TComponent* child) { write_component(*child); }, root_);
  indent_ -= 2;
  out_ += indent + "end\r\n";
}

void TWriter::WriteRootComponent(TComponent& root) {
  // root_ is used both for the reference checks in write_value and as the argument to GetChildren.
  root_ = &root;
  write_component(root);
}

std::string ComponentToText(TComponent& root) {
  TWriter writer;
  writer.WriteRootComponent(root);
  return writer.text();
}

void WriteComponent(TStream& stream, TComponent& root) {
  const std::string text = ComponentToText(root);
  stream.WriteBuffer(text.data(), text.size());
}

void WriteComponentFile(const std::string& file_name, TComponent& root) {
  // The whole text is built first, so a write error leaves the existing file untouched.
  WriteFileAtomically(file_name, ComponentToText(root));
}

}  // namespace lx
