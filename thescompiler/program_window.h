// The compiler window as the program's main window, kept apart from the forms' headers
// so that the command line includes none of them.
#pragma once

namespace lx::thesc {

// Runs the compiler window until it closes and returns the exit status. When no window
// can be shown (no window backend linked, or no display): with asked_for_gui an error
// on standard error and status 2, else the usage on standard output and status 0.
int OpenThesaurusCompilerWindow(bool asked_for_gui, const char* usage);

}  // namespace lx::thesc
