// Open and save file dialogs, and message boxes.
#pragma once
#include <string>
#include <vector>

#include "host/core/components.h"
#include "host/ui/widgetset.h"

namespace lx {

class TOpenDialog : public TComponent {
 public:
  explicit TOpenDialog(TComponent* owner);

  std::string Title;
  std::string Filter;  // "Description|pattern|Description|pattern"
  int FilterIndex = 1;
  std::string DefaultExt;  // without its dot
  std::string InitialDir;
  std::string FileName;
  TOpenOptions Options{ofHideReadOnly};
  std::int32_t HelpContext = 0;

  // The files chosen by the last Execute, the first being FileName.
  const std::vector<std::string>& Files() const { return files_; }

  // Shows the dialog; true and FileName set when the user chose a file.
  bool Execute();

 protected:
  bool save_ = false;

 private:
  std::vector<std::string> files_;
};

class TSaveDialog : public TOpenDialog {
 public:
  explicit TSaveDialog(TComponent* owner);
};

// A message box with an icon by type, the given buttons and a caption by type
// ("Warning", "Error", "Information", "Confirmation"; the application's title for
// mtCustom); returns the result of the button pressed.
TModalResult MessageDlg(const std::string& message, TMsgDlgType type, TMsgDlgButtons buttons, int help_context = 0);
// MessageDlg with a caption of the caller's.
TModalResult MessageDlgCaption(const std::string& caption, const std::string& message, TMsgDlgType type,
                               TMsgDlgButtons buttons, int help_context = 0);
// A message with an OK button and no icon, titled with the application's title.
void ShowMessage(const std::string& message);

}  // namespace lx
