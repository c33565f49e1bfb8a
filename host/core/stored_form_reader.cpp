/*
 * Parses stored-form text into a component tree, looking one token ahead through the lexer.
 * ReadRootComponent reads the root header, then read_body walks properties and nested object
 * blocks recursively. Each child is either created through its registered factory or, when the
 * root already owns a component of that name, read into that one. Component references are queued
 * as fixups and bound only once the whole text is read, because a reference may name a component
 * that appears further down. created_ and loaded_ record what this read made and touched, so a
 * failure can undo both and a success can call Loaded in reading order.
 */
#include <algorithm>
#include <string>

#include "host/core/code_page.h"
#include "host/core/errors.h"
#include "host/core/files.h"
#include "host/core/stored_forms.h"
#include "host/core/streams.h"

namespace lx {

using form_text::Tok;
using form_text::Token;

TReader::TReader(std::string_view text) : lexer_(text) {}

// The line is taken from the token not yet consumed, so an error raised after next() reports the
// line of the following token.
void TReader::error(const std::string& message) const { error_at(lexer_.peek().line, message); }

void TReader::error_at(int line, const std::string& message) {
  throw EReadError("Line " + std::to_string(line) + ": " + message);
}

// Returns the token after the consumed symbol, not the symbol itself.
const Token& TReader::expect(char symbol) {
  if (!lexer_.peek().is(symbol)) error(std::string("'") + symbol + "' expected");
  lexer_.next();
  return lexer_.peek();
}

std::string TReader::expect_ident(const char* what) {
  if (lexer_.peek().kind != Tok::Ident) error(std::string(what) + " expected");
  return lexer_.next().text;
}

// Only looks at the current token and consumes nothing. The words True, False and nil match
// without regard to case, and any other symbol or the end of the text gives vaNull.
TValueType TReader::NextValue() const {
  const Token& t = lexer_.peek();
  switch (t.kind) {
    case Tok::Integer: return TValueType::vaInteger;
    case Tok::String: return TValueType::vaString;
    case Tok::Ident:
      if (t.is_word("True")) return TValueType::vaTrue;
      if (t.is_word("False")) return TValueType::vaFalse;
      if (t.is_word("nil")) return TValueType::vaNil;
      return TValueType::vaIdent;
    case Tok::Symbol:
      if (t.is('(')) return TValueType::vaList;
      if (t.is('[')) return TValueType::vaSet;
      return TValueType::vaNull;
    case Tok::End: break;
  }
  return TValueType::vaNull;
}

std::int64_t TReader::ReadInt64() {
  if (NextValue() != TValueType::vaInteger) error("integer expected");
  return lexer_.next().integer;
}

// The lexer already holds any value that fits in 64 bits, so this narrows to 32 bits as a second
// step: 3000000000 reads as an int64 and is then rejected here.
std::int32_t TReader::ReadInteger() {
  const std::int64_t v = ReadInt64();
  if (v < INT32_MIN || v > INT32_MAX) error("integer out of range");
  return std::int32_t(v);
}

bool TReader::ReadBoolean() {
  const TValueType t = NextValue();
  if (t != TValueType::vaTrue && t != TValueType::vaFalse) error("True or False expected");
  lexer_.next();
  return t == TValueType::vaTrue;
}

std::string TReader::ReadString() {
  if (NextValue() != TValueType::vaString) error("string expected");
  return lexer_.next().text;
}

std::string TReader::ReadIdent() { return expect_ident("identifier"); }

void TReader::ReadListBegin() {
  if (NextValue() != TValueType::vaList) error("list expected");
  lexer_.next();
}

bool TReader::EndOfList() const { return lexer_.peek().is(')') || lexer_.peek().kind == Tok::End; }

void TReader::ReadListEnd() {
  if (!lexer_.peek().is(')')) error("end of list expected");
  lexer_.next();
}

// Consumes exactly one value of any kind, recursing into nested lists. Set contents are skipped
// token by token without being checked, and only the closing bracket is required.
void TReader::SkipValue() {
  switch (NextValue()) {
    case TValueType::vaList:
      ReadListBegin();
      while (!EndOfList()) SkipValue();
      ReadListEnd();
      break;
    case TValueType::vaSet:
      lexer_.next();
      while (!lexer_.peek().is(']') && lexer_.peek().kind != Tok::End) lexer_.next();
      expect(']');
      break;
    case TValueType::vaNull: error("value expected");
    default: lexer_.next();
  }
}

// Called back from the DefineProperties of the object whose property read_property could not find
// among the published ones. Only the declaration whose name matches defined_name_ runs, and it
// runs at most once, so a duplicate declaration cannot read the value twice.
void TReader::DefineProperty(std::string_view name, const std::function<void(TReader&)>& read_data,
                             const std::function<void(TWriter&)>&, bool) {
  if (defined_read_ || !read_data || !AnsiSameText(name, defined_name_)) return;
  defined_read_ = true;
  read_data(*this);
}

// Finds the current identifier in prop.names by a linear search that ignores case, and returns its
// position. A set allows only the first 64 names, because the position becomes a bit in a 64-bit
// mask.
std::size_t TReader::name_index(const PropInfo& prop, const std::string& path) {
  if (lexer_.peek().kind != Tok::Ident) error("identifier expected for property " + path);
  const std::string& value = lexer_.peek().text;
  std::size_t i = 0;
  while (i < prop.names.size() && !AnsiSameText(prop.names[i], value)) ++i;
  if (i == prop.names.size() || (prop.kind == TPropKind::Set && i >= 64))
    error("invalid value " + value + " for property " + path);
  lexer_.next();
  return i;
}

// Reads a bracketed list of names into a bit mask. With names {opA, opB, opC}, "[opA, opC]" gives
// bits 0 and 2, that is 5, and "[]" gives 0. A comma is required between names but not before the
// first one.
std::uint64_t TReader::read_set(const PropInfo& prop, const std::string& path) {
  if (NextValue() != TValueType::vaSet) error("set expected for property " + path);
  lexer_.next();
  std::uint64_t bits = 0;
  for (bool first = true; !lexer_.peek().is(']'); first = false) {
    if (!first) expect(',');
    bits |= std::uint64_t(1) << name_index(prop, path);
  }
  lexer_.next();
  return bits;
}

void TReader::read_value(TPersistent& object, const PropInfo& prop, const std::string& path) {
  switch (prop.kind) {
    // The range is checked before the token is consumed, so the error reports the line of the
    // value itself.
    case TPropKind::Integer: {
      if (NextValue() != TValueType::vaInteger) error("integer expected for property " + path);
      const std::int64_t v = lexer_.peek().integer;
      if (v < prop.min || v > prop.max) error("value out of range for property " + path);
      lexer_.next();
      prop.set_ordinal(object, v);
      break;
    }
    case TPropKind::Boolean: prop.set_ordinal(object, ReadBoolean() ? 1 : 0); break;
    case TPropKind::String: prop.set_string(object, ReadString()); break;
    case TPropKind::Enumeration: prop.set_ordinal(object, std::int64_t(name_index(prop, path))); break;
    case TPropKind::Set: prop.set_ordinal(object, std::int64_t(read_set(prop, path))); break;
    // The line is captured first because the reference is resolved only after the whole form is
    // read. A name is only queued here; nil is assigned at once.
    case TPropKind::Component: {
      const int line = lexer_.peek().line;
      if (NextValue() == TValueType::vaNil) {
        lexer_.next();
        prop.set_component(object, nullptr);
      } else {
        if (NextValue() != TValueType::vaIdent) error("component name expected for property " + path);
        fixups_.push_back(Fixup{&object, prop.set_component, lexer_.next().text, path, line});
      }
      break;
    }
    case TPropKind::Object: error("property " + path + " takes no value of its own");
  }
}

// Handles "A.B.C = value". Every part before the last must be an assigned Object property, and the
// walk follows them from the component down. The last part is looked up among the published
// properties of the object reached, and otherwise among its DefineProperties declarations.
void TReader::read_property(TComponent& component) {
  const int line = lexer_.peek().line;
  std::string path = lexer_.next().text;
  std::vector<std::string> parts{path};
  while (lexer_.peek().is('.')) {
    lexer_.next();
    parts.push_back(expect_ident("property name"));
    path += "." + parts.back();
  }
  expect('=');
  try {
    TPersistent* object = &component;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
      const PropertyList props = PublishedProperties(*object);
      const PropInfo* p = props.find(parts[i]);
      if (!p || p->kind != TPropKind::Object) error("property " + parts[i] + " is not an object property");
      object = p->get_object(*object);
      if (!object) error("property " + parts[i] + " is not assigned");
    }
    const PropertyList props = PublishedProperties(*object);
    if (const PropInfo* p = props.find(parts.back())) {
      read_value(*object, *p, path);
      return;
    }
    // defined_name_ and defined_read_ are the channel to DefineProperty, which sets defined_read_
    // when it finds a matching declaration and reads the value.
    defined_name_ = parts.back();
    defined_read_ = false;
    object->DefineProperties(*this);
    defined_name_.clear();
    if (!defined_read_) error("property " + path + " does not exist");
  } catch (const EFilerError&) {
    throw;
  } catch (const Exception& e) {
    // An error of a setter: the form is taken as unreadable at this property.
    error_at(line, "error reading " + component.Name() + "." + path + ": " + e.what());
  }
}

// Because the root is added first and children follow in the order they appear in the form,
// loaded_ also fixes the order in which Loaded is called.
void TReader::begin_loading(TComponent& component) {
  component.state_.Include(csReading);
  component.state_.Include(csLoading);
  loaded_.push_back(&component);
}

// "object Name: TClass" or, for a component without a name, "object TClass".
void TReader::read_header(std::string& name, std::string& cls) {
  // "object Form1: TMainForm" gives the name Form1 and the class TMainForm. "object TEdit" gives
  // no name and the class TEdit, because a single identifier is taken as the class.
  if (!lexer_.peek().is_word("object")) error("object expected");
  lexer_.next();
  name = expect_ident("component name");
  cls = name;
  if (lexer_.peek().is(':')) {
    lexer_.next();
    cls = expect_ident("class name");
  } else {
    name.clear();
  }
}

// Renaming errors, such as a duplicate name, become read errors at the current line.
void TReader::set_name(TComponent& component, const std::string& name) {
  try {
    component.SetName(name);
  } catch (const Exception& e) {
    error(e.what());
  }
}

void TReader::read_child(TComponent& parent) {
  const int line = lexer_.peek().line;
  std::string name, cls;
  read_header(name, cls);
  // A component the root already owns under this name is read into rather than created. Finding it
  // in loaded_ means the form has already stored it once.
  TComponent* child = root_->FindComponent(name);
  if (child) {
    if (std::find(loaded_.begin(), loaded_.end(), child) != loaded_.end()) error_at(line, name + " is stored twice");
    if (!AnsiSameText(child->ClassName(), cls)) error_at(line, name + " is a " + child->ClassName() + ", not a " + cls);
  } else {
    const TComponentFactory factory = GetClass(cls);
    if (!factory) throw EClassNotFound("Line " + std::to_string(line) + ": class " + cls + " not found");
    // New children are owned by the root whatever their nesting in the text, and they are listed
    // in created_ so that a failed read can free them.
    child = factory(root_);
    created_.push_back(child);
    set_name(*child, name);
  }
  begin_loading(*child);
  child->SetParentComponent(&parent);
  read_body(*child);
}

// Loops until the matching "end". Reaching the end of the text first is not an identifier, so a
// truncated form fails with the last error below.
void TReader::read_body(TComponent& component) {
  for (;;) {
    const Token& t = lexer_.peek();
    if (t.is_word("end")) {
      lexer_.next();
      return;
    }
    if (t.is_word("object"))
      read_child(component);
    else if (t.kind == Tok::Ident)
      read_property(component);
    else
      error("property, object or end expected");
  }
}

void TReader::resolve_fixups() {
  for (const Fixup& f : fixups_) {
    // The root is matched by its own name first, because FindComponent looks only among the
    // components it owns.
    TComponent* target = AnsiSameText(root_->Name(), f.target) ? root_ : root_->FindComponent(f.target);
    if (!target) error_at(f.line, "property " + f.path + " refers to " + f.target + ", which does not exist");
    try {
      f.set(*f.object, target);
    } catch (const Exception& e) {
      error_at(f.line, "property " + f.path + ": " + e.what());
    }
  }
}

// The per-read lists are emptied first, so cleanup on failure and the Loaded calls cover only this
// read.
TComponent* TReader::ReadRootComponent(TComponent* root, TComponent* owner) {
  created_.clear();
  loaded_.clear();
  fixups_.clear();
  try {
    std::string name, cls;
    read_header(name, cls);
    if (!root) {
      const TComponentFactory factory = GetClass(cls);
      if (!factory) throw EClassNotFound("Line 1: class " + cls + " not found");
      root = factory(owner);
      created_.push_back(root);
    } else if (!AnsiSameText(root->ClassName(), cls)) {
      error("the form holds a " + cls + ", not a " + root->ClassName());
    }
    root_ = root;
    begin_loading(*root);
    if (!name.empty()) set_name(*root, name);
    read_body(*root);
    // Anything after the root's "end" makes the whole form fail.
    if (lexer_.peek().kind != Tok::End) error("end of the form expected");
    // Runs only after the whole body has been read, so every named component exists by the time
    // references are bound.
    resolve_fixups();
  } catch (...) {
    // A failure anywhere above, fixups included, clears both states on every component touched and
    // frees the created ones before rethrowing.
    for (TComponent* c : loaded_) {
      c->state_.Exclude(csReading);
      c->state_.Exclude(csLoading);
    }
    // Created components belong to the root (created first), so they go before it.
    for (auto it = created_.rbegin(); it != created_.rend(); ++it) delete *it;
    root_ = nullptr;
    throw;
  }
  // Only csReading is cleared here, and it is cleared on every component before any Loaded runs,
  // so each Loaded sees the whole tree already out of the reading state.
  for (TComponent* c : loaded_) c->state_.Exclude(csReading);
  for (TComponent* c : loaded_) c->Loaded();
  return root;
}

TComponent* ComponentFromText(std::string_view text, TComponent* root, TComponent* owner) {
  TReader reader(text);
  return reader.ReadRootComponent(root, owner);
}

TComponent* ReadComponent(TStream& stream, TComponent* root, TComponent* owner) {
  // Reads every byte still left in the stream, from its current position to its end.
  std::string text(std::size_t(stream.Remaining()), '\0');
  stream.ReadBuffer(text.data(), text.size());
  return ComponentFromText(text, root, owner);
}

TComponent* ReadComponentFile(const std::string& file_name, TComponent* root, TComponent* owner) {
  return ComponentFromText(ReadFileBytes(file_name), root, owner);
}

}  // namespace lx
