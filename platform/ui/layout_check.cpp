/*
 * Measures dialogs in pixels and returns a line of text for each control that sticks out, collides
 * or cuts its caption. Check places the controls from a template alone, while CheckShown reads
 * them from the widgets of a live dialog. Both turn them into Placed records and hand these to
 * CheckPlaced, which compares them with the client area, each other, the overlap marks and the
 * drawn areas. CheckAll runs Check on the dialogs of each script, with the marks OverlapMarks
 * finds in the same text. Fonts and styles are measured through Qt, so the QApplication must exist
 * first.
 */
#include "platform/ui/layout_check.h"

#include "platform/ui/control_factory.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_units.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/style_names.h"
#include "platform/ui/template_reader.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVariant>

#include <algorithm>
#include <cctype>
#include <sstream>

namespace Gui::LayoutCheck {

namespace {

// Window class names are compared without regard to case, so "BUTTON" and "Button" are the same
// class.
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

// The keyword must be in capitals with a space on both sides, as in "IDD_EXAMPLE DIALOGEX 0, 0,
// 200, 100"; a tab beside it would hide the header.
bool IsHeader(const std::string& line)
{
    return line.find(" DIALOGEX ") != std::string::npos || line.find(" DIALOG ") != std::string::npos;
}

// A control by its id name, or a static without one by its caption.
std::string NameOf(const ControlTemplate& c)
{
    // The quotes are part of the name. A mark for such a control must carry them too, and since
    // marks are split at blanks, only a caption without blanks can be matched.
    if (c.id == -1 || c.idName == "IDC_STATIC" || c.idName.empty())
        return "\"" + c.text + "\"";
    return c.idName;
}

// How a control's caption is measured. None leaves the caption unchecked, but the control still
// counts for the edge and overlap checks.
enum class Kind { None, Static, Push, Owner, Check, Radio, Group };

Kind KindOf(const ControlTemplate& c)
{
    if (ClassIs(c.className, "Static")) {
        // The type is a number in the low bits, not a set of flags, so it is masked out and
        // compared whole. Statics of other types, such as icons and frames, give None.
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
    // A push-like check box or radio button is drawn as a button, so it needs a button's margins
    // and not the room for a mark.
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
    // The style is asked for the size around a caption 1000 px wide, and what it adds is the room:
    // an answer of 1026 means 26 px are not the caption's.
    case Kind::Push: return style->sizeFromContents(QStyle::CT_PushButton, &opt, textSize).width() - textSize.width();
    case Kind::Check: return style->sizeFromContents(QStyle::CT_CheckBox, &opt, textSize).width() - textSize.width();
    case Kind::Radio: return style->sizeFromContents(QStyle::CT_RadioButton, &opt, textSize).width() - textSize.width();
    case Kind::Group: return 2 * style->pixelMetric(QStyle::PM_LayoutLeftMargin) + 2;
    case Kind::Owner: return 2; // the owner-drawn text goes inside the outermost pixels
    default: return 0;
    }
}

// Tells which measure CheckPlaced uses: wrapped captions must fit in width and height, the others
// in width only. Statics wrap unless their type or SS_CENTERIMAGE keeps them on one line; buttons
// wrap only with BS_MULTILINE, and group boxes never do.
bool Wraps(const ControlTemplate& c, Kind kind)
{
    if (kind == Kind::Static)
        return (c.style & SS_TYPEMASK) != SS_LEFTNOWORDWRAP && !(c.style & SS_CENTERIMAGE);
    return kind != Kind::Group && (c.style & BS_MULTILINE) != 0;
}

QRect PixelRect(const ControlTemplate& c, const DialogUnits& units, const QFont& font)
{
    QRect r = units.ToPixels(c.x, c.y, c.cx, c.cy);
    // In a template the height of a drop-down combo box takes in its opened list. Left as it is,
    // it would seem to overlap the controls below it. A CBS_SIMPLE box shows its list all the time
    // and keeps its full height.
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
    // Qt gives a pixel size of -1 for a font that was set in points, so the unit follows from
    // which size is there.
    return FromQt(f.family()) + " " + std::to_string(f.pixelSize() > 0 ? f.pixelSize() : f.pointSize()) +
           (f.pixelSize() > 0 ? " px" : " pt");
}

} // namespace

// Reads the script line by line and keeps marks in pending until a header claims them. Several
// marks in a row all go to the next header, but any other line between, even a blank one, drops
// them. Headers that repeat a dialog name add to the same list.
std::map<std::string, std::vector<OverlapMark>> OverlapMarks(std::string_view script)
{
    std::map<std::string, std::vector<OverlapMark>> out;
    std::vector<OverlapMark> pending;
    std::istringstream in{std::string(script)};
    std::string line;
    while (std::getline(in, line)) {
        // getline stops at the line feed and leaves the carriage return of a "\r\n" line end.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string t = Trim(line);
        if (t.rfind("// overlap:", 0) == 0) {
            // 11 is the length of "// overlap:". The first two words after it are the names;
            // further words are ignored, and a missing name stays empty.
            std::istringstream names(t.substr(11));
            OverlapMark m;
            names >> m.first >> m.second;
            pending.push_back(m);
            continue;
        }
        if (IsHeader(line) && !pending.empty()) {
            std::istringstream h(line);
            std::string name;
            // The first word of the header is the key, so it must equal the template's name for
            // CheckAll to find the marks.
            h >> name;
            auto& marks = out[name];
            marks.insert(marks.end(), pending.begin(), pending.end());
        }
        pending.clear();
    }
    return out;
}

namespace {

// A control as the checks see it: its template, where it lies, the fonts its caption must fit in
// and that caption.
struct Placed {
    // Points into the dialog's template, which must outlive the check.
    const ControlTemplate* control;
    QRect rect;
    std::vector<QFont> fonts;
    QString text;
};

// Does the comparing for both Check and CheckShown. All rectangles must be in the same client
// coordinates. Problems come out in a fixed order: client edges, drawn areas, overlapping pairs,
// idle marks, captions. An empty result means none was found.
std::vector<std::string> CheckPlaced(const std::string& dialogName, const QRect& client,
                                     const std::vector<Placed>& placed, const std::vector<OverlapMark>& marks,
                                     const std::vector<DrawnArea>& drawn)
{
    std::vector<std::string> problems;
    const std::string dlg = dialogName + ": ";
    for (const Placed& p : placed) {
        const QRect& r = p.rect;
        const std::string who = NameOf(*p.control);
        // How far the control reaches past each edge; zero or less is inside. QRect's right and
        // bottom are the last pixels within, on both sides of the subtraction: a client 200 px
        // wide ends at 199, so a control ending at 203 is 4 px past.
        const int past[] = {client.left() - r.left(), client.top() - r.top(), r.right() - client.right(),
                            r.bottom() - client.bottom()};
        const char* edges[] = {"left", "top", "right", "bottom"};
        for (int e = 0; e < 4; ++e)
            if (past[e] > 0)
                problems.push_back(dlg + who + " goes past the " + edges[e] + " edge of the client area by " +
                                   std::to_string(past[e]) + " px");
    }
    for (const DrawnArea& a : drawn) {
        if (!client.contains(a.rect))
            problems.push_back(dlg + "the " + a.name + " goes past the client area");
        for (const Placed& p : placed) {
            // Rectangles that only touch have an empty intersection: one covering pixels 0 to 9
            // and one starting at 10 do not collide.
            const QRect both = a.rect & p.rect;
            if (!both.isEmpty())
                problems.push_back(dlg + "the " + a.name + " runs over " + NameOf(*p.control) + " by " +
                                   std::to_string(both.width()) + " x " + std::to_string(both.height()) + " px");
        }
    }

    // The two names of a mark may stand in either order.
    auto marked = [&](const std::string& a, const std::string& b) {
        for (const OverlapMark& m : marks)
            if ((m.first == a && m.second == b) || (m.first == b && m.second == a))
                return true;
        return false;
    };
    // Containment must be complete: a control that crosses the frame of its group box is reported
    // as an overlap.
    auto around = [&](std::size_t outer, std::size_t inner) {
        return KindOf(*placed[outer].control) == Kind::Group && placed[outer].rect.contains(placed[inner].rect);
    };
    for (std::size_t i = 0; i < placed.size(); ++i)
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            const QRect both = placed[i].rect & placed[j].rect;
            if (both.isEmpty() || around(i, j) || around(j, i))
                continue;
            const std::string a = NameOf(*placed[i].control), b = NameOf(*placed[j].control);
            if (marked(a, b))
                continue;
            problems.push_back(dlg + a + " overlaps " + b + " by " + std::to_string(both.width()) + " x " +
                               std::to_string(both.height()) + " px");
        }
    for (const OverlapMark& m : marks) {
        // Several controls can share a name, so all that match are collected and one overlapping
        // pair among them is enough for the mark.
        std::vector<std::size_t> first, second;
        for (std::size_t i = 0; i < placed.size(); ++i) {
            if (NameOf(*placed[i].control) == m.first)
                first.push_back(i);
            if (NameOf(*placed[i].control) == m.second)
                second.push_back(i);
        }
        if (first.empty() || second.empty())
            continue; // a control not on show overlaps nothing now
        bool overlap = false;
        // When both names of a mark are the same, the two lists are equal, and i != j keeps a
        // control from counting as overlapping itself. Group boxes get no exception here: a box
        // and a control inside it do overlap.
        for (std::size_t i : first)
            for (std::size_t j : second)
                overlap |= i != j && !(placed[i].rect & placed[j].rect).isEmpty();
        if (!overlap)
            problems.push_back(dlg + "the overlap mark " + m.first + " " + m.second + " names no overlapping pair");
    }

    for (const Placed& p : placed) {
        const ControlTemplate& c = *p.control;
        const Kind kind = KindOf(c);
        if (kind == Kind::None || p.text.isEmpty())
            continue;
        for (const QFont& f : p.fonts) {
            const QFontMetrics fm(f);
            const int width = p.rect.width() - StyleRoom(kind, f, p.text);
            const int height = p.rect.height();
            QSize need;
            bool fits = true;
            if (Wraps(c, kind)) {
                // The height of 1 << 20 leaves the wrapped text free to grow downwards, so
                // b.height() is what it really needs. A single word wider than the control makes b
                // wider than the given width and fails too. The width is at least 1 because the
                // style's room can use up all of a narrow control.
                const QRect b = fm.boundingRect(QRect(0, 0, std::max(width, 1), 1 << 20), Qt::TextWordWrap, p.text);
                need = b.size();
                fits = b.width() <= width && b.height() <= height;
            } else {
                // Only the width decides for a caption on one line; the height is there for the
                // message.
                need = QSize(fm.horizontalAdvance(p.text), fm.height());
                fits = need.width() <= width;
            }
            if (!fits) {
                problems.push_back(dlg + "the caption of " + NameOf(c) + " needs " + std::to_string(need.width()) +
                                   " x " + std::to_string(need.height()) + " px, the control has " +
                                   std::to_string(width) + " x " + std::to_string(height) + " px in " + FontName(f));
                // One line for each control is enough: the first font that does not fit is
                // reported and the rest are not tried.
                break;
            }
        }
    }
    return problems;
}

QString CaptionOf(const ControlTemplate& c)
{
    // The low style bits mean different things in each window class, so SS_NOPREFIX is tested on
    // statics alone.
    const bool noPrefix = KindOf(c) == Kind::Static && (c.style & SS_NOPREFIX);
    return ControlFactory::StaticText(c.text, noPrefix);
}

} // namespace

// Places the controls by the dialog units of the template's own font. The extra caption fonts do
// not move or resize anything; they are only measured inside the same rectangles.
std::vector<std::string> Check(const DialogTemplate& t, const std::vector<OverlapMark>& marks,
                               const std::vector<QFont>& captionFonts)
{
    const QFont font = TemplateFont(t);
    const DialogUnits units = DialogUnits::FromFont(font);
    // The template's font comes first, so it is the one named when a caption fits in neither it
    // nor a later font.
    std::vector<QFont> fonts{font};
    fonts.insert(fonts.end(), captionFonts.begin(), captionFonts.end());
    std::vector<Placed> placed;
    for (const ControlTemplate& c : t.controls)
        placed.push_back({&c, PixelRect(c, units, font), fonts, CaptionOf(c)});
    return CheckPlaced(t.name, units.ToPixels(0, 0, t.cx, t.cy), placed, marks, {});
}

std::vector<std::string> CheckShown(const Dialog& dialog, const std::vector<OverlapMark>& marks,
                                    const std::vector<DrawnArea>& drawn)
{
    QWidget* window = dialog.Window();
    QWidget* client = dialog.ClientArea();
    // Reported as a problem, because an empty list would read as a dialog that passed.
    if (!window || !client)
        return {dialog.Template().name + ": the dialog has no window"};
    // Where a control lies in the client area (on the scrolled surface of a window cut to fit).
    auto placedAt = [client](const QWidget* w) { return QRect(w->mapTo(client, QPoint(0, 0)), w->size()); };
    std::vector<Placed> placed;
    std::vector<const QWidget*> taken;
    for (const ControlTemplate& c : dialog.Template().controls) {
        // A control is left out when it has no id (those come in the second loop), has no widget,
        // is hidden or sits in another window, where mapping to the client area would make no
        // sense. The search in taken stops two template entries with the same id from placing one
        // widget twice, which would overlap itself.
        QWidget* w = c.id == -1 ? nullptr : dialog.Item(c.id);
        if (!w || !w->isVisibleTo(window) || w->window() != window ||
            std::find(taken.begin(), taken.end(), w) != taken.end())
            continue;
        taken.push_back(w);
        // The caption the control shows now, in the font it shows it in.
        const QVariant shown = w->property(KindOf(c) == Kind::Group ? "title" : "text");
        QString text = shown.toString();
        // The property is missing on such a widget, which gives a null value, so the template's
        // caption is measured instead.
        if (shown.isNull() && !c.text.empty())
            text = CaptionOf(c); // a control that draws its caption itself
        placed.push_back({&c, placedAt(w), {w->font()}, text});
    }
    // Statics without an id are found among the client area's children by their caption.
    for (const ControlTemplate& c : dialog.Template().controls) {
        if (c.id != -1)
            continue;
        for (QWidget* w : client->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            // Skipping taken widgets lets two statics with the same caption each find their own.
            if (!w->isVisibleTo(window) || std::find(taken.begin(), taken.end(), w) != taken.end())
                continue;
            if (w->property("text").toString() == CaptionOf(c)) {
                taken.push_back(w);
                placed.push_back({&c, placedAt(w), {w->font()}, CaptionOf(c)});
                // One widget for each template entry. A static whose text no longer matches its
                // template finds none and is not checked.
                break;
            }
        }
    }
    return CheckPlaced(dialog.Template().name, dialog.ClientRect(), placed, marks, drawn);
}

// The first script with marks for the dialog wins; later scripts are not read. Without any marks
// the list is empty.
std::vector<OverlapMark> OverlapMarksOf(const ResourceInstance& resources, const std::string& dialogName)
{
    for (const std::string& name : resources.Names("RES_RC")) {
        const ResourceEntry* entry = resources.Find(name, "RES_RC");
        if (!entry)
            continue;
        auto marks = OverlapMarks(ResourceText(entry->bytes));
        if (auto it = marks.find(dialogName); it != marks.end())
            return it->second;
    }
    return {};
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
            // Changes no result, since Check finds no problem without controls; it saves measuring
            // the font.
            if (t.controls.empty())
                continue;
            const auto it = marks.find(t.name);
            // A dialog without marks gets an empty list, so each overlap outside a group box is
            // reported.
            const std::vector<std::string> found =
                Check(t, it == marks.end() ? std::vector<OverlapMark>{} : it->second, moreFonts);
            problems.insert(problems.end(), found.begin(), found.end());
        }
    }
    return problems;
}

} // namespace Gui::LayoutCheck
