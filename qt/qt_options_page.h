// lx::qt::OptionsPage: the configuration dialog's two pages (dictionaries, options) as a
// widget an application puts in its own settings dialog.
//
//   auto* page = spelling.createOptionsPage(settingsDialog);
//   layout->addWidget(page);
//   connect(okButton, &QPushButton::clicked, page, &lx::qt::OptionsPage::apply);
//   connect(page, &lx::qt::OptionsPage::changed, [&] { applyButton->setEnabled(true); });
//
// The page edits a copy of the spell component's configuration. apply() hands the
// changes to the component, which saves them in the same configuration file as its own
// dialog and brings its dictionaries in line; discard() shows the component's settings
// again. Nothing reaches the component or the file before apply().
#pragma once
#include <QWidget>
#include <memory>

namespace lx {
class TConfiguration;
class TDictSheet;
class TForm;
class TLorvexSpell;
class TPageControl;
class TSpellOptionsSheet;
}  // namespace lx

namespace lx::qt {

class OptionsPage : public QWidget {
  Q_OBJECT

 public:
  // The page for spell's configuration, in the language of its dialogs. The component
  // must outlive the page, or call release() before it goes.
  explicit OptionsPage(TLorvexSpell& spell, QWidget* parent = nullptr);
  ~OptionsPage() override;

  // Whether the page holds changes that apply() would hand over.
  bool hasChanges() const;
  // The page's own controls, for tests and for applications that adjust them.
  TDictSheet* dictionariesSheet() const { return dict_sheet_; }
  TSpellOptionsSheet* optionsSheet() const { return options_sheet_; }
  TPageControl* pageControl() const { return pages_; }
  // Forgets the spell component (it is about to go): the page empties and does nothing.
  void release();

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 public slots:
  // Hands the changes to the spell component and saves them; then the page shows the
  // settings in force.
  void apply();
  // Throws the changes away and shows the component's settings again.
  void discard();

 signals:
  // The user changed something on the page (each change, until apply() or discard()).
  void changed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void build();
  void tear_down();
  void look_for_changes();
  void fit_form();
  void follow_in_focus_chain(QWidget* form);
  void focus_moved(QWidget* old, QWidget* now);

  TLorvexSpell* spell_;
  std::unique_ptr<TConfiguration> working_;
  std::unique_ptr<TForm> form_;
  TPageControl* pages_ = nullptr;
  TDictSheet* dict_sheet_ = nullptr;
  TSpellOptionsSheet* options_sheet_ = nullptr;
  int design_width_ = 0;   // the room the pages need, in design pixels
  int design_height_ = 0;
  int shown_page_ = 0;
  bool dirty_ = false;     // changed since built
  bool resets_seen_ = false;
  bool check_queued_ = false;
  Qt::FocusReason last_focus_reason_ = Qt::OtherFocusReason;  // of the latest focus-in
};

}  // namespace lx::qt
