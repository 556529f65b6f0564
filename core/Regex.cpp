/*
 * Compiles a byte pattern once with PCRE2 and runs searches with it. Construction compiles the
 * pattern, adds JIT code and keeps the number of groups. A search allocates its own match data,
 * runs the engine, tries a second time with a larger stack if the JIT ran out of it, and copies
 * the offsets into the caller's match object. That object keeps only a view of the subject, so the
 * text must outlive it.
 */
#include "core/Regex.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <stdexcept>
#include <string>

namespace {

std::string ErrorText(int code)
{
    PCRE2_UCHAR buffer[256];
    if (pcre2_get_error_message(code, buffer, sizeof buffer) < 0)
        return "error " + std::to_string(code);
    return reinterpret_cast<const char*>(buffer);
}

// A large JIT stack for the rare search that the engine's default one (32 KB) cannot hold, such
// as a greedy group over a line of a few hundred thousand characters. Made for that search only,
// so nothing outlives a call into the library.
struct LargeStack {
    // The stack starts at 64 KB and may grow to 64 MB. Either creation can return null, so Search
    // tests both pointers before it tries again.
    pcre2_jit_stack* stack = pcre2_jit_stack_create(64 * 1024, 64 * 1024 * 1024, nullptr);
    pcre2_match_context* context = pcre2_match_context_create(nullptr);
    LargeStack()
    {
        if (stack && context)
            pcre2_jit_stack_assign(context, nullptr, stack);
    }
    ~LargeStack()
    {
        pcre2_match_context_free(context);
        pcre2_jit_stack_free(stack);
    }
    LargeStack(const LargeStack&) = delete;
    LargeStack& operator=(const LargeStack&) = delete;
};

} // namespace

struct Regex::Code {
    pcre2_code* code = nullptr;
    ~Code() { pcre2_code_free(code); }
};

Regex::Regex(std::string_view pattern) : code_(std::make_unique<Code>())
{
    int error = 0;
    PCRE2_SIZE offset = 0;
    code_->code =
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), 0, &error, &offset, nullptr);
    if (!code_->code)
        throw std::invalid_argument("regular expression '" + std::string(pattern) + "' does not compile at " +
                                    std::to_string(offset) + ": " + ErrorText(error));
    pcre2_jit_compile(code_->code, PCRE2_JIT_COMPLETE); // without JIT the interpreter still works
    uint32_t captures = 0;
    pcre2_pattern_info(code_->code, PCRE2_INFO_CAPTURECOUNT, &captures);
    groups_ = captures;
}

// These are defaulted here because unique_ptr needs the complete Code to delete it. A moved-from
// Regex holds no code and must be assigned to before it searches again.
Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

bool Regex::Search(std::string_view subject, RegexMatch& match, std::size_t start) const
{
    match.subject_ = subject;
    // Cleared ahead of the early returns, so after a failed search no group of an older match
    // still counts as matched.
    match.spans_.clear();
    // A start equal to the size is allowed, since a pattern that matches the empty text can match
    // at the end.
    if (start > subject.size())
        return false;
    std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data(
        pcre2_match_data_create_from_pattern(code_->code, nullptr), &pcre2_match_data_free);
    if (!data)
        throw std::bad_alloc();
    // An empty view may have a null data pointer, which the engine refuses.
    static const char empty = 0;
    const char* text = subject.empty() ? &empty : subject.data();
    int rc =
        pcre2_match(code_->code, reinterpret_cast<PCRE2_SPTR>(text), subject.size(), start, 0, data.get(), nullptr);
    if (rc == PCRE2_ERROR_JIT_STACKLIMIT) {
        LargeStack large;
        if (large.stack && large.context)
            rc = pcre2_match(code_->code, reinterpret_cast<PCRE2_SPTR>(text), subject.size(), start, 0, data.get(),
                             large.context);
    }
    if (rc == PCRE2_ERROR_NOMATCH)
        return false;
    if (rc < 0)
        throw std::runtime_error("regular expression search failed on a text of " + std::to_string(subject.size()) +
                                 " characters: " + ErrorText(rc));
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.get());
    match.spans_.resize(groups_ + 1, {RegexMatch::npos, 0});
    // rc is the highest matched group plus one. For (a)|(b)|(c) on "b" it is 3: group 1 is skipped
    // as unset, group 2 becomes {0, 1}, and group 3 keeps {npos, 0}.
    for (std::size_t g = 0; g <= groups_ && g < static_cast<std::size_t>(rc); ++g) {
        if (ovector[2 * g] == PCRE2_UNSET)
            continue;
        match.spans_[g] = {ovector[2 * g], ovector[2 * g + 1] - ovector[2 * g]};
    }
    return true;
}

bool Regex::Search(std::string_view subject) const
{
    RegexMatch m;
    return Search(subject, m);
}
