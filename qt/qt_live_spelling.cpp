#include "qt/qt_live_spelling.h"
