// Test main of the programs that build the program's dialogs: every test runs inside the
// application object the program's start makes, so each dialog gets the program's fonts.
#include "tests/support/app/ProgramApp.h"
#include "tests/support/qt/QtTestRun.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    return TestSupport::RunQtTests(argc, argv, [] {
        TestSupport::ProgramApp app;
        return RUN_ALL_TESTS();
    });
}
