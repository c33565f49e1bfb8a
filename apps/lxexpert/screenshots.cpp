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
#include "apps/screenshot_support.h"
#include "host/core/application.h"
#include "host/core/files.h"
#include "host/ui/containers.h"
#include "host/ui/list_controls.h"
#include "lxpack/dialogs/config_dialog.h"
#include "lxpack/dialogs/spell_dialog.h"
#include "qt/qt_peer.h"
#include "qt/qt_widgetset.h"

namespace {

using namespace lxshots;

void save(const lx::TControl* control, const QString& name) { lxshots::save(widget_of(control), name); }

// Walks the host's forms in order and returns the first one of type T that shown() reports as up,
// or nullptr when there is none; the steps below poll it to wait both for a preview to open and
// for it to close.
template <class T>
T* shown_form() {
  for (int i = 0; i < lx::Screen().FormCount(); ++i)
    if (auto* f = dynamic_cast<T*>(lx::Screen().Forms(i)); f && shown(f)) return f;
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (!start(argc, argv, "lxexpert_screenshots")) return 2;

  // A stored spell component with the French module beside English, as a translator has it.
  QTemporaryDir dir;
  const std::string form_file = dir.filePath(QStringLiteral("spell.lxf")).toStdString();
  {
    // The file is new in the fresh directory, so this starts from the default component; adding
    // French and writing it back gives the form that Session loads two modules.
    auto spell = lx::ReadSpellForm(form_file);
    const std::string french = lx::BundledDataDir() + "/lang/francais.lmd";
    // Without the French module no picture is taken and the run ends with 1.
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

  // Each step registers its follow-up with when before the page change or click that leads to it,
  // and the whole chain runs inside the modal loop started at the end of main.
  when([&] { return shown(&e); },
       [&] {
         save(&e, QStringLiteral("expert-options.png"));
         e.Notebook->SetActivePageIndex(2);
         // An always-true condition runs the next step on a later turn of the event loop, after
         // the page change has been handled.
         when([] { return true; },
              [&] {
                save(&e, QStringLiteral("expert-general.png"));
                e.Notebook->SetActivePageIndex(1);
                // French was appended last, so the last list item selects it; the click handler is
                // called directly to show that module.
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
                              // The configuration preview is opened only once the spell preview
                              // has gone.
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
                                                   // Only after the configuration preview has closed is
                                                   // the settings form's OK pressed, which is the
                                                   // chain's last step.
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
  // ShowModal is called directly rather than through run, so the edited form is not saved back to
  // form_file.
  session->form().ShowModal();
  return g_failures == 0 ? 0 : 1;
}
