/*
 * Binds each class name a stored form may name to the type it builds, with one RegisterClass call
 * per form, control, menu, dialog and timer type that the toolkit header brings in.
 */
#include "host/ui/toolkit.h"

namespace lx {

// Every string is spelled exactly like its template argument, so a new control type is added here
// as one more line of the same form.
void register_ui_classes() {
  RegisterClass<TForm>("TForm");
  RegisterClass<TButton>("TButton");
  RegisterClass<TBitBtn>("TBitBtn");
  RegisterClass<TSpeedButton>("TSpeedButton");
  RegisterClass<TCheckBox>("TCheckBox");
  RegisterClass<TRadioGroup>("TRadioGroup");
  RegisterClass<TLabel>("TLabel");
  RegisterClass<TEdit>("TEdit");
  RegisterClass<TMemo>("TMemo");
  RegisterClass<TRichEdit>("TRichEdit");
  RegisterClass<TListBox>("TListBox");
  RegisterClass<TComboBox>("TComboBox");
  RegisterClass<TGroupBox>("TGroupBox");
  RegisterClass<TPanel>("TPanel");
  RegisterClass<TPageControl>("TPageControl");
  RegisterClass<TTabSheet>("TTabSheet");
  RegisterClass<TStringGrid>("TStringGrid");
  RegisterClass<TStatusBar>("TStatusBar");
  RegisterClass<TProgressBar>("TProgressBar");
  RegisterClass<TPaintBox>("TPaintBox");
  RegisterClass<TTimer>("TTimer");
  RegisterClass<TPopupMenu>("TPopupMenu");
  RegisterClass<TMenuItem>("TMenuItem");
  RegisterClass<TOpenDialog>("TOpenDialog");
  RegisterClass<TSaveDialog>("TSaveDialog");
}

}  // namespace lx
