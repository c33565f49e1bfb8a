// Text fields of other programs, reached through the desktop's accessibility bus
// (AT-SPI 2 over D-Bus): the field is stood in for by a control that answers the
// edit-control messages, so that the editor parser, and the spell component's
// CheckAPIEditor with it, checks and corrects the field as it would an editor window.
//
// Positions are the field's characters (a line break counts one); each character is one
// byte of the code page, a character the code page lacks a stand-in byte that belongs to
// no word (or, for a letter, to its word). Text a stand-in byte stood for is written
// back as it was when the parser puts a replaced word back.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "host/ui/controls.h"
#include "lxpack/parse/api_editor_parser.h"

namespace lx::atspi {

// Whether the accessibility bus answers: false without a D-Bus session or AT-SPI.
bool Available();

class AtspiEditor : public TWinControl {
 public:
  // The text field that has the keyboard focus, in a program other than this one; none
  // when no such field has the focus.
  static std::unique_ptr<AtspiEditor> Focused();
  // The first text field whose accessible name is field in an application whose name is
  // app (an empty app: any), other than this program; none when there is none.
  static std::unique_ptr<AtspiEditor> Find(std::string_view app, std::string_view field);
  ~AtspiEditor() override;

  // The field still exists and answers.
  bool Alive() const;
  // The program lets its text be changed (editable, not read-only).
  bool Editable() const;
  // The field's text as the program holds it (UTF-8).
  std::string Utf8Text() const;
  // "application: name" for messages.
  std::string Description() const;

  struct Impl;

 protected:
  void WndProc(TMessage& message) override;
  TPoint ClientOrigin() const override;
  bool is_top_level() const override { return true; }

 private:
  explicit AtspiEditor(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// The editor parser for a field of another program, whose text is Unicode text: every
// letter, of the code page or not, is a word character (as for lxspell and live
// spelling), so a word with a letter the code page lacks stays one word. Hand it to the
// spell component's ParserCheck with the editor.
class AtspiFieldParser : public TWinAPIEditorSpellParser {
 public:
  explicit AtspiFieldParser(AtspiEditor* editor) : TWinAPIEditorSpellParser(editor) {}
  void SetCharSet(std::string_view Value) override { TWinAPIEditorSpellParser::SetCharSet(UnicodeTextCharSet(Value)); }
};

}  // namespace lx::atspi
