#pragma once
// A compiled regular expression over bytes (PCRE2 with JIT). Unlike std::regex it does not recurse
// per character, so a long line cannot exhaust the stack; a match that would take too long fails
// with std::runtime_error instead.
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

class RegexMatch;

class Regex {
public:
    // Throws std::invalid_argument when the pattern does not compile.
    explicit Regex(std::string_view pattern);
    ~Regex();
    Regex(Regex&&) noexcept;
    Regex& operator=(Regex&&) noexcept;
    Regex(const Regex&) = delete;
    Regex& operator=(const Regex&) = delete;

    // Finds the first match at or after `start`. False when there is none; throws
    // std::runtime_error when the engine gives up (match or stack limit).
    bool Search(std::string_view subject, RegexMatch& match, std::size_t start = 0) const;
    bool Search(std::string_view subject) const;

    std::size_t GroupCount() const { return groups_; }

private:
    struct Code;
    std::unique_ptr<Code> code_;
    std::size_t groups_ = 0;
};

// The groups of the last successful search; group 0 is the whole match.
class RegexMatch {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    bool Matched(std::size_t group) const { return group < spans_.size() && spans_[group].first != npos; }
    std::size_t Position(std::size_t group) const { return spans_.at(group).first; }
    std::size_t Length(std::size_t group) const { return Matched(group) ? spans_[group].second : 0; }
    std::size_t End(std::size_t group) const { return Position(group) + Length(group); }
    std::string_view Str(std::size_t group) const
    {
        return Matched(group) ? subject_.substr(spans_[group].first, spans_[group].second) : std::string_view();
    }
    std::size_t Size() const { return spans_.size(); }

private:
    friend class Regex;
    std::string_view subject_;
    std::vector<std::pair<std::size_t, std::size_t>> spans_;
};
