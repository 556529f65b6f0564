// Every dialog template built into the program passes the layout check, its captions measured in
// the template's font and in the application's dialog font.
#include "ui/FontSet.h"

#include "platform/ui/layout_check.h"
#include "platform/ui/resource_table.h"

#include <gtest/gtest.h>

TEST(EmbeddedLayout, EveryTemplatePassesTheLayoutCheck)
{
    FontSet fonts;
    fonts.Create();
    std::vector<QFont> more;
    if (fonts.Dialog())
        more.push_back(fonts.Dialog()->ToQFont());
    EXPECT_FALSE(more.empty()) << "the application's dialog font";
    const std::vector<std::string> problems = Gui::LayoutCheck::CheckAll(Gui::ProgramResources(), more);
    std::string all;
    for (const std::string& p : problems)
        all += p + "\n";
    EXPECT_TRUE(problems.empty()) << all;
}
