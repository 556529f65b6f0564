/*
 * Writes lists and maps as counted, bracketed text and parses them back. The write_delimited and
 * read_delimited overloads supply the handling of one element, while write_container and
 * read_container do the framing; structs and map values nest further lists through the same
 * overloads. The count drives reading, and brackets and separators are checked against the format.
 * A failed extraction is not tested where it happens: get() on a failed stream returns end of
 * file, so the next expected symbol does not match and the reader throws.
 */
#include "core/container_text.h"

#include "core/string_functions.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <typeinfo>

namespace {

template <class T>
std::string type_name()
{
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, hence free as the deleter. If it fails, the
    // mangled name is used.
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status),
                                                     &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(typeid(T).name());
}

template <class C>
delimiter_format checked_format(const std::string& spec)
{
    delimiter_format f = parse_delimiter_format(spec);
    if (!f.valid)
        throw std::runtime_error("delimiter format is invalid for " + type_name<C>());
    return f;
}

// The characters that end an element of a container.
std::string element_terminators(const delimiter_format& f)
{
    // The braces make a string of three characters, NUL included, so a NUL in the input also ends
    // a text element.
    return std::string{f.separator, f.body_close, '\0'};
}

// --- writing --------------------------------------------------------------------------------------

[[noreturn]] void refuse(std::string_view what, std::string_view text, std::string_view reason)
{
    throw std::invalid_argument("can't write " + std::string(what) + " '" + std::string(text) +
                                "' as delimited text: it " + std::string(reason));
}

// A text element is read back up to the first terminator, so it may hold none of them.
void check_text(std::string_view what, std::string_view text, const delimiter_format& f)
{
    if (text.find(f.separator) != std::string_view::npos)
        refuse(what, text, std::string("holds the separator '") + f.separator + "'");
    if (text.find(f.body_close) != std::string_view::npos)
        refuse(what, text, std::string("holds the closing '") + f.body_close + "'");
    if (text.find('\0') != std::string_view::npos)
        refuse(what, text, "holds a NUL character");
}

// A word is read with formatted input: it must be non-empty and free of white space.
void check_word(std::string_view what, std::string_view text)
{
    // Formatted input skips blanks, so an empty name would make the reader take the next field for
    // it: "1  vec<0>[] vec<0>[]" would yield the name "vec<0>[]".
    if (text.empty())
        refuse(what, text, "is empty");
    for (char c : text)
        if (Strings::IsSpace(c))
            refuse(what, text, "holds white space");
}

// These texts stand between back quotes, so separators, brackets and blanks may occur in them;
// only the quote itself would end them early.
void check_quoted(std::string_view what, std::string_view text)
{
    if (text.find('`') != std::string_view::npos)
        refuse(what, text, "holds a back quote");
}

// With the vector format, the texts a and b give "vec<2>[a, b]". The count tells an empty list,
// "vec<0>[]", from a list of one empty text, "vec<1>[]". If an element is refused, what was
// written before it stays in the stream.
template <class C, class WriteElement>
std::ostream& write_container(std::ostream& os, const C& c, const std::string& spec, WriteElement write_element)
{
    const delimiter_format f = checked_format<C>(spec);
    os << f.tag << f.head_open << c.size() << f.head_close << f.body_open;
    bool first = true;
    for (const auto& element : c) {
        if (!first)
            os << f.separator << ' ';
        first = false;
        write_element(os, element, f);
    }
    return os << f.body_close;
}

// --- reading --------------------------------------------------------------------------------------

// Reads the tag, the count and the opening of the body; returns the count.
template <class C>
std::size_t read_head(std::istream& is, const delimiter_format& f)
{
    // The text before the head's opening must be the tag exactly; reading stops as soon as it cannot be.
    std::string tag;
    // With the tag "vec", the input "vector<1>" is given up after "vect", the first length that is
    // too long. Input that ends right after an intact tag passes the comparison below and fails at
    // the closing head symbol instead.
    for (;;) {
        int c = is.get();
        if (c == std::char_traits<char>::eof() || static_cast<char>(c) == f.head_open)
            break;
        tag.push_back(static_cast<char>(c));
        if (tag.size() > f.tag.size())
            break;
    }
    if (tag != f.tag)
        throw std::runtime_error("bad type tag");
    std::size_t count = 0;
    is >> count;
    // A count that could not be read leaves the stream failed, so get() returns end of file and
    // the error is raised here.
    if (is.get() != std::char_traits<char>::to_int_type(f.head_close))
        throw std::runtime_error("bad closing head symbol");
    if (is.get() != std::char_traits<char>::to_int_type(f.body_open))
        throw std::runtime_error("bad opening body symbol");
    return count;
}

// Takes one character from the stream whether it matches or not, so after a false result the
// caller can't test the same character for something else.
bool next_is(std::istream& is, char expected)
{
    return is.get() == std::char_traits<char>::to_int_type(expected);
}

// The container is cleared before the format is checked, and after an exception it holds the
// elements read so far. read_element must stop right before the separator or the closing symbol,
// because the loop takes those itself.
template <class C, class ReadElement>
std::istream& read_container(std::istream& is, C& c, const std::string& spec, ReadElement read_element)
{
    c.clear();
    const delimiter_format f = checked_format<C>(spec);
    const std::string terminators = element_terminators(f);
    // The count comes from outside: elements are read one by one and never reserved for.
    const std::size_t count = read_head<C>(is, f);
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) {
            if (!next_is(is, f.separator))
                throw std::runtime_error("missing element separator");
            // Exactly one space is taken; further blanks belong to the element. Thus "vec<2>[a,
            // b]" gives "a" and " b", which is also how the writer puts a text with a leading
            // space.
            if (!next_is(is, ' '))
                throw std::runtime_error("missing space after element separator");
        }
        read_element(is, c, terminators);
    }
    // Catches a count that is too low: in "vec<1>[a, b]" a comma stands where "]" is due. One that
    // is too high, as in "vec<3>[a, b]", fails in the loop, where "]" stands in place of a
    // separator.
    if (!next_is(is, f.body_close))
        throw std::runtime_error("bad closing body symbol");
    return is;
}

std::string position_text(std::istream& is)
{
    // After a wrong character this is the place just past it, since next_is has consumed it. Once
    // the stream has failed, as at the end of input, tellg gives -1.
    return std::to_string(static_cast<long long>(is.tellg()));
}

} // namespace

delimiter_format parse_delimiter_format(std::string_view specification)
{
    delimiter_format f;
    // Five symbols and at least one tag character are needed: "<>{},map" gives head "<" and ">",
    // body "{" and "}", separator "," and tag "map". A shorter text comes back with valid false,
    // which checked_format turns into an exception.
    if (specification.size() <= 5)
        return f;
    f.head_open = specification[0];
    f.head_close = specification[1];
    f.body_open = specification[2];
    f.body_close = specification[3];
    f.separator = specification[4];
    f.tag = std::string(specification.substr(5));
    f.valid = true;
    return f;
}

// --- element forms --------------------------------------------------------------------------------

std::ostream& write_sourcemapping(std::ostream& os, const asm_sourcemapping& mapping)
{
    // A mapping of type 1 named N with offsets 16 and 32 and no symbols becomes "1 N vec<2>[16,
    // 32] vec<0>[]". A bad name is refused before any output, a bad symbol only after the fields
    // in front of it are written.
    check_word("the source mapping name", mapping.name);
    os << static_cast<std::int32_t>(mapping.type) << ' ' << mapping.name << ' ';
    write_delimited(os, mapping.offsets, vector_delimiters);
    os << ' ';
    return write_delimited(os, mapping.symbols, vector_delimiters);
}

// The two inner lists are read by their own counts and brackets, so their commas and "]" can't be
// taken for the end of this element in an outer list.
std::istream& read_sourcemapping(std::istream& is, asm_sourcemapping& mapping)
{
    auto expect_space = [&is] {
        if (!next_is(is, ' '))
            throw std::runtime_error(type_name<asm_sourcemapping>() + " missing space after srcmap at position " +
                                     position_text(is));
    };
    std::int32_t type = 0;
    is >> type;
    mapping.type = static_cast<asm_sourcetype>(type);
    expect_space();
    is >> mapping.name;
    expect_space();
    read_delimited(is, mapping.offsets, vector_delimiters);
    expect_space();
    return read_delimited(is, mapping.symbols, vector_delimiters);
}

std::ostream& write_talkelement(std::ostream& os, const talkelement& e)
{
    // All four texts are checked before the first character goes out, so a refused element leaves
    // no part of itself in the stream.
    check_word("the dialogue element type", e.type);
    check_quoted("the dialogue element tag", e.tag);
    check_quoted("the dialogue element value", e.value);
    check_quoted("the dialogue element comment", e.comment);
    return os << e.type << ' ' << e.valuetype << ' ' << '`' << e.tag << '`' << ' ' << '`' << e.value << '`' << ' '
              << '`' << e.comment << '`';
}

// Blanks between the fields may be of any length here, unlike between list elements. A field that
// can't be extracted only sets the stream's fail state: within a list the next symbol check
// throws, but a direct caller has to test the stream.
std::istream& read_talkelement(std::istream& is, talkelement& e)
{
    is >> e.type >> std::ws >> e.valuetype >> std::ws;
    is >> Strings::backquoted(e.tag) >> std::ws >> Strings::backquoted(e.value) >> std::ws >>
        Strings::backquoted(e.comment);
    return is;
}

std::string read_until_any(std::istream& is, std::string_view terminators)
{
    std::string text;
    for (;;) {
        int c = is.peek();
        // End of input ends the text just as a terminator does and is not reported here; the
        // caller notices it when the symbol it expects next is absent.
        if (c == std::char_traits<char>::eof() || terminators.find(static_cast<char>(c)) != std::string_view::npos)
            break;
        text.push_back(static_cast<char>(is.get()));
    }
    return text;
}

namespace {

template <class Map, class ReadValue>
std::istream& read_entry(std::istream& is, Map& m, std::string_view terminators, ReadValue read_value)
{
    // The element terminators end a key too. In "{a, b=1}" the key stops at the comma and the
    // missing "=" is reported, instead of "a, b" becoming a key.
    std::string key_terminators = "=";
    key_terminators.append(terminators);
    std::string key = read_until_any(is, key_terminators);
    if (!next_is(is, '='))
        throw std::runtime_error("missing equal sign between key and value at position " + position_text(is));
    typename Map::mapped_type value{};
    read_value(is, value);
    // A repeated key replaces the earlier value: "map<2>{a=1, a=2}" leaves the one entry a=2, so
    // the map may end up smaller than the count.
    m.insert_or_assign(std::move(key), std::move(value));
    return is;
}

} // namespace

std::istream& read_delimited_entry(std::istream& is, std::map<std::string, int>& m, std::string_view terminators)
{
    return read_entry(is, m, terminators, [](std::istream& s, int& v) { s >> v; });
}

std::istream& read_delimited_entry(std::istream& is, talkelement_map& m, std::string_view terminators)
{
    // The value is a list in the vector form, whatever format the surrounding map has; the writer
    // of these maps relies on the same fixed form.
    return read_entry(is, m, terminators,
                      [](std::istream& s, std::vector<talkelement>& v) { read_delimited(s, v, vector_delimiters); });
}

// --- containers -----------------------------------------------------------------------------------

std::ostream& write_delimited(std::ostream& os, const std::vector<std::string>& v, const std::string& spec)
{
    return write_container(os, v, spec, [](std::ostream& s, const std::string& e, const delimiter_format& f) {
        check_text("the text", e, f);
        s << e;
    });
}

std::ostream& write_delimited(std::ostream& os, const std::vector<unsigned int>& v, const std::string& spec)
{
    return write_container(os, v, spec, [](std::ostream& s, unsigned int e, const delimiter_format&) { s << e; });
}

namespace {
void check_key(std::string_view key, const delimiter_format& f)
{
    check_text("the key", key, f);
    // The reader ends the key at the first "=", so a key "a=b" would be cut to "a".
    if (key.find('=') != std::string_view::npos)
        refuse("the key", key, "holds '='");
}
} // namespace

std::ostream& write_delimited(std::ostream& os, const std::map<std::string, int>& m, const std::string& spec)
{
    return write_container(os, m, spec, [](std::ostream& s, const auto& e, const delimiter_format& f) {
        check_key(e.first, f);
        s << e.first << '=' << e.second;
    });
}

std::ostream& write_delimited(std::ostream& os, const std::vector<asm_sourcemapping>& v, const std::string& spec)
{
    return write_container(os, v, spec, [](std::ostream& s, const asm_sourcemapping& e, const delimiter_format&) {
        write_sourcemapping(s, e);
    });
}

std::ostream& write_delimited(std::ostream& os, const std::vector<talkelement>& v, const std::string& spec)
{
    return write_container(
        os, v, spec, [](std::ostream& s, const talkelement& e, const delimiter_format&) { write_talkelement(s, e); });
}

std::ostream& write_delimited(std::ostream& os, const talkelement_map& m, const std::string& spec)
{
    return write_container(os, m, spec, [](std::ostream& s, const auto& e, const delimiter_format& f) {
        check_key(e.first, f);
        s << e.first << '=';
        write_delimited(s, e.second, vector_delimiters);
    });
}

std::istream& read_delimited(std::istream& is, std::vector<std::string>& v, const std::string& spec)
{
    return read_container(is, v, spec, [](std::istream& s, std::vector<std::string>& c, const std::string& t) {
        // An empty text is a valid element: nothing is consumed, and the separator or closing
        // symbol follows at once.
        c.push_back(read_until_any(s, t));
    });
}

std::istream& read_delimited(std::istream& is, std::vector<unsigned int>& v, const std::string& spec)
{
    return read_container(is, v, spec, [](std::istream& s, std::vector<unsigned int>& c, const std::string&) {
        unsigned int value = 0;
        // When there is no number, or one too large for the type, a value is still added, but the
        // stream has failed and read_container throws at the next symbol.
        s >> value;
        c.push_back(value);
    });
}

std::istream& read_delimited(std::istream& is, std::map<std::string, int>& m, const std::string& spec)
{
    return read_container(is, m, spec, [](std::istream& s, std::map<std::string, int>& c, const std::string& t) {
        read_delimited_entry(s, c, t);
    });
}

std::istream& read_delimited(std::istream& is, std::vector<asm_sourcemapping>& v, const std::string& spec)
{
    return read_container(is, v, spec, [](std::istream& s, std::vector<asm_sourcemapping>& c, const std::string&) {
        asm_sourcemapping mapping;
        read_sourcemapping(s, mapping);
        c.push_back(std::move(mapping));
    });
}

std::istream& read_delimited(std::istream& is, std::vector<talkelement>& v, const std::string& spec)
{
    return read_container(is, v, spec, [](std::istream& s, std::vector<talkelement>& c, const std::string&) {
        talkelement element;
        read_talkelement(s, element);
        c.push_back(std::move(element));
    });
}

std::istream& read_delimited(std::istream& is, talkelement_map& m, const std::string& spec)
{
    return read_container(
        is, m, spec, [](std::istream& s, talkelement_map& c, const std::string& t) { read_delimited_entry(s, c, t); });
}

std::string to_delimited_string(std::ostringstream& os, const std::map<std::string, int>& m)
{
    // Without emptying the buffer, the tail of a longer earlier text would remain behind a shorter
    // new one. Format flags are not reset, so the caller's stream must be set to write plain
    // decimal numbers.
    os.str(std::string());
    os.seekp(0);
    os.clear();
    write_delimited(os, m, map_delimiters);
    return os.str();
}

std::string to_delimited_string(std::ostringstream& os, const std::vector<asm_sourcemapping>& v)
{
    // The same reset as for maps, with the same condition on the format flags, which here affect
    // the counts, types and offsets.
    os.str(std::string());
    os.seekp(0);
    os.clear();
    write_delimited(os, v, vector_delimiters);
    return os.str();
}

std::string to_delimited_string(const std::map<std::string, int>& m)
{
    std::ostringstream os;
    return to_delimited_string(os, m);
}

std::string to_delimited_string(const std::vector<asm_sourcemapping>& v)
{
    std::ostringstream os;
    return to_delimited_string(os, v);
}
