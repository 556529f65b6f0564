/*
 * Runs the fixture generator with a fixed seed, then a Python script over the manifest it wrote,
 * and parses the script's tab-separated output into one Expected object. The first field of each
 * row is a tag that picks the table the row goes to. Detail rows (EB, ER, PB) are added to the
 * latest E or P row, so the script has to print a parent before its details. Fields are read with
 * at() and stoi, so a short or non-numeric row throws instead of leaving a default behind.
 */
#include "class_oracle.h"

#include "tests/support/ScratchFolder.h"
#include "tests/support/ToolRun.h"

#include <fstream>
#include <memory>
#include <sstream>

namespace ClassOracle {

namespace {

// Splits at tabs. An empty field in the middle is kept, but getline yields nothing after a final
// tab, so "a\tb\t" gives two fields and an empty line gives none.
std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> f;
    std::istringstream in(line);
    for (std::string w; std::getline(in, w, '\t');)
        f.push_back(w);
    return f;
}

} // namespace

const Expected& Expect()
{
    // Lives as long as the result, because folder is this object's path.
    static std::unique_ptr<TestSupport::ScratchFolder> scratch;
    static std::unique_ptr<Expected> e;
    if (e)
        return *e;
    scratch = std::make_unique<TestSupport::ScratchFolder>("classgen");
    e = std::make_unique<Expected>();
    e->folder = scratch->path();
    TestSupport::RunTool({TOLVANE_PYTHON, TOLVANE_FIXTUREGEN, "rom", "--out", e->folder, "--seed", "1"}, e->folder,
                         e->folder + "/tool.log");
    TestSupport::RunTool(
        {TOLVANE_PYTHON, TOLVANE_SOURCE_DIR "/tests/editors/characters/expect_classes.py", e->folder + "/game.json"},
        e->folder, e->folder + "/classes.tsv");
    std::ifstream in(e->folder + "/classes.tsv");
    for (std::string line; std::getline(in, line);) {
        const auto f = Fields(line);
        if (f.empty())
            continue;
        const auto n = [&](std::size_t i) { return std::stoi(f.at(i)); };
        const std::string& t = f[0];
        if (t == "S") {
            for (int i = 0; i < 6; ++i)
                e->shared[static_cast<std::size_t>(i)] = n(static_cast<std::size_t>(i) + 1);
        } else if (t == "G") {
            e->engine[f.at(1)] = n(2);
        } else if (t == "R") {
            // R has one more field before its numbers, so r[0] comes from field 2 and r[12] from
            // field 14.
            std::array<int, 13> r{};
            for (std::size_t i = 0; i < 13; ++i)
                r[i] = n(i + 2);
            e->records.push_back(r);
        } else if (t == "L") {
            e->levels[n(1)].push_back({n(3), n(4)});
        } else if (t == "X") {
            e->exp.push_back(n(2));
        } else if (t == "T") {
            // Fields 1 and 2 are the class and view that form the key; the 15 numbers start at
            // field 3. Rows of one key keep the order they are printed in.
            std::array<int, 15> r{};
            for (std::size_t i = 0; i < 15; ++i)
                r[i] = n(i + 3);
            e->totals[{n(1), n(2)}].push_back(r);
        } else if (t == "E") {
            EngineEdit x;
            x.name = f.at(1);
            x.group = f.at(2);
            x.choice1 = n(3);
            x.choice2 = n(4);
            // A lone "-" stands for no reference.
            x.reference = f.at(5) == "-" ? "" : f.at(5);
            e->engineEdits.push_back(x);
        } else if (t == "EB") {
            e->engineEdits.back().bytes.push_back({std::stoll(f.at(1)), n(2), n(3)});
        } else if (t == "ER") {
            for (std::size_t i = 1; i < f.size(); ++i)
                e->engineEdits.back().refBytes.push_back(static_cast<std::uint8_t>(n(i)));
        } else if (t == "P") {
            e->pastes.push_back({n(1), n(2), n(3), {}});
        } else if (t == "A") {
            Action a;
            a.what = f.at(1);
            if (a.what == "class") {
                a.n = n(2);
            } else if (a.what == "type") {
                a.field = f.at(2);
                a.text = f.at(3);
            } else if (a.what == "box" || a.what == "spell") {
                a.n = n(2);
                a.value = n(3);
            } else if (a.what == "exp") {
                a.n = n(2);
                a.text = f.at(3);
            } else if (a.what == "pick") {
                a.field = f.at(2);
                a.value = n(3);
            }
            e->session.push_back(a);
        } else if (t == "AB") {
            e->sessionBytes.push_back({std::stoll(f.at(1)), n(2), n(3)});
        } else if (t == "AR") {
            // Field 1 is the reference's name, so its bytes start at field 2.
            Bytes b;
            for (std::size_t i = 2; i < f.size(); ++i)
                b.push_back(static_cast<std::uint8_t>(n(i)));
            e->sessionReferences[f.at(1)] = b;
        } else if (t == "PB") {
            e->pastes.back().changed.push_back({std::stoll(f.at(1)), n(2), n(3)});
        }
    }
    return *e;
}

} // namespace ClassOracle
