// Test main of the programs that need Qt but not the application object of the dialogs.
#include "tests/support/qt/QtTestRun.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    return TestSupport::RunQtTests(argc, argv, [] { return RUN_ALL_TESTS(); });
}
