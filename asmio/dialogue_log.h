#pragma once
// The talk-handler functions report under one source name, whichever file holds them.
#include "core/error_lines.h"

#define DLG_ERROR(function, message) ::ErrorLines::Error("dialogue_functions", __LINE__, function, message)
#define DLG_WARNING(function, message) ::ErrorLines::Warning("dialogue_functions", __LINE__, function, message)
