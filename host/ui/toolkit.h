// Everything for writing a form: the application, forms, every control, menus, dialogs,
// timers, and the widgetset with its headless implementation.
#pragma once
#include "host/core/application.h"
#include "host/ui/buttons.h"
#include "host/ui/containers.h"
#include "host/ui/controls.h"
#include "host/ui/dialogs.h"
#include "host/ui/displays.h"
#include "host/ui/edit_controls.h"
#include "host/ui/forms.h"
#include "host/ui/graphics.h"
#include "host/ui/grids.h"
#include "host/ui/headless_widgetset.h"
#include "host/ui/list_controls.h"
#include "host/ui/menus.h"
#include "host/ui/message_loop.h"
#include "host/ui/timers.h"
#include "host/ui/widgetset.h"

namespace lx {

// Registers the classes of forms and controls under their names, so that stored forms
// holding them can be read and written.
void register_ui_classes();

}  // namespace lx
