// Takes pictures of the compiler programs' windows as they look on the screen the
// program runs on (scripts/screenshots runs it under Xvfb): each compiler window idle and
// while it compiles, the dictionary tester after a time test, the thesaurus tester after
// a lookup.
//   compiler_screenshots OUTDIR [WORDLIST [THESAURUS-SOURCE]]
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <string>

#include "dictcompiler/compiler_window.h"
#include "dictcompiler/tester_window.h"
#include "host/core/application.h"
#include "host/core/files.h"
#include "qt/qt_peer.h"
#include "qt/qt_widgetset.h"
#include "thescompiler/compiler_window.h"
#include "thescompiler/tester_window.h"

namespace {

QString g_out;
int g_failures = 0;

QWidget* widget_of(const lx::TControl* control) {
  lx::qt::QtPeer* p = control ? lx::qt::peer_of(control) : nullptr;
  return p ? p->widget() : nullptr;
}

void save(const lx::TControl* form, const char* name) {
  for (int i = 0; i < 5; ++i) {  // Qt's events, then the host's painting
    QCoreApplication::processEvents();
    lx::Application().ProcessMessages();
  }
  QWidget* w = widget_of(form);
  const QString path = g_out + u'/' + QString::fromLatin1(name);
  if (!w || !w->grab().save(path)) {
    std::fprintf(stderr, "could not save %s\n", qPrintable(path));
    ++g_failures;
    return;
  }
  std::printf("%s\n", qPrintable(path));
}

// Runs action once a modal window is up (its loop runs the timer).
void when_shown(const lx::TControl* form, std::function<void()> action) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, form, action] {
    QWidget* w = widget_of(form);
    if (!w || !w->isVisible()) return;
    poll->stop();
    poll->deleteLater();
    action();
  });
  poll->start(20);
}

// A word list of n made-up words, for machines without a system word list.
std::string made_up_words(int n) {
  std::string text;
  unsigned seed = 12345;
  for (int i = 0; i < n; ++i) {
    const int length = 3 + int(seed % 9);
    for (int k = 0; k < length; ++k) {
      seed = seed * 1103515245u + 12345u;
      text += char('a' + (seed >> 16) % 26);
    }
    text += '\n';
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: compiler_screenshots OUTDIR [WORDLIST [THESAURUS-SOURCE]]\n");
    return 2;
  }
  g_out = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(g_out);
  lx::qt::TQtWidgetSet::install();
  QTemporaryDir work;
  const std::string dir = work.path().toStdString();

  // ---- The dictionary compiler
  std::string list = argc > 2 ? argv[2] : "";
  if (list.empty() || !lx::FileExists(list)) {
    list = dir + "/words.txt";
    lx::WriteFileAtomically(list, made_up_words(200000));
  }
  const std::string dict = dir + "/english.dct";
  {
    lx::dictc::TCompiler form(nullptr);
    form.Show();
    form.InFile->SetText(list);
    form.OutFile->SetText(dict);
    form.DictName->SetText("English (US)");
    form.Comment->SetText("A picture of the compiler window");
    save(&form, "dictcompiler.png");
    bool taken = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      // Once the clock has run and the log filled a little.
      if (taken || form.LogBox->Count() < 40 || form.Elapsed1->Caption() < "0:02") return;
      taken = true;
      save(&form, "dictcompiler-compiling.png");
    });
    poll.start(20);
    form.CompileButtonClick(nullptr);
    poll.stop();
    if (!taken) save(&form, "dictcompiler-compiling.png");  // a compile too quick to catch

    // The tester after a time test over the word list.
    lx::dictc::TDictionaryTest tester(&form);
    tester.InFile->SetText(dict);
    when_shown(&tester, [&] {
      tester.LoadFileClick(nullptr);
      tester.FileName->SetText(list);
      tester.WordEdit->SetText("teh");
      tester.LookupWordClick(nullptr);
      tester.SuggestButtonClick(nullptr);
      tester.TimeTestClick(nullptr);
      save(&tester, "dictcompiler-tester.png");
      tester.Close();
    });
    tester.ShowModal();
  }

  // ---- The thesaurus compiler
  std::string source = argc > 3 ? argv[3] : "";
  {
    lx::thesc::TThesaurusCompiler form(nullptr);
    form.Show();
    if (source.empty() || !lx::FileExists(source)) {
      source = dir + "/thes.txt";
      lx::WriteFileAtomically(source,
                              "A small thesaurus\r\nquick\r\n*Part of speech:ADJECTIVE\r\nfast\r\nspeedy\r\n#\r\n"
                              "fast\r\n*Part of speech:ADJECTIVE\r\nquick\r\n*Part of speech:VERB\r\ndiet\r\n#\r\n");
    }
    form.InFileName->SetText(source);
    form.OutFileName->SetText(dir + "/lorvex.thr");
    form.Comment->SetText("English (US)");
    save(&form, "thescompiler.png");
    bool taken = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (taken || form.RichStatus->Count() < 6) return;
      taken = true;
      save(&form, "thescompiler-compiling.png");
    });
    poll.start(20);
    form.FullyAutomaticClick(nullptr);
    poll.stop();

    lx::thesc::TThesTest* tester = form.Tester;
    when_shown(tester, [&] {
      tester->LoadButtonClick(nullptr);
      tester->Entry->SetText("fast");
      tester->Button1Click(nullptr);
      tester->Entry->SetText("1");
      tester->LookupButtonClick(nullptr);
      tester->PageControl1->SetActivePage(tester->P3);  // the adjectives of the entry
      save(tester, "thescompiler-tester.png");
      tester->Close();
    });
    form.Button1Click(nullptr);
  }
  return g_failures == 0 ? 0 : 1;
}
