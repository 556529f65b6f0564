// The evaluator against the real ca65: random definitions over the include files' grammar (a
// fixed seed), written to an include file that ca65 assembles, printing each value. Every value
// must agree on its low 32 bits: ca65 computes in 64 bits, the evaluator wraps at 32.
#include "core/expression_evaluator.h"
#include "platform/os/ProcessRunner.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

__extension__ typedef __int128 Exact; // wide enough for any product of two bounded values

// The names every definition may use, besides the definitions before it. BEEF is made of
// hexadecimal letters, so a name cannot be told from digits by its letters.
const std::vector<std::pair<std::string, int>> kBaseNames = {
    {"SIZE", 3}, {"NEG", -2},        {"BASE", 0x6000},  {"OFFSET", 0x40},
    {"BEEF", 7}, {"ITEM_COUNT", 16}, {"MAXV", INT_MAX}, {"MINV", INT_MIN},
};

// Keeps every value far inside ca65's 64 bits, so that its results are exact.
constexpr Exact kBound = Exact{1} << 62;

bool Fits32(Exact v)
{
    return v >= INT_MIN && v <= INT_MAX;
}

struct Term {
    std::string text;
    Exact value = 0;
};

// Draws expressions of the grammar: a sum of products of operands; an operand is a decimal, "$"
// or "%" number, a name, a minus sign before an operand, or a bracketed sum; blanks anywhere
// between tokens. Each part carries its exact value, so that no division sees a divisor of 0
// or an operand beyond 32 bits (where a 32-bit and a 64-bit quotient differ) and nothing leaves
// the bound.
class Generator {
public:
    explicit Generator(std::uint32_t seed) : random_(seed)
    {
        for (const auto& [name, value] : kBaseNames)
            names_.push_back({name, value});
    }

    void Define(const std::string& name, Exact value) { names_.push_back({name, value}); }

    Term Expression()
    {
        for (;;) {
            Term t = Sum(3);
            if (t.text.size() <= 160)
                return t;
        }
    }

private:
    std::uint32_t Below(std::uint32_t n) { return static_cast<std::uint32_t>(random_() % n); }

    std::string Blank()
    {
        switch (Below(8)) {
        case 0: return " ";
        case 1: return "  ";
        case 2: return "\t";
        case 3: return " ";
        default: return "";
        }
    }

    Term Sum(int depth)
    {
        Term sum = Product(depth);
        const std::uint32_t more = Below(4);
        for (std::uint32_t i = 0; i < more; ++i) {
            const bool minus = Below(2) == 0;
            Term next = Product(depth);
            const Exact value = minus ? sum.value - next.value : sum.value + next.value;
            if (value > kBound || value < -kBound)
                break;
            sum.text += Blank() + (minus ? "-" : "+") + Blank() + next.text;
            sum.value = value;
        }
        return sum;
    }

    Term Product(int depth)
    {
        Term product = Operand(depth);
        const std::uint32_t more = Below(3);
        for (std::uint32_t i = 0; i < more; ++i) {
            Term next = Operand(depth);
            Exact value = 0;
            const bool divide = Below(2) == 0;
            if (divide) {
                if (next.value == 0 || !Fits32(product.value) || !Fits32(next.value))
                    break;
                value = product.value / next.value; // truncated toward zero, as in ca65
            } else {
                value = product.value * next.value;
                if (value > kBound || value < -kBound)
                    break;
            }
            product.text += Blank() + (divide ? "/" : "*") + Blank() + next.text;
            product.value = value;
        }
        return product;
    }

    Term Operand(int depth)
    {
        const std::uint32_t kind = Below(depth > 0 ? 10 : 8);
        if (kind < 3)
            return Number();
        if (kind < 6) {
            const auto& [name, value] = names_[Below(static_cast<std::uint32_t>(names_.size()))];
            return {name, value};
        }
        if (kind < 8) {
            Term inner = depth > 0 && Below(3) == 0 ? Bracket(depth) : Operand(0);
            return {"-" + Blank() + inner.text, -inner.value};
        }
        return Bracket(depth);
    }

    Term Bracket(int depth)
    {
        Term inner = Sum(depth - 1);
        return {"(" + Blank() + inner.text + Blank() + ")", inner.value};
    }

    Term Number()
    {
        std::uint32_t value = 0;
        switch (Below(4)) {
        case 0: value = Below(10); break;
        case 1: value = Below(256); break;
        case 2: value = Below(65536); break;
        default: value = random_() & 0x7FFFFFFFu; break;
        }
        std::string text;
        switch (Below(3)) {
        case 0: text = std::to_string(value); break;
        case 1: {
            std::ostringstream hex;
            hex << (Below(2) ? std::uppercase : std::nouppercase) << std::hex << value;
            text = "$" + hex.str();
            break;
        }
        default: {
            value &= 0xFFFFF; // keeps binary numbers readable
            text = "%";
            for (int bit = 19; bit >= 0; --bit)
                if (value >> bit || bit == 0)
                    text += (value >> bit) & 1 ? '1' : '0';
            break;
        }
        }
        return {text, value};
    }

    std::mt19937 random_;
    std::vector<std::pair<std::string, Exact>> names_;
};

std::string FindOnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

TEST(ExpressionAgainstCa65, RandomDefinitionsAgreeOnTheLow32Bits)
{
    const std::string ca65 = FindOnPath("ca65");
    ASSERT_FALSE(ca65.empty()) << "ca65 (Debian package cc65) is needed on PATH";

    constexpr int kCount = 2000;
    Generator generator(20261227);
    std::map<std::string, int> map;
    std::string include, source = ".include \"defs.inc\"\n";
    for (const auto& [name, value] : kBaseNames) {
        include += name + " = " + std::to_string(value) + "\n";
        map[name] = value;
    }
    struct Definition {
        std::string name, text;
        bool evaluated = false;
        int value = 0;
    };
    std::vector<Definition> definitions;
    for (int i = 0; i < kCount; ++i) {
        const std::string name = "E" + std::to_string(1000 + i);
        const Term term = generator.Expression();
        Definition d{name, term.text};
        try {
            d.value = evaluate_expression(term.text, map, include_number_pattern);
            d.evaluated = true;
        } catch (const std::exception& e) {
            ADD_FAILURE() << name << " = " << term.text << ": the evaluator refused it: " << e.what();
        }
        // A later definition uses the 32-bit value the evaluator gave (or would have given).
        map[name] = d.evaluated ? d.value : static_cast<int>(static_cast<std::uint32_t>(term.value));
        generator.Define(name, term.value);
        include += name + " = " + term.text + "\n";
        source += ".out .sprintf(\"%d\", " + name + ")\n";
        definitions.push_back(std::move(d));
    }

    TestSupport::ScratchFolder dir{"ca65expr"};
    TestSupport::WriteText(dir.file("defs.inc"), include);
    TestSupport::WriteText(dir.file("values.s"), source);
    Os::ProcessRequest request;
    request.program = ca65;
    request.args = {"values.s", "-o", "values.o"};
    request.working_folder = dir.path();
    request.stdout_path = dir.file("values.txt");
    const Os::ProcessResult result = Os::RunProcess(request);
    ASSERT_TRUE(result.started);
    ASSERT_EQ(result.exit_code, 0) << "ca65 refused the definitions (its messages are above)";

    std::istringstream printed(TestSupport::ReadText(dir.file("values.txt")));
    std::string line;
    int mismatches = 0;
    for (const Definition& d : definitions) {
        ASSERT_TRUE(std::getline(printed, line)) << "ca65 printed no value for " << d.name;
        const long long assembled = std::stoll(line);
        if (!d.evaluated)
            continue;
        if (static_cast<std::uint32_t>(assembled) != static_cast<std::uint32_t>(d.value) && ++mismatches <= 20)
            ADD_FAILURE() << d.name << " = " << d.text << ": ca65 gives " << assembled << ", the evaluator " << d.value;
    }
    EXPECT_EQ(mismatches, 0) << "definitions that differ from ca65";
}

} // namespace
