/*
 * Runs the project window from start to close. OnInitDialog resolves the project path, takes the
 * lock and loads the project, then either runs one named editor and ends or builds the window with
 * its editor buttons. Clicks come back by control id: command ids go to VarnholdCommands, editor
 * ids through the button's entry index to m_entries and on to the editor, whose reply decides
 * whether the window stays, shows an error or closes for a reload. Release gives up the buttons
 * and the lock and must not run inside an editor button's own click.
 */
#include "shell/VarnholdDlg.h"

#include "shell/BuiltinEditors.h"
#include "shell/ProjectLoader.h"
#include "shell/VarnholdCommands.h"
#include "shell/editor_button_layout.h"

#include "core/error_lines.h"
#include "core/path_functions.h"
#include "core/string_functions.h"
#include "platform/os/FileSystem.h"
#include "platform/ui/canvas.h"
#include "platform/ui/control.h"
#include "platform/ui/prompts.h"
#include "platform/ui/style_names.h"
#include "platform/ui/sys_colours.h"
#include "platform/ui/wait_cursor.h"
#include "res/resource.h"
#include "res/shared_resids.h"
#include "ui/InkBounds.h"
#include "ui/AppSettings.h"
#include "ui/FFBaseApp.h"
#include "ui/Loading.h"
#include "ui/StrikeCheck.h"
#include "ui/ui_helpers.h"

#include "platform/ui/qt_text.h"

#include <QCursor>
#include <QDialog>
#include <QFontMetrics>
#include <QIcon>
#include <QVariant>

#include <exception>

namespace {

constexpr const char* kEntryIndex = "entryIndex"; // the editor button's entry, as a widget property
constexpr std::uint32_t kBannerEnd = 0x0000A0;    // RGB(160, 0, 0)

QFont AppFont(const std::optional<FontSpec>& spec, const QFont& fallback)
{
    return spec ? spec->ToQFont() : fallback;
}

} // namespace

// m_loader is given the address of m_proj, which stays the same when ProjectLoader::Load rebuilds
// that object in place.
CVarnholdDlg::CVarnholdDlg(const std::string& editorName, QWidget* parent)
    : CDialogWithBackground(IDD_VARNHOLD_DIALOG, parent), m_editorName(editorName), m_loader(&m_proj)
{
    for (const VarnholdCommands::Command& command : VarnholdCommands::Table()) {
        // The handler may keep this pointer because the table is static and does not change once
        // built.
        const VarnholdCommands::Command* c = &command;
        On(c->id, NM_CLICK, [this, c] { VarnholdCommands::Run(*this, *c); });
    }
    On(IDC_VRH_BTN_MIN, NM_CLICK, [this] { OnMinimize(); });
    // One handler serves the whole id range because the editor buttons do not exist yet and can be
    // rebuilt later; the id tells which one was meant.
    OnRange(kFirstEditorId, kLastEditorId, NM_CLICK, [this](int id) { OnEditorButton(id); });
    OnRange(kFirstEditorId, kLastEditorId, NM_RCLICK, [this](int id) { OnEditorButtonRClick(id); });
    OnMessage(CClearButton::WM_BUTTON_HOVER,
              [this](std::uintptr_t, std::intptr_t lParam) { return OnShowDescription(lParam); });
}

CVarnholdDlg::~CVarnholdDlg()
{
    Release();
}

// May be called repeatedly: after the first call the button list is empty and the lock gone. The
// failed starts, DoModal and the destructor rely on that, as more than one of them can run for the
// same dialog.
void CVarnholdDlg::Release()
{
    DestroyEditorButtons();
    m_lock.reset();
}

void CVarnholdDlg::EndStart(int result)
{
    EndDialog(result);
    Release();
}

int CVarnholdDlg::DoModal()
{
    // Once the modal loop has returned, no click of this dialog is still being handled, so the
    // editor buttons can be deleted here. OnCancel leaves that to this call.
    const int result = CDialogWithBackground::DoModal();
    Release();
    return result;
}

bool CVarnholdDlg::OnInitDialog()
{
    if (m_pSettings)
        m_pSettings->Read();
    CDialogWithBackground::OnInitDialog();
    if (InitAborted())
        return true;
    // The window stays hidden until the last lines of the start; a run for a single editor returns
    // before it is shown.
    ShowWindow(SW_HIDE);
    Ui::CenterOnParent(Window());
    m_reload = false;
    if (m_nextAction.empty())
        m_nextAction = "prompt";

    if (!Paths::FileExists(m_projectPath)) {
        EndStart(IDCANCEL);
        return false;
    }
    // One spelling for the file however it was given (a relative path on the command line, a
    // link): the header shows it and the recent list keeps it, valid from any folder.
    if (std::string canonical = Os::CanonicalPath(m_projectPath); !canonical.empty())
        m_projectPath = std::move(canonical);
    // The lock comes before the load because an upgrade may rewrite the project's files, and after
    // the path is resolved so that it is asked for under one spelling. When no canonical path was
    // found, the path is used as given.
    m_lock = Os::ProjectLock::Acquire(m_projectPath, kLockWaitMs);
    if (!m_lock) {
        Gui::Prompts::MessageBox("Ensure that another instance of the application doesn't already have this file open.",
                                 MB_OK, {}, Parent());
        EndStart(IDCANCEL);
        return false;
    }
    if (CFFBaseApp* app = CFFBaseApp::Current(); app && app->LargeIcon())
        Window()->setWindowIcon(QIcon(*app->LargeIcon()));
    Gui::WaitCursor wait;

    auto loading = std::make_unique<CLoading>();
    loading->Init(Window());
    if (!LoadProject(*loading)) {
        Release();
        return false;
    }
    // Taken from the project only after it has loaded. Both ways on need them: StartEditor reads
    // one editor from the store, LoadProjectEditors the whole list.
    m_store.IniPath = m_proj.EditorSettingsPath;
    m_store.ProjectFolder = m_proj.ProjectFolder;
    m_store.AdditionalModulesFolder = m_proj.AdditionalModulesFolder;

    if (!m_editorName.empty()) {
        loading->SetStatus("Done");
        loading->StepProgress();
        // The progress window goes first so that it does not stand over the editor, which is
        // called before EndDialog gets its result.
        loading.reset();
        EndDialog(StartEditor() ? IDOK : IDCANCEL);
        return true;
    }

    {
        Ui::RedrawGuard redraw(Window());
        loading->SetWindowText("Loading controls...");
        loading->SetStatus("Loading editors...");
        loading->StepProgress();
        // Must precede LoadProjectEditors, which measures the editor names in m_smallFont and
        // gives that font to the buttons.
        ApplyAppFont();
        SetUpCommandButtons();

        if (!LoadProjectEditors()) {
            loading.reset();
            Release();
            return Ui::AbortInitDialog(*this, "Encountered an unrecoverable error while loading the editors list.");
        }
        loading->SetStatus("Setting up UI...");
        loading->StepProgress();
        const bool rom = (m_proj.ProjectTypeId == ProjectType::Rom);
        if (rom)
            ArrangeRomProject();
        loading->SetStatus("Finishing project post-load setup...");
        loading->StepProgress();
        if (rom)
            Get<Gui::Control>(IDC_VRH_BTN_COMPILE).ShowWindow(SW_HIDE);

        Get<Gui::Control>(IDC_STATIC_EDITORDESC).SetText("");
        m_banner.Init(Window());
        m_banner.title = Ui::LoadStringResource(IDS_PROGRAMCAPTION, "Tolvane");
        m_banner.subtitle = Ui::LoadStringResource(IDS_PROGRAMSUBTITLE, "");
        m_banner.startColour = Gui::GetSysColor(COLOR_WINDOWTEXT);
        m_banner.endColour = kBannerEnd;
        SetWindowText(m_banner.title);
        if (m_pSettings) {
            CStrikeCheck::DisplayAsNormalCheckboxes = m_pSettings->DisplayStrikeChecksAsNormalCheckboxes;
            CStrikeCheck::StrikeCheckedColor = m_pSettings->StrikeCheckedColor;
        }
    }
    Window()->update();
    Ui::CenterOnParent(Window());
    loading->SetStatus("Updating MRU...");
    loading->StepProgress();
    // The recent list takes the project only after a full start: a failed load or a run for a
    // single editor has returned before this point.
    if (m_pSettings) {
        m_pSettings->AddMru(m_projectPath);
        m_pSettings->WriteMru();
    }
    loading->SetStatus("Done");
    loading->StepProgress();
    loading.reset();
    ShowWindow(SW_SHOW);
    Window()->update();
    return true;
}

bool CVarnholdDlg::LoadProject(CLoading& loading)
{
    try {
        loading.SetStatus("Finishing project pre-load setup...");
        loading.StepProgress();
        loading.SetWindowText("Loading project...");
        // Set before Load, which carries this one pointer over when it empties the project; the
        // library check reads the warning and enforcement settings through it.
        m_proj.ApplicationSettings = m_pSettings;
        const pair_result<std::string> loaded = ProjectLoader::Load(m_proj, m_projectPath, &loading);
        if (!loaded.first) {
            AbortInit(loaded.second, MB_OK | MB_ICONERROR);
            return false;
        }
        m_loader.Init();
        return true;
    } catch (const std::exception& e) {
        AbortInit(std::string("An unexpected exception while loading the project.\n") + e.what() +
                      "\n\nThe operation cannot continue.",
                  MB_OK | MB_ICONERROR);
    } catch (...) {
        AbortInit("An unexpected exception while loading the project.\nThe operation cannot continue.",
                  MB_OK | MB_ICONERROR);
    }
    return false;
}

// A list that cannot be read (a section naming "*excluded", which is never stored) stops the
// start like a list whose buttons cannot be made.
bool CVarnholdDlg::LoadProjectEditors()
{
    std::vector<Editors2::sEditorInfo> infos;
    try {
        infos = m_store.ReadEditors();
    } catch (const std::exception& e) {
        TV_ERROR("CVarnholdDlg::OnInitDialog", std::string("The editors list cannot be read: ") + e.what());
        return false;
    }
    return LoadEditorList(BindEditors(infos));
}

void CVarnholdDlg::ApplyAppFont()
{
    CDialogWithBackground::ApplyAppFont();
    // The window's own font, or the default one without a window, stands in for a font that the
    // application does not set.
    const QFont base = Window() ? Window()->font() : QFont();
    CFFBaseApp* app = CFFBaseApp::Current();
    m_smallFont = app ? AppFont(app->Fonts().Third(), base) : base;
    m_largeFont = app ? AppFont(app->Fonts().Second(), base) : base;
    for (int id : {IDABOUT, IDC_VRH_BTN_MIN, IDCANCEL, IDC_STATIC_EDITORDESC})
        if (QWidget* w = Item(id))
            w->setFont(m_smallFont);
}

void CVarnholdDlg::SetUpCommandButtons()
{
    const auto& table = VarnholdCommands::Table();
    // m_commands and the table are paired by position, and the shorter one ends the loop. A
    // control that is already attached is not attached again, so the method can run more than once
    // on the same window.
    for (std::size_t i = 0; i < table.size() && i < m_commands.size(); ++i) {
        CClearButton& button = m_commands[i];
        if (!button.IsAttached())
            button.Attach(*this, table[i].id);
        button.LoadButtonImage(Gui::ProgramResources(), table[i].image, "PNG");
        if (QWidget* w = Item(table[i].id))
            w->setToolTip(Gui::ToQt(table[i].toolTip));
    }
    if (!m_help.IsAttached())
        m_help.Attach(*this, IDHELPBOOK);
    if (QWidget* w = Item(IDHELPBOOK))
        w->setToolTip(QStringLiteral("Display help for this window."));
    if (!m_minimise.IsAttached())
        m_minimise.Attach(*this, IDC_VRH_BTN_MIN);
    m_minimise.LoadButtonImage(Gui::ProgramResources(), IDPNG_MINSM, "PNG");
    if (!m_close.IsAttached())
        m_close.Attach(*this, IDCANCEL);
    if (!m_frame.IsAttached())
        m_frame.Attach(*this, IDC_FRAME_CONTENT);
    if (!m_description.IsAttached())
        m_description.Attach(*this, IDC_STATIC_EDITORDESC);
}

void CVarnholdDlg::ArrangeRomProject()
{
    Gui::Control compile = Get<Gui::Control>(IDC_VRH_BTN_COMPILE);
    Gui::Control run = Get<Gui::Control>(IDC_VRH_BTN_RUN);
    // Run takes Compile's place, then the row moves right by half the gap, which keeps its middle
    // in place when Run is its last button. With right edges at 300 for Compile and 400 for Run
    // the distance is 100: Run goes to 300, and the shift of 50 leaves it at 350.
    const int distance = run.WindowRect().right() - compile.WindowRect().right();
    run.MoveWindow(run.WindowRect().translated(-distance, 0));
    compile.ShowWindow(SW_HIDE);
    for (int id : {IDC_VRH_BTN_IMPORTVRHDAT, IDC_VRH_BTN_REVERT, IDC_VRH_BTN_ARCHIVEPROJECT, IDC_BUTTON1,
                   IDC_VRH_BTN_PUBLISH, IDC_VRH_BTN_RUN}) {
        Gui::Control c = Get<Gui::Control>(id);
        c.MoveWindow(c.WindowRect().translated(distance / 2, 0));
    }
}

void CVarnholdDlg::OnCancel()
{
    if (m_pSettings && m_pSettings->PromptOnClose && !m_reload &&
        Gui::Prompts::MessageBox("Are you sure you want to close the project?", MB_YESNO | MB_ICONQUESTION, {},
                                 Window()) != IDYES)
        return;
    // Saved while the lock is still held, since DoModal releases it only after the dialog has
    // ended.
    ProjectLoader::Save(m_proj);
    EndDialog(IDCANCEL); // the buttons and the lock go with the window: this may run inside a button's click
}

std::string CVarnholdDlg::DescriptionOf(const QWidget* button) const
{
    if (!button)
        return {};
    std::string text = Gui::FromQt(button->toolTip());
    // Only editor buttons carry this property. Their text comes from m_entries; an index out of
    // range or an empty description falls back to the tool tip.
    const QVariant index = button->property(kEntryIndex);
    if (index.isValid()) {
        const auto i = index.toULongLong();
        if (i < m_entries.size() && !m_entries[i].description.empty())
            text = m_entries[i].description;
    }
    return text;
}

// The button the mouse or the focus came onto says what it does; the mouse leaving clears it.
std::intptr_t CVarnholdDlg::OnShowDescription(std::intptr_t lParam)
{
    // A zero lParam gives a null button, for which DescriptionOf returns the empty text that
    // clears the line.
    const auto* button = reinterpret_cast<CClearButton*>(lParam);
    if (Item(IDC_STATIC_EDITORDESC)) {
        Gui::Control description = Get<Gui::Control>(IDC_STATIC_EDITORDESC);
        description.SetText(DescriptionOf(button ? button->Widget() : nullptr));
        description.Widget()->update();
    }
    return 0;
}

// The banner at top 4; the header lines under it.
void CVarnholdDlg::PaintTitle(Gui::Canvas& canvas)
{
    QRect out;
    m_banner.Paint(canvas, 4, false, out);
}

std::vector<Gui::LayoutCheck::DrawnArea> CVarnholdDlg::DrawnAreas() const
{
    // Reports the banner by painting it with the same arguments as PaintTitle, so the two calls
    // have to be changed together.
    return Ui::DrawnAreaOf("banner", ClientRect().size(), [this](Gui::Canvas& c) {
        QRect out;
        m_banner.Paint(c, 4, false, out);
    });
}

void CVarnholdDlg::PaintForeground(Gui::Canvas& canvas, const QRect& client)
{
    QRect banner;
    m_banner.Paint(canvas, 8, true, banner);
    canvas.Save();
    canvas.SetBkMode(TRANSPARENT);
    canvas.SelectFont(m_largeFont);
    canvas.SetTextColor(Gui::GetSysColor(COLOR_WINDOWTEXT));
    const std::string kind = (m_proj.ProjectTypeId == ProjectType::Rom) ? "ROM" : "Assembly";
    const std::string line = "Editing " + kind + " project";
    int closeRight = client.right();
    int closeWidth = 0;
    if (QWidget* close = Item(IDCANCEL)) {
        closeRight = close->geometry().right() + 1;
        closeWidth = close->width();
    }
    const QSize size = canvas.GetTextExtent(line);
    // The text ends a quarter of the close button's width before that button's right edge and 4
    // pixels above the banner's lower edge. With the edge at 600, a button 40 wide, a text of 150
    // by 20 and banner.bottom() at 59, it starts at 440, 36.
    QRect r(closeRight - closeWidth / 4 - size.width(), banner.bottom() + 1 - 4 - size.height(), size.width(),
            size.height());
    canvas.DrawText(line, r, DT_RIGHT | DT_SINGLELINE | DT_NOCLIP);
    canvas.SetTextColor(m_banner.endColour);
    const int lineHeight = canvas.GetTextExtent("Ay").height();
    // Room for three lines of the large font, 12 pixels under the banner, with the banner's left
    // margin on both sides. For banner.bottom() at 59 and a line height of 20 it covers rows 72 to
    // 131, which are 60 rows.
    QRect path(QPoint(banner.left(), banner.bottom() + 1 + 12),
               QPoint(client.right() - banner.left(), banner.bottom() + 12 + 3 * lineHeight));
    canvas.DrawText(m_projectPath, path, DT_WORDBREAK | DT_EDITCONTROL);
    canvas.Restore();
}

std::string CVarnholdDlg::DisplayNameOf(const std::string& name) const
{
    for (const auto& info : Editors2::GetBuiltinEditorInfos())
        if (info.name == name)
            return info.displayname;
    return name;
}

bool CVarnholdDlg::LoadEditorList(const std::vector<Editors2::sEditorEntry>& entries)
{
    try {
        // An external module that fails is reported but does not stop the list; an exception does,
        // and makes the method return false.
        const std::vector<std::string> failures = Editors2::InitEditorModules(entries, m_projectPath);
        if (!failures.empty())
            Gui::Prompts::MessageBox("The following failures occurred while initializing external editors:\n-" +
                                         Strings::Join(failures, "\n-") +
                                         "\nThe external editors will have to be selected menually.",
                                     MB_OK, {}, Window());
        // The old buttons go before m_entries is replaced, since each holds an index into the old
        // list.
        DestroyEditorButtons();
        m_entries = entries;
        CreateEditorButtons(m_entries);
        return true;
    } catch (const std::exception& e) {
        TV_ERROR("CVarnholdDlg::LoadEditorList",
                 std::string("An error occurred while attempting to load the editors: ") + e.what());
    } catch (...) {
        TV_ERROR("CVarnholdDlg::LoadEditorList", "An unknown exception prevented the editors from loading.");
    }
    return false;
}

void CVarnholdDlg::CreateEditorButtons(const std::vector<Editors2::sEditorEntry>& entries)
{
    if (!Window())
        return;
    QWidget* frame = Item(IDC_FRAME_CONTENT);
    const QRect frameRect = frame ? frame->geometry() : QRect();
    const QFontMetrics metrics(m_smallFont);
    QSize text;
    // Finds one text size for all buttons: the widest name by the font's height. Names 60 and 85
    // wide in a font 14 high give 85 by 14.
    for (const auto& entry : entries) {
        const QRect r = metrics.boundingRect(Gui::ToQt(entry.displayname));
        text = text.expandedTo(QSize(r.width(), metrics.height()));
    }
    // One rectangle per entry is asked for, and the loop below indexes entries by rectangle, so
    // Layout may return fewer than that but not more.
    const std::vector<QRect> rects =
        EditorButtons::Layout(frameRect, ClientRect().width(), text, static_cast<int>(entries.size()));
    QWidget* previous = frame;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        Gui::ControlTemplate control;
        control.keyword = "CONTROL";
        control.className = "Button";
        control.text = entries[i].displayname;
        // The id is the first one plus the position, which OnEditorButton undoes; an id past
        // kLastEditorId would reach no handler.
        control.id = kFirstEditorId + static_cast<int>(i);
        control.idName = std::to_string(control.id);
        control.style = Gui::WS_CHILD | Gui::WS_VISIBLE | Gui::WS_BORDER | Gui::WS_TABSTOP | Gui::BS_FLAT |
                        Gui::BS_CENTER | Gui::BS_VCENTER | Gui::BS_OWNERDRAW;
        control.exStyle = Gui::WS_EX_TRANSPARENT;
        auto button = std::make_unique<CClearButton>();
        QWidget* w = button->Create(*this, control, rects[i]);
        // Stopping here, rather than skipping one button, keeps a button's position in
        // m_editorButtons equal to its id's offset.
        if (!w)
            break;
        w->setFont(m_smallFont);
        w->setProperty(kEntryIndex, QVariant::fromValue<qulonglong>(i));
        w->setToolTip(Gui::ToQt(entries[i].description));
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
        m_editorButtons.push_back(std::move(button));
    }
}

void CVarnholdDlg::DestroyEditorButtons()
{
    for (auto& button : m_editorButtons) {
        QWidget* w = button->Widget();
        button->Detach();
        delete w; // a child of the dialog's window; the button's control goes with it
    }
    m_editorButtons.clear();
}

// A built-in entry calls back into this dialog through the captured pointer, so it must not be
// used after the dialog is gone. Other entries are returned as constructed from the info.
Editors2::sEditorEntry CVarnholdDlg::BindEditor(const Editors2::sEditorInfo& info)
{
    Editors2::sEditorEntry entry(info);
    if (info.modulepath == Editors2::kBuiltin)
        entry.invoke = [this](const std::string& command, const std::string& name, const std::string& parameter) {
            return InvokeBuiltinEditor(command, name, parameter);
        };
    return entry;
}

std::vector<Editors2::sEditorEntry> CVarnholdDlg::BindEditors(const std::vector<Editors2::sEditorInfo>& infos)
{
    std::vector<Editors2::sEditorEntry> entries;
    for (const auto& info : infos)
        entries.push_back(BindEditor(info));
    return entries;
}

bool CVarnholdDlg::InvokeBuiltinEditor(const std::string& command, const std::string& name,
                                       const std::string& parameter)
{
    if (command == "edit")
        return EditBuiltinEditor(name);
    if (command == "rclick")
        return ShowBuiltinEditorSettings(name, parameter);
    return false;
}

bool CVarnholdDlg::EditBuiltinEditor(const std::string& name)
{
    const BuiltinEditors::Row* row = BuiltinEditors::Find(name);
    if (!row)
        return false;
    BuiltinEditorContext context{m_proj, m_loader, Window(), DisplayNameOf(name)};
    return row->edit(context);
}

bool CVarnholdDlg::ShowBuiltinEditorSettings(const std::string& name, const std::string& parameter)
{
    (void)parameter;
    const BuiltinEditors::Row* row = BuiltinEditors::Find(name);
    // A known editor may have no settings, which gives false just like an unknown name.
    if (!row || !row->settings)
        return false;
    BuiltinEditorContext context{m_proj, m_loader, Window(), DisplayNameOf(name)};
    return row->settings(context);
}

void CVarnholdDlg::LaunchEditor(const Editors2::sEditorEntry& entry)
{
    // The reply is the whole result: empty means success, "reload" closes this window with
    // m_reload set, and other text is an error to show. m_reload is set before OnCancel so that
    // the user is not asked about closing.
    const std::string reply = entry.Edit(m_projectPath);
    if (reply == "reload") {
        m_reload = true;
        OnCancel();
    } else if (!reply.empty()) {
        Gui::Prompts::MessageBox("No editor was found for '" + entry.displayname + "'.\n" + reply, MB_OK | MB_ICONERROR,
                                 {}, Window());
    }
}

void CVarnholdDlg::OnEditorButton(int id)
{
    // An id below the first wraps to a huge unsigned value and fails the range test. The position
    // finds the button, and the button's own property finds the entry, which is tested against the
    // list in turn.
    const std::size_t index = static_cast<std::size_t>(id - kFirstEditorId);
    if (index >= m_editorButtons.size() || !m_editorButtons[index]->Widget())
        return;
    const std::size_t entry = m_editorButtons[index]->Widget()->property(kEntryIndex).toULongLong();
    if (entry >= m_entries.size())
        return;
    const Editors2::sEditorEntry chosen = m_entries[entry]; // the editor may rebuild the list
    LaunchEditor(chosen);
}

void CVarnholdDlg::OnEditorButtonRClick(int id)
{
    const std::size_t index = static_cast<std::size_t>(id - kFirstEditorId);
    if (index >= m_editorButtons.size() || !m_editorButtons[index]->Widget())
        return;
    const std::size_t entry = m_editorButtons[index]->Widget()->property(kEntryIndex).toULongLong();
    if (entry >= m_entries.size())
        return;
    const Editors2::sEditorEntry chosen = m_entries[entry];
    const QPoint cursor = QCursor::pos();
    // Only the low 32 bits of the window id are passed on: 0x100000012 becomes 0x12.
    const std::uintptr_t owner = static_cast<std::uintptr_t>(Window()->winId()) & 0xFFFFFFFFu;
    chosen.RClick(m_projectPath, owner, cursor.x(), cursor.y());
    SetNotifyResult(1);
}

bool CVarnholdDlg::StartEditor()
{
    if (m_editorName.empty()) {
        TV_ERROR("CVarnholdDlg::StartEditor", "Can't start an editor because no editor name was specified.");
        return false;
    }
    const std::vector<Editors2::sEditorInfo> found = m_store.ReadEditor(m_editorName);
    if (found.empty()) {
        Gui::Prompts::MessageBox("Didn't find an editor named '" + m_editorName + "'.", MB_OK | MB_ICONERROR, {},
                                 Window());
        return false;
    }
    // Only the first match is used. A wish to reload counts as success, since this run shows no
    // project window that would have to close first.
    const std::string reply = BindEditor(found.front()).Edit(m_projectPath);
    if (reply.empty() || reply == "reload")
        return true;
    Gui::Prompts::MessageBox("The editor " + m_editorName + " failed.\n" + reply, MB_OK, {}, Window());
    return false;
}
