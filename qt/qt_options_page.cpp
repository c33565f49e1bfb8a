#include "qt/qt_options_page.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QTimer>
#include <algorithm>

#include "host/core/application.h"
#include "host/ui/containers.h"
#include "host/ui/forms.h"
#include "lxpack/config/configuration.h"
#include "lxpack/dialogs/config_pages.h"
#include "lxpack/lang/language_module.h"
#include "lxpack/spell/spell_component.h"
#include "qt/qt_peer.h"
#include "qt/qt_scale.h"

namespace lx::qt {

namespace {
// The configuration dialog's page control is this wide at least, and the dialog this high
// (its title bar and frame take about 28 of that).
constexpr int kPagesWidth = 329;
constexpr int kDialogHeight = 300;
constexpr int kDialogFrame = 28;
constexpr int kChrome = 55;  // room the dialog keeps beside the options page's own height
}  // namespace

OptionsPage::OptionsPage(TLorvexSpell& spell, QWidget* parent) : QWidget(parent), spell_(&spell) {
  qApp->installEventFilter(this);
  connect(qApp, &QApplication::focusChanged, this, &OptionsPage::focus_moved);
  build();
}

OptionsPage::~OptionsPage() {
  qApp->removeEventFilter(this);
  tear_down();
}

void OptionsPage::release() {
  tear_down();
  spell_ = nullptr;
}

bool OptionsPage::hasChanges() const {
  const bool resets = options_sheet_ && (options_sheet_->reset_ignore_all_pending() ||
                                         options_sheet_->reset_change_all_pending());
  return working_ && (dirty_ || working_->Modified || resets);
}

QSize OptionsPage::sizeHint() const { return {to_device(design_width_), to_device(design_height_)}; }

void OptionsPage::build() {
  const TConfiguration* config = spell_ ? spell_->Configuration() : nullptr;
  if (!config) return;
  const int page = shown_page_;
  working_ = std::make_unique<TConfiguration>("", "", "", "", TSpellOptions());
  working_->Assign(*config);

  // A form without a frame, as the configuration dialog is but for its buttons; its
  // window goes into this widget.
  form_ = std::make_unique<TForm>(nullptr);
  form_->SetBorderStyle(bsNone);
  form_->SetBorderIcons(TBorderIcons{});
  form_->SetColor(clBtnFace);
  TFont font;
  font.SetName("MS Sans Serif");
  font.SetHeight(-11);
  form_->SetFont(font);
  pages_ = new TPageControl(form_.get());
  pages_->SetParent(form_.get());
  dict_sheet_ = new TDictSheet(form_.get(), pages_);
  dict_sheet_->SetConfig(working_.get());
  options_sheet_ = new TSpellOptionsSheet(form_.get(), pages_);
  options_sheet_->SetConfig(working_.get());
  options_sheet_->Setup(spell_->VisibleOptions, working_->Options, &spell_->IgnoreAllWords(), &spell_->ChangeAllFrom(),
                        &spell_->ChangeAllTo());
  const auto& modules = spell_->Languages().Modules;
  if (const std::size_t i = std::size_t(spell_->LanguageIndex()); i < modules.size()) {
    dict_sheet_->LanguageChange(*modules[i]);
    options_sheet_->LanguageChange(*modules[i]);
  }
  design_width_ = std::max(kPagesWidth, options_sheet_->SuggestedWidth());
  design_height_ = std::max(options_sheet_->SuggestedHeight() + kChrome, kDialogHeight) - kDialogFrame;
  form_->SetBounds(0, 0, design_width_, design_height_);
  pages_->SetAlign(alClient);
  dict_sheet_->Join();
  options_sheet_->Join();
  pages_->SetActivePageIndex(std::clamp(page, 0, std::max(0, pages_->PageCount() - 1)));
  working_->Modified = false;
  dirty_ = false;
  resets_seen_ = false;

  form_->Handle();  // makes the form's window, which becomes a child of this widget
  if (QtPeer* p = peer_of(form_.get()); p && p->widget()) {
    p->widget()->setParent(this);
    p->widget()->setAutoFillBackground(true);
    follow_in_focus_chain(p->widget());
  }
  fit_form();
  form_->Show();
  updateGeometry();
}

// A widget put into a window joins the end of the window's focus chain, so the pages made
// again by apply() or discard() would come after the application's widgets that follow
// the page. The form's widgets are moved back to follow the page, as one block, which
// keeps Tab coming into and leaving the pages where the application placed them.
void OptionsPage::follow_in_focus_chain(QWidget* form) {
  QWidget* first_inside = form->nextInFocusChain();
  if (!first_inside || !form->isAncestorOf(first_inside)) return;
  // Qt links widgets that take the focus only, and moves a widget together with the
  // focus chain of its children when its focus goes to one of them.
  const Qt::FocusPolicy page_policy = focusPolicy(), form_policy = form->focusPolicy();
  setFocusPolicy(Qt::TabFocus);
  form->setFocusPolicy(Qt::TabFocus);
  form->setFocusProxy(first_inside);
  QWidget::setTabOrder(this, form);
  form->setFocusProxy(nullptr);
  form->setFocusPolicy(form_policy);
  setFocusPolicy(page_policy);
}

void OptionsPage::tear_down() {
  if (pages_) shown_page_ = pages_->ActivePageIndex();  // built again, the page shows it
  dict_sheet_ = nullptr;
  options_sheet_ = nullptr;
  pages_ = nullptr;
  form_.reset();  // the pages edit the working copy: they go first
  if (working_) working_->Modified = false;
  working_.reset();
}

// The pages fill the widget, and never get smaller than they need.
void OptionsPage::fit_form() {
  if (!form_) return;
  const int w = std::max(design_width_, to_design(width())), h = std::max(design_height_, to_design(height()));
  if (w != form_->Width() || h != form_->Height()) form_->SetBounds(0, 0, w, h);
}

void OptionsPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  fit_form();
}

void OptionsPage::apply() {
  look_for_changes();
  TConfiguration* config = spell_ ? spell_->Configuration() : nullptr;
  if (!config || !hasChanges()) return;
  working_->Modified = true;
  // The component may have moved to another configuration file or key meanwhile: the
  // choices go to the configuration in force.
  working_->FileName = config->FileName;
  working_->Key = config->Key;
  config->Assign(*working_);
  // Written now, so that a file that cannot be written is reported while the user is
  // here; the settings are in force for the session either way.
  if (config->Modified && config->Loaded) Application().report_failure([config] { config->Save(); });
  if (options_sheet_) options_sheet_->apply_resets();
  spell_->SynchLists();
  spell_->FireActionEvent(0, nullptr);  // live spelling checks again; listeners hear of it
  tear_down();
  build();
}

void OptionsPage::discard() {
  if (!spell_) return;
  tear_down();
  build();
}

// The pages mark the working copy modified; each change the user makes is told once.
void OptionsPage::look_for_changes() {
  check_queued_ = false;
  if (!working_) return;
  const bool resets = options_sheet_ && (options_sheet_->reset_ignore_all_pending() ||
                                         options_sheet_->reset_change_all_pending());
  if (!working_->Modified && resets == resets_seen_) return;
  working_->Modified = false;
  resets_seen_ = resets;
  dirty_ = true;
  emit changed();
}

// Tab from the application's widgets comes into the pages on their first control in their
// own order, and Shift+Tab on their last, whatever widget of theirs Qt's chain reached.
void OptionsPage::focus_moved(QWidget* old, QWidget* now) {
  const Qt::FocusReason reason = last_focus_reason_;
  if (!form_ || !now || !isAncestorOf(now) || (old && (old == this || isAncestorOf(old)))) return;
  if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason) return;
  TWinControl* target = form_->FindNextControl(nullptr, reason == Qt::TabFocusReason, true);
  QtPeer* p = target ? peer_of(target) : nullptr;
  QWidget* w = p ? p->widget() : nullptr;
  if (w && w != now && !w->isAncestorOf(now) && w->focusProxy() != now) w->setFocus(reason);
}

// After the user's input on the page (a click, a key, the focus coming back from a file
// dialog the page opened), the page looks at what it changed.
bool OptionsPage::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::FocusIn:
      last_focus_reason_ = static_cast<QFocusEvent*>(event)->reason();
      [[fallthrough]];
    case QEvent::MouseButtonRelease:
    case QEvent::KeyRelease:
      if (auto* w = qobject_cast<QWidget*>(watched); w && !check_queued_ && isAncestorOf(w)) {
        check_queued_ = true;
        QTimer::singleShot(0, this, [this] { look_for_changes(); });
      }
      break;
    default: break;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace lx::qt
