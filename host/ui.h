// Everything for writing a form: the application, forms, every control, menus, dialogs,
// timers, and the widgetset with its headless implementation.
#pragma once
#include "host/application.h"
#include "host/buttons.h"
#include "host/containers.h"
#include "host/controls.h"
#include "host/dialogs.h"
#include "host/displays.h"
#include "host/forms.h"
#include "host/graphics.h"
#include "host/grids.h"
#include "host/headless.h"
#include "host/lists.h"
#include "host/menus.h"
#include "host/textcontrols.h"
#include "host/timers.h"
#include "host/widgetset.h"

namespace lx {

// Registers the classes of forms and controls under their names, so that stored forms
// holding them can be read and written.
void register_ui_classes();

}  // namespace lx
