/*
 * Fills the About box from string resources and hands link targets to a callback. The constructor
 * loads the icon and binds the three links; OnInitDialog then attaches the controls and sets the
 * texts, and PaintForeground draws the icon over the background. A click builds its file address
 * and passes it to Open, which calls m_openLink if one is set.
 */
#include "shell/About.h"

#include "core/path_functions.h"
#include "platform/ui/canvas.h"
#include "platform/ui/control.h"
#include "platform/ui/resource_table.h"
#include "res/resource.h"
#include "ui/imaging_helpers.h"
#include "ui/ui_helpers.h"

#include <QDialog>
#include <QWidget>

namespace {

// Kept with commas; ReleaseText turns them into dots, so this shows as 0.9.7.1.
constexpr const char* kVersion = "0,9,7,1";

std::string HelpArticle(const std::string& page)
{
    return Paths::ToFileUrl(Paths::Combine({Paths::GetProgramFolder(), "Help", page}));
}

} // namespace

CAbout::CAbout(QWidget* parent) : CDialogWithBackground(IDD_ABOUT, parent)
{
    m_icon = Imaging::LoadResourceImage(Gui::ProgramResources(), "IDR_MAINFRAME.PNG", "PNG");
    On(IDC_MFCLINK_VRH, BN_CLICKED, [this] { Open(DatImportArticle()); });
    On(IDC_MFCLINK_7ZIP, BN_CLICKED, [this] { Open(SevenZipLicence()); });
    On(IDC_MFCLINK_ICONS, BN_CLICKED, [this] { Open(IconsArticle()); });
}

std::string CAbout::SevenZipLicence()
{
    return Paths::ToFileUrl("/usr/share/doc/p7zip-full/copyright");
}
std::string CAbout::DatImportArticle()
{
    return HelpArticle("dat_import.html");
}
std::string CAbout::IconsArticle()
{
    return HelpArticle("icons.html");
}

std::string CAbout::ReleaseText()
{
    std::string version = kVersion;
    for (char& c : version)
        if (c == ',')
            c = '.';
    return version + " (" + Ui::LoadStringResource(IDS_RELEASETEXT, "") + ")";
}

bool CAbout::OnInitDialog()
{
    CDialogWithBackground::OnInitDialog();
    if (InitAborted())
        return true;
    m_name.Attach(*this, IDC_ABOUT_STATIC_PROGNAME);
    m_release.Attach(*this, IDC_ABOUT_STATIC_RELEASE);
    m_ok.Attach(*this, IDOK);
    m_close.Attach(*this, IDCANCEL);

    const std::string name = Ui::LoadStringResource(IDS_PROGRAMCAPTION, "Tolvane");
    Gui::Control program = Get<Gui::Control>(IDC_ABOUT_STATIC_PROGNAME);
    std::string text = program.GetText();
    const std::string from = "Tolvane";
    // The search resumes behind the inserted name, so a caption that itself contains "Tolvane" is
    // not found again and the loop ends.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + name.size()))
        text.replace(at, from.size(), name);
    program.SetText(text);
    Get<Gui::Control>(IDC_ABOUT_STATIC_RELEASE).SetText(ReleaseText());

    for (int id : {IDC_MFCLINK_VRH, IDC_MFCLINK_7ZIP, IDC_MFCLINK_ICONS})
        Item(id)->setFont(Window()->font());
    m_title.text = "About";
    m_title.startColour = 0;
    m_title.endColour = 0x4020FF;
    m_title.Init(Window());
    Get<Gui::Control>(IDOK).SetFocus();
    // False, as in MFC, says that the focus has already been set here.
    return false;
}

void CAbout::PaintForeground(Gui::Canvas& canvas, const QRect& client)
{
    CDialogWithBackground::PaintForeground(canvas, client);
    QWidget* anchor = Item(IDC_ICONSTATIC);
    // The background is painted by now, so a missing icon or anchor only leaves the picture out.
    if (!m_icon || m_icon->isNull() || !anchor)
        return;
    canvas.DrawImage(anchor->x(), anchor->y(), m_icon->scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void CAbout::Open(const std::string& target)
{
    if (m_openLink)
        m_openLink(target);
}
