// Runs the README's Qt program (its main renamed readme_main) and looks at it the way a
// user would: once its window is up, the editor's misspelt words must be underlined.
// Prints the underlined words and quits the program; exits 1 when none were underlined.
#include <QApplication>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <cstdio>

int readme_main(int argc, char** argv);

namespace {

int g_result = 1;

QStringList underlined_words() {
  QStringList words;
  for (QWidget* window : QApplication::topLevelWidgets())
    for (const QPlainTextEdit* editor : window->findChildren<QPlainTextEdit*>())
      for (QTextBlock b = editor->document()->begin(); b.isValid(); b = b.next())
        for (const QTextLayout::FormatRange& r : b.layout()->formats())
          if (r.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
            words << b.text().mid(r.start, r.length);
  return words;
}

void look(int tries) {
  const QStringList words = underlined_words();
  if (!words.isEmpty() || tries == 0) {
    std::printf("underlined: %s\n", qPrintable(words.join(QStringLiteral(", "))));
    g_result = words.isEmpty() ? 1 : 0;
    QCoreApplication::exit(0);
    return;
  }
  QTimer::singleShot(50, [tries] { look(tries - 1); });
}

void start_probe() {
  QTimer::singleShot(0, [] { look(100); });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(start_probe)

int main(int argc, char** argv) {
  const int result = readme_main(argc, argv);
  return result != 0 ? result : g_result;
}
