#pragma once
// The project holds a pointer to the application settings and reads them (the library trust check
// also records its answers there); the settings class itself, with no Qt in its header, belongs
// to the program's dialog framework.
#include "ui/AppSettings.h"
