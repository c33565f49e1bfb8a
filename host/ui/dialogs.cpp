/*
 * Turns the open or save dialog's fields into a file-dialog request for the widget set and copies
 * a successful answer back into them. It also builds message boxes whose caption comes from the
 * message type or from the application's title. TSaveDialog differs from TOpenDialog only by the
 * save flag its constructor sets, which Execute passes on. MessageDlg and ShowMessage both go
 * through MessageDlgCaption.
 */
#include "host/ui/dialogs.h"

#include "host/core/application.h"

namespace lx {

TOpenDialog::TOpenDialog(TComponent* owner) : TComponent(owner) {}

bool TOpenDialog::Execute() {
  TFileDialogRequest request;
  request.Save = save_;
  request.Title = Title;
  request.Filter = Filter;
  request.FilterIndex = FilterIndex;
  request.DefaultExt = DefaultExt;
  request.InitialDir = InitialDir;
  request.FileName = FileName;
  request.Options = Options;
  const TFileDialogAnswer answer = WidgetSet().FileDialog(request);
  // A cancelled dialog, or an answer with no files, leaves FileName, FilterIndex and the previous
  // Files list as they were.
  if (!answer.Ok || answer.Files.empty()) return false;
  files_ = answer.Files;
  // FileName takes the first chosen file, so after a successful Execute Files().front() equals
  // FileName.
  FileName = files_.front();
  FilterIndex = answer.FilterIndex;
  return true;
}

TSaveDialog::TSaveDialog(TComponent* owner) : TOpenDialog(owner) { save_ = true; }

namespace {
std::string caption_of(TMsgDlgType type) {
  switch (type) {
    case mtWarning: return "Warning";
    case mtError: return "Error";
    case mtInformation: return "Information";
    case mtConfirmation: return "Confirmation";
    // mtCustom and any other type fall back to the application's title.
    default: return Application().Title;
  }
}
}  // namespace

TModalResult MessageDlgCaption(const std::string& caption, const std::string& message, TMsgDlgType type,
                               TMsgDlgButtons buttons, int help_context) {
  TMessageBoxRequest box;
  box.Text = message;
  box.Caption = caption;
  box.Type = type;
  // An empty button set becomes a single OK button, so the box always has one button.
  box.Buttons = buttons.Empty() ? TMsgDlgButtons{mbOK} : buttons;
  box.HelpContext = help_context;
  return WidgetSet().MessageBox(box);
}

TModalResult MessageDlg(const std::string& message, TMsgDlgType type, TMsgDlgButtons buttons, int help_context) {
  return MessageDlgCaption(caption_of(type), message, type, buttons, help_context);
}

// The caption is passed directly rather than taken from caption_of, and mtCustom is the type
// passed.
void ShowMessage(const std::string& message) { MessageDlgCaption(Application().Title, message, mtCustom, {mbOK}); }

}  // namespace lx
