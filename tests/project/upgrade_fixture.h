#pragma once
// Old projects for the upgrade tests: a project folder as a release of the given version left it,
// holding what the steps from that version on read, and a small program values template.
#include "test_folder.h"

#include "project/upgrade_prompt.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace UpgradeFixture {

// The template's max-HP offset (where the game keeps the word); the old literal is 0x2d9d6.
inline const char* const kTemplateHpMax = "0x2D9B6";

struct TemplateOptions {
    std::set<std::string> leave_out; // sections the template lacks
};

// Writes "<dir>/Tolvane.values.template".
void write_template(const std::string& dir, const TemplateOptions& options = {});

// Writes Quest.do1rom and its files into dir as a project of that version (-1: no version key).
void write_old_project(const std::string& dir, int version);

// Sets up the program folder with its template and answers the upgrade's questions.
class Test : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string program_folder() const { return root / "prog"; }
    std::string project_folder() const { return root / "Quest"; }
    std::string project_file() const { return root / "Quest/Quest.do1rom"; }
    std::string in_project(const std::string& name) const { return project_folder() + "/" + name; }

    TestFolder::Scratch root;
    std::deque<bool> answers; // OK (true) or Cancel for each question, in order
    std::vector<std::pair<UpgradePrompt::Kind, std::string>> asked;
};

} // namespace UpgradeFixture
