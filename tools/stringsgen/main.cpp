// Writes the strings template of new projects: the built-in default labels, as a new project's
// label file holds them.
//     tolvane_stringsgen OUTFILE
#include "labels/default_labels.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: tolvane_stringsgen OUTFILE\n", stderr);
        return 2;
    }
    std::error_code ec;
    std::filesystem::remove(argv[1], ec);
    return DefaultLabels::WriteDefaultLabels(argv[1]) ? 0 : 1;
}
