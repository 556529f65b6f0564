/*
 * Tracks the newest set in a global pointer; each set remembers the one before it.
 */
#include "shell/MapWindows.h"

namespace {

MapWindows* g_current = nullptr;

} // namespace

MapWindows::MapWindows() : outer_(g_current)
{
    g_current = this;
}

MapWindows::~MapWindows()
{
    if (g_current == this)
        g_current = outer_;
}

MapWindows* MapWindows::Current()
{
    return g_current;
}
