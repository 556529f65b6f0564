/*
 * Shows each request as a modal Qt dialog and turns the outcome back into the request's own terms:
 * ID codes, UTF-8 paths and packed colour values. Each call blocks until the user is done, and a
 * dismissed dialog yields a cancel result and not an error. File prompts are configured by
 * FileDialog, which gets its type list from NameFilters, so both can be examined without running a
 * dialog.
 */
#include "platform/ui/qt_prompts.h"

#include "platform/ui/qt_text.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace Gui {

namespace {

// An id outside this list gives NoButton, which adds nothing when it is or-ed into a button set.
QMessageBox::StandardButton ToQt(int id)
{
    switch (id) {
    case IDOK: return QMessageBox::Ok;
    case IDCANCEL: return QMessageBox::Cancel;
    case IDABORT: return QMessageBox::Abort;
    case IDRETRY: return QMessageBox::Retry;
    case IDIGNORE: return QMessageBox::Ignore;
    case IDYES: return QMessageBox::Yes;
    case IDNO: return QMessageBox::No;
    default: return QMessageBox::NoButton;
    }
}

} // namespace

int QtPrompts::MessageBox(const MessageBoxRequest& request, QWidget* parent)
{
    // The order of the ids matters: the default-button index counts into this list, and its first
    // entry is the last-resort answer.
    std::vector<int> buttons;
    switch (request.flags & MB_TYPEMASK) {
    case MB_OKCANCEL: buttons = {IDOK, IDCANCEL}; break;
    case MB_ABORTRETRYIGNORE: buttons = {IDABORT, IDRETRY, IDIGNORE}; break;
    case MB_YESNOCANCEL: buttons = {IDYES, IDNO, IDCANCEL}; break;
    case MB_YESNO: buttons = {IDYES, IDNO}; break;
    case MB_RETRYCANCEL: buttons = {IDRETRY, IDCANCEL}; break;
    default: buttons = {IDOK}; break;
    }
    QMessageBox box(parent);
    box.setWindowTitle(Gui::ToQt(request.caption));
    box.setText(Gui::ToQt(request.text));
    switch (request.flags & MB_ICONMASK) {
    case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    QMessageBox::StandardButtons all;
    for (int b : buttons)
        all |= ToQt(b);
    box.setStandardButtons(all);
    // The shift turns the masked bits into a zero-based index: 0x100 becomes 1, which picks IDNO
    // in a yes/no box. An index past the end, such as 2 in that box, falls back to the first
    // button.
    const std::size_t def = (request.flags & MB_DEFMASK) >> 8;
    box.setDefaultButton(ToQt(buttons[def < buttons.size() ? def : 0]));
    const auto clicked = static_cast<QMessageBox::StandardButton>(box.exec());
    // The clicked button is matched back to the id it was made from, so callers never see Qt's
    // values.
    for (int b : buttons)
        if (ToQt(b) == clicked)
            return b;
    // Closed without a button: the box's cancel answer.
    for (int b : {IDCANCEL, IDNO})
        if (std::find(buttons.begin(), buttons.end(), b) != buttons.end())
            return b;
    // Reached only by boxes with neither Cancel nor No: IDOK for a plain box, IDABORT for
    // abort/retry/ignore.
    return buttons.front();
}

QString QtPrompts::NameFilters(std::string_view filter)
{
    QStringList parts = Gui::ToQt(filter).split(QLatin1Char('|'));
    QStringList out;
    // Descriptions and patterns alternate, so the loop steps by two and ignores an unpaired last
    // piece. "Text|*.txt||" splits into "Text", "*.txt" and two empty pieces, and that empty pair
    // ends the list.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty() && parts[i + 1].isEmpty())
            break;
        const QString& description = parts[i];
        const QStringList written = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        QStringList patterns;
        // Stays true only while the description contains each pattern as written. The test uses
        // the text before "*.*" becomes "*", so "All files (*.*)" counts as naming its pattern,
        // while "Text files" with "*.txt;*.log" does not and gets them added to its label.
        bool named = !written.isEmpty();
        for (const QString& w : written) {
            const QString p = w.trimmed();
            named = named && description.contains(p);
            patterns << (p == QLatin1String("*.*") ? QStringLiteral("*") : p);
        }
        // What the user reads, then the patterns Qt filters by (hidden by the dialog).
        QString label = description;
        if (!named)
            label += QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
        out << label + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

std::unique_ptr<QFileDialog> QtPrompts::FileDialog(const FileRequest& request, QWidget* parent)
{
    auto dlg = std::make_unique<QFileDialog>(parent, Gui::ToQt(request.title), Gui::ToQt(request.initialPath));
    dlg->setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // AnyFile lets the user type the name of a file that does not exist yet; ExistingFile accepts
    // only one that does.
    dlg->setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The list of types shows each filter by its label alone: the patterns Qt needs stay out of sight.
    dlg->setOption(QFileDialog::HideNameFilterDetails);
    const QString filters = NameFilters(request.filter);
    // Without a filter the dialog keeps Qt's own default and lists all files.
    if (!filters.isEmpty())
        dlg->setNameFilters(filters.split(QStringLiteral(";;")));
    if (!request.defaultExtension.empty())
        dlg->setDefaultSuffix(Gui::ToQt(request.defaultExtension));
    return dlg;
}

PathAnswer QtPrompts::File(const FileRequest& request, QWidget* parent)
{
    const std::unique_ptr<QFileDialog> dlg = FileDialog(request, parent);
    // An accepted dialog with no selection counts as cancelled, which also keeps front() below
    // from reading an empty list.
    if (dlg->exec() != QDialog::Accepted || dlg->selectedFiles().isEmpty())
        return {IDCANCEL, {}};
    return {IDOK, Gui::FromQt(dlg->selectedFiles().front())};
}

PathAnswer QtPrompts::Folder(const FolderRequest& request, QWidget* parent)
{
    const QString path =
        QFileDialog::getExistingDirectory(parent, Gui::ToQt(request.title), Gui::ToQt(request.initialFolder));
    // Qt reports a cancelled folder dialog as an empty string.
    if (path.isEmpty())
        return {IDCANCEL, {}};
    return {IDOK, Gui::FromQt(path)};
}

ColourAnswer QtPrompts::Colour(const ColourRequest& request, QWidget* parent)
{
    // Red is in the lowest byte, then green, then blue: 0xFF8040 means red 0x40, green 0x80, blue
    // 0xFF. Bits above these 24 are not shown and are zero in a chosen colour, but a cancelled
    // prompt returns the initial value untouched.
    const std::uint32_t c = request.initial;
    const QColor chosen = QColorDialog::getColor(QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF), parent);
    if (!chosen.isValid())
        return {IDCANCEL, c};
    return {IDOK, static_cast<std::uint32_t>(chosen.red()) | (static_cast<std::uint32_t>(chosen.green()) << 8) |
                      (static_cast<std::uint32_t>(chosen.blue()) << 16)};
}

} // namespace Gui

namespace Gui {

int QtPrompts::PopupMenu(const MenuRequest& request, QWidget* parent)
{
    QMenu menu(parent);
    for (const MenuItem& item : request.items) {
        // An item without text is a separator; its id and state are ignored.
        if (item.text.empty()) {
            menu.addSeparator();
            continue;
        }
        QAction* a = menu.addAction(Gui::ToQt(item.text));
        a->setData(item.id);
        a->setEnabled(item.enabled);
        // Only checked items are made checkable, so the others show no check state.
        if (item.checked) {
            a->setCheckable(true);
            a->setChecked(true);
        }
    }
    const QAction* chosen = menu.exec(request.screenPoint);
    // A dismissed menu gives a null action and so 0; an item with id 0 could not be told apart
    // from that.
    return chosen ? chosen->data().toInt() : 0;
}

} // namespace Gui
