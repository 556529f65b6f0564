#include "platform/os/IniFile.h"

#include "platform/os/AsciiText.h"
#include "platform/os/SaveFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The blanks around names and values: every whitespace byte but the line feed.
constexpr std::string_view Blanks = " \t\r\v\f";

bool IsBlank(char c)
{
    return Blanks.find(c) != std::string_view::npos;
}

std::string_view Trim(std::string_view s)
{
    return Os::AsciiText::Trim(s, Blanks);
}

// ASCII case-insensitive; bytes from 0x80 up compare exactly.
bool SameName(std::string_view a, std::string_view b)
{
    return Os::AsciiText::SameIgnoringCase(a, b);
}

bool HasLineBreakOrNul(std::string_view s)
{
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

std::string ErrnoText(const char* what, const std::string& path)
{
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

// Writes the whole text to a new file beside the target and renames it over the target.
IniStatus ReplaceFile(const std::string& target, const std::string& text)
{
    struct stat st {};
    bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode))
        return IniStatus::Failure(target + " is not a regular file");
    // Root may write anything; the program still honours a read-only file as Windows does.
    if (exists && (st.st_mode & S_IWUSR) == 0)
        return IniStatus::Failure(target + " is read-only");

    Os::SaveFile file(target);
    if (!file.Open())
        return IniStatus::Failure(ErrnoText("cannot create a temporary file for", target));
    if (!file.Write(text))
        return IniStatus::Failure(ErrnoText("cannot write", target));
    if (!file.Flush())
        return IniStatus::Failure(ErrnoText("cannot flush", target));
    if (!file.Commit())
        return IniStatus::Failure(ErrnoText("cannot replace", target));
    return IniStatus::Success();
}

// The file a write must replace: a symbolic link is followed, so the link stays a link.
std::string WriteTarget(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            std::string target = real;
            std::free(real);
            return target;
        }
    }
    return path;
}

constexpr std::string_view kBom = "\xEF\xBB\xBF";

} // namespace

IniFile::~IniFile() = default;

IniFile IniFile::Load(const std::string& path)
{
    return Load(path, std::nullopt);
}

IniFile IniFile::Load(const std::string& path, std::optional<std::string_view> only)
{
    IniFile file;
    file.path_ = path;
    file.bound_ = true;
    auto buffer = std::make_unique<std::string>();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        file.readable_ = errno == ENOENT;
    } else {
        struct stat st {};
        // Lines are held by 32-bit offsets; no ini file comes near 4 GiB.
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size >= INT32_MAX) {
            file.readable_ = false;
        } else {
            buffer->resize(static_cast<std::size_t>(st.st_size));
            std::size_t got = 0;
            for (;;) {
                if (got == buffer->size())
                    buffer->resize(buffer->size() + 4096);
                ssize_t n = ::read(fd, buffer->data() + got, buffer->size() - got);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0) {
                    file.readable_ = false;
                    got = 0;
                    break;
                }
                if (n == 0)
                    break;
                got += static_cast<std::size_t>(n);
            }
            buffer->resize(got);
        }
        ::close(fd);
    }
    file.storage_.push_back(std::move(buffer));
    file.ParseBuffer(only);
    return file;
}

IniFile IniFile::LoadSection(const std::string& path, std::string_view section)
{
    IniFile file = Load(path, section);
    file.bound_ = false;
    return file;
}

IniFile IniFile::Parse(std::string text)
{
    IniFile file;
    file.storage_.push_back(std::make_unique<std::string>(std::move(text)));
    file.ParseBuffer(std::nullopt);
    return file;
}

void IniFile::ParseBuffer(std::optional<std::string_view> only)
{
    std::string_view all = *storage_.front();
    bool sawEol = false;
    bool inSection = false;
    std::size_t pos = 0;
    // A line ends at LF, at CRLF, or at a CR on its own (files from older systems). The next of
    // each is kept, so that each search runs over the file once.
    std::size_t nextLf = all.find('\n');
    std::size_t nextCr = all.find('\r');
    while (pos < all.size()) {
        std::size_t start = pos;
        if (nextLf != std::string_view::npos && nextLf < pos)
            nextLf = all.find('\n', pos);
        if (nextCr != std::string_view::npos && nextCr < pos)
            nextCr = all.find('\r', pos);
        std::size_t end = std::min(nextLf, nextCr);
        std::string_view text;
        Eol eol = Eol::None;
        if (end == std::string_view::npos) {
            text = all.substr(pos);
            pos = all.size();
        } else {
            text = all.substr(pos, end - pos);
            if (all[end] == '\n') {
                eol = Eol::Lf;
                pos = end + 1;
            } else if (end + 1 < all.size() && all[end + 1] == '\n') {
                eol = Eol::CrLf;
                pos = end + 2;
            } else {
                eol = Eol::Cr;
                pos = end + 1;
            }
            if (!sawEol) {
                newline_ = eol;
                sawEol = true;
            }
        }
        if (only && !inSection) {
            // Until the section is found only its header matters; anything not starting with '['
            // (after blanks) is passed over without a closer look.
            std::size_t i = start == 0 && text.substr(0, kBom.size()) == kBom ? kBom.size() : 0;
            while (i < text.size() && IsBlank(text[i]))
                ++i;
            if (i == text.size() || text[i] != '[')
                continue;
        }
        Line line = Classify(text, eol, start == 0);
        if (only) {
            if (line.kind == Kind::Section) {
                if (inSection)
                    break;
                if (!SameName(line.name(), Trim(*only)))
                    continue;
                inSection = true;
            } else if (!inSection) {
                continue; // a '[' line that opens no section
            }
        }
        if (line.kind == Kind::Section)
            AddSection();
        sections_.back().lines.push_back(line);
    }
    IndexSections();
}

std::size_t IniFile::FoldHash::operator()(std::string_view name) const noexcept
{
    std::size_t h = 14695981039346656037ull;
    for (char c : name) {
        h ^= static_cast<unsigned char>(Os::AsciiText::Lower(c));
        h *= 1099511628211ull;
    }
    return h;
}

bool IniFile::FoldEqual::operator()(std::string_view a, std::string_view b) const noexcept
{
    return SameName(a, b);
}

std::size_t IniFile::SectionKeyHash::operator()(const SectionKey& key) const noexcept
{
    return FoldHash{}(key.name) ^ (static_cast<std::size_t>(key.section) * 0x9E3779B97F4A7C15ull);
}

bool IniFile::SectionKeyEqual::operator()(const SectionKey& a, const SectionKey& b) const noexcept
{
    return a.section == b.section && SameName(a.name, b.name);
}

void IniFile::AddSection()
{
    sections_.emplace_back();
    sections_.back().hasHeader = true;
    sections_.back().id = nextId_++;
}

// A section of a few lines is searched faster than looked up: only larger ones are indexed
// (a values file holds thousands of sections of five lines).
constexpr std::size_t kSearchedLines = 16;

void IniFile::IndexKeys(Section& section)
{
    section.lastKey = 0;
    section.indexed = section.lines.size() > kSearchedLines;
    for (std::size_t i = 1; i < section.lines.size(); ++i) {
        if (section.lines[i].kind != Kind::Key)
            continue;
        if (section.indexed)
            keys_.try_emplace(SectionKey{section.id, section.lines[i].name()}, i);
        section.lastKey = i;
    }
}

void IniFile::UnindexKeys(Section& section)
{
    if (!section.indexed)
        return;
    for (std::size_t i = 1; i < section.lines.size(); ++i)
        if (section.lines[i].kind == Kind::Key)
            keys_.erase(SectionKey{section.id, section.lines[i].name()});
    section.indexed = false;
}

std::optional<std::size_t> IniFile::FindKey(const Section& section, std::string_view key) const
{
    key = Trim(key);
    if (!section.indexed) {
        for (std::size_t i = 1; i < section.lines.size(); ++i)
            if (section.lines[i].kind == Kind::Key && SameName(section.lines[i].name(), key))
                return i;
        return std::nullopt;
    }
    const auto it = keys_.find(SectionKey{section.id, key});
    if (it == keys_.end())
        return std::nullopt;
    return it->second;
}

void IniFile::IndexSections()
{
    byName_.clear();
    keys_.clear();
    std::size_t lines = 0;
    for (const Section& section : sections_)
        lines += section.lines.size();
    keys_.reserve(lines);
    byName_.reserve(sections_.size());
    for (std::size_t s = 1; s < sections_.size(); ++s) {
        byName_.try_emplace(sections_[s].name(), s);
        IndexKeys(sections_[s]);
    }
}

std::string_view IniFile::EolText(Eol eol)
{
    switch (eol) {
    case Eol::Lf: return "\n";
    case Eol::CrLf: return "\r\n";
    case Eol::Cr: return "\r";
    case Eol::None: break;
    }
    return "";
}

IniFile::Line IniFile::Classify(std::string_view text, Eol eol, bool first)
{
    Line line;
    line.data = text.data();
    line.size = static_cast<std::uint32_t>(text.size());
    line.eolKind = eol;
    auto part = [&](std::string_view piece, std::uint32_t& at, std::uint32_t& size) {
        at = static_cast<std::uint32_t>(piece.data() - text.data());
        size = static_cast<std::uint32_t>(piece.size());
    };
    std::string_view body = text;
    if (first && body.substr(0, kBom.size()) == kBom)
        body.remove_prefix(kBom.size());
    body = Trim(body);
    if (body.empty()) {
        line.kind = Kind::Blank;
    } else if (body.front() == ';') {
        line.kind = Kind::Comment;
    } else if (auto close = body.rfind(']'); body.front() == '[' && close != std::string_view::npos) {
        // The name runs to the last ']': "[a]b]" is the section "a]b". Without any ']' the line
        // opens no section and is read as the lines below.
        line.kind = Kind::Section;
        part(Trim(body.substr(1, close - 1)), line.nameAt, line.nameSize);
    } else if (auto eq = body.find('='); eq != std::string_view::npos && eq > 0) {
        part(Trim(body.substr(0, eq)), line.nameAt, line.nameSize);
        part(Trim(body.substr(eq + 1)), line.valueAt, line.valueSize);
        line.kind = line.name().empty() ? Kind::Other : Kind::Key;
    } else if (eq == std::string_view::npos) {
        part(body, line.nameAt, line.nameSize);
        line.kind = Kind::Bare;
    } else {
        line.kind = Kind::Other;
    }
    return line;
}

const IniFile::Section* IniFile::FindSection(std::string_view section) const
{
    const auto it = byName_.find(Trim(section));
    return it == byName_.end() ? nullptr : &sections_[it->second];
}

IniFile::Section* IniFile::FindSection(std::string_view section)
{
    const auto it = byName_.find(Trim(section));
    return it == byName_.end() ? nullptr : &sections_[it->second];
}

std::optional<std::string_view> IniFile::Value(std::string_view section, std::string_view key) const
{
    const Section* found = FindSection(section);
    if (!found)
        return std::nullopt;
    const auto at = FindKey(*found, key);
    if (!at)
        return std::nullopt;
    return found->lines[*at].value();
}

std::vector<std::string> IniFile::SectionNames() const
{
    std::vector<std::string> names;
    for (std::size_t s = 1; s < sections_.size(); ++s)
        if (byName_.at(sections_[s].name()) == s)
            names.emplace_back(sections_[s].name());
    return names;
}

std::vector<std::string> IniFile::KeyNames(std::string_view section) const
{
    std::vector<std::string> names;
    const Section* found = FindSection(section);
    if (!found)
        return names;
    for (std::size_t i = 1; i < found->lines.size(); ++i)
        if (found->lines[i].kind == Kind::Key && FindKey(*found, found->lines[i].name()) == i)
            names.emplace_back(found->lines[i].name());
    return names;
}

std::vector<IniKeyLine> IniFile::SectionLines(std::string_view section) const
{
    std::vector<IniKeyLine> result;
    const Section* found = FindSection(section);
    if (!found)
        return result;
    for (std::size_t i = 1; i < found->lines.size(); ++i) {
        const Line& line = found->lines[i];
        if (line.kind == Kind::Key)
            result.push_back({std::string(line.name()), std::string(line.value())});
        else if (line.kind == Kind::Bare)
            result.push_back({std::string(line.name()), {}, false});
    }
    return result;
}

bool IniFile::HasSectionHeader(std::string_view section) const
{
    return FindSection(section) != nullptr;
}

std::string IniFile::Read(std::string_view section, std::string_view key, std::string_view fallback) const
{
    std::string_view text;
    if (auto value = Value(section, key)) {
        text = Unquote(*value);
    } else {
        text = fallback;
        while (!text.empty() && IsBlank(text.back()))
            text.remove_suffix(1);
    }
    if (auto nul = text.find('\0'); nul != std::string_view::npos)
        text = text.substr(0, nul);
    return std::string(text);
}

std::string_view IniFile::Unquote(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

std::string IniFile::CheckSectionName(std::string_view section)
{
    if (HasLineBreakOrNul(section))
        return "a section name may not hold a line break or NUL";
    if (Trim(section).empty())
        return "a section name may not be empty";
    if (section.find(']') != std::string_view::npos)
        return "a section name may not hold ']'";
    return {};
}

std::string IniFile::CheckKeyName(std::string_view key)
{
    if (HasLineBreakOrNul(key))
        return "a key may not hold a line break or NUL";
    std::string_view k = Trim(key);
    if (k.empty())
        return "a key may not be empty";
    if (k.find('=') != std::string_view::npos)
        return "a key may not hold '='";
    if (k.front() == ';' || k.front() == '[')
        return "a key may not start with ';' or '['";
    return {};
}

std::string IniFile::CheckValue(std::string_view value)
{
    if (HasLineBreakOrNul(value))
        return "a value may not hold a line break or NUL";
    return {};
}

std::string IniFile::CheckBareLine(std::string_view text)
{
    if (HasLineBreakOrNul(text))
        return "a line may not hold a line break or NUL";
    // It must read back as a line without '=': not blank, no comment, no header.
    if (Classify(text, Eol::None, false).kind != Kind::Bare || Trim(text).empty())
        return "the line '" + std::string(text) + "' would not read back as a line without '='";
    return {};
}

std::string IniFile::LineText(const IniKeyLine& line)
{
    if (!line.hasValue)
        return std::string(Trim(line.key));
    return std::string(Trim(line.key)) + '=' + line.value;
}

IniFile::Line IniFile::MakeLine(std::string text)
{
    storage_.push_back(std::make_unique<std::string>(std::move(text)));
    return Classify(*storage_.back(), newline_, false);
}

IniFile::Line* IniFile::LastLine()
{
    for (auto it = sections_.rbegin(); it != sections_.rend(); ++it)
        if (!it->lines.empty())
            return &it->lines.back();
    return nullptr;
}

// The line before the insertion point gets a line end if it was the file's last line without one.
void IniFile::InsertLine(Section& section, std::size_t at, Line line)
{
    Line* before = at > 0 ? &section.lines[at - 1] : nullptr;
    if (before && before->eol().empty())
        before->eolKind = newline_;
    section.lines.insert(section.lines.begin() + static_cast<std::ptrdiff_t>(at), line);
}

void IniFile::AppendSection(std::string_view section, std::span<const IniKeyLine> lines)
{
    // Every section but the one before the first header starts with its header line, so the
    // file's last line is the last section's.
    if (Line* last = LastLine(); last && last->kind != Kind::Blank)
        InsertLine(sections_.back(), sections_.back().lines.size(), MakeLine({}));
    std::string header = "[";
    header += Trim(section);
    header += ']';
    Line headerLine = MakeLine(std::move(header));
    if (Line* last = LastLine(); last && last->eol().empty())
        last->eolKind = newline_;
    AddSection();
    Section& added = sections_.back();
    added.lines.push_back(headerLine);
    for (const auto& kv : lines)
        InsertLine(added, added.lines.size(), MakeLine(LineText(kv)));
    IndexKeys(added);
    byName_.try_emplace(added.name(), sections_.size() - 1);
}

IniStatus IniFile::SetValue(std::string_view section, std::string_view key, std::string_view value)
{
    for (const std::string& why : {CheckSectionName(section), CheckKeyName(key), CheckValue(value)})
        if (!why.empty())
            return IniStatus::Failure(why);
    key = Trim(key);
    Section* found = FindSection(section);
    if (!found) {
        IniKeyLine kv{std::string(key), std::string(value)};
        AppendSection(section, std::span(&kv, 1));
        modified_ = true;
        return IniStatus::Success();
    }
    if (const auto at = FindKey(*found, key)) {
        Line& line = found->lines[*at];
        if (line.value() == Trim(value))
            return IniStatus::Success();
        const Eol eol = line.eolKind;
        std::string text(line.name());
        text += '=';
        text += value;
        line = MakeLine(std::move(text));
        line.eolKind = eol;
        modified_ = true;
        return IniStatus::Success();
    }
    // After the section's last key: only lines without an index (bare lines, blanks, comments)
    // move up behind it.
    const std::size_t at = found->lastKey + 1;
    InsertLine(*found, at, MakeLine(std::string(key) + '=' + std::string(value)));
    if (found->indexed) {
        keys_.try_emplace(SectionKey{found->id, found->lines[at].name()}, at);
        found->lastKey = at;
    } else {
        IndexKeys(*found); // small still, or now large enough to be indexed
    }
    modified_ = true;
    return IniStatus::Success();
}

IniStatus IniFile::DeleteKey(std::string_view section, std::string_view key)
{
    Section* found = FindSection(section);
    if (!found)
        return IniStatus::Success();
    key = Trim(key);
    if (!FindKey(*found, key))
        return IniStatus::Success();
    // Positions behind the deleted lines move: the section's keys are indexed again.
    UnindexKeys(*found);
    auto& lines = found->lines;
    lines.erase(std::remove_if(lines.begin() + 1, lines.end(),
                               [&](const Line& line) { return line.kind == Kind::Key && SameName(line.name(), key); }),
                lines.end());
    IndexKeys(*found);
    modified_ = true;
    return IniStatus::Success();
}

IniStatus IniFile::DeleteSection(std::string_view section)
{
    section = Trim(section);
    bool removed = false;
    for (std::size_t s = 1; s < sections_.size();) {
        if (!SameName(sections_[s].name(), section)) {
            ++s;
            continue;
        }
        // Comment lines right before the next section header describe that section: they stay,
        // now at the end of the section before.
        std::vector<Line>& lines = sections_[s].lines;
        std::size_t cut = lines.size();
        if (s + 1 < sections_.size()) {
            std::size_t tail = lines.size();
            while (tail > 1 && (lines[tail - 1].kind == Kind::Blank || lines[tail - 1].kind == Kind::Comment))
                --tail;
            for (std::size_t i = tail; i < lines.size(); ++i)
                if (lines[i].kind == Kind::Comment) {
                    cut = i;
                    break;
                }
        }
        std::vector<Line>& previous = sections_[s - 1].lines;
        previous.insert(previous.end(), lines.begin() + static_cast<std::ptrdiff_t>(cut), lines.end());
        UnindexKeys(sections_[s]);
        sections_.erase(sections_.begin() + static_cast<std::ptrdiff_t>(s));
        removed = true;
    }
    if (removed) {
        byName_.clear();
        for (std::size_t s = 1; s < sections_.size(); ++s)
            byName_.try_emplace(sections_[s].name(), s);
        modified_ = true;
    }
    return IniStatus::Success();
}

IniStatus IniFile::ReplaceSection(std::string_view section, std::span<const IniKeyLine> lines)
{
    if (auto why = CheckSectionName(section); !why.empty())
        return IniStatus::Failure(why);
    for (const auto& kv : lines) {
        if (!kv.hasValue) {
            if (auto why = CheckBareLine(kv.key); !why.empty())
                return IniStatus::Failure(why);
            continue;
        }
        for (const std::string& why : {CheckKeyName(kv.key), CheckValue(kv.value)})
            if (!why.empty())
                return IniStatus::Failure(why);
    }

    Section* found = FindSection(section);
    if (!found) {
        AppendSection(section, lines);
        modified_ = true;
        return IniStatus::Success();
    }
    // The new lines go where the first old key line was, else after the section's last line of
    // text; comments and other lines keep their places.
    std::vector<Line>& own = found->lines;
    std::optional<std::size_t> at;
    std::size_t lastText = 0;
    std::vector<Line> kept;
    kept.reserve(own.size());
    kept.push_back(own.front());
    for (std::size_t i = 1; i < own.size(); ++i) {
        if (IsSectionLine(own[i].kind)) {
            if (!at)
                at = kept.size();
            continue;
        }
        kept.push_back(own[i]);
        if (own[i].kind != Kind::Blank)
            lastText = kept.size() - 1;
    }
    const std::size_t insertAt = at ? *at : lastText + 1;
    if (at) {
        const auto old = SectionLines(section);
        if (old.size() == lines.size() && std::equal(old.begin(), old.end(), lines.begin()))
            return IniStatus::Success();
    }
    UnindexKeys(*found);
    own = std::move(kept);
    std::vector<Line> added;
    added.reserve(lines.size());
    for (const auto& kv : lines)
        added.push_back(MakeLine(LineText(kv)));
    if (!added.empty()) {
        if (own[insertAt - 1].eol().empty())
            own[insertAt - 1].eolKind = newline_;
        own.insert(own.begin() + static_cast<std::ptrdiff_t>(insertAt), added.begin(), added.end());
    }
    IndexKeys(*found);
    modified_ = true;
    return IniStatus::Success();
}

std::string IniFile::Text() const
{
    std::size_t size = 0;
    for (const Section& section : sections_)
        for (const Line& line : section.lines)
            size += line.text().size() + line.eol().size();
    std::string text;
    text.reserve(size);
    for (const Section& section : sections_)
        for (const Line& line : section.lines) {
            text += line.text();
            text += line.eol();
        }
    return text;
}

IniStatus IniFile::Save()
{
    if (!modified_)
        return IniStatus::Success();
    if (!bound_)
        return IniStatus::Failure("the ini text belongs to no file");
    if (!readable_)
        return IniStatus::Failure("cannot read " + path_ + ", so it is not rewritten");
    IniStatus status = ReplaceFile(WriteTarget(path_), Text());
    if (status)
        modified_ = false;
    return status;
}
