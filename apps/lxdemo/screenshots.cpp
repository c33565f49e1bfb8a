// Takes pictures of the demo window and of every dialog it opens, as they look on the
// screen the program runs on (scripts/screenshots runs it under Xvfb).
//   lxdemo_screenshots OUTDIR
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>
#include <functional>
#include <initializer_list>

#include "apps/lxdemo/demo_window.h"
#include "apps/screenshot_support.h"
#include "host/core/application.h"
#include "host/ui/containers.h"
#include "lxpack/dialogs/config_dialog.h"
#include "lxpack/dialogs/spell_dialog.h"
#include "lxpack/lang/language_module.h"
#include "lxpack/thesaurus/thesaurus_dialog.h"
#include "qt/qt_options_page.h"
#include "qt/qt_peer.h"
#include "qt/qt_widgetset.h"

namespace {

using namespace lxshots;

// The part of the screen that shows the windows, frames included, as they are stacked.
void save_screen(std::initializer_list<QWidget*> windows, const QString& name) {
  settle();
  QRect area;
  for (QWidget* w : windows) area |= w->frameGeometry();
  const QString path = g_out + u'/' + name;
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen || !screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).save(path)) {
    std::fprintf(stderr, "could not save %s\n", qPrintable(path));
    ++g_failures;
    return;
  }
  std::printf("%s\n", qPrintable(path));
}

// The spell dialog (its focus on the first suggestion); with options, then the
// configuration dialog its Options button opens, above it.
void picture_spell_dialog(lxdemo::DemoWindow& window, lxdemo::Services& s, const QString& name, bool options = false) {
  when([&] { return shown(s.spell().Dialog()); },
       [&, name, options] {
         auto* d = dynamic_cast<lx::TLorvexSpellDialog*>(s.spell().Dialog());
         save(widget_of(d), name);
         if (!options) {
           click(d->Cancel);
           return;
         }
         when([&] { return s.spell().ConfigDialog() && shown(s.spell().ConfigDialog()); },
              [&, d] {
                auto* config = dynamic_cast<lx::TConfigDialog*>(s.spell().ConfigDialog());
                save_screen({widget_of(d), widget_of(config)}, QStringLiteral("options-above-spell-dialog.png"));
                click(config->CancelButton);
                when([&] { return !s.spell().ConfigDialog(); },
                     [&] { click(dynamic_cast<lx::TLorvexSpellDialog*>(s.spell().Dialog())->Cancel); });
              });
         // In the middle of the screen, where the configuration dialog opens over it.
         d->SetBounds(lx::Screen().Width() / 2 - d->Width() + 60, lx::Screen().Height() / 2 - 200, d->Width(),
                      d->Height());
         click(d->Options);
       });
  window.memo()->setFocus();
  window.set_target(window.memo());
  window.memo()->moveCursor(QTextCursor::Start);
  window.check_spelling();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (!start(argc, argv, "lxdemo_screenshots")) return 2;

  QTemporaryDir config_dir;  // a fresh configuration, as on first use
  lxdemo::Services services(config_dir.path().toStdString());
  services.spell().BackgroundSuggestions = false;  // the same pictures on every run
  lxdemo::DemoWindow window(services);
  window.show();
  window.memo()->setFocus();
  settle();
  save(&window, QStringLiteral("demo.png"));

  picture_spell_dialog(window, services, QStringLiteral("spell-dialog.png"), true);

  // A language whose captions are wider than the English ones.
  lx::TLanguages& languages = services.spell().Languages();
  std::int32_t german = -1;
  for (std::size_t i = 0; i < languages.Modules.size(); ++i)
    if (languages.Modules[i]->LanguageName == "Deutsch" || languages.Modules[i]->LanguageName == "German")
      german = std::int32_t(i);
  if (german < 0) {
    std::fprintf(stderr, "no German language module in %s/lang\n", lx::BundledDataDir().c_str());
    ++g_failures;
  } else {
    services.spell().SetFLangIndex(german);
    picture_spell_dialog(window, services, QStringLiteral("spell-dialog-german.png"));
    services.spell().SetFLangIndex(0);
  }

  lx::TConfigDialog* config = nullptr;
  services.spell().OnSetupCreate = [&](lx::TObject*, lx::TCustomForm*& f) {
    config = dynamic_cast<lx::TConfigDialog*>(f);
  };
  when([&] { return config && shown(config); },
       [&] {
         config->PageControl->SetActivePageIndex(0);
         save(widget_of(config), QStringLiteral("config-dictionaries.png"));
         config->PageControl->SetActivePageIndex(1);
         save(widget_of(config), QStringLiteral("config-options.png"));
         click(config->CancelButton);
       });
  window.spelling_options();

  // The thesaurus looks up the word at the caret; "only" has no nouns, and opens on its
  // adjectives.
  QTextCursor at = window.memo()->document()->find(QStringLiteral("only"));
  at.clearSelection();
  window.memo()->setTextCursor(at);
  window.set_target(window.memo());
  when([&] { return shown(services.thesaurus().Dialog()); },
       [&] {
         auto* d = services.thesaurus().Dialog();
         save(widget_of(d), QStringLiteral("thesaurus.png"));
         click(d->CancelButton);
       });
  window.thesaurus();

  // The configuration's pages inside an application's own settings dialog.
  {
    QDialog settings;
    settings.setWindowTitle(QStringLiteral("Settings"));
    auto* layout = new QVBoxLayout(&settings);
    layout->addWidget(new lx::qt::OptionsPage(services.spell(), &settings));
    layout->addWidget(new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Apply | QDialogButtonBox::Cancel, &settings));
    settings.show();
    save(&settings, QStringLiteral("options-page.png"));
  }

  // The dialogs follow the application's font: at 16 points they grow in proportion.
  QFont large = QApplication::font();
  large.setPointSize(16);
  QApplication::setFont(large);
  picture_spell_dialog(window, services, QStringLiteral("spell-dialog-large-font.png"));

  return g_failures == 0 ? 0 : 1;
}
