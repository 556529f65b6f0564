#include "platform/ui/layout_check.h"

#include "platform/ui/control_factory.h"
#include "platform/ui/dialog_units.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/style_names.h"
#include "platform/ui/template_reader.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionButton>

#include <cctype>
#include <sstream>

namespace Gui::LayoutCheck {

namespace {

bool ClassIs(const std::string& a, const char* b)
{
    const std::size_t n = std::char_traits<char>::length(b);
    if (a.size() != n)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string Trim(std::string_view s)
{
    std::size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a])))
        ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1])))
        --b;
    return std::string(s.substr(a, b - a));
}

bool IsHeader(const std::string& line)
{
    return line.find(" DIALOGEX ") != std::string::npos || line.find(" DIALOG ") != std::string::npos;
}

// A control by its id name, or a static without one by its caption.
std::string NameOf(const ControlTemplate& c)
{
    if (c.id == -1 || c.idName == "IDC_STATIC" || c.idName.empty())
        return "\"" + c.text + "\"";
    return c.idName;
}

enum class Kind { None, Static, Push, Owner, Check, Radio, Group };

Kind KindOf(const ControlTemplate& c)
{
    if (ClassIs(c.className, "Static")) {
        const std::uint32_t type = c.style & SS_TYPEMASK;
        return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_LEFTNOWORDWRAP ? Kind::Static
                                                                                                     : Kind::None;
    }
    if (!ClassIs(c.className, "Button"))
        return Kind::None;
    switch (c.style & BS_TYPEMASK) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON: return Kind::Push;
    case BS_OWNERDRAW: return Kind::Owner;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: return (c.style & BS_PUSHLIKE) ? Kind::Push : Kind::Check;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return (c.style & BS_PUSHLIKE) ? Kind::Push : Kind::Radio;
    case BS_GROUPBOX: return Kind::Group;
    default: return Kind::None;
    }
}

// The pixels of a control's width that are not its caption's, in the Qt style (measured around a
// wide caption, past any minimum width the style gives a button).
int StyleRoom(Kind kind, const QFont& font, const QString& text)
{
    QStyle* style = QApplication::style();
    QStyleOptionButton opt;
    opt.text = text;
    opt.fontMetrics = QFontMetrics(font);
    const QSize textSize(1000, opt.fontMetrics.height());
    switch (kind) {
    case Kind::Push: return style->sizeFromContents(QStyle::CT_PushButton, &opt, textSize).width() - textSize.width();
    case Kind::Check: return style->sizeFromContents(QStyle::CT_CheckBox, &opt, textSize).width() - textSize.width();
    case Kind::Radio: return style->sizeFromContents(QStyle::CT_RadioButton, &opt, textSize).width() - textSize.width();
    case Kind::Group: return 2 * style->pixelMetric(QStyle::PM_LayoutLeftMargin) + 2;
    case Kind::Owner: return 2; // the owner-drawn text goes inside the outermost pixels
    default: return 0;
    }
}

bool Wraps(const ControlTemplate& c, Kind kind)
{
    if (kind == Kind::Static)
        return (c.style & SS_TYPEMASK) != SS_LEFTNOWORDWRAP && !(c.style & SS_CENTERIMAGE);
    return kind != Kind::Group && (c.style & BS_MULTILINE) != 0;
}

QRect PixelRect(const ControlTemplate& c, const DialogUnits& units, const QFont& font)
{
    QRect r = units.ToPixels(c.x, c.y, c.cx, c.cy);
    if (ClassIs(c.className, "ComboBox") && (c.style & CBS_TYPEMASK) != CBS_SIMPLE) {
        QComboBox box;
        box.setFont(font);
        box.setEditable((c.style & CBS_TYPEMASK) == CBS_DROPDOWN);
        r.setHeight(box.sizeHint().height()); // the closed box, as the dialog shows it
    }
    return r;
}

std::string FontName(const QFont& f)
{
    return FromQt(f.family()) + " " + std::to_string(f.pixelSize() > 0 ? f.pixelSize() : f.pointSize()) +
           (f.pixelSize() > 0 ? " px" : " pt");
}

} // namespace

std::map<std::string, std::vector<OverlapMark>> OverlapMarks(std::string_view script)
{
    std::map<std::string, std::vector<OverlapMark>> out;
    std::vector<OverlapMark> pending;
    std::istringstream in{std::string(script)};
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string t = Trim(line);
        if (t.rfind("// overlap:", 0) == 0) {
            std::istringstream names(t.substr(11));
            OverlapMark m;
            names >> m.first >> m.second;
            pending.push_back(m);
            continue;
        }
        if (IsHeader(line) && !pending.empty()) {
            std::istringstream h(line);
            std::string name;
            h >> name;
            auto& marks = out[name];
            marks.insert(marks.end(), pending.begin(), pending.end());
        }
        pending.clear();
    }
    return out;
}

std::vector<std::string> Check(const DialogTemplate& t, const std::vector<OverlapMark>& marks,
                               const std::vector<QFont>& captionFonts)
{
    std::vector<std::string> problems;
    const std::string dlg = t.name + ": ";
    const QFont font = TemplateFont(t);
    const DialogUnits units = DialogUnits::FromFont(font);
    const QRect client = units.ToPixels(0, 0, t.cx, t.cy);
    std::vector<QRect> rects;
    for (const ControlTemplate& c : t.controls)
        rects.push_back(PixelRect(c, units, font));

    for (std::size_t i = 0; i < t.controls.size(); ++i) {
        const QRect& r = rects[i];
        const std::string who = NameOf(t.controls[i]);
        const int past[] = {client.left() - r.left(), client.top() - r.top(), r.right() - client.right(),
                            r.bottom() - client.bottom()};
        const char* edges[] = {"left", "top", "right", "bottom"};
        for (int e = 0; e < 4; ++e)
            if (past[e] > 0)
                problems.push_back(dlg + who + " goes past the " + edges[e] + " edge of the client area by " +
                                   std::to_string(past[e]) + " px");
    }

    auto marked = [&](const std::string& a, const std::string& b) {
        for (const OverlapMark& m : marks)
            if ((m.first == a && m.second == b) || (m.first == b && m.second == a))
                return true;
        return false;
    };
    auto around = [&](std::size_t outer, std::size_t inner) {
        return KindOf(t.controls[outer]) == Kind::Group && rects[outer].contains(rects[inner]);
    };
    for (std::size_t i = 0; i < t.controls.size(); ++i)
        for (std::size_t j = i + 1; j < t.controls.size(); ++j) {
            const QRect both = rects[i] & rects[j];
            if (both.isEmpty() || around(i, j) || around(j, i))
                continue;
            const std::string a = NameOf(t.controls[i]), b = NameOf(t.controls[j]);
            if (marked(a, b))
                continue;
            problems.push_back(dlg + a + " overlaps " + b + " by " + std::to_string(both.width()) + " x " +
                               std::to_string(both.height()) + " px");
        }
    for (const OverlapMark& m : marks) {
        std::vector<std::size_t> first, second;
        for (std::size_t i = 0; i < t.controls.size(); ++i) {
            if (NameOf(t.controls[i]) == m.first)
                first.push_back(i);
            if (NameOf(t.controls[i]) == m.second)
                second.push_back(i);
        }
        bool overlap = false;
        for (std::size_t i : first)
            for (std::size_t j : second)
                overlap |= i != j && !(rects[i] & rects[j]).isEmpty();
        if (!overlap)
            problems.push_back(dlg + "the overlap mark " + m.first + " " + m.second + " names no overlapping pair");
    }

    std::vector<QFont> fonts{font};
    fonts.insert(fonts.end(), captionFonts.begin(), captionFonts.end());
    for (std::size_t i = 0; i < t.controls.size(); ++i) {
        const ControlTemplate& c = t.controls[i];
        const Kind kind = KindOf(c);
        if (kind == Kind::None || c.text.empty())
            continue;
        const bool noPrefix = kind == Kind::Static && (c.style & SS_NOPREFIX);
        const QString text = ControlFactory::StaticText(c.text, noPrefix);
        for (const QFont& f : fonts) {
            const QFontMetrics fm(f);
            const int width = rects[i].width() - StyleRoom(kind, f, text);
            const int height = rects[i].height();
            QSize need;
            bool fits = true;
            if (Wraps(c, kind)) {
                const QRect b = fm.boundingRect(QRect(0, 0, std::max(width, 1), 1 << 20), Qt::TextWordWrap, text);
                need = b.size();
                fits = b.width() <= width && b.height() <= height;
            } else {
                need = QSize(fm.horizontalAdvance(text), fm.height());
                fits = need.width() <= width;
            }
            if (!fits) {
                problems.push_back(dlg + "the caption of " + NameOf(c) + " needs " + std::to_string(need.width()) +
                                   " x " + std::to_string(need.height()) + " px, the control has " +
                                   std::to_string(width) + " x " + std::to_string(height) + " px in " + FontName(f));
                break;
            }
        }
    }
    return problems;
}

std::vector<std::string> CheckAll(const ResourceInstance& resources, const std::vector<QFont>& moreFonts)
{
    std::vector<std::string> problems;
    for (const std::string& name : resources.Names("RES_RC")) {
        const ResourceEntry* entry = resources.Find(name, "RES_RC");
        if (!entry)
            continue;
        const std::string text = ResourceText(entry->bytes);
        const auto marks = OverlapMarks(text);
        for (const DialogTemplate& t :
             TemplateReader::ReadScript(text, TemplateReader::ScriptDefines(resources, text), name)) {
            if (t.controls.empty())
                continue;
            const auto it = marks.find(t.name);
            const std::vector<std::string> found =
                Check(t, it == marks.end() ? std::vector<OverlapMark>{} : it->second, moreFonts);
            problems.insert(problems.end(), found.begin(), found.end());
        }
    }
    return problems;
}

} // namespace Gui::LayoutCheck
