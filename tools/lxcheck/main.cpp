// lxcheck: checks the spelling of the text field that has the keyboard focus, in whichever
// program, with the spell dialog (Change, Undo Last, the user's dictionaries and options,
// as every lxpack program has them). The field is reached through the desktop's
// accessibility bus, so bind the program to a desktop shortcut and press it in any Qt or
// GTK program. --list prints the words the check would stop at instead.
#include <QApplication>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "atspi/atspi_editor.h"
#include "host/core/code_page.h"
#include "host/ui/dialogs.h"
#include "lxpack/spell/spell_component.h"
#include "qt/qt_spelling.h"
#include "qt/qt_widgetset.h"

namespace {

constexpr char kUsage[] =
    "Usage: lxcheck [--list] [--app NAME] [--field NAME]\n"
    "Checks the spelling of the text field that has the keyboard focus, in any program,\n"
    "with the spell dialog. Bind it to a desktop shortcut.\n"
    "  --list        print the words the check would stop at (line, column, word), one a\n"
    "                line, and change nothing\n"
    "  --field NAME  the text field with this accessible name instead of the focused one\n"
    "  --app NAME    with --field: only in the program of this name\n"
    "Exit status: 0 done, 1 no field or a field that cannot be changed, 2 a usage error or\n"
    "no accessibility bus.\n";

// Prints the words the check would stop at: those the dictionaries reject (addresses
// aside) and, with the option, a word repeated directly.
void list_words(lx::TLorvexSpell& spell, lx::atspi::AtspiEditor& editor) {
  spell.Load();
  lx::atspi::AtspiFieldParser parser(&editor);
  spell.InitializeParser(parser);
  const bool repeated = spell.GetCurrentOptions().Contains(lx::soRepeated);
  std::string word, previous;
  for (parser.NextWord(word); !parser.Finished; parser.NextWord(word)) {
    bool acceptable = parser.IsAddress;
    if (!acceptable) spell.WordAcceptable(word, acceptable);
    const bool again = acceptable && repeated && word == previous && !parser.SequenceBroken;
    if (!acceptable || again)
      std::printf("%d:%d %s%s\n", parser.Line + 1, parser.Column, lx::Cp1252ToUtf8(word).c_str(),
                  again ? " (repeated)" : "");
    previous = word;
  }
  spell.Unload();
}

}  // namespace

int main(int argc, char** argv) {
  bool list = false;
  std::string app, field;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--list") {
      list = true;
    } else if ((a == "--app" || a == "--field") && i + 1 < argc) {
      (a == "--app" ? app : field) = argv[++i];
    } else if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  // The list needs no window: it runs without a display too.
  if (list && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qt_app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("lxcheck"));
  QApplication::setOrganizationName(QStringLiteral("lxpack"));

  // The host's controls in Qt's widgets from the start, so that the field's place on
  // screen is taken in the dialogs' pixels (they follow the application font's size).
  lx::qt::TQtWidgetSet::install();
  if (!lx::atspi::Available()) {
    std::fputs("lxcheck: the accessibility bus (AT-SPI) does not answer; is a desktop session running?\n", stderr);
    return 2;
  }
  const auto editor = field.empty() ? lx::atspi::AtspiEditor::Focused() : lx::atspi::AtspiEditor::Find(app, field);
  if (!editor) {
    std::fprintf(stderr, "lxcheck: %s\n",
                 field.empty() ? "no text field has the keyboard focus" : ("no text field named " + field).c_str());
    return 1;
  }
  lx::qt::Spelling spelling;
  lx::TLorvexSpell& spell = spelling.spell();
  if (list) {
    list_words(spell, *editor);
    return 0;
  }
  if (!editor->Editable()) {
    const std::string text = editor->Description() + " is read-only: its spelling cannot be corrected.";
    std::fprintf(stderr, "lxcheck: %s\n", text.c_str());
    lx::ShowMessage(lx::Utf8ToCp1252Lossy(text));
    return 1;
  }
  spell.WaitForCompletion = true;
  spell.ParserCheck(std::make_unique<lx::atspi::AtspiFieldParser>(editor.get()), editor.get());
  return 0;
}
