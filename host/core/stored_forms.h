// Stored forms: a writer and a reader of values (integers, strings, Booleans,
// enumeration identifiers, sets and lists) and of whole component trees in the text
// form of form_text.h. A component is stored with its published properties in declared
// order (properties.h), then the custom properties its DefineProperties declares, then
// the components GetChildren yields, nested.
//
// Reading sets the reading and loading states on every component it reads; property
// references to components are resolved once the whole form is read; then the reading
// state is cleared and every component read gets Loaded, the root first. Malformed input
// raises EReadError naming the line; an unknown class raises EClassNotFound. After a
// failed read, the components the reader created are freed again.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/properties.h"
#include "host/core/stored_form_text.h"

namespace lx {

class TStream;

class TFiler {
 public:
  virtual ~TFiler() = default;
  // Declares a custom stored property of the object whose DefineProperties runs. A
  // writer calls write_data when has_data is true; write_data writes one value (which
  // may be a list). A reader calls read_data when the property it reads has this name.
  virtual void DefineProperty(std::string_view name, const std::function<void(TReader&)>& read_data,
                              const std::function<void(TWriter&)>& write_data, bool has_data) = 0;
  TComponent* Root() const { return root_; }

 protected:
  TComponent* root_ = nullptr;
};

class TWriter : public TFiler {
 public:
  // Values, inside a property being written (EWriteError elsewhere).
  void WriteInteger(std::int64_t value);
  void WriteBoolean(bool value);
  void WriteString(std::string_view value);
  void WriteIdent(std::string_view ident);
  void WriteListBegin();
  void WriteListEnd();

  void DefineProperty(std::string_view name, const std::function<void(TReader&)>& read_data,
                      const std::function<void(TWriter&)>& write_data, bool has_data) override;

  // Writes root and the tree below it. Every class written must be registered
  // (RegisterClass); a component reference must name the root or a component it owns.
  void WriteRootComponent(TComponent& root);
  const std::string& text() const { return out_; }

 private:
  void write_component(TComponent& component);
  void write_properties(TPersistent& object, const std::string& prefix);
  void write_value(TPersistent& object, const PropInfo& prop);
  void begin_property(const std::string& path);
  void end_property();
  void begin_value();

  std::string out_;
  std::string prefix_;  // path of the object whose DefineProperties runs
  std::string property_;
  int indent_ = 0;
  int list_depth_ = 0;
  bool in_property_ = false;
  bool wrote_value_ = false;
};

enum class TValueType { vaNull, vaList, vaInteger, vaString, vaIdent, vaFalse, vaTrue, vaNil, vaSet };

class TReader : public TFiler {
 public:
  explicit TReader(std::string_view text);

  // The kind of the next value; vaNull at the end of a list or of the text.
  TValueType NextValue() const;
  std::int32_t ReadInteger();
  std::int64_t ReadInt64();
  bool ReadBoolean();
  std::string ReadString();
  std::string ReadIdent();  // also True, False and nil
  void ReadListBegin();
  bool EndOfList() const;
  void ReadListEnd();
  void SkipValue();

  void DefineProperty(std::string_view name, const std::function<void(TReader&)>& read_data,
                      const std::function<void(TWriter&)>& write_data, bool has_data) override;

  // Reads the stored form into root, whose class must be the stored one; or, when root
  // is null, into a new component of the stored class owned by owner. Components named
  // in the form that root already owns are read into; the others are created.
  TComponent* ReadRootComponent(TComponent* root, TComponent* owner = nullptr);

  [[noreturn]] void error(const std::string& message) const;  // EReadError at the current line
  [[noreturn]] static void error_at(int line, const std::string& message);

 private:
  struct Fixup {
    TPersistent* object;
    std::function<void(TPersistent&, TComponent*)> set;
    std::string target, path;
    int line;
  };

  void read_header(std::string& name, std::string& cls);
  void set_name(TComponent& component, const std::string& name);
  void read_body(TComponent& component);
  void read_child(TComponent& parent);
  void read_property(TComponent& component);
  void read_value(TPersistent& object, const PropInfo& prop, const std::string& path);
  std::size_t name_index(const PropInfo& prop, const std::string& path);
  std::uint64_t read_set(const PropInfo& prop, const std::string& path);
  void begin_loading(TComponent& component);
  void resolve_fixups();
  const form_text::Token& expect(char symbol);
  std::string expect_ident(const char* what);

  form_text::Lexer lexer_;
  std::vector<TComponent*> created_, loaded_;
  std::vector<Fixup> fixups_;
  std::string defined_name_;
  bool defined_read_ = false;
};

// The stored form of root as text, and its counterparts on streams and files. Files
// are replaced atomically.
std::string ComponentToText(TComponent& root);
TComponent* ComponentFromText(std::string_view text, TComponent* root, TComponent* owner = nullptr);
void WriteComponent(TStream& stream, TComponent& root);
TComponent* ReadComponent(TStream& stream, TComponent* root, TComponent* owner = nullptr);
void WriteComponentFile(const std::string& file_name, TComponent& root);
TComponent* ReadComponentFile(const std::string& file_name, TComponent* root, TComponent* owner = nullptr);

}  // namespace lx
