// The message loop of a program with forms: posted events first, then the widgetset's
// input, then painting. A modal form's loop and RunApplication are built on
// HandleMessage. Linking the host's user interface installs it into the application
// object, so ProcessMessages, help and error messages go through the widgetset.
#pragma once

namespace lx {

class TCustomForm;

// Delivers one pending message (a posted event first, else the widgetset's input), or,
// with nothing pending, repaints and waits for input (the widgetset's WaitMessage).
void HandleMessage();

// The main window: RunApplication shows it and handles messages until the program
// terminates, which closing the main form does.
TCustomForm* MainForm();
void SetMainForm(TCustomForm* form);
void RunApplication();

// Makes the widgetset the application's user interface; runs when the program starts.
void install_user_interface();

}  // namespace lx
