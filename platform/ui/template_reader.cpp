/*
 * Turns resource script text into dialog templates. Tokenize cuts the text into tokens and Parser
 * walks these once by recursive descent; layouts and menus are joined to their dialogs after the
 * walk, because they may stand before or after them. Names are resolved through a map of defines,
 * which ScriptDefines builds from the headers that a script includes, so it has to run before
 * ReadScript. Find does both for one script after another until a dialog has the wanted id.
 * Unknown names and control statements give a warning and parsing goes on.
 */
#include "platform/ui/template_reader.h"

#include "core/error_lines.h"
#include "platform/ui/style_names.h"
#include "platform/ui/win_codes.h"

#include <cctype>
#include <cstdlib>

namespace Gui {

namespace {

enum class Tok { Ident, Number, String, Punct, End };

struct Token {
    Tok kind = Tok::End;
    std::string text; // identifier, punctuation or the decoded string
    long value = 0;
};

bool IdentStart(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool IdentChar(char c)
{
    // The dot keeps a file name such as app.ico in one token.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
}

// Splits a script into tokens; preprocessor lines and comments are dropped.
std::vector<Token> Tokenize(std::string_view s)
{
    std::vector<Token> out;
    std::size_t i = 0;
    bool lineStart = true;
    while (i < s.size()) {
        const char c = s[i];
        if (c == '\n') {
            lineStart = true;
            ++i;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            ++i;
            continue;
        }
        // Blanks leave lineStart set, so an indented # is dropped as well; a # later in the line
        // becomes a Punct token. The newline is left for the loop's first test, which sets
        // lineStart again.
        if (lineStart && c == '#') {
            while (i < s.size() && s[i] != '\n')
                ++i;
            continue;
        }
        lineStart = false;
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
            while (i < s.size() && s[i] != '\n')
                ++i;
            continue;
        }
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            const std::size_t e = s.find("*/", i + 2);
            // An unclosed comment takes the rest of the script with it.
            i = e == std::string_view::npos ? s.size() : e + 2;
            continue;
        }
        if (c == '"') {
            Token t{Tok::String, {}, 0};
            ++i;
            while (i < s.size()) {
                if (s[i] == '"') {
                    if (i + 1 < s.size() && s[i + 1] == '"') {
                        t.text += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                // A backslash pair is used up whole, so \" puts a quote in the text and does not
                // end the string.
                if (s[i] == '\\' && i + 1 < s.size()) {
                    const char e = s[i + 1];
                    t.text += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
                    i += 2;
                    continue;
                }
                if (s[i] == '\n')
                    break; // an unclosed string ends with its line
                t.text += s[i++];
            }
            out.push_back(std::move(t));
            continue;
        }
        // Traced with 0x1FL: j skips 0x, the digits are 1F, the suffix L is passed over, and the
        // token has value 31. A leading 0 without x stays decimal, so 010 is 10.
        if (std::isdigit(static_cast<unsigned char>(c))) {
            std::size_t j = i;
            int base = 10;
            if (c == '0' && j + 1 < s.size() && (s[j + 1] == 'x' || s[j + 1] == 'X')) {
                base = 16;
                j += 2;
            }
            const std::size_t digits = j;
            while (j < s.size() && std::isxdigit(static_cast<unsigned char>(s[j])) &&
                   (base == 16 || std::isdigit(static_cast<unsigned char>(s[j]))))
                ++j;
            const std::string num(s.substr(digits, j - digits));
            while (j < s.size() && (s[j] == 'L' || s[j] == 'l' || s[j] == 'U' || s[j] == 'u'))
                ++j;
            Token t{Tok::Number, std::string(s.substr(i, j - i)), 0};
            // strtoul reads values up to 0xFFFFFFFF even where long has 32 bits; 0x80000000 then
            // turns negative, and the later cast to uint32_t gives the same bits back.
            t.value = num.empty() ? 0 : static_cast<long>(std::strtoul(num.c_str(), nullptr, base));
            out.push_back(std::move(t));
            i = j;
            continue;
        }
        if (IdentStart(c)) {
            std::size_t j = i;
            while (j < s.size() && IdentChar(s[j]))
                ++j;
            out.push_back({Tok::Ident, std::string(s.substr(i, j - i)), 0});
            i = j;
            continue;
        }
        out.push_back({Tok::Punct, std::string(1, c), 0});
        ++i;
    }
    return out;
}

// A style or numeric value: bits set, and bits cleared by NOT.
struct Value {
    long set = 0;
    // Kept apart from set because NOT has to remove bits from a statement's default style, which
    // Expression does not know; Control applies it at the end.
    long cleared = 0;
};

struct Arg {
    bool isString = false;
    std::string text; // the string, or the expression's first name or number as written
    Value value;
};

// Makes one pass over one script: pos_ moves forward and no method steps back. The reading methods
// start with pos_ on the first token of their construct and leave it behind the last one they
// used. The defines are held by reference and must outlive the parser, while the tokens and the
// script name are its own.
class Parser {
public:
    Parser(std::vector<Token> tokens, const DefineMap& defines, const std::string& script)
        : t_(std::move(tokens)), defines_(defines), script_(script)
    {}

    std::vector<DialogTemplate> Run()
    {
        std::vector<DialogTemplate> dialogs;
        std::map<std::string, std::vector<std::array<int, 4>>> layouts;
        std::map<std::string, MenuTemplate> menus;
        while (!AtEnd()) {
            if ((Peek().kind == Tok::Ident || Peek().kind == Tok::Number) && Peek(1).kind == Tok::Ident &&
                (Peek(1).text == "DIALOGEX" || Peek(1).text == "DIALOG")) {
                dialogs.push_back(Dialog());
            } else if ((Peek().kind == Tok::Ident || Peek().kind == Tok::Number) && Peek(1).kind == Tok::Ident &&
                       Peek(1).text == "AFX_DIALOG_LAYOUT") {
                const std::string name = Next().text;
                Next();
                // Assignment lets a later layout of the same name win, whereas emplace below keeps
                // the first menu.
                layouts[name] = Layout();
            } else if ((Peek().kind == Tok::Ident || Peek().kind == Tok::Number) && Peek(1).kind == Tok::Ident &&
                       Peek(1).text == "MENU") {
                MenuTemplate m = Menu();
                menus.emplace(m.name, std::move(m));
            } else if (IsBegin(Peek())) {
                // Blocks of other resources, such as a STRINGTABLE, are skipped whole so that
                // words inside them are not taken for the start of a dialog.
                SkipBlock();
            } else {
                Next();
            }
        }
        // The join is by name as written in the script: a dialog named by number finds its layout
        // only if both spell the number the same way. A missing layout is silent, a missing menu
        // warns.
        for (DialogTemplate& d : dialogs) {
            auto it = layouts.find(d.name);
            if (it != layouts.end())
                d.layout = it->second;
            if (d.menuName.empty())
                continue;
            if (auto m = menus.find(d.menuName); m != menus.end())
                d.menu = m->second;
            else
                TV_WARNING("TemplateReader::ReadScript", script_ + ": no menu " + d.menuName + " for " + d.name);
        }
        return dialogs;
    }

private:
    // Past the last token this gives a token of kind End with empty text, so callers can test
    // kinds and words without a bounds check.
    const Token& Peek(std::size_t ahead = 0) const
    {
        static const Token end;
        return pos_ + ahead < t_.size() ? t_[pos_ + ahead] : end;
    }
    // The reference stays valid after the step because t_ is not changed once the parser is built;
    // Dialog and Menu hold on to a name token that way.
    const Token& Next()
    {
        const Token& t = Peek();
        if (pos_ < t_.size())
            ++pos_;
        return t;
    }
    bool AtEnd() const { return pos_ >= t_.size(); }
    static bool IsBegin(const Token& t)
    {
        return (t.kind == Tok::Ident && t.text == "BEGIN") || (t.kind == Tok::Punct && t.text == "{");
    }
    static bool IsEnd(const Token& t)
    {
        return (t.kind == Tok::Ident && t.text == "END") || (t.kind == Tok::Punct && t.text == "}");
    }
    bool PeekPunct(const char* p) const { return Peek().kind == Tok::Punct && Peek().text == p; }

    // Expects an opening token at pos_ and stops behind the matching close, or at the end of the
    // script. Depth for { { } } runs 1, 2, 1, 0. On any other token it takes just that one.
    void SkipBlock()
    {
        int depth = 0;
        do {
            const Token& t = Next();
            if (IsBegin(t))
                ++depth;
            else if (IsEnd(t))
                --depth;
        } while (depth > 0 && !AtEnd());
    }

    // Defines come before the built-in styles, so a header can give a style name another value. An
    // unknown name counts as 0, which leaves the other bits of an expression as they are.
    long Resolve(const std::string& name)
    {
        if (auto it = defines_.find(name); it != defines_.end())
            return it->second;
        if (auto v = StyleValue(name))
            return static_cast<long>(*v);
        TV_WARNING("TemplateReader::ReadScript", script_ + ": unknown name " + name);
        return 0;
    }

    // Reads one operand with its prefix. NOT, - and ~ bind to the next operand alone, so NOT
    // WS_VISIBLE | WS_GROUP removes the first and sets the second.
    Value Primary()
    {
        if (PeekPunct("(")) {
            Next();
            Value v = Expression();
            if (PeekPunct(")"))
                Next();
            return v;
        }
        if (PeekPunct("-")) {
            Next();
            Value v = Primary();
            return {-v.set, 0};
        }
        if (PeekPunct("~")) {
            Next();
            Value v = Primary();
            return {~v.set, 0};
        }
        const Token& t = Next();
        if (t.kind == Tok::Number)
            return {t.value, 0};
        if (t.kind == Tok::Ident) {
            if (t.text == "NOT") {
                Value v = Primary();
                return {0, v.set};
            }
            return {Resolve(t.text), 0};
        }
        return {};
    }

    // Operands are applied left to right, and a NOT removes bits set before it: 3 | NOT 1 gives
    // set 2 and cleared 1.
    Value Expression()
    {
        Value v = Primary();
        while (PeekPunct("|") || PeekPunct("+")) {
            Next();
            Value r = Primary();
            v.set = (v.set & ~r.cleared) | r.set;
            v.cleared |= r.cleared;
        }
        return v;
    }

    Arg ReadArg()
    {
        Arg a;
        if (Peek().kind == Tok::String) {
            a.isString = true;
            a.text = Next().text;
            return a;
        }
        a.text = Peek().text;
        a.value = Expression();
        return a;
    }

    std::vector<Arg> ReadArgs()
    {
        std::vector<Arg> args;
        args.push_back(ReadArg());
        while (PeekPunct(",")) {
            Next();
            args.push_back(ReadArg());
        }
        return args;
    }

    // A missing argument counts as 0, so short statements need no check of their own.
    static int Num(const std::vector<Arg>& a, std::size_t i)
    {
        return i < a.size() ? static_cast<int>(a[i].value.set) : 0;
    }

    DialogTemplate Dialog()
    {
        DialogTemplate d;
        d.script = script_;
        const Token& nameTok = Next();
        d.name = nameTok.text;
        // A dialog named by number has that number as its id; a name goes through the defines and
        // gives 0 with a warning when unknown.
        d.id = nameTok.kind == Tok::Number ? static_cast<int>(nameTok.value) : static_cast<int>(Resolve(d.name));
        Next(); // DIALOG or DIALOGEX
        const std::vector<Arg> pos = ReadArgs();
        d.x = Num(pos, 0);
        d.y = Num(pos, 1);
        d.cx = Num(pos, 2);
        d.cy = Num(pos, 3);
        // Holds when there is no STYLE statement: 0x80880000. STYLE replaces the whole value,
        // while CAPTION adds to what is there, giving 0x80C80000 from the default.
        d.style = WS_POPUP | WS_BORDER | WS_SYSMENU;
        while (!AtEnd() && !IsBegin(Peek())) {
            const Token& t = Next();
            if (t.kind != Tok::Ident)
                continue;
            if (t.text == "STYLE") {
                d.style = static_cast<std::uint32_t>(Expression().set);
            } else if (t.text == "EXSTYLE") {
                d.exStyle = static_cast<std::uint32_t>(Expression().set);
            } else if (t.text == "MENU") {
                if (Peek().kind == Tok::Ident || Peek().kind == Tok::Number)
                    d.menuName = Next().text;
            } else if (t.text == "CAPTION") {
                if (Peek().kind == Tok::String)
                    d.caption = Next().text;
                d.style |= WS_CAPTION;
            } else if (t.text == "FONT") {
                const std::vector<Arg> f = ReadArgs();
                d.fontSize = Num(f, 0);
                if (f.size() > 1 && f[1].isString)
                    d.fontFace = f[1].text;
                if (f.size() > 2)
                    d.fontWeight = Num(f, 2);
                if (f.size() > 3)
                    d.fontItalic = Num(f, 3) != 0;
            }
        }
        if (AtEnd())
            return d;
        Next(); // BEGIN
        while (!AtEnd() && !IsEnd(Peek())) {
            const Token& kw = Next();
            if (kw.kind != Tok::Ident)
                continue;
            ControlTemplate c;
            if (Control(kw.text, c))
                d.controls.push_back(std::move(c));
        }
        Next(); // END
        return d;
    }

    // NAME MENU, then a block of POPUP "text" blocks of MENUITEM "text", id and MENUITEM SEPARATOR.
    MenuTemplate Menu()
    {
        MenuTemplate m;
        const Token& nameTok = Next();
        m.name = nameTok.text;
        m.id = nameTok.kind == Tok::Number ? static_cast<int>(nameTok.value) : static_cast<int>(Resolve(m.name));
        Next(); // MENU
        while (!AtEnd() && !IsBegin(Peek()))
            Next(); // options such as DISCARDABLE
        if (AtEnd())
            return m;
        Next();
        while (!AtEnd() && !IsEnd(Peek())) {
            const Token& t = Next();
            if (t.kind != Tok::Ident)
                continue;
            if (t.text == "POPUP") {
                MenuPopupTemplate popup;
                if (Peek().kind == Tok::String)
                    popup.text = Next().text;
                while (!AtEnd() && !IsBegin(Peek()))
                    Next();
                if (AtEnd())
                    break;
                Next();
                while (!AtEnd() && !IsEnd(Peek())) {
                    const Token& k = Next();
                    if (k.kind == Tok::Ident && k.text == "MENUITEM") {
                        MenuItemTemplate item;
                        if (Peek().kind == Tok::Ident && Peek().text == "SEPARATOR") {
                            Next();
                            item.separator = true;
                        } else {
                            const std::vector<Arg> a = ReadArgs();
                            item.text = a.empty() ? std::string() : a[0].text;
                            if (a.size() > 1) {
                                item.idName = a[1].text;
                                item.id = ResolveId(a[1]);
                            }
                        }
                        popup.items.push_back(std::move(item));
                    } else if (k.kind == Tok::Ident && k.text == "POPUP") {
                        // A popup inside a popup is passed over with its block, so that its END is
                        // not taken for the end of this one.
                        while (!AtEnd() && !IsBegin(Peek()))
                            Next();
                        SkipBlock();
                    }
                }
                Next(); // END of the popup
                m.popups.push_back(std::move(popup));
            }
        }
        Next(); // END of the menu
        return m;
    }

    int ResolveId(const Arg& a)
    {
        if (a.isString)
            return -1;
        return static_cast<int>(a.value.set);
    }

    // Reads one statement into c. The table row gives the class, the default style and the
    // argument order, and at walks the arguments: LTEXT "Name", IDC_A, 7, 9, 40, 8 has its text at
    // 0, id at 1, position and size at 2 to 5, and a style would be at 6.
    bool Control(const std::string& keyword, ControlTemplate& c)
    {
        struct Kind {
            const char* keyword;
            const char* className;
            std::uint32_t style;
            int layout; // 0: text first, 1: id first, 2: CONTROL
        };
        static const Kind kinds[] = {
            {"LTEXT", "Static", SS_LEFT | WS_GROUP, 0},
            {"RTEXT", "Static", SS_RIGHT | WS_GROUP, 0},
            {"CTEXT", "Static", SS_CENTER | WS_GROUP, 0},
            {"ICON", "Static", SS_ICON, 0},
            {"PUSHBUTTON", "Button", BS_PUSHBUTTON | WS_TABSTOP, 0},
            {"DEFPUSHBUTTON", "Button", BS_DEFPUSHBUTTON | WS_TABSTOP, 0},
            {"CHECKBOX", "Button", BS_CHECKBOX | WS_TABSTOP, 0},
            {"AUTOCHECKBOX", "Button", BS_AUTOCHECKBOX | WS_TABSTOP, 0},
            {"RADIOBUTTON", "Button", BS_RADIOBUTTON, 0},
            {"AUTORADIOBUTTON", "Button", BS_AUTORADIOBUTTON, 0},
            {"STATE3", "Button", BS_3STATE | WS_TABSTOP, 0},
            {"AUTO3STATE", "Button", BS_AUTO3STATE | WS_TABSTOP, 0},
            {"GROUPBOX", "Button", BS_GROUPBOX, 0},
            {"EDITTEXT", "Edit", ES_LEFT | WS_BORDER | WS_TABSTOP, 1},
            {"COMBOBOX", "ComboBox", CBS_SIMPLE | WS_TABSTOP, 1},
            {"LISTBOX", "ListBox", LBS_NOTIFY | WS_BORDER, 1},
            {"SCROLLBAR", "ScrollBar", SBS_HORZ, 1},
            {"CONTROL", "", 0, 2},
        };
        const Kind* kind = nullptr;
        for (const Kind& k : kinds)
            if (keyword == k.keyword)
                kind = &k;
        if (!kind) {
            TV_WARNING("TemplateReader::ReadScript", script_ + ": unknown control statement " + keyword);
            return false;
        }
        const std::vector<Arg> a = ReadArgs();
        c.keyword = keyword;
        c.className = kind->className;
        std::uint32_t style = WS_CHILD | WS_VISIBLE | kind->style;
        std::size_t at = 0;
        if (kind->layout != 1)
            c.text = at < a.size() ? a[at++].text : std::string();
        if (at < a.size()) {
            c.idName = a[at].text;
            c.id = ResolveId(a[at]);
            ++at;
        }
        Value given;
        bool hasStyle = false;
        // CONTROL has class and style in front of the position, the other statements have the
        // style behind the size. In CONTROL "Go", IDC_GO, "Button", WS_TABSTOP, 7, 7, 50, 14 the
        // class is at 2, the style at 3, the position starts at 4 and an extended style would be
        // at 8.
        if (kind->layout == 2) {
            c.className = at < a.size() ? a[at++].text : std::string();
            if (at < a.size()) {
                given = a[at++].value;
                hasStyle = true;
            }
        }
        c.x = Num(a, at);
        c.y = Num(a, at + 1);
        c.cx = Num(a, at + 2);
        c.cy = Num(a, at + 3);
        at += 4;
        if (kind->layout != 2 && at < a.size()) {
            given = a[at++].value;
            hasStyle = true;
        }
        if (at < a.size())
            c.exStyle = static_cast<std::uint32_t>(a[at].value.set);
        if (hasStyle) {
            // CBS_SIMPLE (1) from the table joined with CBS_DROPDOWN (2) would come out as 3,
            // which is CBS_DROPDOWNLIST, so the default type has to go first.
            const auto set = static_cast<std::uint32_t>(given.set);
            // A combo box's type given in the statement replaces the statement's default type.
            if (keyword == "COMBOBOX" && (set & CBS_TYPEMASK) != 0)
                style &= ~CBS_TYPEMASK;
            // Cleared bits go last so that they also take away defaults: an LTEXT with NOT
            // WS_GROUP goes from 0x50020000 to 0x50000000.
            style = (style | set) & ~static_cast<std::uint32_t>(given.cleared);
        }
        c.style = style;
        return true;
    }

    // Commas are dropped and the numbers are gathered before grouping. With 0, 10, 20, 30, 40, 5
    // there is one row of 10 to 40, and the incomplete rest is left out.
    std::vector<std::array<int, 4>> Layout()
    {
        std::vector<int> numbers;
        if (IsBegin(Peek())) {
            Next();
            while (!AtEnd() && !IsEnd(Peek())) {
                const Token& t = Next();
                if (t.kind == Tok::Number)
                    numbers.push_back(static_cast<int>(t.value));
            }
            Next();
        }
        std::vector<std::array<int, 4>> rows;
        // The first number is the layout's version; then four per control.
        for (std::size_t i = 1; i + 3 < numbers.size(); i += 4)
            rows.push_back({numbers[i], numbers[i + 1], numbers[i + 2], numbers[i + 3]});
        return rows;
    }

    std::vector<Token> t_;
    std::size_t pos_ = 0;
    const DefineMap& defines_;
    std::string script_;
};

// emplace keeps an entry that is already there, so the order of calls decides: ReadScript starts
// from the defines it was given, while ScriptDefines puts these ids in first and a header cannot
// change them.
void AddStandardIds(DefineMap& d)
{
    static const std::pair<const char*, long> ids[] = {
        {"IDOK", IDOK},
        {"IDCANCEL", IDCANCEL},
        {"IDABORT", IDABORT},
        {"IDRETRY", IDRETRY},
        {"IDIGNORE", IDIGNORE},
        {"IDYES", IDYES},
        {"IDNO", IDNO},
        {"IDCLOSE", IDCLOSE},
        {"IDHELP", IDHELP},
        {"IDTRYAGAIN", IDTRYAGAIN},
        {"IDCONTINUE", IDCONTINUE},
        {"IDTIMEOUT", IDTIMEOUT},
        {"IDC_STATIC", IDC_STATIC},
    };
    for (const auto& [name, value] : ids)
        d.emplace(name, value);
}

} // namespace

namespace TemplateReader {

// Works line by line and takes defines whose value starts with a literal number, after an optional
// bracket and minus: (-1) is stored as -1. Defines of text or of other names are passed over, and
// the first definition of a name stays.
void ReadDefines(DefineMap& defines, std::string_view header)
{
    std::size_t start = 0;
    while (start < header.size()) {
        std::size_t end = header.find('\n', start);
        if (end == std::string_view::npos)
            end = header.size();
        std::string_view line = header.substr(start, end - start);
        start = end + 1;
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line.substr(first, 7) != "#define")
            continue;
        std::vector<Token> t = Tokenize(line.substr(first + 7));
        if (t.size() < 2 || t[0].kind != Tok::Ident)
            continue;
        long sign = 1;
        std::size_t i = 1;
        bool paren = false;
        if (t[i].kind == Tok::Punct && t[i].text == "(" && i + 1 < t.size()) {
            paren = true;
            ++i;
        }
        if (t[i].kind == Tok::Punct && t[i].text == "-" && i + 1 < t.size()) {
            sign = -1;
            ++i;
        }
        if (t[i].kind != Tok::Number)
            continue;
        (void)paren;
        defines.emplace(t[0].text, sign * t[i].value);
    }
}

std::vector<DialogTemplate> ReadScript(std::string_view script, const DefineMap& defines, const std::string& scriptName)
{
    // The copy leaves the caller's map alone and lives until Run has returned, which the parser's
    // reference needs.
    DefineMap all = defines;
    AddStandardIds(all);
    return Parser(Tokenize(script), all, scriptName).Run();
}

// Reads the headers named in the script's own #include lines, in order; includes inside those
// headers are not followed. A header that is not among the resources adds nothing.
DefineMap ScriptDefines(const ResourceInstance& res, std::string_view script)
{
    DefineMap defines;
    AddStandardIds(defines);
    std::size_t start = 0;
    while (start < script.size()) {
        std::size_t end = script.find('\n', start);
        if (end == std::string_view::npos)
            end = script.size();
        std::string_view line = script.substr(start, end - start);
        start = end + 1;
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line.substr(first, 8) != "#include")
            continue;
        const std::size_t open = line.find_first_of("\"<", first + 8);
        if (open == std::string_view::npos)
            continue;
        const std::size_t close = line.find_first_of("\">", open + 1);
        if (close == std::string_view::npos)
            continue;
        std::string_view file = line.substr(open + 1, close - open - 1);
        // Headers are looked up by bare file name: ../inc/resource.h becomes resource.h.
        if (const std::size_t slash = file.find_last_of("/\\"); slash != std::string_view::npos)
            file.remove_prefix(slash + 1);
        if (const ResourceEntry* h = res.Find(file, "RES_H"))
            ReadDefines(defines, ResourceText(h->bytes));
    }
    return defines;
}

std::optional<DialogTemplate> Find(const ResourceInstance& res, int dialogId)
{
    for (const std::string& name : res.Names("RES_RC")) {
        const std::string text = ResourceText(res.Find(name, "RES_RC")->bytes);
        // d refers into the vector that ReadScript returned, so std::move is needed to hand the
        // template out without a copy.
        for (DialogTemplate& d : ReadScript(text, ScriptDefines(res, text), name))
            if (d.id == dialogId)
                return std::move(d);
    }
    return std::nullopt;
}

} // namespace TemplateReader

} // namespace Gui
