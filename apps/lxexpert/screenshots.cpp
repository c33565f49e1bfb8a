// Takes pictures of lxexpert's settings form (its three pages) and of the two dialog
// previews in French (scripts/screenshots runs it under Xvfb).
//   lxexpert_screenshots OUTDIR
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <functional>

#include "apps/lxexpert/expert_session.h"
#include "host/core/application.h"
#include "host/core/files.h"
#include "host/ui/containers.h"
#include "host/ui/list_controls.h"
#include "lxpack/dialogs/config_dialog.h"
#include "lxpack/dialogs/spell_dialog.h"
#include "qt/qt_peer.h"
#include "qt/qt_widgetset.h"

namespace {

QString g_out;
int g_failures = 0;

void settle() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

QWidget* widget_of(const lx::TControl* control) {
  lx::qt::QtPeer* p = control ? lx::qt::peer_of(control) : nullptr;
  return p ? p->widget() : nullptr;
}

bool shown(const lx::TControl* form) {
  QWidget* w = widget_of(form);
  return w && w->isVisible();
}

void click(const lx::TControl* button) {
  if (auto* b = qobject_cast<QAbstractButton*>(widget_of(button))) b->click();
}

void save(const lx::TControl* control, const QString& name) {
  settle();
  const QString path = g_out + u'/' + name;
  QWidget* w = widget_of(control);
  if (!w || !w->window()->grab().save(path)) {
    std::fprintf(stderr, "could not save %s\n", qPrintable(path));
    ++g_failures;
    return;
  }
  std::printf("%s\n", qPrintable(path));
}

// Runs action once ready() holds, polling while a modal form waits for input; gives up
// after a few seconds so that a fault cannot hang the run.
void when(std::function<bool()> ready, std::function<void()> action, int tries = 400) {
  QTimer::singleShot(10, [=] {
    if (ready()) {
      QTimer::singleShot(300, action);
    } else if (tries > 0) {
      when(ready, action, tries - 1);
    } else {
      std::fprintf(stderr, "a window did not appear\n");
      ++g_failures;
      QApplication::closeAllWindows();
    }
  });
}

template <class T>
T* shown_form() {
  for (int i = 0; i < lx::Screen().FormCount(); ++i)
    if (auto* f = dynamic_cast<T*>(lx::Screen().Forms(i)); f && shown(f)) return f;
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: lxexpert_screenshots OUTDIR\n");
    return 2;
  }
  g_out = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(g_out);
  lx::qt::TQtWidgetSet::install();

  // A stored spell component with the French module beside English, as a translator has it.
  QTemporaryDir dir;
  const std::string form_file = dir.filePath(QStringLiteral("spell.lxf")).toStdString();
  {
    auto spell = lx::ReadSpellForm(form_file);
    const std::string french = lx::BundledDataDir() + "/lang/francais.lmd";
    if (!lx::FileExists(french)) {
      std::fprintf(stderr, "no French language module in %s/lang\n", lx::BundledDataDir().c_str());
      return 1;
    }
    auto module = std::make_unique<lx::TLanguageModule>();
    module->LoadFromFile(french);
    spell->Languages().Modules.push_back(std::move(module));
    lx::WriteSpellForm(form_file, *spell);
  }
  auto session = lxexpert::Session::spell_form(form_file);
  lx::TConfigExpert& e = session->form();

  when([&] { return shown(&e); },
       [&] {
         save(&e, QStringLiteral("expert-options.png"));
         e.Notebook->SetActivePageIndex(2);
         when([] { return true; },
              [&] {
                save(&e, QStringLiteral("expert-general.png"));
                e.Notebook->SetActivePageIndex(1);
                e.LangLB->SetItemIndex(e.LangLB->Items().Count() - 1);
                e.LangLBClick(e.LangLB);
                when([] { return true; },
                     [&] {
                       save(&e, QStringLiteral("expert-languages.png"));
                       when([] { return shown_form<lx::TLorvexSpellDialog>() != nullptr; },
                            [&] {
                              auto* d = shown_form<lx::TLorvexSpellDialog>();
                              save(d, QStringLiteral("expert-spell-preview.png"));
                              click(d->Cancel);
                              when([] { return shown_form<lx::TLorvexSpellDialog>() == nullptr; },
                                   [&] {
                                     when([] { return shown_form<lx::TConfigDialog>() != nullptr; },
                                          [&] {
                                            auto* c = shown_form<lx::TConfigDialog>();
                                            c->PageControl->SetActivePageIndex(1);
                                            when([] { return true; },
                                                 [&, c] {
                                                   save(c, QStringLiteral("expert-config-preview.png"));
                                                   click(c->OKButton);
                                                   when([] { return shown_form<lx::TConfigDialog>() == nullptr; },
                                                        [&] { click(e.OKButton); });
                                                 });
                                          });
                                     click(e.ConfigPreviewButton);
                                   });
                            });
                       click(e.SpellPreviewButton);
                     });
              });
       });
  session->form().ShowModal();
  return g_failures == 0 ? 0 : 1;
}
