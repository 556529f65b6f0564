/*
 * Runs the start dialog and turns the user's pick into an action name and, for some actions, a
 * path. The handlers of the project buttons hand over to Choose, which stores both and closes with
 * IDOK, while the settings and About handlers return to the open dialog. Enter on a button goes
 * through WelcomeButton to OnOK, which calls the handler of the focused control. LoadRecentMenu
 * fills two lists together, the full paths and their shortened texts, and the popup menu relies on
 * their indexes matching. m_pSettings has to be set before OnInitDialog, which reads the recent
 * projects from it.
 */
#include "shell/DlgWelcome.h"

#include "shell/DlgAppSettings.h"
#include "shell/ProjectCommands.h"

#include "platform/ui/canvas.h"
#include "platform/ui/control.h"
#include "platform/ui/prompts.h"
#include "res/resource.h"
#include "res/shared_resids.h"
#include "ui/AppSettings.h"
#include "ui/FFBaseApp.h"
#include "ui/file_prompts.h"
#include "ui/ui_helpers.h"

#include <QDialog>
#include <QFontMetrics>
#include <QIcon>
#include <QWidget>

namespace {

// The six texts of the dialog; the welcome text is 1031.
constexpr int kStatics[] = {IDC_STATIC2, IDC_STATIC3, IDC_STATIC6, IDC_STATIC4, IDC_STATIC5, IDC_STATIC8};

} // namespace

// Takes Return and keypad Enter away from the wrapped button, whatever the modifiers, and hands
// them to the enter callback. Both keys count as handled even when no callback is set; for other
// keys it returns false.
template <class Base>
class WelcomeButton : public Base {
public:
    using Base::Base;
    std::function<void()> enter;

protected:
    bool PreTranslateKeyDown(int qtKey, Qt::KeyboardModifiers mods) override
    {
        (void)mods;
        if (qtKey != Qt::Key_Return && qtKey != Qt::Key_Enter)
            return false;
        if (enter)
            enter();
        return true;
    }
};

CDlgWelcome::CDlgWelcome() : CDialogWithBackground(IDD_WELCOME) {}
CDlgWelcome::~CDlgWelcome() = default;

bool CDlgWelcome::OnInitDialog()
{
    CDialogWithBackground::OnInitDialog();
    if (InitAborted())
        return true;

    m_buttons.clear();
    // The parameter is auto because enter belongs to WelcomeButton: it has to be set while the
    // concrete type is still known, before the pointer moves into m_buttons as a plain
    // CClearButton. The vector then owns the button.
    const auto add = [this](auto button, int id) {
        button->enter = [this] { Guard([this] { OnOK(); }); };
        button->Attach(*this, id);
        m_buttons.push_back(std::move(button));
    };
    const std::pair<int, unsigned> images[] = {{IDC_PROJECTS_BTN_EDITROM, IDPNG_ADDFILESM},
                                               {IDC_PROJECTS_BTN_OPENROM, IDPNG_OPENBLACKFOLDER},
                                               {IDC_PROJECTS_BTN_NEWROM, IDPNG_FOLDERBLACK},
                                               {IDC_PROJECTS_BTN_NEWASM, IDPNG_FOLDERWHITE},
                                               {IDC_PROJECTS_BTN_UNZIP, IDPNG_UNZIP24},
                                               {IDC_VRH_BTN_APPSETTINGS, IDPNG_GEARSM},
                                               {IDABOUT, IDPNG_HELPSM}};
    for (const auto& [id, image] : images)
        add(std::make_unique<WelcomeButton<CClearButton>>(image, "PNG"), id);
    add(std::make_unique<WelcomeButton<CHelpbookButton>>(), IDHELPBOOK);
    add(std::make_unique<WelcomeButton<CCloseButton>>(), IDCANCEL);
    // m_statics holds exactly six elements, so another id in kStatics needs a larger array in the
    // header as well.
    for (std::size_t i = 0; i < std::size(kStatics); ++i)
        m_statics[i].Attach(*this, kStatics[i]);

    if (CFFBaseApp* app = CFFBaseApp::Current()) {
        QIcon icon;
        if (app->LargeIcon())
            icon.addPixmap(*app->LargeIcon());
        if (app->SmallIcon())
            icon.addPixmap(*app->SmallIcon());
        if (!icon.isNull())
            Window()->setWindowIcon(icon);
    }
    LoadRecentMenu();
    // Drops the choice of an earlier run, so that a dialog that is cancelled reports an empty
    // action and path.
    m_action.clear();
    m_path.clear();

    const std::string title = Ui::LoadStringResource(IDS_PROGRAMCAPTION, "Tolvane");
    SetWindowText(title);
    m_title.Init(Window());
    m_title.text = title;
    m_title.startColour = 0x000000;
    m_title.endColour = 0x0000A0;
    auto welcome = Get<Gui::Control>(IDC_STATIC2);
    std::string text = welcome.GetText();
    // The search resumes behind the inserted title, not at its start; a title that itself
    // contained the searched word would otherwise be replaced forever. With the 7-character title
    // "Tolvane" put in at position 0, the next search starts at 7. The 8 is the length of the
    // searched word.
    for (std::size_t at = text.find("Varnhold"); at != std::string::npos; at = text.find("Varnhold", at + title.size()))
        text.replace(at, 8, title);
    welcome.SetText(text);

    On(IDC_PROJECTS_BTN_EDITROM, BN_CLICKED, [this] { OnEditRom(); });
    On(IDC_PROJECTS_BTN_NEWROM, BN_CLICKED, [this] { OnNewRom(); });
    On(IDC_PROJECTS_BTN_NEWASM, BN_CLICKED, [this] { OnNewAsm(); });
    On(IDC_PROJECTS_BTN_OPENROM, BN_CLICKED, [this] { OnOpenProject(); });
    On(IDC_PROJECTS_BTN_UNZIP, BN_CLICKED, [this] { OnUnzip(); });
    On(IDC_VRH_BTN_APPSETTINGS, BN_CLICKED, [this] { OnAppSettings(); });
    On(IDABOUT, BN_CLICKED, [this] { OnAbout(); });
    // The Open button reports its right click itself; the text's comes as a context menu.
    On(IDC_PROJECTS_BTN_OPENROM, NM_RCLICK, [this] { ShowRecentMenu(); });
    return true;
}

int CDlgWelcome::RecentMenuWidthLimit() const
{
    // One and a half window widths, with the fraction cut off: a window 401 pixels wide gives 601.
    return static_cast<int>(Window()->width() * 1.5);
}

void CDlgWelcome::LoadRecentMenu()
{
    // The full paths stay here because the menu texts may be shortened and can't be turned back
    // into paths. Both lists must keep the same order and length, since ShowRecentMenu uses a
    // position in one to index the other.
    m_recent = m_pSettings->MRU;
    m_menuTexts.clear();
    // Paths too wide for the limit lose their middle, as the shell's path compacting does.
    const QFontMetrics metrics(Window()->font());
    for (const std::string& path : m_recent)
        m_menuTexts.push_back(
            metrics.elidedText(QString::fromStdString(path), Qt::ElideMiddle, RecentMenuWidthLimit()).toStdString());
    Get<Gui::Control>(IDC_STATIC6)
        .SetText(std::string("OPEN PROJECT\nOpen a project of any supported type") +
                 (m_menuTexts.empty() ? "." : ", or right-click here for recent projects."));
}

void CDlgWelcome::OnContextMenu(int controlId, QPoint screenPoint)
{
    (void)screenPoint;
    if (controlId == IDC_PROJECTS_BTN_OPENROM || controlId == IDC_STATIC6)
        ShowRecentMenu();
}

void CDlgWelcome::ShowRecentMenu()
{
    if (m_menuTexts.empty())
        return;
    const QWidget* text = Item(IDC_STATIC6);
    const int line = QFontMetrics(Window()->font()).height();
    Gui::MenuRequest request;
    // Ids start at 1, so the entry at index 2 gets id 3 and is read back below as m_recent[2]. A
    // result outside 1 to the list size chooses nothing and leaves the dialog open.
    for (std::size_t i = 0; i < m_menuTexts.size(); ++i)
        request.items.push_back({static_cast<int>(i) + 1, m_menuTexts[i]});
    // Opens the menu one text line above the lower edge of the Open text: with a height of 40 and
    // a line of 16, at y 24 within the control.
    request.screenPoint = text->mapToGlobal(QPoint(0, text->height() - line));
    const int chosen = Gui::Prompts::PopupMenu(request, Window());
    if (chosen >= 1 && chosen <= static_cast<int>(m_recent.size()))
        Choose("recent", m_recent[static_cast<std::size_t>(chosen) - 1]);
}

void CDlgWelcome::Choose(const std::string& action, const std::string& path)
{
    m_action = action;
    m_path = path;
    // Puts back the list the menu was built from. OnAppSettings reads the settings again and
    // doesn't always reload the menu afterwards, so MRU could differ from what the user was shown.
    m_pSettings->MRU = m_recent;
    EndDialog(IDOK);
}

void CDlgWelcome::OnEditRom()
{
    const auto r =
        PromptForOpenFilename(Window(), "DO1 ROM (*.nes)|*.nes|All files (*.*)|*.*||", "Select a clean DO1 file", "");
    if (r.first && !r.second.empty())
        Choose("immediaterom", r.second);
}

void CDlgWelcome::OnNewRom()
{
    Choose("newrom");
}
void CDlgWelcome::OnNewAsm()
{
    Choose("newasm");
}
void CDlgWelcome::OnOpenProject()
{
    Choose("open");
}
void CDlgWelcome::OnUnzip()
{
    Choose("unzip");
}

void CDlgWelcome::OnAppSettings()
{
    CFFBaseApp* app = CFFBaseApp::Current();
    CDlgAppSettings dlg(Window());
    dlg.m_pSettings = m_pSettings;
    dlg.m_applyHelp = ProjectCommands::ApplyHelpOf(app ? &app->Help() : nullptr);
    m_pSettings->Read(); // the dialog starts from what is stored
    // The dialog works on the same settings object, so after OK that object is written and the
    // menu and background are brought up to date from it. Without OK the recent files may still
    // have changed, and then the menu alone is rebuilt.
    if (dlg.DoModal() == IDOK) {
        m_pSettings->Write();
        LoadRecentMenu();
        SetBackgroundEnabled(m_pSettings->ShowBackgroundArt);
        Window()->update();
    } else if (dlg.RecentFilesChanged()) {
        LoadRecentMenu();
        Window()->update();
    }
}

void CDlgWelcome::OnAbout()
{
    CFFBaseApp* app = CFFBaseApp::Current();
    ProjectCommands::About(*m_pSettings, app ? &app->Help() : nullptr, Window());
}

void CDlgWelcome::OnOK()
{
    const QWidget* focus = Window()->focusWidget();
    int id = 0;
    // Translates the focused widget back to its control id by walking the dialog template. An id
    // that has no case below ends in the default branch, so Enter there doesn't close the dialog.
    for (const auto& control : Template().controls)
        if (Item(control.id) == focus)
            id = control.id;
    switch (id) {
    case IDCANCEL: OnCancel(); break;
    case IDC_PROJECTS_BTN_NEWROM: OnNewRom(); break;
    case IDC_PROJECTS_BTN_NEWASM: OnNewAsm(); break;
    case IDC_PROJECTS_BTN_OPENROM: OnOpenProject(); break;
    case IDC_PROJECTS_BTN_EDITROM: OnEditRom(); break;
    case IDC_VRH_BTN_APPSETTINGS: OnAppSettings(); break;
    case IDC_PROJECTS_BTN_UNZIP: OnUnzip(); break;
    case IDABOUT: OnAbout(); break;
    default: break; // the help button and the texts: nothing, the dialog stays
    }
}

void CDlgWelcome::PaintForeground(Gui::Canvas& canvas, const QRect& client)
{
    // Minimised, the dialog shows the application's large icon in its middle.
    CFFBaseApp* app = CFFBaseApp::Current();
    if (!Window()->isMinimized() || !app || !app->LargeIcon())
        return;
    const QPixmap& icon = *app->LargeIcon();
    // Half the icon size is taken off the centre to get the top left corner: a client area 100
    // wide starting at 0 has its centre at 49, so a 32-pixel icon starts at 33.
    canvas.DrawImage(client.center().x() - icon.width() / 2, client.center().y() - icon.height() / 2, icon.toImage());
}
