#include "tests/qt/qt_fixture.h"
